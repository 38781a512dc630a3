// The library's one time base: milliseconds of a monotonic clock. The engine takes the
// clock as an interface so that tests can drive it on virtual time.
#pragma once

#include <chrono>
#include <cstdint>

namespace buslink {

using Millis = uint64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis now() const = 0;
};

// A clock that moves only when told: virtual time for tests and fuzz targets.
class ManualClock final : public Clock {
public:
    Millis now() const override { return time; }
    Millis time = 1000;
};

class SteadyClock final : public Clock {
public:
    Millis now() const override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<Millis>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
};

}  // namespace buslink
