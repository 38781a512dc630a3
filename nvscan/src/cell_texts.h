// Every field a column can show, rendered once: ", " + the text of each of the 256 byte
// values. Writing a row is then a matter of copying ready-made fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "columns.h"
#include "labels.h"

namespace nvscan {

class CellTexts {
public:
    using FieldTable = std::array<std::string, 256>;

    explicit CellTexts(const ErrorNames& errorNames);

    const std::string& field(unsigned column, std::uint8_t value) const {
        return (*tables_[column])[value];
    }

private:
    FieldTable errorNumbers_;  // depends on the list file, so built per file
    std::array<const FieldTable*, kColumnCount> tables_;
};

}  // namespace nvscan
