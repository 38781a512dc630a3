// Any text as a formula: building and evaluating end with a value or an error, never a
// crash or a hang.
#include "watches/DisplayUnits.h"
#include "watches/Formula.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the values of x, y, z and the display units.
    const std::uint8_t control = data[0];
    const double values[] = {0, 1, -1, 50, 1e300, -9223372036854775808.0};
    const double x = values[control % 6];
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1),
                                             static_cast<qsizetype>(size - 1));
    const orvane::TDisplayUnits units{control >> 7, (control >> 6) & 1, (control >> 5) & 1};
    for (const QString& formula : {text, orvane::PrepareOutputFormula(text, units),
                                   orvane::PrepareInputFormula(text, units)}) {
        try {
            const orvane::TFormulaTree tree = orvane::CreateFormulaTree(formula);
            orvane::EvaluateFormulaTree(*tree, x, values[(control / 6) % 6], 2);
        } catch (const orvane::EFormulaError&) {
        }
    }
    return 0;
}
