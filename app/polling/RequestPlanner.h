// Planning the cache requests: which memory ranges the bus library keeps fresh, from the
// active watches on the screen (and, in fast chart mode, only the plotted ones).
#pragma once

#include "polling/PollingContext.h"

#include <QString>

namespace orvane {

class TRequestPlanner {
public:
    explicit TRequestPlanner(TPollingContext& context) : context_(context) {}

    // Clears the requests and plans them anew; `caller` names who asked (trace only).
    void Fill_DLL_Requests(const QString& caller);
    // The same after waiting for a device search and an empty bus queue; the number of
    // watches requested.
    int Fill_DLL_Requests_ForFastGraphicUpdate();
    // Adds the requests again without clearing; nothing while a device search runs.
    void Fill_DLL_RequestsWithoutClear();

    bool FastGraphicUpdate = false;
    int Chart_ReadXwatchesAtTheBackOfTheGraph_Index = -1;

private:
    // The watches' and the boiler matrix's requests; false when one failed.
    bool AddRequests(int* requested);
    bool Requested(const TWatchModel& element) const;

    TPollingContext& context_;
};

// The name of a watch's series in the chart's list: bus address, " - ", description.
QString ChartListName(const TSetData& record);

}  // namespace orvane
