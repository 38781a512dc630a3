// Controller time: seconds since 2000-01-01 00:00:00 UTC in a calendar of twelve months of
// 31 days each. Converted to an ordinary UTC date, a day that does not exist in its month
// rolls over into the next month (day 31 of April is the 1st of May).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nvscan {

// 645580801 is 2020-02-02 00:00:01 in controller time; anything earlier, and the erased
// value 0xFFFFFFFF, is not a real time.
constexpr std::uint32_t kFirstValidTimestamp = 645580801;
constexpr std::uint32_t kLastValidTimestamp = 0xFFFFFFFE;

constexpr bool isValidTimestamp(std::uint32_t t) {
    return t >= kFirstValidTimestamp && t <= kLastValidTimestamp;
}

// The UTC time as "YYYY-MM-DD hh:mm:ss" (more year digits far in the future).
constexpr std::size_t kMaxUtcTimeLength = 40;

// Writes the text at out, which has room for kMaxUtcTimeLength bytes; returns its end.
char* writeUtcTime(char* out, std::uint64_t controllerSeconds);

void appendUtcTime(std::string& out, std::uint64_t controllerSeconds);

// The same for many times in a row: the date is worked out once per day.
class UtcTimeWriter {
public:
    char* write(char* out, std::uint64_t controllerSeconds);

private:
    std::uint64_t day_ = ~std::uint64_t{0};
    char date_[kMaxUtcTimeLength] = {};  // "YYYY-MM-DD " of day_
    std::size_t dateLength_ = 0;
};

}  // namespace nvscan
