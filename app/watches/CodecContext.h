// What the value codec needs from the program around it: the display units, whether
// input is enabled, where bound formula variables come from and where non-modal error
// messages go.
#pragma once

#include "watches/DisplayUnits.h"

#include <QString>
#include <functional>
#include <optional>

namespace orvane {

struct TWatchModel;

// Reads bound formula variables (see FormulaReferences.h). Empty on a failed read.
class TFormulaVariableSource {
public:
    virtual ~TFormulaVariableSource() = default;
    // kind: "Offset", "Input", "Output" or "Pointer"; variable: "X", "Y" or "Z".
    virtual std::optional<double> GetValueFormula(const TWatchModel& element, const QString& kind,
                                                  const QString& variable) = 0;
};

struct TCodecContext {
    TDisplayUnits Units;
    bool InputEnabled = true;
    TFormulaVariableSource* Variables = nullptr;
    std::function<void(const QString& messageKey)> ShowMessage;  // non-modal error
};

}  // namespace orvane
