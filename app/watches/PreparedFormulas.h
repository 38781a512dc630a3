// Output formulas ready to evaluate: each text is prepared for the display units and built
// into its tree once, not again on every run of the update cycle. Watches with the same
// formula share one tree.
#pragma once

#include "watches/DisplayUnits.h"
#include "watches/Formula.h"

#include <QHashFunctions>
#include <QString>

#include <unordered_map>

namespace orvane {

class TPreparedFormulas {
public:
    // The value of `formula` (an output formula as the watch holds it) for x, y and z in
    // `units`; the same result as evaluating its prepared text anew.
    TFormulaResult EvaluateOutput(const QString& formula, const TDisplayUnits& units, double x, double y,
                                  double z);

    // Formulas kept at most; beyond it the store starts afresh (edited projects).
    static constexpr std::size_t kMaxKept = 4096;

private:
    struct TPrepared {
        TFormulaTree Tree;  // empty when the text cannot be built
        QString Error;
    };

    const TPrepared& Prepared(const QString& formula);

    std::unordered_map<QString, TPrepared> prepared_;
    TDisplayUnits units_;
};

}  // namespace orvane
