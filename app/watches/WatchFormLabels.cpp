/*
 * Looks up a device's label list for a label kind, then finds, reads and picks its "LABEL=address"
 * lines for the reference and address fields. LabelLines returns a copy of the list, sorted when
 * asked. The Find functions return indices into that list, and PickLabel and CompleteReference
 * turn a chosen line into form values.
 */
#include "watches/WatchFormLabels.h"

#include "platform/NumberFormat.h"
#include "watches/WatchFormFields.h"

#include <algorithm>

namespace orvane {

namespace {

// Kind None, or any value not listed, yields a shared empty list.
const QStringList& TableOf(const TDeviceRecord& device, TLabelKind kind) {
    static const QStringList kNone;
    switch (kind) {
        case TLabelKind::Ram:
            return device.RamList;
        case TLabelKind::E2prom:
            return device.E2PromList;
        case TLabelKind::Bit:
            return device.BitList;
        case TLabelKind::None:
            break;
    }
    return kNone;
}

// The part before the first "=", or the whole line when there is none; a view avoids copying
// during comparisons.
QStringView LabelView(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QStringView(line) : QStringView(line).left(equals);
}

}  // namespace

QStringList LabelLines(const TDeviceTable& devices, int busAddress, TLabelKind kind, bool sorted) {
    // Bus addresses outside 0..ksBusAddrInternal give no lines instead of indexing the table.
    if (busAddress < 0 || busAddress > ksBusAddrInternal)
        return {};
    QStringList lines = TableOf(devices[busAddress], kind);
    if (sorted)
        std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
            return LabelView(a).compare(LabelView(b), Qt::CaseInsensitive) < 0;
        });
    return lines;
}

QString LabelOf(const QString& line) {
    return LabelView(line).toString();
}

std::optional<qint64> LabelAddressOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    // Only the text after the first "=" is converted.
    return TextToInt(QStringView(line).mid(equals + 1));
}

int FindLabelLine(const QStringList& lines, const QString& text) {
    // Text of one or two characters selects nothing.
    if (text.size() <= 2)
        return -1;
    int containing = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringView label = LabelView(lines[i]);
        if (label.compare(text, Qt::CaseInsensitive) == 0)
            return i;
        // The containing test runs over the whole line, address included, and an exact label later
        // in the list still wins: for "motor", {"MOTOR_SPEED=10", "MOTOR=12"} gives 1.
        if (containing < 0 && lines[i].contains(text, Qt::CaseInsensitive))
            containing = i;
    }
    return containing;
}

int FindNextLabelLine(const QStringList& lines, const QString& text, int from) {
    if (text.size() <= 2)
        return -1;
    for (int i = std::max(from + 1, 0); i < lines.size(); ++i)
        if (lines[i].contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

int FindAddressLine(const QStringList& lines, const QString& decText) {
    bool ok = false;
    const qint64 wanted = decText.trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < lines.size(); ++i)
        if (LabelAddressOf(lines[i]) == wanted)
            return i;
    return -1;
}

TLabelPick PickLabel(const QString& line, const QString& description, bool always) {
    TLabelPick pick;
    pick.Reference = LabelOf(line);
    // A line without a readable address puts 0 into "dec".
    pick.Dec = QString::number(LabelAddressOf(line).value_or(0));
    // The description becomes "LABEL :" when it is empty or when always is set.
    pick.Description =
        always || description.isEmpty() ? pick.Reference + QStringLiteral(" :") : description;
    pick.RamType = RamTypeForReference(pick.Reference);
    return pick;
}

QString CompleteReference(const QString& typed, const QString& selectedLine) {
    const QString label = LabelOf(selectedLine);
    return !selectedLine.isEmpty() && label.contains(typed, Qt::CaseInsensitive) ? label : typed;
}

}  // namespace orvane
