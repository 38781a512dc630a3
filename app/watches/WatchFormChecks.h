// The checks before the watch editor saves. The first failing check names its section
// (shown after "Msg_Error_Value" + " : "), the page that holds the field and the field,
// so the editor can show the page and put the caret there.
#pragma once

#include "watches/WatchFormState.h"

#include <QString>
#include <optional>

namespace orvane {

struct TCheckFailure {
    QString Section;
    TWatchFormPage Page = TWatchFormPage::General;
    QString Field;  // the control's object name
    bool operator==(const TCheckFailure&) const = default;
};

// The variables a formula's tree uses: bit 0 x, bit 1 y, bit 2 z; nothing when the text
// cannot be parsed.
std::optional<unsigned> FormulaVariables(const QString& formula);

// The ten checks in their order; nothing when the form may be saved.
std::optional<TCheckFailure> CheckWatchForm(const TWatchFormState& state);

}  // namespace orvane
