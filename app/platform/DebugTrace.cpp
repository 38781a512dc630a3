/*
 * Routes diagnostic lines to one replaceable receiver. A single mutex guards both installing and
 * calling, so the two never overlap.
 */
#include "platform/DebugTrace.h"

#include <mutex>

namespace orvane {

namespace {

std::mutex& TraceMutex() {
    static std::mutex mutex;
    return mutex;
}

TDebugTraceReceiver& Receiver() {
    static TDebugTraceReceiver receiver;
    return receiver;
}

}  // namespace

void DebugTrace(const QString& line) {
    std::lock_guard lock(TraceMutex());
    // Each line is delivered with the lock held, so lines from different threads reach the
    // receiver one at a time.
    if (Receiver())
        Receiver()(line);
}

TDebugTraceReceiver SetDebugTraceReceiver(TDebugTraceReceiver receiver) {
    std::lock_guard lock(TraceMutex());
    return std::exchange(Receiver(), std::move(receiver));
}

}  // namespace orvane
