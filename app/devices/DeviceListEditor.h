// The device-list editor ("Device List") as a model its window shows: one row per bus
// address 0-254 with the global name and list file and the project's device settings.
// Only a user of level 4 can change anything; below that every edit is refused.
#pragma once

#include "devices/DeviceListHost.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace orvane {

inline constexpr int kDeviceListEditorRows = 255;

struct TDeviceListRow {
    bool Active = false;
    QString DeviceName;
    QString Checksum;  // the list file's checksum as hexadecimal text
    QString ListFile;
    bool MemUnlock = false;
    bool SetableDevAddr = false;
    bool operator==(const TDeviceListRow&) const = default;
};

// Ctrl+C: the row's cells, one per line, the address first.
QString CopiedRowText(int row, const TDeviceListRow& cells);

// Ctrl+V: the first occurrence of the source row's address number (the text's first
// line) becomes `targetRow`'s, and the lines after the address are the row's cells,
// missing ones empty. Nothing for a text whose first line is no row of the grid.
std::optional<TDeviceListRow> PastedRow(int targetRow, const QString& text);

class TDeviceListEditorModel {
public:
    enum TColumn {
        colBusAddress,
        colActive,
        colDeviceName,
        colChecksum,
        colListFile,
        colMemUnlock,
        colSetableDevAddr,
        colCmdFrame
    };

    explicit TDeviceListEditorModel(TDeviceListHost& host) : host_(host) {}

    static const QStringList& ColumnHeaders();
    // When the window is resized the list-file column takes the width the other columns
    // leave, at least 175 pixels.
    static int ListFileColumnWidth(int gridClientWidth, int otherColumnsWidth);
    static const QString& ClearAllQuestion();
    static const QString& RescanQuestion();

    // Fills every row from the device tables (when the window is shown).
    void FormShow();

    bool CanEdit() { return host_.UserLevel() == 4; }
    const TDeviceListRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    // Every edit gives false (and changes nothing) below level 4 or for a row outside
    // 0-254. Marking "Setable Dev Addr" also marks Active.
    bool ToggleActive(int row);
    bool ToggleMemUnlock(int row);
    bool ToggleSetableDevAddr(int row);
    bool SetText(int row, TColumn column, const QString& text);
    // The file dialog of the list-file cell's "..." button.
    bool ChooseListFile(int row);

    // Ctrl+C and Ctrl+V: see CopiedRowText and PastedRow.
    QString CopyRow(int row) const;
    bool PasteRow(int row, const QString& text);

    bool DeleteRow(int row);
    bool ClearAllRows();  // asks first
    bool DeselectAllDevices();
    bool RescanAllProjects();  // asks first, then fills the rows again

    // The rows into the global list and the device table.
    void ApplyGrid();
    // "Save + close": applies the grid, writes the project's settings and saves the
    // global list. True when the window may close; after a failed save (its error was
    // shown) the edits stay on screen.
    bool SaveAndClose();
    // After the window closed, however it closed.
    void Closed();

private:
    TDeviceListRow* EditableRow(int row);  // nullptr below level 4 or outside the grid
    TDeviceListRow* Toggle(int row, bool TDeviceListRow::*mark);
    void ApplyRow(int row);

    TDeviceListHost& host_;
    std::array<TDeviceListRow, kDeviceListEditorRows> rows_{};
};

}  // namespace orvane
