/*
 * Runs the device side of the echo protocol as a phase machine driven by hear(). A known command
 * moves it from Command to Parameters, then either to AwaitEcho, where read data or the checksum
 * go out one byte per correct echo, or to ReceiveData, where written bytes are echoed and stored
 * once the count is reached. finish() always returns it to Command. Replies are queued with a due
 * time kTurnaround after the byte they answer, and transmit() releases them in order. A pause
 * longer than kIdleReset in the middle of a transaction resets it; both hear() and tick() check
 * for this, and wakeAt() asks to be woken for it.
 */
#include "point_to_point.h"

#include <algorithm>

namespace orvane::sim {

namespace {

// These commands carry a three-byte address in front of the length.
bool isLongForm(std::uint8_t command) {
    return command == 0x95 || command == 0x97;
}

bool isRead(std::uint8_t command) {
    return command == 0x81 || command == 0x85 || command == 0x95 || command == 0x91;
}

bool isWrite(std::uint8_t command) {
    return command == 0x83 || command == 0x87 || command == 0x97 || command == 0x93;
}

bool isKnown(std::uint8_t command) {
    return command == 0x9F || command == 0x8F || isRead(command) || isWrite(command);
}

}  // namespace

PointToPointDevice::PointToPointDevice(ControllerConfig config) : core_(std::move(config)) {}

// Long form reads the first three parameters big-endian; otherwise the first parameter is the
// address. For example, parameters 01 02 03 10 give address 0x010203.
std::uint32_t PointToPointDevice::address() const {
    if (isLongForm(command_)) {
        return readBigEndian(std::span(parameters_).first(3));
    }
    return parameters_[0];
}

// Every command not listed, 0x81, 0x83, 0x8F and 0x9F included, maps to RAM.
MemoryType PointToPointDevice::memory() const {
    switch (command_) {
        case 0x85:
        case 0x87:
        case 0x95:
        case 0x97:
            return MemoryType::Eeprom;
        case 0x91:
        case 0x93:
            return MemoryType::Xram;
        default:
            return MemoryType::Ram;
    }
}

// Each reply becomes due kTurnaround after the byte it answers.
void PointToPointDevice::sendByte(std::uint8_t byte, Micros at) {
    out_.emplace_back(byte, at + kTurnaround);
}

std::optional<std::uint8_t> PointToPointDevice::transmit(Micros now) {
    // Only the front entry is checked, so the queue always goes out in order, even if a later
    // entry is due sooner.
    if (out_.empty() || out_.front().second > now) {
        return std::nullopt;
    }
    const std::uint8_t byte = out_.front().first;
    out_.pop_front();
    return byte;
}

void PointToPointDevice::hear(std::uint8_t byte, Micros at, bool own) {
    // The device ignores its own bytes and any byte that arrives while the core reports it is
    // silent.
    if (own || core_.silent(at)) {
        return;
    }
    // The idle check uses the previous activity time, so a stale transaction is dropped and this
    // byte is taken as a new command.
    if (phase_ != Phase::Command && at - lastActivity_ > kIdleReset) {
        finish();
    }
    lastActivity_ = at;
    switch (phase_) {
        case Phase::Command:
            onCommand(byte, at);
            break;
        case Phase::Parameters:
            onParameter(byte, at);
            break;
        case Phase::AwaitEcho:
            onEcho(byte, at);
            break;
        case Phase::ReceiveData:
            onWriteData(byte, at);
            break;
    }
}

void PointToPointDevice::onCommand(std::uint8_t byte, Micros at) {
    if (!isKnown(byte)) {
        return;  // silent on what it does not know
    }
    command_ = byte;
    parameters_.clear();
    // The command is echoed with its high bit cleared, so 0x85 goes back as 0x05.
    sendByte(static_cast<std::uint8_t>(byte & 0x7F), at);
    // 0x9F and 0x8F take no parameters. Long form takes four (a three-byte address and a length);
    // the rest take two (an address and a length).
    parametersWanted_ = (byte == 0x9F || byte == 0x8F) ? 0 : isLongForm(byte) ? 4 : 2;
    if (parametersWanted_ == 0) {
        startData(at);
    } else {
        phase_ = Phase::Parameters;
    }
}

void PointToPointDevice::onParameter(std::uint8_t byte, Micros at) {
    sendByte(byte, at);
    parameters_.push_back(byte);
    // The last parameter is always the length byte, which startData and onWriteData read back.
    if (parameters_.size() == parametersWanted_) {
        startData(at);
    }
}

void PointToPointDevice::startData(Micros at) {
    data_.clear();
    position_ = 0;
    // The phase is reset before the branches; a branch sets a new phase only when more bytes are
    // to follow.
    finish();
    // 0x9F gets only its echo.
    if (command_ == 0x9F) {
        return;
    }
    if (command_ == 0x8F) {
        // The checksum goes out as four big-endian bytes.
        appendBigEndian(data_, core_.config().checksum, 4);
    } else if (isRead(command_)) {
        const auto bytes = core_.memories().read(memory(), address(), parameters_.back());
        if (!bytes) {
            return;  // outside the memory: no data, the PC's transaction fails
        }
        data_.assign(bytes->begin(), bytes->end());
    } else {
        // A write of length zero stays in Command, because no data bytes will come.
        if (parameters_.back() > 0) {
            phase_ = Phase::ReceiveData;
        }
        return;
    }
    // A read of length zero sends nothing and stays in Command.
    if (!data_.empty()) {
        phase_ = Phase::AwaitEcho;
        // The data follow the last echo at once.
        out_.emplace_back(data_[0], out_.empty() ? at + kTurnaround : out_.back().second);
    }
}

void PointToPointDevice::onEcho(std::uint8_t byte, Micros at) {
    // position_ is the index of the byte sent last; the PC must echo exactly that byte.
    if (byte != data_[position_]) {
        finish();  // wrong echo: abandon the transaction
        return;
    }
    // After the last byte is echoed the transaction ends and nothing more is sent.
    if (++position_ == data_.size()) {
        finish();
        return;
    }
    sendByte(data_[position_], at);
}

void PointToPointDevice::onWriteData(std::uint8_t byte, Micros at) {
    sendByte(byte, at);
    data_.push_back(byte);
    // The data are stored only once the count named by the length byte is complete; the address
    // and memory come from the saved command and parameters.
    if (data_.size() == parameters_.back()) {
        core_.store(memory(), address(), data_, at);
        finish();
    }
}

void PointToPointDevice::tick(Micros now) {
    core_.tick(now);
    // This lets a transaction that stalled time out even when no further byte arrives.
    if (phase_ != Phase::Command && now - lastActivity_ > kIdleReset) {
        finish();
    }
}

Micros PointToPointDevice::wakeAt() const {
    Micros next = core_.wakeAt();
    if (!out_.empty()) {
        next = std::min(next, out_.front().second);
    }
    if (phase_ != Phase::Command) {
        // The +1 is needed because the reset condition is strictly greater than kIdleReset.
        next = std::min(next, lastActivity_ + kIdleReset + 1);
    }
    return next;
}

// A break discards queued replies as well as the transaction in progress.
void PointToPointDevice::lineBreak(Micros) {
    out_.clear();
    finish();
}

}  // namespace orvane::sim
