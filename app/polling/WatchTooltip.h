// The tooltip of a value element: where its value comes from and how old it is.
#pragma once

#include "watches/WatchLocation.h"
#include "watches/WatchModel.h"

#include <QString>

namespace orvane {

// Reference, device, memory and address, status and the age of the value (seconds since
// the last fresh bytes, "-" before the first).
QString WatchTooltip(const TWatchModel& element, const TSessionAddressing& addressing,
                     std::int64_t nowMs);

}  // namespace orvane
