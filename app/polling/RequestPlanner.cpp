/*
 * Builds the list of memory ranges the bus library keeps fresh. Each fill method optionally clears
 * the list and then calls AddRequests. AddRequests sends each active watch through Requested and
 * WatchRange, asks the bus to cache each range it gets, and then lets the host add the boiler
 * matrix's requests. The fast chart variant also counts the watches it requested, and the update
 * cycle uses that count to space its next replan.
 */
#include "polling/RequestPlanner.h"

#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"

namespace orvane {

// Bus address 5 with description "Flow " gives "5 - Flow", since the outer blanks are trimmed
// away.
QString ChartListName(const TSetData& record) {
    return (QString::number(record.BusAddress) + QStringLiteral(" - ") + record.Description)
        .trimmed();
}

void TRequestPlanner::Fill_DLL_Requests(const QString& caller) {
    DebugTrace(QStringLiteral("Fill_DLL_Requests [%1]").arg(caller));
    // A clear that fails during a device search ends the planning silently; any other failed clear
    // shows an error, and planning still goes on.
    if (!context_.Bus.ClearRequests(false)) {
        if (context_.Bus.Searching())
            return;
        ShowErrorModal(QStringLiteral("Error ksCacheRequestClear"));
    }
    // Every full replan resets this index to -1.
    Chart_ReadXwatchesAtTheBackOfTheGraph_Index = -1;
    AddRequests(nullptr);
}

int TRequestPlanner::Fill_DLL_Requests_ForFastGraphicUpdate() {
    int requested = 0;
    // Unlike Fill_DLL_Requests, a failed clear here never returns early; planning always follows.
    if (!context_.Bus.ClearRequests(true))
        ShowErrorModal(QStringLiteral("Error ksCacheRequestClear"));
    Chart_ReadXwatchesAtTheBackOfTheGraph_Index = -1;
    AddRequests(&requested);
    return requested;
}

void TRequestPlanner::Fill_DLL_RequestsWithoutClear() {
    if (context_.Bus.Searching())
        return;
    AddRequests(nullptr);
}

bool TRequestPlanner::Requested(const TWatchModel& element) const {
    const TSetData& record = element.DataRecord;
    // Locked, disabled and bus-hidden watches are skipped, and so is any watch whose reference
    // reads "formula" in any letter case.
    if (record.Locked || !element.Enabled || record.HideWatchWhenNotOnBus ||
        record.Reference.compare(QLatin1String("formula"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // An unresolved watch has no address worth asking for.
    if (!element.AddressLoaded)
        return false;
    // In fast chart mode with the chart maximised, only series ticked in the chart's list are
    // requested.
    if (FastGraphicUpdate && context_.Chart.Maximised())
        return context_.Chart.SeriesTicked(ChartListName(record));
    return true;
}

bool TRequestPlanner::AddRequests(int* requested) {
    const TSessionAddressing addressing = context_.Bus.Addressing();
    for (const TWatchModel* element : context_.ActiveElements) {
        if (!Requested(*element))
            continue;
        const std::optional<TMemoryRange> range = WatchRange(*element, addressing);
        // The program's internal pseudo device is never asked for.
        if (!range || range->DeviceAddress == ksBusAddrInternal)
            continue;
        // The first refused request stops the loop. Requests already made stay in place, and the
        // matrix is not planned.
        if (!context_.Bus.CacheRequest(*range)) {
            ShowErrorModal(QStringLiteral("Error ksCacheRequest"));
            return false;
        }
        // Only requests the bus accepted are counted.
        if (requested != nullptr)
            ++*requested;
    }
    if (!context_.Host.PlanMatrixRequests()) {
        ShowErrorModal(QStringLiteral("Error ksCacheRequest"));
        return false;
    }
    return true;
}

}  // namespace orvane
