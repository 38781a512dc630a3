/*
 * Models the device-list editor as 255 rows copied on FormShow from the global list (name, list
 * file) and from the device table (active, checksum, flags). Edits change only these rows;
 * ApplyGrid writes them back, and SaveAndClose saves afterwards. Every edit goes through
 * EditableRow, which enforces user level 4 and the row range. Copy and paste use a text of one
 * cell per line, which CopiedRowText writes and RowFromLines reads.
 */
#include "devices/DeviceListEditor.h"

#include "devices/DeviceCorrections.h"
#include "devices/GlobalDeviceListFile.h"
#include "lang/LanguageText.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/TextFile.h"
#include "watches/HexBinText.h"

#include <algorithm>

namespace orvane {

namespace {

// One blank keeps a marked cell non-empty in copied text, and RowFromLines counts any non-empty
// line as marked.
const QString kMarked = QStringLiteral(" ");  // a marked check cell holds one blank

QString CheckText(bool marked) {
    return marked ? kMarked : QString();
}

QString ChecksumText(std::uint32_t checksum) {
    const QString text =
        QString::number(checksum, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    // 0x1A2 gives "01A2", and 0 gives the empty cell; values above 0xFFFF give more than four
    // digits.
    return text == QStringLiteral("0000") ? QString() : text;
}

bool AskedYes(const QString& question) {
    // Only Yes counts; Cancel or a dropped box is a no.
    return MessageBoxes().ShowMessageModal(question, mtConfirmation, mbYes | mbCancel) == mrYes;
}

// The row's editable cells from the lines after the address; missing lines are empty.
TDeviceListRow RowFromLines(const QStringList& lines) {
    // Lines past the end read as empty, giving unmarked boxes and empty texts.
    const auto line = [&](int index) { return index < lines.size() ? lines[index] : QString(); };
    TDeviceListRow row;
    row.Active = !line(1).isEmpty();
    row.DeviceName = line(2);
    row.Checksum = line(3);
    row.ListFile = line(4);
    row.MemUnlock = !line(5).isEmpty();
    row.SetableDevAddr = !line(6).isEmpty();
    return row;
}

}  // namespace

QString CopiedRowText(int row, const TDeviceListRow& cells) {
    // Eight lines: the address, the six cells in the order RowFromLines reads them, then an empty
    // line.
    const QStringList lines{QString::number(row),
                            CheckText(cells.Active),
                            cells.DeviceName,
                            cells.Checksum,
                            cells.ListFile,
                            CheckText(cells.MemUnlock),
                            CheckText(cells.SetableDevAddr),
                            QString()};
    TTextFileContent format;
    return JoinLines(lines, format);
}

std::optional<TDeviceListRow> PastedRow(int targetRow, const QString& text) {
    const QStringList lines = SplitLines(text);
    bool isNumber = false;
    // Empty text gives -1 with isNumber false, and is refused.
    const int source = lines.isEmpty() ? -1 : lines[0].trimmed().toInt(&isNumber);
    // A first line of "300" or "abc" is refused; only 0-254 is accepted.
    if (!isNumber || source < 0 || source >= kDeviceListEditorRows)
        return std::nullopt;
    QString pasted = text;
    const QString sourceNumber = QString::number(source);
    // Copied from row 12 and pasted on row 7, the text's leading "12" becomes "7" before the lines
    // are read.
    pasted.replace(pasted.indexOf(sourceNumber), sourceNumber.size(), QString::number(targetRow));
    return RowFromLines(SplitLines(pasted));
}

const QStringList& TDeviceListEditorModel::ColumnHeaders() {
    static const QStringList headers{
        QStringLiteral("Bus address"),       QStringLiteral(" Active"),
        QStringLiteral(" Device name"),      QStringLiteral(" Checksum"),
        QStringLiteral(" Listfile"),         QStringLiteral(" Mem Unlock"),
        QStringLiteral(" Setable Dev Addr"), QStringLiteral(" Cmd Frame")};
    return headers;
}

int TDeviceListEditorModel::ListFileColumnWidth(int gridClientWidth, int otherColumnsWidth) {
    constexpr int kNarrowest = 175;
    // A client width of 1000 with 700 for the other columns gives 300; with 900 it gives 175.
    return std::max(kNarrowest, gridClientWidth - otherColumnsWidth);
}

const QString& TDeviceListEditorModel::ClearAllQuestion() {
    static const QString text = QStringLiteral("Delete all devices from the file devicelist.ini?");
    return text;
}

const QString& TDeviceListEditorModel::RescanQuestion() {
    static const QString text =
        QStringLiteral("Scan projects folder and add all devices from the xmls into list?");
    return text;
}

void TDeviceListEditorModel::FormShow() {
    const TDeviceTable& devices = host_.DeviceList();
    const TGlobalDeviceList& global = host_.GlobalDeviceList();
    for (int n = 0; n < kDeviceListEditorRows; ++n) {
        const TDeviceRecord& device = devices[n];
        // Name and list file come from the global list, not the device record; the checksum comes
        // from the loaded list file.
        rows_[static_cast<std::size_t>(n)] =
            TDeviceListRow{device.ProjectActive,
                           global[n].DeviceName,
                           ChecksumText(device.MyListFile.ListFileChecksum),
                           global[n].ListFile,
                           device.AllowMemUnlock,
                           device.SettableAsDevAddr};
    }
}

TDeviceListRow* TDeviceListEditorModel::EditableRow(int row) {
    if (!CanEdit() || row < 0 || row >= kDeviceListEditorRows)
        return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

TDeviceListRow* TDeviceListEditorModel::Toggle(int row, bool TDeviceListRow::*mark) {
    TDeviceListRow* cells = EditableRow(row);
    // The pointer converts to the bool the public toggles return.
    if (cells)
        cells->*mark = !(cells->*mark);
    return cells;
}

bool TDeviceListEditorModel::ToggleActive(int row) {
    return Toggle(row, &TDeviceListRow::Active);
}

bool TDeviceListEditorModel::ToggleMemUnlock(int row) {
    return Toggle(row, &TDeviceListRow::MemUnlock);
}

bool TDeviceListEditorModel::ToggleSetableDevAddr(int row) {
    TDeviceListRow* cells = Toggle(row, &TDeviceListRow::SetableDevAddr);
    if (cells)
        cells->Active = cells->Active || cells->SetableDevAddr;
    return cells != nullptr;
}

bool TDeviceListEditorModel::SetText(int row, TColumn column, const QString& text) {
    TDeviceListRow* cells = EditableRow(row);
    // Only the three text columns can be set; any other column gives nullptr and false.
    QString TDeviceListRow::*cell = column == colDeviceName ? &TDeviceListRow::DeviceName
                                    : column == colChecksum ? &TDeviceListRow::Checksum
                                    : column == colListFile ? &TDeviceListRow::ListFile
                                                            : nullptr;
    if (!cells || !cell)
        return false;
    cells->*cell = text;
    return true;
}

bool TDeviceListEditorModel::ChooseListFile(int row) {
    TDeviceListRow* cells = EditableRow(row);
    if (!cells)
        return false;
    const auto chosen = FileDialogs().OpenFile(
        TFileDialogRequest{GetLanguageText(QStringLiteral("Msg_Choose_ListFile")) +
                               QStringLiteral(" for device ") + QString::number(row),
                           QStringLiteral("List files (*.Lst)|*.Lst|All files (*.*)|*.*"),
                           QStringLiteral("lst"), cells->ListFile});
    // A cancelled dialog leaves the cell unchanged.
    if (!chosen)
        return false;
    cells->ListFile = *chosen;
    return true;
}

QString TDeviceListEditorModel::CopyRow(int row) const {
    // Copying needs no level, only a row inside the grid.
    if (row < 0 || row >= kDeviceListEditorRows)
        return {};
    return CopiedRowText(row, rows_[static_cast<std::size_t>(row)]);
}

bool TDeviceListEditorModel::PasteRow(int row, const QString& text) {
    TDeviceListRow* cells = EditableRow(row);
    // The target must be editable before the text is parsed; unparsable text leaves the row
    // unchanged.
    const auto pasted = cells ? PastedRow(row, text) : std::nullopt;
    if (pasted)
        *cells = *pasted;
    return pasted.has_value();
}

bool TDeviceListEditorModel::DeleteRow(int row) {
    TDeviceListRow* cells = EditableRow(row);
    if (cells)
        *cells = TDeviceListRow{};
    return cells != nullptr;
}

bool TDeviceListEditorModel::ClearAllRows() {
    if (!CanEdit() || !AskedYes(ClearAllQuestion()))
        return false;
    rows_.fill(TDeviceListRow{});
    return true;
}

bool TDeviceListEditorModel::DeselectAllDevices() {
    if (!CanEdit())
        return false;
    // Only Active is cleared; names, list files and flags stay.
    for (TDeviceListRow& cells : rows_) cells.Active = false;
    return true;
}

bool TDeviceListEditorModel::RescanAllProjects() {
    if (!CanEdit() || !AskedYes(RescanQuestion()))
        return false;
    // FormShow reloads every row from the tables, so unsaved grid edits are replaced along with
    // the new global entries.
    ScanAllProjectFilesAndGetDevices(host_);
    FormShow();
    return true;
}

void TDeviceListEditorModel::ApplyRow(int n) {
    const TDeviceListRow& cells = rows_[static_cast<std::size_t>(n)];
    TGlobalDeviceRecord& entry = host_.GlobalDeviceList()[n];
    // Stored cells are compared untrimmed but stored trimmed; the changed flag is set only on a
    // difference.
    if (cells.DeviceName != entry.DeviceName || cells.ListFile != entry.ListFile) {
        entry = {cells.DeviceName.trimmed(), cells.ListFile.trimmed()};
        host_.GlobalDeviceList().GlobalDeviceListChanged = true;
    }
    TDeviceRecord& device = host_.DeviceList()[n];
    const QString name = cells.DeviceName.trimmed();
    const QString listFile = cells.ListFile.trimmed();
    // A row counts as active only with a non-empty trimmed name and list file; otherwise the
    // device is emptied.
    device.ProjectActive = cells.Active && !name.isEmpty() && !listFile.isEmpty();
    device.DeviceName = device.ProjectActive ? name : QString();
    device.ListFile = device.ProjectActive ? listFile : QString();
    device.MyListFile.ListFileChecksum =
        static_cast<std::uint32_t>(device.ProjectActive ? HexTextToInt(cells.Checksum) : -1);
    // Every row loses its confirmation, so the next DoChecksumCheck checks it afresh.
    device.ChecksumChecked = false;
    device.AllowMemUnlock = cells.MemUnlock;
    device.SettableAsDevAddr = cells.SetableDevAddr;
}

void TDeviceListEditorModel::ApplyGrid() {
    // All 255 rows are applied, including untouched ones.
    for (int n = 0; n < kDeviceListEditorRows; ++n) ApplyRow(n);
}

bool TDeviceListEditorModel::SaveAndClose() {
    if (!CanEdit())
        return false;
    ApplyGrid();
    // The grid is applied first so the project settings and the global list are written with the
    // new values.
    host_.WriteProjectSettings();
    const bool saved = SaveGlobalDeviceList(host_);
    // Marked modified even when the save failed.
    host_.ProjectModified();
    return saved;
}

void TDeviceListEditorModel::Closed() {
    // Runs on every close, including Cancel.
    CheckAllWatchesAndEnableAllUsedDevices(host_);
}

}  // namespace orvane
