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

    // True for a request this controller answers: addressed to it (not a broadcast), while
    // it is not rebooting. Faults in its answers apply to these.
    bool addressedRequest(const Frame& frame, Micros now) const;

    // Handles a good frame heard on the line. Returns the answer when the frame is a request
    // addressed to this controller; broadcast writes and commands are applied silently.
    std::optional<Frame> handle(const Frame& frame, Micros now);
    // The NACK to a request, which is then not carried out.
    Frame refusal(const Frame& request) const { return nack(request); }
    // The acknowledgement of a write or a command that is not carried out; none for any other
    // request.
    std::optional<Frame> acknowledgementOnly(const Frame& request) const;
    // How much longer than the turnaround the answer takes: the EEPROM write time of a write.
    Micros workTime(const Frame& request, const Frame& answer) const;

    // Timers: the clock, the test-mode lease and the end of a reboot.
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
    // Makes the current EEPROM the factory image (unless one was set) and starts cold: RAM
    // and XRAM are cleared, except the lockout and the clock, the mirror tables are filled
    // from EEPROM, test mode, master disable and an unlock end.
    void coldStart();

    // Stores bytes a PC wrote, with what that sets off (see written()). False, with nothing
    // stored, for read-only EEPROM or a range outside the memory.
    bool store(MemoryType type, std::size_t address, std::span<const std::uint8_t> bytes,
               Micros now);

    // Copies an EEPROM range into its mirror tables.
    void mirrorEeprom(std::size_t address, std::size_t length);

    // The EEPROM run counter counts one up, as the controller does by itself.
    void countRun();

    // Reboots as after the reboot command, optionally into a firmware with another checksum
    // (and the layout of that firmware when the controller knows it).
    void reboot(Micros now, std::optional<std::uint32_t> newChecksum);

    // Sets the real-time clock (year 2000-2255) and lets it run from `now`.
    void setClock(int year, int month, int day, int hour, int minute, int second, Micros now);

private:
    struct KeptOverReboot {
        std::uint8_t lockoutError = 0;
        bool lockedOut = false;
        std::array<std::uint8_t, 6> clock{};
    };

    std::uint8_t* clockBytes();  // null when the clock lies outside RAM
    void advanceClock();
    void correctClock();
    Frame ack(const Frame& request, Bytes data = {}) const;
    Frame nack(const Frame& request) const;
    std::optional<Frame> answerRead(const Frame& request, MemoryType type) const;
    std::optional<Frame> answerWrite(const Frame& request, MemoryType type, Micros now);
    std::optional<Frame> answerNvmem(const Frame& request) const;
    std::optional<Frame> answerCommand(const Frame& request, Micros now);
    bool writeAllowed(const Frame& request, Micros now) const;
    bool writeFits(MemoryType type, std::size_t address, std::size_t length) const;
    void written(MemoryType type, std::size_t address, std::size_t length, Micros now);
    void applyCommand(std::uint8_t command, std::uint8_t from, Micros now);
    void acceptTestModeFrame(std::span<const std::uint8_t> written);
    void clearHistory();
    void restoreDefault();
    KeptOverReboot keptOverReboot() const;
    void restore(const KeptOverReboot& kept);
    std::uint8_t ramByte(std::size_t address) const;
    void setRamByte(std::uint16_t address, std::uint8_t value);
    void setFlag(std::uint8_t flag, bool on);

    ControllerConfig config_;
    Firmware initialFirmware_;
    std::optional<VariableLayout> nextLayout_;  // the layout the reboot under way starts with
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
