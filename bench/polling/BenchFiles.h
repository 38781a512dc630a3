// The bench screen as files the program and the simulator run on: a project of its 1,000
// watches, and a bus whose one controller names every variable they refer to, at the
// addresses the in-memory benchmarks use, so that every watch resolves and reads.
#pragma once

#include <QString>

namespace orvane::bench {

inline constexpr const char* kBenchProjectFile = "Watches1000.xml";
inline constexpr const char* kBenchBusFile = "watches-bus.json";

// Writes both files into `folder` (created if missing); false with a message on stderr when
// one cannot be written.
bool WriteBenchFiles(const QString& folder, int baud);

}  // namespace orvane::bench
