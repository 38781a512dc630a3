// A device on a direct point-to-point link, played in memory: it echoes commands (top
// bit cleared) and parameters, sends data bytes one by one as the PC echoes them, and
// takes written bytes. Every command it ran is logged. Faults: silence, and one wrong
// echo.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "transport.h"

namespace buslink::testing {

// One command as the device ran it: the code byte and its parameters. Defaulted equality lets
// tests compare logs directly.
struct DeviceCommand {
    uint8_t code;
    std::vector<uint8_t> parameters;
    bool operator==(const DeviceCommand&) const = default;
};

class EchoDevice final : public Transport {
public:
    // EEPROM byte i holds i * 7 cut to 8 bits, so address 0x10 holds 0x70. RAM 0xFE and 0xFF hold
    // 0x02 and 0x10, the group a point-to-point connection reads.
    EchoDevice() : ram(256, 0), eeprom(0x10000, 0), xram(256, 0) {
        for (size_t i = 0; i < eeprom.size(); ++i) {
            eeprom[i] = static_cast<uint8_t>(i * 7);
        }
        ram[0xFE] = 0x02;
        ram[0xFF] = 0x10;
    }

    // Transport
    OpenResult open(OpenMode mode, uint32_t) override {
        // The mutex guards the device state, since the worker thread reads and writes while the
        // test thread calls commands() or the fault setters.
        std::lock_guard lock(mutex_);
        mode_ = mode;
        open_ = true;
        return OpenResult::Opened;
    }
    void close() override {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    bool isOpen() const override {
        std::lock_guard lock(mutex_);
        return open_;
    }
    void purge() override {
        std::lock_guard lock(mutex_);
        // Drops only the bytes waiting to be read; the command phase and any pending data bytes
        // are kept.
        output_.clear();
    }
    // All bytes are reported taken, and each is handled at once as the device's reaction, so a
    // read right after sees the echo.
    size_t write(const uint8_t* bytes, size_t count) override {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < count; ++i) {
            take(bytes[i]);
        }
        return count;
    }
    size_t read(uint8_t* buffer, size_t count) override {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (; n < count && !output_.empty(); ++n) {
            buffer[n] = output_.front();
            output_.pop_front();
        }
        return n;
    }
    LineStatus status() override {
        std::lock_guard lock(mutex_);
        // Reported lost while closed. inQueue counts the answer bytes waiting, and nothing is ever
        // left unsent.
        return {!open_, false, output_.size(), 0};
    }
    void setBreak(bool) override {}
    int pollHandle() const override { return -1; }
    bool retriesAfterLoss() const override { return true; }

    // Test side.
    std::vector<DeviceCommand> commands() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    void setSilent(bool silent) {
        std::lock_guard lock(mutex_);
        silent_ = silent;
    }
    void corruptNextEcho() {
        std::lock_guard lock(mutex_);
        corruptNext_ = true;
    }
    OpenMode mode() const { return mode_; }

    std::vector<uint8_t> ram, eeprom, xram;
    // Sent in answer to command 0x8F and read when that command arrives, so a test may change it
    // beforehand.
    uint32_t checksum = 0xCAFEF00D;

private:
    enum class Phase { Command, Parameters, Sending, Receiving };

