// Every field a column can show, rendered once: ", " + the text of each of the 256 byte
// values. Writing a row is then a matter of copying ready-made fields.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "columns.h"
#include "labels.h"

namespace nvscan {

// The 256 fields of one value type, back to back in one block of text.
class FieldTable {
public:
    // Every field of a table is copied as the same number of whole blocks of this size,
    // enough for its longest field: quicker than copying exactly each field's length, and
    // the same work in every row. Writers leave room for the longest field + kCopyBlock.
    static constexpr std::size_t kCopyBlock = 16;

    FieldTable(unsigned valueType, const ErrorNames& errorNames);

    std::string_view field(std::uint8_t value) const {
        return {text_.data() + fields_[value].offset, fields_[value].length};
    }
    std::size_t maxLength() const { return maxLength_; }

    // Copies the field to out, which has room for maxLength() + kCopyBlock; returns the end.
    char* copy(char* out, std::uint8_t value) const {
        // Locals, so that the stores below (through char*) do not force them to be re-read.
        const Field f = fields_[value];
        const char* from = text_.data() + f.offset;
        const std::size_t blocks = copyBlocks_;
        for (std::size_t block = 0; block < blocks; ++block) {
            std::memcpy(out + block * kCopyBlock, from + block * kCopyBlock, kCopyBlock);
        }
        return out + f.length;
    }

private:
    struct Field {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string text_;  // ends in maxLength_ + kCopyBlock spare bytes
    std::array<Field, 256> fields_{};
    std::size_t maxLength_ = 0;
    std::size_t copyBlocks_ = 0;
};

class CellTexts {
public:
    explicit CellTexts(const ErrorNames& errorNames);

    const FieldTable& column(unsigned column) const { return *tables_[column]; }

private:
    FieldTable errorNumbers_;  // depends on the list file, so built per file
    std::array<const FieldTable*, kColumnCount> tables_;
};

}  // namespace nvscan
