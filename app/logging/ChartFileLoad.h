// A log file read into point stores, one per legend record, ready for the chart. Runs on
// any thread: it touches nothing but its own result.
#pragma once

#include "logging/ChartData.h"
#include "logging/LogReader.h"

#include <string_view>
#include <vector>

namespace orvane {

struct TLoadedLog {
    TLogReadResult Result;
    std::vector<TPointStore> Stores;  // in the order of Result.Records
};

TLoadedLog LoadLogPoints(std::string_view bytes, std::size_t storeLimit, const TLogReadControl& control = {});

// Replaces the chart's series by the file's: flag records on the flag chart, the others on
// their ChartYAxis. A title that is already taken gets " (2)", " (3)" ... so columns stay
// apart.
void ShowLoadedLog(TChartData& chart, TLoadedLog&& loaded);

}  // namespace orvane
