// The 64 quantities a log can show, each with its CSV header and the value type that turns
// its data byte into text.
#pragma once

#include <array>
#include <string_view>

namespace nvscan {

constexpr unsigned kColumnCount = 64;
constexpr unsigned kErrorNumberColumn = 42;  // the one column of an error log

struct Column {
    std::string_view header;  // Windows-1252 bytes, as written to the file
    unsigned valueType;
};

extern const std::array<Column, kColumnCount> kColumns;

}  // namespace nvscan
