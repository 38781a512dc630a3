// Numbers and times of a log file, read straight from its bytes with the program's
// fixed format: "." or "," as the decimal separator, "dd/mm/yyyy" and
// "hh:mm:ss[.milliseconds]". These run for every field of files with millions of lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

// The number at the start of a field, blanks around ignored: "21,5 °C" is 21.5. Nothing
// when the field does not start with a number.
std::optional<double> LeadingNumber(std::string_view field);

// A whole number in decimal with an optional sign, nothing else.
std::optional<std::int64_t> WholeNumber(std::string_view field);

// Local date and time to seconds since 1970 (UTC). The digits after the point count
// whole milliseconds: ".5" is 5 ms, ".500" 500 ms.
class TLogTimeReader {
public:
    std::optional<double> Read(std::string_view date, std::string_view time);

private:
    std::int64_t cachedHourKey_ = -1;
    double cachedHourStart_ = 0;
};

}  // namespace orvane
