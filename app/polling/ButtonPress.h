// What a click on a button element does: clear the history, read the error log, or
// compute the value its input formula (or the current time) gives and hand it to the
// update cycle as the pending write. The value is encoded at the press, so a value the
// watch cannot hold is refused at once instead of being dropped at the next run.
#pragma once

#include "watches/CodecContext.h"
#include "watches/ElementRules.h"
#include "watches/WatchModel.h"

#include <QDateTime>
#include <QString>

namespace orvane {

enum class TButtonAction {
    None,          // nothing happens (no message)
    Refused,       // MessageKey says why
    AskStop,       // the formula failed: ask "Msg_Error_Formula_Stop" (Text), Yes stops
    ClearHistory,  // the main window's ClearHistory
    ReadErrorLog,  // the main window's ReadErrorLog with FastButton
    Write,         // RawValue becomes the pending write
};

struct TButtonPress {
    TButtonAction Action = TButtonAction::None;
    QString MessageKey;
    bool Modal = false;
    QString Text;      // AskStop: the question with the watch's Reference in place
    QString RawValue;  // Write
};

struct TButtonPressState {
    TInputState Input;
    int UserLevel = 0;
    bool EditOn = false;
};

TButtonPress PressButton(const TWatchModel& button, const TButtonPressState& state,
                         TFormulaVariableSource& variables, const QDateTime& nowUtc);

}  // namespace orvane
