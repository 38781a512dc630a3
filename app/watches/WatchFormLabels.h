// The list-file list of the watch editor: the selected device's labels of the kind the
// watch type addresses, one line "LABEL=address" each, and how typing picks a line.
// An exact label (any letter case) wins over a line that merely contains the typed
// text; typing an address picks the line with that address.
#pragma once

#include "devices/DeviceTable.h"
#include "watches/WatchFormPages.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The lines for a device and kind, sorted by label (any case) when asked.
QStringList LabelLines(const TDeviceTable& devices, int busAddress, TLabelKind kind, bool sorted);

QString LabelOf(const QString& line);
// The address after "=", or nothing when it is no number.
std::optional<qint64> LabelAddressOf(const QString& line);

// The line typing `text` into the reference field selects: the line whose label equals
// it (any case), else the first that contains it (any case); -1 for none or for text of
// 2 characters or fewer.
int FindLabelLine(const QStringList& lines, const QString& text);
// "Next": from the line after `from`, the next line containing `text`; -1 for none.
int FindNextLabelLine(const QStringList& lines, const QString& text, int from);
// Typing into "dec": the first line whose address is the typed number; -1 for none.
int FindAddressLine(const QStringList& lines, const QString& decText);

// A picked line and what it puts into the form.
struct TLabelPick {
    QString Reference;
    QString Dec;
    QString Description;  // unchanged unless empty (or `always`)
    int RamType = 0;
};
TLabelPick PickLabel(const QString& line, const QString& description, bool always);

// Enter or leaving the reference field: the typed text becomes the selected line's
// label when that label contains it (any case); otherwise it stays.
QString CompleteReference(const QString& typed, const QString& selectedLine);

}  // namespace orvane
