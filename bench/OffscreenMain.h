// The main of a benchmark program with widgets: an application on the offscreen platform
// (unless another one is asked for), then the benchmarks.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

namespace orvane::bench {

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvane::bench
