/*
 * Caches output formula trees keyed by their text for the current display units.
 */
#include "watches/PreparedFormulas.h"

namespace orvane {

const TPreparedFormulas::TPrepared& TPreparedFormulas::Prepared(const QString& formula) {
    if (const auto found = prepared_.find(formula); found != prepared_.end())
        return found->second;
    // Reaching the limit drops every kept tree rather than picking one to evict.
    if (prepared_.size() >= kMaxKept)
        prepared_.clear();
    // A text that cannot be built is kept with its error, so it is not rebuilt on every call.
    TPrepared prepared;
    try {
        prepared.Tree = CreateFormulaTree(PrepareOutputFormula(formula, units_));
    } catch (const EFormulaError& error) {
        prepared.Error = QString::fromLatin1(error.what());
    }
    return prepared_.emplace(formula, std::move(prepared)).first->second;
}

TFormulaResult TPreparedFormulas::EvaluateOutput(const QString& formula, const TDisplayUnits& units, double x,
                                                 double y, double z) {
    // Preparation depends on the units, so a change discards all trees before units_ is updated
    // and used by Prepared.
    if (!(units == units_)) {
        prepared_.clear();
        units_ = units;
    }
    const TPrepared& prepared = Prepared(formula);
    if (!prepared.Tree)
        return {std::nullopt, prepared.Error};
    try {
        return {EvaluateFormulaTree(*prepared.Tree, x, y, z), {}};
    } catch (const EFormulaError& error) {
        return {std::nullopt, QString::fromLatin1(error.what())};
    }
}

}  // namespace orvane
