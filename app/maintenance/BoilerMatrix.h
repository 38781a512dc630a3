// The boiler matrix: pairs of an EEPROM byte and its RAM or XRAM working copy that are
// coupled while a selection byte has a given value. After a watch write the other byte of
// the pair gets the same value. References compare without regard to case, and the
// selection byte is asked for once, with a time limit, on the written watch's device.
#pragma once

#include "devices/DeviceTable.h"
#include "project/ProjectRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvane {

// The project's table (TMatrixRecord, ProjectRecords.h).
inline constexpr int kMatrixEntries = kMatrixCount;
inline constexpr int kMatrixRows = 255;  // entries 0-254 are edited
using TMatrixList = TMatrixTable;

// The symbol of a stored reference ("NAME=0x0040" → "NAME").
QString MatrixSymbol(const QString& reference);
// RAM (0), or XRAM (2) for a symbol beginning with "x_" in any case.
int MatrixMemoryType(const QString& reference);

struct TMatrixWrite {
    int MemoryType = 0;
    int Device = 0;
    std::uint32_t Address = 0;
    std::uint8_t Value = 0;
};

// Reads one selection byte of the device (memory type, address); nothing when it cannot
// be read within its time limit.
using TSelectionReader = std::function<std::optional<std::uint8_t>(int memoryType, int device,
                                                                   std::uint32_t address)>;

struct TMatrixCheck {
    std::optional<TMatrixWrite> Write;
    bool SelectionUnreadable = false;  // "Msg_Matrix_Error"
};

// CheckMatrix for a watch of `memoryType` on `device` named `reference` that was written
// with `value`.
TMatrixCheck CheckMatrix(const TMatrixList& matrix, const TDeviceTable& devices, int memoryType,
                         int device, const QString& reference, std::uint8_t value,
                         const TSelectionReader& readSelection);

// The selection bytes the update cycle keeps fresh: one byte per entry 0-254 that has a bus
// address and an EEPROM reference, where its device's list file names the selection
// reference; each byte once.
struct TMatrixRequest {
    int MemoryType = 0;
    int Device = 0;
    std::uint32_t Address = 0;
    bool operator==(const TMatrixRequest&) const = default;
};
std::vector<TMatrixRequest> PlanMatrixRequests(const TMatrixList& matrix, const TDeviceTable& devices);

// The grid's data cells read from an export file: "#row,column" moves, other parts fill
// and advance the column. Cells outside rows 1-255 and columns 1-5 are skipped.
using TMatrixCells = std::map<std::pair<int, int>, QString>;
TMatrixCells ImportMatrixText(const QString& text);

// A row's selection value: 0-255, else nothing.
std::optional<int> MatrixSelectionValue(const QString& text);

}  // namespace orvane
