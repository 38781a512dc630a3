// The receive callback's work per frame on the worker thread, against its budget: 5 % of
// one byte time at 115,200 baud, about 4.3 us (a frame is at least 6 bytes, so the callback
// then takes under 1 % of the line's time).
#include "bus/DetachedCallbacks.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace orvane;

// A library whose answer call does nothing, so an identity answer costs only the wrapper.
std::uint32_t AnswerNothing(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t, const std::uint8_t*) {
    return 1;
}

class TAnswerOnlySource : public TBusLibrarySource {
public:
    bool Open(TBusExportTable& table, QString& file, QString&) override {
        file = QStringLiteral("answer-only");
        table.phcTxFrame = AnswerNothing;
        return true;
    }
    void Close() override {}
};

// One frame of a kind, repeated; the GUI side takes the queued work and the monitor's rows
// every 100 frames as its turns would.
void RunFrames(benchmark::State& state, std::uint32_t da, std::uint32_t obj, std::size_t length,
               bool monitor) {
    TDetachedCallbacks worker(std::make_unique<TAnswerOnlySource>());
    worker.State.MonitorListening = monitor;
    const std::vector<std::uint8_t> data(length, 0x5A);
    TCapturedBatch rows;
    int frames = 0;
    for (auto _ : state) {
        worker.Handler.OnFrame(nullptr, da, 1, obj, static_cast<std::uint32_t>(data.size()),
                               data.data(), 0x33);
        if (++frames % 100 == 0) {
            benchmark::DoNotOptimize(worker.Queue.TakeAll());
            worker.State.Monitor.Take(rows);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadAnswerToAnotherStation(benchmark::State& state) {
    RunFrames(state, 100, 0x02, 16, false);
}
void BM_TokenAcknowledge(benchmark::State& state) {
    RunFrames(state, 2, 0xAA, 0, false);
}
void BM_IdentityQuestionAnswered(benchmark::State& state) {
    RunFrames(state, 14, 0x0B, 0, false);
}
void BM_ReadAnswerWithMonitorListening(benchmark::State& state) {
    RunFrames(state, 100, 0x02, 16, true);
}
void BM_LongestAnswerWithMonitorListening(benchmark::State& state) {
    RunFrames(state, 100, 0x02, 128, true);
}

BENCHMARK(BM_ReadAnswerToAnotherStation);
BENCHMARK(BM_TokenAcknowledge);
BENCHMARK(BM_IdentityQuestionAnswered);
BENCHMARK(BM_ReadAnswerWithMonitorListening);
BENCHMARK(BM_LongestAnswerWithMonitorListening);

}  // namespace

BENCHMARK_MAIN();
