// Clearing a controller's history by its history list: every range written with its
// value, the queue drained (cancel possible), then every range read back. Only a read-back
// equal to the list counts as cleared; a refused write fails it.
#pragma once

#include "maintenance/EepromOperation.h"
#include "maintenance/HistoryList.h"
#include "maintenance/MaintenanceHost.h"

#include <vector>

namespace orvane {

class TClearHistoryByList : public TEepromOperation {
public:
    TClearHistoryByList(TEepromBus& bus, TOperationPacing& pacing, TOperationProgress& progress,
                        TMaintenanceHost& host)
        : TEepromOperation(bus, pacing, progress), host_(host) {}

    // The entries were checked before (CheckHistoryList).
    TOperationEnd Run(const std::vector<THistoryEntry>& entries);

private:
    bool WriteEntries(const std::vector<THistoryEntry>& entries);
    bool ReadBack(const std::vector<THistoryEntry>& entries);

    TMaintenanceHost& host_;
};

}  // namespace orvane
