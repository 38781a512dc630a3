// The value input dialog's logic: what it shows for a watch (the value in the watch's
// format, or the watch's value descriptions to pick from), the limits in display units,
// switching the format of the typed text, and the raw value that OK leaves for the update
// cycle to write. The window only shows this state and forwards the user's actions.
#pragma once

#include "watches/CodecContext.h"
#include "watches/WatchModel.h"

#include <QString>
#include <QStringList>

namespace orvane {

// The format selector: "Hex", "Bin", "Dec", "Char", "State", "Flag".
inline const QStringList kInputFormats{QStringLiteral("Hex"),  QStringLiteral("Bin"),
                                       QStringLiteral("Dec"),  QStringLiteral("Char"),
                                       QStringLiteral("State"), QStringLiteral("Flag")};

struct TValueInputResult {
    bool Accepted = false;  // RawValue is the value to write; the dialog closes
    QString RawValue;
    bool Beep = false;
    QString MessageKey;  // a modal error to show; the dialog stays open
};

class TValueInput {
public:
    // On show: the element's current value text, its limits and its format.
    void Open(TWatchModel& element, const TDisplayUnits& units);

    // The element is deleted or the project cleared: the entry ends without a value.
    void ElementRemoved(const TWatchModel& element);
    TWatchModel* Element() const { return element_; }

    bool DescriptionMode() const { return descriptionMode_; }
    const QStringList& Entries() const { return entries_; }  // description panel
    int SelectedEntry = -1;

    QString Caption;  // the window's title: the watch's Description
    int WatchID = -1;
    QString Text;     // the value field
    int Format = 2;   // the format selector
    double MinLimit = -32768;  // display units; -32768 for none
    double MaxLimit = -32768;
    QString MinLimitText() const;  // "-" for none
    QString MaxLimitText() const;

    // The selector moved to `format`. "Char" and "State" cannot be chosen; text that
    // cannot be read in the old format stays as it is. Both beep (true).
    bool ChangeFormat(int format);

    // OK or Enter: the raw value, or why not (nothing picked, a refused value).
    TValueInputResult Ok(const TCodecContext& context);

private:
    TWatchModel* element_ = nullptr;
    bool descriptionMode_ = false;
    QStringList entries_;
    int oldFormat_ = 2;
};

// The key of a value description line as the input list matches it: the trimmed line cut
// before its first "=".
QString DescriptionKey(const QString& line);

}  // namespace orvane
