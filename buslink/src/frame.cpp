#include "frame.h"

#include "byte_order.h"
#include "check_byte.h"
#include "object_codes.h"

namespace buslink {
namespace {

constexpr uint32_t kAnswerHeaderAndCheck = 5;

// Where a read request keeps its 16-bit length, or 0 for requests without one.
size_t lengthOffset(uint8_t obj) {
    switch (obj) {
        case obj::kReadRam:
        case obj::kReadEeprom:
        case obj::kReadXram:
        case obj::kReadXeeprom:
            return 2;
        case obj::kReadNvmem32:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

std::vector<uint8_t> encodeFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data,
                                 uint16_t length) {
    std::vector<uint8_t> frame;
    frame.reserve(length + kFrameOverhead);
    frame.insert(frame.end(), {da, sa, obj, static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length & 0xFF)});
    if (length > 0) {
        frame.insert(frame.end(), data, data + length);
    }
    frame.push_back(checkByte(frame.data(), frame.size()));
    return frame;
}

std::optional<uint16_t> requestedLength(uint8_t obj, const uint8_t* data, uint16_t length) {
    const size_t offset = lengthOffset(obj);
    if (offset == 0 || length < offset + 2) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(readBigEndian(data + offset, 2));
}

uint32_t expectedAnswerSize(uint8_t obj, const uint8_t* data, uint16_t length) {
    // A read request too short to carry its length gets the size of an empty answer.
    return kAnswerHeaderAndCheck + requestedLength(obj, data, length).value_or(0);
}

uint32_t answerAllowanceMs(uint32_t requestBytes, uint32_t answerBytes, uint32_t baud) {
    const uint64_t microsPerByte = kBitTimesPerByte * 1000000ull / baud;
    const uint64_t x = (uint64_t{requestBytes} + answerBytes) * microsPerByte / 1000 + 1;
    if (x <= 1000) {
        // Rounded up to a value of the form 1000/k, as the bus stations expect.
        return static_cast<uint32_t>(1000 / (1000 / x));
    }
    // Long frames at low rates: the next full 100 ms at or above the transfer time.
    return static_cast<uint32_t>((x + 99) / 100 * 100);
}

}  // namespace buslink
