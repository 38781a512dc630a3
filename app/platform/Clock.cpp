/*
 * Supplies the process-wide system clock behind TClock: steady_clock milliseconds for intervals,
 * and the local date and time for display.
 */
#include "platform/Clock.h"

namespace orvane {

namespace {

class TSystemClock : public TClock {
public:
    TMonotonicMs MonotonicMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    QDateTime WallNow() const override { return QDateTime::currentDateTime(); }
};

}  // namespace

TClock& SystemClock() {
    static TSystemClock clock;
    return clock;
}

}  // namespace orvane
