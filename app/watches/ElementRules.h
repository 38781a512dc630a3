// The rules that decide how an element looks and whether it takes input, apart from the
// widgets that draw it: visibility by user level, the value colour, the text of a value
// watch, the gauge's percentage and the checks before a value entry.
#pragma once

#include "watches/DisplayUnits.h"
#include "watches/WatchModel.h"

#include <QString>
#include <optional>

namespace orvane {

inline constexpr TColor kColorBlue = 0xFF0000;  // 0x00BBGGRR
inline constexpr TColor kColorRed = 0x0000FF;

bool VisibleForUserLevel(const TSetData& record, int userLevel);
// Whether the element's widget shows: the update cycle's verdict (`Visible`) and the user's
// level, which may have changed since the cycle's last run.
bool ElementShown(const TWatchModel& element, int userLevel);

// The colour of a value watch's value as its settings choose it: grey when disabled, the
// font colour when locked, blue when the user may enter values, else black.
TColor ValueFontColor(const TWatchModel& element, int userLevel);

struct TValueWatchText {
    QString Text;
    TColor Color = kColorBlack;
    std::optional<TColor> Background;  // transparent when empty
};

// The caption of a value watch: its description in the display units without trailing
// blanks; none in the vertical view of an array.
QString ValueWatchCaption(const TSetData& record, const TDisplayUnits& units);

// The caption of one value watch, converted again only when its description, view or the
// display units changed (every run shows it).
class TValueWatchCaption {
public:
    const QString& Caption(const TSetData& record, const TDisplayUnits& units);

private:
    bool valid_ = false;
    QString description_;
    bool vertical_ = false;
    TDisplayUnits units_;
    QString caption_;
};

// The label of a value watch for its ActualValue: `caption` (ValueWatchCaption) and value
// (or the formula error, once, in red), described and coloured by its value description
// list. `loading`: a project is being loaded (no descriptions yet).
TValueWatchText ValueWatchText(TWatchModel& element, TColor fontColor, const QString& caption, bool loading);

// The percentage a gauge shows for a value text: one decimal number ("42,5" or "42.5")
// rounded (halves to even) and kept within 0 to 100; empty for any other text ("--", a
// timestamp, several numbers), which leaves the gauge as it was.
std::optional<int> GaugePercent(const QString& value);

// What refuses a value entry or a button press; an empty key allows it.
struct TInputState {
    bool CommunicationRunning = false;
    bool InputEnabled = false;
    bool EchoProtocol = false;
};
QString CheckInputAllowed(const TInputState& state, bool connectionNeeded, bool inputEnabledNeeded,
                          bool echoAllowed);

// The checks of a value entry on a value watch or gauge, in order. Nothing at all (no
// message) when the element is hidden, not editable or above the user's level.
struct TValueEntryCheck {
    bool Start = false;
    QString MessageKey;  // shown when not empty
    bool Modal = false;
};
TValueEntryCheck CheckValueEntry(const TWatchModel& element, const TInputState& state,
                                 int userLevel, bool valuePending);

}  // namespace orvane
