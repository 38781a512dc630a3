// The debug trace sink. Diagnostic lines (a missing library export, a caller tag of a
// list-file load) go here; in normal operation they are discarded. The program or a
// test installs a receiver to see them. Safe to call from any thread.
#pragma once

#include <QString>
#include <functional>

namespace orvane {

using TDebugTraceReceiver = std::function<void(const QString& line)>;

void DebugTrace(const QString& line);

// Installs the receiver (an empty one discards again) and returns the previous one.
TDebugTraceReceiver SetDebugTraceReceiver(TDebugTraceReceiver receiver);

}  // namespace orvane
