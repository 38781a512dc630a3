/*
 * Builds the watches list's rows from the active elements. WatchesListRows walks the list in
 * order, and WatchesListRow turns each element into nine text cells in column order plus a mark
 * taken from InsideResolution and the selection set. WatchesListSelectedRow finds the row index by
 * the same list order, so rows and indices line up when both are built from one list.
 */
#include "mainwindow/WatchesList.h"

namespace orvane {

namespace {

// Hex(26, 4) gives "0x001A". rightJustified pads but never cuts, so a value wider than `digits`
// keeps all its digits.
QString Hex(std::uint32_t value, int digits) {
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString WatchCell(const TSetData& record) {
    // The description wins; an element without one is listed by its reference.
    const QString name = record.Description.isEmpty() ? record.Reference : record.Description;
    return name + QStringLiteral("[") + record.WatchType + QStringLiteral("]");
}

// Disabled beats locked: an element that is both disabled and locked shows "not enabled".
QString LockCell(const TWatchModel& element) {
    if (!element.Enabled)
        return QStringLiteral("not enabled");
    return element.DataRecord.Locked ? QStringLiteral("locked") : QStringLiteral(" ");
}

TWatchRowMark MarkOf(bool inside, bool selected) {
    if (selected)
        return inside ? TWatchRowMark::Selected : TWatchRowMark::SelectedOutside;
    return inside ? TWatchRowMark::None : TWatchRowMark::Outside;
}

}  // namespace

bool InsideResolution(const TSetData& record, const TResolution& resolution) {
    // Sums are taken in 64 bits so Left + Width cannot overflow. An edge exactly at the limit
    // counts as inside: Left 924 with Width 100 fits a width of 1024.
    const auto within = [](std::int64_t end, const std::optional<int>& limit) { return !limit || end <= *limit; };
    return within(std::int64_t{record.Left} + record.Width, resolution.Visual_XRes) &&
           within(std::int64_t{record.Top} + record.Height, resolution.Visual_YRes);
}

TWatchesListRow WatchesListRow(const TWatchModel& element, const TResolution& resolution, bool selected) {
    const TSetData& record = element.DataRecord;
    TWatchesListRow row;
    row.Element = &element;
    // The state and value cells start as placeholders. The level shows only for records with
    // AlterValue, and the offset only when it is non-zero.
    row.Cells = QStringList{
        QString::number(record.WatchID),
        WatchCell(record),
        record.AlterValue ? QString::number(record.UserLevel) : QStringLiteral("-"),
        LockCell(element),
        QStringLiteral(" "),
        QString(),
        QString::number(record.BusAddress),
        element.AddressLoaded ? Hex(record.Address, 4) : QStringLiteral("--"),
        element.ResultOffset != 0 ? Hex(element.ResultOffset, 2) : QStringLiteral(" "),
    };
    row.Mark = MarkOf(InsideResolution(record, resolution), selected);
    return row;
}

std::vector<TWatchesListRow> WatchesListRows(const TWatchList& active, const TSelectedWatches& selected,
                                             const TResolution& resolution, bool loading) {
    std::vector<TWatchesListRow> rows;
    // While a project loads, no rows are built at all, so the list shows empty.
    if (loading)
        return rows;
    rows.reserve(static_cast<std::size_t>(active.size()));
    for (const TWatchModel* element : active)
        rows.push_back(WatchesListRow(*element, resolution, selected.contains(element)));
    return rows;
}

int WatchesListSelectedRow(const TWatchList& active, const TSelectedWatches& selected) {
    if (selected.size() != 1)
        return -1;
    // indexOf gives -1 when the one selected element is not in the active list, which passes
    // through as the no-row answer. The const_cast only matches the pointer to the list's element
    // type for the lookup.
    return static_cast<int>(active.indexOf(const_cast<TWatchModel*>(*selected.begin())));
}

}  // namespace orvane
