/*
 * Matches a written watch against the matrix table to find the coupled byte to write. Each symbol
 * is resolved through the device's list file, and selection bytes are read through a reader the
 * caller supplies. PlanMatrixRequests lists those selection bytes, and ImportMatrixText parses a
 * grid export into cells by row and column.
 */
#include "maintenance/BoilerMatrix.h"

#include "devices/SymbolLookup.h"
#include "maintenance/DeviceCommands.h"

#include <QRegularExpression>
#include <algorithm>

namespace orvane {

namespace {

constexpr int kEepromType = 1;

bool SameSymbol(const QString& a, const QString& b) {
    return MatrixSymbol(a).compare(MatrixSymbol(b), Qt::CaseInsensitive) == 0;
}

std::optional<std::uint32_t> Lookup(const TDeviceTable& devices, const QString& reference, int device,
                                    int memoryType) {
    std::uint32_t address = 0;
    if (GetAddressFromListFile(devices, MatrixSymbol(reference), device, memoryType, address) !=
        TSymbolLookup::Found)
        return std::nullopt;
    return address;
}

}  // namespace

QString MatrixSymbol(const QString& reference) { return reference.section(QLatin1Char('='), 0, 0).trimmed(); }

int MatrixMemoryType(const QString& reference) {
    // Never returns 1, the EEPROM type, so an EEPROM reference's type is not derived from its
    // name.
    return MatrixSymbol(reference).startsWith(QLatin1String("x_"), Qt::CaseInsensitive) ? 2 : 0;
}

TMatrixCheck CheckMatrix(const TMatrixList& matrix, const TDeviceTable& devices, int memoryType,
                         int device, const QString& reference, std::uint8_t value,
                         const TSelectionReader& readSelection) {
    TMatrixCheck check;
    if (memoryType != 0 && memoryType != 1 && memoryType != 2)
        return check;
    const bool eepromWritten = memoryType == kEepromType;
    // Keyed by the uppercased symbol only: the device is fixed for the call and the memory type
    // follows from the symbol. Two rows naming the same selection byte in different case therefore
    // share one read.
    std::map<QString, std::optional<std::uint8_t>> selections;  // each byte asked once
    for (int entry = 0; entry < kMatrixRows; ++entry) {
        const TMatrixRecord& record = matrix[std::size_t(entry)];
        const QString& matched = eepromWritten ? record.E2prom_Reference : record.Shadow_Reference;
        if (record.Selection_Reference.isEmpty() || !SameSymbol(matched, reference))
            continue;
        const int selectionType = MatrixMemoryType(record.Selection_Reference);
        const std::optional<std::uint32_t> at = Lookup(devices, record.Selection_Reference, device, selectionType);
        const QString key = MatrixSymbol(record.Selection_Reference).toUpper();
        if (!selections.count(key))
            selections[key] = at ? readSelection(selectionType, device, *at) : std::nullopt;
        const std::optional<std::uint8_t> selection = selections[key];
        // An unreadable selection stops the scan at once, even if a later row would match with a
        // readable selection.
        if (!selection) {
            check.SelectionUnreadable = true;
            return check;
        }
        if (int(*selection) != record.Selection_Value)
            continue;
        const QString& other = eepromWritten ? record.Shadow_Reference : record.E2prom_Reference;
        const int otherType = eepromWritten ? MatrixMemoryType(other) : kEepromType;
        if (const std::optional<std::uint32_t> target = Lookup(devices, other, device, otherType))
            check.Write = TMatrixWrite{otherType, device, *target, value};
        // The first row whose selection matches ends the check; if its other reference does not
        // resolve, no write is returned.
        return check;
    }
    return check;
}

std::vector<TMatrixRequest> PlanMatrixRequests(const TMatrixList& matrix, const TDeviceTable& devices) {
    std::vector<TMatrixRequest> requests;
    for (int entry = 0; entry < kMatrixRows; ++entry) {
        const TMatrixRecord& record = matrix[std::size_t(entry)];
        if (record.BusAddress < 0 || record.BusAddress > 255 || record.E2prom_Reference.isEmpty())
            continue;
        const int type = MatrixMemoryType(record.Selection_Reference);
        const std::optional<std::uint32_t> at = Lookup(devices, record.Selection_Reference, record.BusAddress, type);
        const TMatrixRequest request{type, record.BusAddress, at.value_or(0)};
        // Requests keep the order of their first row; a repeated (type, device, address) triple is
        // dropped.
        if (at && std::find(requests.begin(), requests.end(), request) == requests.end())
            requests.push_back(request);
    }
    return requests;
}

TMatrixCells ImportMatrixText(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression place(QStringLiteral("^#(\\d+),(\\d+)$"));
    TMatrixCells cells;
    int row = 0;
    int column = 0;
    for (const QString& part : text.split(blanks, Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('#'))) {
            const QRegularExpressionMatch match = place.match(part);
            // A "#" part that is not "#row,column" sets row 0, so later parts are dropped until
            // the next valid marker.
            row = match.hasMatch() ? match.captured(1).toInt() : 0;
            column = match.hasMatch() ? match.captured(2).toInt() : 0;
            continue;
        }
        if (row >= 1 && row <= kMatrixRows && column >= 1 && column <= 5)
            cells[{row, column}] = part;
        // The column advances for skipped parts too: "#3,4 A B C" stores A at (3,4) and B at
        // (3,5), and drops C at column 6.
        ++column;
    }
    return cells;
}

std::optional<int> MatrixSelectionValue(const QString& text) { return DecimalInRange(text, 0, 255); }

}  // namespace orvane
