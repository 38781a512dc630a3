// The matrix window's model: the grid's data rows 1-255 and columns 1-5 ("Bus addr",
// "E2prom byte", "Shadow byte", "Selection byte", "Selection value") read from and stored
// into the project's matrix table, the drop-down's choices, and the export text.
#pragma once

#include "devices/DeviceTable.h"
#include "maintenance/BoilerMatrix.h"

#include <QStringList>
#include <array>

namespace orvane {

inline constexpr int kMatrixColumns = 5;
using TMatrixRow = std::array<QString, kMatrixColumns>;   // columns 1-5
using TMatrixGrid = std::array<TMatrixRow, kMatrixRows>;  // rows 1-255

// The header row: "Line" and the five data columns.
const QStringList& MatrixHeader();

// Entries 0-254 as the grid shows them: -1 as an empty cell, references in upper case.
TMatrixGrid MatrixGridOf(const TMatrixList& matrix);
// Checks every row, then stores rows 1-255 into entries 0-254. A row with a bus address
// needs all four other cells, a bus address 0-255 and a selection value 0-255; the error
// names the first row that has not (nothing is stored then).
QString StoreMatrixGrid(const TMatrixGrid& grid, TMatrixList& matrix);

// "Clear" and the bus addresses 0-254 whose device has a name, sorted as text.
QStringList BusAddressList(const TDeviceTable& devices);
// The drop-down's choices for a data column (1-4) of a row with `busAddress` ("" for none).
QStringList MatrixChoices(int column, const QString& busAddress, const TDeviceTable& devices);
// What a cell gets from the drop-down: the choice matching `typed` (any case), empty for
// "Clear" or a text that is no choice.
QString MatrixChosen(const QString& typed, const QStringList& choices);

// One line "#row,column text" per non-empty cell, header row and row numbers included.
QString ExportMatrixText(const TMatrixGrid& grid);
// The data rows of an export file (cells outside rows 1-255 and columns 1-5 skipped).
TMatrixGrid ImportMatrixGrid(const QString& text);

}  // namespace orvane
