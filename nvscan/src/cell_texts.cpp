#include "cell_texts.h"

#include <algorithm>
#include <vector>

#include "csv_text.h"
#include "value_text.h"

namespace nvscan {
namespace {

constexpr unsigned kTypeCount = 27;  // value types 0-26; higher ones read as decimal

std::vector<FieldTable> buildFixedTables() {
    const ErrorNames none;
    std::vector<FieldTable> built;
    built.reserve(kTypeCount);
    for (unsigned type = 0; type < kTypeCount; ++type) {
        built.emplace_back(type, none);
    }
    return built;
}

// The tables that do not depend on the list file. They are built when the library is
// loaded, before its state (built on first use) exists, and so outlive that state: it
// finishes an open CSV file with them while the library is being unloaded.
const std::vector<FieldTable> kFixedTables = buildFixedTables();

}  // namespace

FieldTable::FieldTable(unsigned valueType, const ErrorNames& errorNames) {
    for (unsigned v = 0; v < fields_.size(); ++v) {
        const std::size_t start = text_.size();
        appendField(text_, valueText(valueType, static_cast<std::uint8_t>(v), errorNames));
        fields_[v] = {static_cast<std::uint32_t>(start),
                      static_cast<std::uint32_t>(text_.size() - start)};
        maxLength_ = std::max<std::size_t>(maxLength_, fields_[v].length);
    }
    copyBlocks_ = (maxLength_ + kCopyBlock - 1) / kCopyBlock;
    text_.append(maxLength_ + kCopyBlock, '\0');
}

CellTexts::CellTexts(const ErrorNames& errorNames) : errorNumbers_(kErrorNumberType, errorNames) {
    for (unsigned column = 0; column < kColumnCount; ++column) {
        const unsigned type = kColumns[column].valueType;
        tables_[column] = type == kErrorNumberType ? &errorNumbers_ : &kFixedTables.at(type);
    }
}

}  // namespace nvscan
