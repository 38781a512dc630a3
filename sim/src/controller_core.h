// A controller's firmware without the line: its memories and state, the answers it gives
// to requests and the effects of the device commands.
#pragma once

#include <optional>

#include "controller_config.h"
#include "frame.h"

namespace orvane::sim {

class ControllerCore {
public:
    explicit ControllerCore(ControllerConfig config);

    const ControllerConfig& config() const { return config_; }
    Memories& memories() { return memories_; }
    const Memories& memories() const { return memories_; }

    // Handles a good frame heard on the line. Returns the answer when the frame is a request
    // addressed to this controller; broadcast writes and commands are applied silently.
    std::optional<Frame> handle(const Frame& frame, Micros now);

    // Timers: the test-mode lease and the end of a reboot.
    void tick(Micros now);
    Micros wakeAt() const;

    // Silent while rebooting: hears nothing and answers nothing.
    bool silent(Micros now) const { return now < silentUntil_; }
    // True once after a reboot finished (the token state starts over).
    bool takeRebooted();
    bool masterDisabled() const { return masterDisabled_; }
    // As the master-disable command: no more token passing until the next reboot.
    void disableMaster() { masterDisabled_ = true; }
    bool testModeActive() const { return testModeUntil_ != kNever && testModeUntil_ > 0; }

    // The EEPROM image that restore-default brings back.
    void setFactoryEeprom(Bytes image) { factoryEeprom_ = std::move(image); }
    // Makes the current EEPROM the factory image and starts cold.
    void coldStart();

    // Copies an EEPROM range into its RAM mirror.
    void mirrorEeprom(std::size_t address, std::size_t length);

    // Reboots as after the reboot command, optionally into a firmware with another checksum.
    void reboot(Micros now, std::optional<std::uint32_t> newChecksum);

    // Sets the real-time clock (year 2000-2255) and lets it run from `now`.
    void setClock(int year, int month, int day, int hour, int minute, int second, Micros now);

private:
    void advanceClock();
    Frame ack(const Frame& request, Bytes data = {}) const;
    Frame nack(const Frame& request) const;
    std::optional<Frame> answerRead(const Frame& request, MemoryType type) const;
    std::optional<Frame> answerWrite(const Frame& request, MemoryType type, Micros now);
    std::optional<Frame> answerNvmem(const Frame& request) const;
    std::optional<Frame> answerCommand(const Frame& request, Micros now);
    bool writeAllowed(const Frame& request, Micros now) const;
    void applyCommand(std::uint8_t command, std::uint8_t from, Micros now);
    void acceptTestModeFrame(std::span<const std::uint8_t> written);
    void clearHistory();
    void restoreDefault();
    void setRamByte(std::uint16_t address, std::uint8_t value);

    ControllerConfig config_;
    Memories memories_;
    Bytes factoryEeprom_;
    Micros nextClockTick_ = kNever;
    Micros testModeUntil_ = 0;
    Micros silentUntil_ = 0;
    bool rebootPending_ = false;
    bool rebooted_ = false;
    bool masterDisabled_ = false;
    std::uint8_t expectedSequence_ = 0;
    bool sequenceKnown_ = false;
    std::uint8_t unlockedBy_ = 0xFF;
    Micros unlockedAt_ = -millis(60000);
};

// The next sequence number of the test-mode output frames.
std::uint8_t nextTestModeSequence(std::uint8_t sequence);

}  // namespace orvane::sim
