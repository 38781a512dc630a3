// Real-looking history for a controller's logs: error events and sampled operating values
// of the weeks before the simulation starts.
#pragma once

#include <string>
#include <vector>

#include "controller_core.h"

namespace orvane::sim {

struct NamedError {
    std::uint8_t number;
    const char* name;
};

// The error numbers a simulated firmware knows, with the names its list file gives them.
const std::vector<NamedError>& firmwareErrors();

// Writes `errors` error-log records and `samples` data-log records into the controller's
// flash, in the layout of each log's version. Deterministic for the same arguments.
void writeLogHistory(ControllerCore& core, std::uint32_t errors, std::uint32_t samples);

// Appends one data-log record of the controller's live values (RAM from the layout's), time-stamped
// by its real-time clock, after the newest record in the log.
void appendLiveSample(ControllerCore& core);

}  // namespace orvane::sim
