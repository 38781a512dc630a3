#include "snooper.h"

#include "byte_order.h"
#include "memory_types.h"

namespace buslink {
namespace {

// The read a request frame asks for, if it is one whose answer the cache keeps; a
// request too short for its address and length is not.
std::optional<SnoopedRead> readOf(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data,
                                  uint16_t length) {
    SnoopedRead read;
    read.device = da;
    read.requester = sa;
    read.answerCode = static_cast<uint8_t>(obj + 1);
    if (obj == obj::kReadNvmem32) {
        if (length < 6) {
            return std::nullopt;
        }
        read.type = Snooper::kFlash;
        read.address = readBigEndian(data, 4);
        read.length = static_cast<uint16_t>(readBigEndian(data + 4, 2));
        return read;
    }
    const auto type = typeOfReadCode(obj);
    if (!type || length < 4) {
        return std::nullopt;
    }
    read.type = *type;
    read.address = readBigEndian(data, 2);
    read.length = static_cast<uint16_t>(readBigEndian(data + 2, 2));
    return read;
}

}  // namespace

std::optional<SnoopedRead> Snooper::take(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data,
                                         uint16_t length) {
    if (pending_) {
        SnoopedRead read = *pending_;
        pending_.reset();
        if (obj == read.answerCode && sa == read.device && da == read.requester &&
            length == read.length) {
            read.data = data;
            return read;
        }
    }
    pending_ = readOf(da, sa, obj, data, length);
    return std::nullopt;
}

}  // namespace buslink
