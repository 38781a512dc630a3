// Bus frames as the simulated controllers see them: layout, object codes and the check byte.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvane::sim {

using Bytes = std::vector<std::uint8_t>;

namespace code {
constexpr std::uint8_t ReadRam = 0x01;
constexpr std::uint8_t WriteRam = 0x03;
constexpr std::uint8_t ReadEeprom = 0x05;
constexpr std::uint8_t WriteEeprom = 0x07;
constexpr std::uint8_t ReadRomChecksum = 0x09;
constexpr std::uint8_t ReadGroup = 0x0B;
constexpr std::uint8_t ReadXram = 0x11;
constexpr std::uint8_t WriteXram = 0x13;
constexpr std::uint8_t ReadXeeprom = 0x15;
constexpr std::uint8_t WriteXeeprom = 0x17;
constexpr std::uint8_t ReadNvmem32 = 0x19;
constexpr std::uint8_t Command = 0x27;
constexpr std::uint8_t Token = 0xA9;
constexpr std::uint8_t TokenAck = 0xAA;
constexpr std::uint8_t Nack = 0xF0;
}  // namespace code

constexpr std::uint8_t kBroadcast = 0xFE;
constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kFrameOverhead = 6;  // header and check byte

struct Frame {
    std::uint8_t da = 0;
    std::uint8_t sa = 0;
    std::uint8_t obj = 0;
    Bytes data;

    bool operator==(const Frame&) const = default;
};

// The check byte over everything in front of it: v = F(v) xor b for each byte, where F
// shifts a byte left eight times and xors 0x9B whenever a 1 falls out.
std::uint8_t checkByte(std::span<const std::uint8_t> bytes);

// The complete frame on the line: header, data and check byte.
Bytes encodeFrame(const Frame& frame);

// Name of an object code for traces ("UNKNOWN" when the code is not a bus code).
const char* objectName(std::uint8_t obj);

// Bytes of the answer a request waits for: 5 plus the requested length for memory reads.
std::size_t expectedAnswerSize(const Frame& request);

// Big-endian helpers for the fields inside frame data.
std::uint32_t readBigEndian(std::span<const std::uint8_t> bytes);
void appendBigEndian(Bytes& out, std::uint32_t value, std::size_t width);

}  // namespace orvane::sim
