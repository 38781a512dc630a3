/*
 * Implements the waiter as a nested event loop that a 10 ms timer checks.
 */
#include "bus/EventWaiter.h"

#include <QEventLoop>
#include <QTimer>

namespace orvane {

namespace {

constexpr int kPollMs = 10;

}  // namespace

bool TEventLoopWaiter::WaitUntil(const std::function<bool()>& done, TMonotonicMs timeoutMs) {
    if (done())
        return true;
    // The deadline is checked only on timer ticks. The loop therefore always waits for at least
    // one tick and can overrun timeoutMs by about one poll interval.
    const TMonotonicMs deadline = clock_.MonotonicMs() + timeoutMs;
    bool result = false;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // result keeps the last answer of done, so a true on the deadline tick still counts.
        result = done();
        if (result || clock_.MonotonicMs() >= deadline)
            loop.quit();
    });
    poll.start(kPollMs);
    loop.exec();
    return result;
}

}  // namespace orvane
