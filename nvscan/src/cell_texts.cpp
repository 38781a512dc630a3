#include "cell_texts.h"

#include <vector>

#include "csv_text.h"
#include "value_text.h"

namespace nvscan {
namespace {

constexpr unsigned kTypeCount = 27;  // value types 0-26; higher ones read as decimal

CellTexts::FieldTable fieldTable(unsigned type, const ErrorNames& names) {
    CellTexts::FieldTable table;
    for (unsigned v = 0; v < table.size(); ++v) {
        appendField(table[v], valueText(type, static_cast<std::uint8_t>(v), names));
    }
    return table;
}

// The tables that do not depend on the list file, built on first use.
const std::vector<CellTexts::FieldTable>& fixedTables() {
    static const std::vector<CellTexts::FieldTable> tables = [] {
        const ErrorNames none;
        std::vector<CellTexts::FieldTable> built;
        built.reserve(kTypeCount);
        for (unsigned type = 0; type < kTypeCount; ++type) {
            built.push_back(fieldTable(type, none));
        }
        return built;
    }();
    return tables;
}

}  // namespace

CellTexts::CellTexts(const ErrorNames& errorNames)
    : errorNumbers_(fieldTable(kErrorNumberType, errorNames)) {
    const auto& fixed = fixedTables();
    for (unsigned column = 0; column < kColumnCount; ++column) {
        const unsigned type = kColumns[column].valueType;
        tables_[column] = type == kErrorNumberType ? &errorNumbers_ : &fixed.at(type);
    }
}

}  // namespace nvscan
