// The content of a log CSV file after its "sep=," line: for an error log a summary of how
// often each error occurred, then the table of samples, newest first.
#pragma once

#include <cstdint>
#include <string_view>

#include "labels.h"
#include "record_layout.h"

namespace nvscan {

// The records kept for one file, back to back, all of the layout's record size.
struct StoredLog {
    LogLayout layout;
    const std::uint8_t* records = nullptr;
    std::uint32_t count = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// The index of the newest record: by timestamp where both are valid, else by sequence
// number, allowing for its wrap from 65534 to 0.
std::uint32_t newestRecord(const StoredLog& log);

// Writes everything that follows the first line. A log without records gets no table
// (an error log still gets its, empty, summary). False when the sink fails.
bool writeCsvBody(const StoredLog& log, const ErrorNames& errorNames, ByteSink& sink);

}  // namespace nvscan
