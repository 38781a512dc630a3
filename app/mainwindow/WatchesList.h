// The watches list window's rows: one per active element, in list order, with the
// element's identity, level, lock state, device and address; the update cycle fills the
// state and value cells of each run. A row is marked when its element lies outside the
// project's size, and a selected element's row by whether it lies inside.
#pragma once

#include "mainwindow/ScreenLayout.h"
#include "watches/WatchModel.h"

#include <QSet>
#include <QStringList>
#include <vector>

namespace orvane {

enum TWatchesListColumn { kListId, kListWatch, kListLevel, kListDB, kListState, kListValue, kListDevice, kListAddress, kListOffset };

inline const QStringList kWatchesListColumns{"ID",    "Watch",  "Level",   "DB",    "State",
                                             "Value", "Device", "Address", "Offset"};

enum class TWatchRowMark { None, Outside, Selected, SelectedOutside };

struct TWatchesListRow {
    const TWatchModel* Element = nullptr;
    QStringList Cells;  // one per column, the ID first
    TWatchRowMark Mark = TWatchRowMark::None;
};

using TSelectedWatches = QSet<const TWatchModel*>;

// Whether the element's rectangle lies within the project's size (an unlimited side
// always holds it).
bool InsideResolution(const TSetData& record, const TResolution& resolution);

TWatchesListRow WatchesListRow(const TWatchModel& element, const TResolution& resolution, bool selected);

// Every active element's row; none while a project loads.
std::vector<TWatchesListRow> WatchesListRows(const TWatchList& active, const TSelectedWatches& selected,
                                             const TResolution& resolution, bool loading);

// The row to select and scroll to: that of the one selected element when exactly one is
// selected and it is active; else -1.
int WatchesListSelectedRow(const TWatchList& active, const TSelectedWatches& selected);

}  // namespace orvane
