// The byte level of the point-to-point protocol: every command and parameter byte the
// PC writes is echoed by the device (a command with its top bit cleared), and every data
// byte the device sends is echoed back by the PC. A transaction is tried up to three
// times. Every byte and attempt is counted in the statistics.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "clock.h"
#include "port_channel.h"
#include "statistics.h"

namespace buslink {

// Waits on the worker's behalf; tests pass virtual time instead.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(Millis ms) = 0;
};

class EchoLine {
public:
    static constexpr int kByteTries = 10;
    static constexpr Millis kByteWait = 5;
    static constexpr int kAttempts = 3;
    static constexpr Millis kRetryPause = 200;

    EchoLine(PortChannel& port, Statistics& statistics, Sleeper& sleeper,
             const std::atomic<bool>& stop)
        : port_(port), statistics_(statistics), sleeper_(sleeper), stop_(stop) {}

    // The device answers with the command byte AND 0x7F.
    bool command(uint8_t code);
    // Writes bytes, each echoed back by the device.
    bool send(const uint8_t* bytes, size_t count);
    // Takes bytes from the device, echoing each.
    bool receive(uint8_t* bytes, size_t count);
    // Runs one attempt up to three times; false when all failed.
    bool transaction(const std::function<bool()>& attempt);

private:
    std::optional<uint8_t> getByte();
    void putByte(uint8_t byte);
    bool expectEcho(uint8_t expected);

    PortChannel& port_;
    Statistics& statistics_;
    Sleeper& sleeper_;
    const std::atomic<bool>& stop_;
};

}  // namespace buslink
