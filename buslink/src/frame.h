// Frame layout on the bus: DA, SA, OBJ, L (two bytes, high first), L data bytes and the
// check byte. Also the answer allowance a request is given before it is repeated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace buslink {

constexpr size_t kHeaderSize = 5;            // DA, SA, OBJ, L high, L low
constexpr size_t kFrameOverhead = 6;         // header and check byte
constexpr size_t kLongestRequestData = 512;  // requests with more data bytes are refused
constexpr uint8_t kBroadcast = 0xFE;
constexpr uint32_t kBitTimesPerByte = 11;  // start, 8 data bits, parity or stop, stop

// A received frame as handed up from the receiver; data points into the receive buffer
// and is valid only while the frame is being handled.
struct FrameView {
    uint8_t da = 0;
    uint8_t sa = 0;
    uint8_t obj = 0;
    uint16_t length = 0;
    const uint8_t* data = nullptr;
    uint8_t check = 0;

    size_t size() const { return length + kFrameOverhead; }
};

// The complete frame with its check byte.
std::vector<uint8_t> encodeFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data,
                                 uint16_t length);

// The number of data bytes a read request (RAM, EEPROM, XRAM, XEEPROM, NVMEM32) asks for;
// none for other requests and for a read too short to carry its length.
std::optional<uint16_t> requestedLength(uint8_t obj, const uint8_t* data, uint16_t length);

// The number of bytes the answer to a request frame is expected to have.
uint32_t expectedAnswerSize(uint8_t obj, const uint8_t* data, uint16_t length);

// Milliseconds to wait for the answer to a request of requestBytes bytes (whole frame)
// whose answer has answerBytes bytes, at the given baud rate (nonzero).
uint32_t answerAllowanceMs(uint32_t requestBytes, uint32_t answerBytes, uint32_t baud);

}  // namespace buslink
