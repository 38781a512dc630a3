// Whether the user may enter a value for a watch with an edit condition ("Only allow
// editing when"), decided every run from the raw value of the watch the condition names.
#pragma once

#include "watches/SetData.h"

namespace orvane {

// The condition of `record` for the raw value r of the watch it names.
bool EditConditionHolds(const TSetData& record, int r);

}  // namespace orvane
