/*
 * Converts between the project's matrix table and the window's text grid, gives the drop-down its
 * choices, and writes the export text. StoreMatrixGrid checks every row before storing any, so one
 * bad row leaves the table untouched. MatrixChoices gives a column's list, and MatrixChosen maps
 * typed text onto that list.
 */
#include "maintenance/MatrixEditor.h"

#include "lang/LanguageText.h"

#include <algorithm>

namespace orvane {

namespace {

std::optional<int> BusAddressOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Only decimal values 0-255 are accepted; "x" or "300" give nothing.
    return ok && value >= 0 && value <= 255 ? std::optional<int>(value) : std::nullopt;
}

bool RowComplete(const TMatrixRow& row) {
    return BusAddressOf(row[0]) && !row[1].isEmpty() && !row[2].isEmpty() && !row[3].isEmpty() &&
           MatrixSelectionValue(row[4]);
}

// A row with a blank bus address becomes a default record. Otherwise RowComplete has already
// passed, so both dereferences hold.
TMatrixRecord RecordOf(const TMatrixRow& row) {
    if (row[0].trimmed().isEmpty())
        return {};
    return {*BusAddressOf(row[0]), row[1], row[2], row[3], *MatrixSelectionValue(row[4])};
}

}  // namespace

const QStringList& MatrixHeader() {
    static const QStringList header{QStringLiteral("Line"),         QStringLiteral("Bus addr"),
                                    QStringLiteral("E2prom byte"),  QStringLiteral("Shadow byte"),
                                    QStringLiteral("Selection byte"), QStringLiteral("Selection value")};
    return header;
}

TMatrixGrid MatrixGridOf(const TMatrixList& matrix) {
    TMatrixGrid grid;
    for (int row = 0; row < kMatrixRows; ++row) {
        const TMatrixRecord& record = matrix[std::size_t(row)];
        grid[std::size_t(row)] = {
            record.BusAddress < 0 ? QString() : QString::number(record.BusAddress),
            record.E2prom_Reference.toUpper(), record.Shadow_Reference.toUpper(),
            record.Selection_Reference.toUpper(),
            record.Selection_Value < 0 ? QString() : QString::number(record.Selection_Value)};
    }
    return grid;
}

QString StoreMatrixGrid(const TMatrixGrid& grid, TMatrixList& matrix) {
    for (int row = 0; row < kMatrixRows; ++row) {
        const TMatrixRow& cells = grid[std::size_t(row)];
        // Rows with a blank bus address skip the check. The message appends the row number,
        // counted from 1.
        if (!cells[0].trimmed().isEmpty() && !RowComplete(cells))
            return GetLanguageText(QStringLiteral("Msg_Matrix_List_Error")) + QString::number(row + 1);
    }
    for (int row = 0; row < kMatrixRows; ++row) matrix[std::size_t(row)] = RecordOf(grid[std::size_t(row)]);
    return {};
}

QStringList BusAddressList(const TDeviceTable& devices) {
    QStringList addresses;
    // The list is sorted as text after it is built, so addresses 2 and 10 come out as "10", "2".
    for (int bus = 0; bus < 255; ++bus)
        if (!devices[bus].DeviceName.isEmpty())
            addresses << QString::number(bus);
    std::sort(addresses.begin(), addresses.end());
    addresses.prepend(QStringLiteral("Clear"));
    return addresses;
}

QStringList MatrixChoices(int column, const QString& busAddress, const TDeviceTable& devices) {
    if (column == 1)
        return BusAddressList(devices);
    const std::optional<int> bus = BusAddressOf(busAddress);
    if (!bus || column < 2 || column > 4)
        return {};
    // Column 2 lists the device's E2prom references, and columns 3 and 4 list its RAM references.
    // Column 5, or an unreadable bus address, gives no list.
    return column == 2 ? devices[*bus].E2PromList : devices[*bus].RamList;
}

QString MatrixChosen(const QString& typed, const QStringList& choices) {
    const QString text = typed.trimmed();
    // Matching ignores case but returns the choice in upper case. "clear" in any case empties the
    // cell.
    if (text.compare(QStringLiteral("Clear"), Qt::CaseInsensitive) == 0)
        return {};
    for (const QString& choice : choices)
        if (choice.compare(text, Qt::CaseInsensitive) == 0)
            return choice.toUpper();
    return {};
}

QString ExportMatrixText(const TMatrixGrid& grid) {
    QStringList lines;
    const auto cell = [&lines](int row, int column, const QString& text) {
        if (!text.isEmpty())
            lines << QStringLiteral("#%1,%2 ").arg(row).arg(column) + text;
    };
    // Row 0 is the header, written from column 0 ("Line"). Data rows carry their number in column
    // 0 and the grid's cells, indexed from 0, in columns 1-5.
    for (int column = 0; column <= kMatrixColumns; ++column) cell(0, column, MatrixHeader()[column]);
    for (int row = 1; row <= kMatrixRows; ++row) {
        cell(row, 0, QString::number(row));
        for (int column = 1; column <= kMatrixColumns; ++column)
            cell(row, column, grid[std::size_t(row - 1)][std::size_t(column - 1)]);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TMatrixGrid ImportMatrixGrid(const QString& text) {
    TMatrixGrid grid;
    for (const auto& [position, cell] : ImportMatrixText(text))
        grid[std::size_t(position.first - 1)][std::size_t(position.second - 1)] = cell;
    return grid;
}

}  // namespace orvane