    // Echoes a byte; false when the echo was corrupted (the device then starts over).
    bool answer(uint8_t byte) {
        const bool corrupt = corruptNext_;
        corruptNext_ = false;
        output_.push_back(corrupt ? static_cast<uint8_t>(byte ^ 0x01) : byte);
        if (corrupt) {
            phase_ = Phase::Command;
        }
        return !corrupt;
    }
    void take(uint8_t byte) {
        // A silent device swallows bytes with no echo and no change of phase.
        if (silent_) {
            return;
        }
        switch (phase_) {
            case Phase::Command:
                startCommand(byte);
                break;
            case Phase::Parameters:
                if (!answer(byte)) {
                    break;
                }
                current_.parameters.push_back(byte);
                if (current_.parameters.size() == parameterCount()) {
                    log_.push_back(current_);
                    startTransfer();
                }
                break;
            case Phase::Sending:  // the PC's echo of a data byte
                // The device releases its next data byte only when the PC echoes the previous one.
                // With pending a, b: a goes out at once, b goes out on the echo of a, and the echo
                // of b returns the device to Command.
                sendNext();
                break;
            case Phase::Receiving:
                answer(byte);
                // The address wraps at the memory size. The byte is stored even when its echo was
                // corrupted; that echo has already reset the phase, so the next byte starts a new
                // command.
                memory()[address_++ % memory().size()] = byte;
                if (--remaining_ == 0) {
                    phase_ = Phase::Command;
                }
                break;
        }
    }
    void startCommand(uint8_t code) {
        // The echo has the top bit cleared, so 0x81 is echoed as 0x01. A corrupted echo leaves the
        // command unlogged.
        current_ = {code, {}};
        if (!answer(static_cast<uint8_t>(code & 0x7F))) {
            return;
        }
        if (code == 0x9F) {
            log_.push_back(current_);
            return;
        }
        // Answers with the four checksum bytes, most significant first: a checksum of 0x12345678
        // would go out as 12 34 56 78, each byte after the PC echoes the one before.
        if (code == 0x8F) {
            log_.push_back(current_);
            pending_ = {static_cast<uint8_t>(checksum >> 24), static_cast<uint8_t>(checksum >> 16),
                        static_cast<uint8_t>(checksum >> 8), static_cast<uint8_t>(checksum)};
            phase_ = Phase::Sending;
            sendNext();
            return;
        }
        // Other codes collect parameters next. The command is logged only when all of them have
        // arrived, so one cut short by a corrupted echo never appears in commands().
        phase_ = Phase::Parameters;
    }
    // Long forms carry three address bytes, short forms one; then the length.
    size_t parameterCount() const { return current_.code == 0x95 || current_.code == 0x97 ? 4 : 2; }
    // 0x81 and 0x83 address RAM, and 0x91 and 0x93 address XRAM; every other code, 0x95 and 0x97
    // included, addresses the EEPROM.
    std::vector<uint8_t>& memory() {
        const uint8_t code = current_.code;
        if (code == 0x81 || code == 0x83) {
            return ram;
        }
        if (code == 0x91 || code == 0x93) {
            return xram;
        }
        return eeprom;
    }
    void startTransfer() {
        const auto& p = current_.parameters;
        // The long form carries a 24-bit address, high byte first, then the length: 01 00 20 04
        // gives address 0x010020 and 4 bytes, which wraps to EEPROM 0x0020. The short form carries
        // the address, then the length.
        address_ = p.size() == 4 ? (uint32_t{p[0]} << 16) | (p[1] << 8) | p[2] : p[0];
        remaining_ = p.back();
        const bool read = (current_.code & 0x02) == 0;  // 0x81, 0x85, 0x95, 0x91
        // A zero length moves no data and ends the command at once.
        if (remaining_ == 0) {
            phase_ = Phase::Command;
        } else if (read) {
            pending_.clear();
            // Read data is copied out up front, so later writes to the memory do not change what
            // is being sent.
            for (uint32_t i = 0; i < remaining_; ++i) {
                pending_.push_back(memory()[(address_ + i) % memory().size()]);
            }
            phase_ = Phase::Sending;
            sendNext();
        } else {
            phase_ = Phase::Receiving;
        }
    }
    void sendNext() {
        if (pending_.empty()) {
            phase_ = Phase::Command;
            return;
        }
        output_.push_back(pending_.front());
        pending_.pop_front();
    }

    mutable std::mutex mutex_;
    bool open_ = false;
    OpenMode mode_ = OpenMode::Bus;
    bool silent_ = false;
    bool corruptNext_ = false;
    Phase phase_ = Phase::Command;
    DeviceCommand current_;
    uint32_t address_ = 0;
    uint32_t remaining_ = 0;
    std::deque<uint8_t> pending_;
    std::deque<uint8_t> output_;
    std::vector<DeviceCommand> log_;
};

}  // namespace buslink::testing
