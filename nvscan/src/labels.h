// What a controller's list file tells the record parser: the geometry of the error-log and
// data-log sections and the names of the error numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nvscan {

// Which log a record belongs to; the values are those of the C interface.
enum class LogKind : int { ErrorLog = 0, DataLog = 1, None = 2 };

// One log section. A value of 0 means the list file did not give it.
struct LogGeometry {
    std::uint32_t version = 0;
    std::uint32_t sectionBegin = 0;
    std::uint32_t sectionSize = 0;
    std::uint32_t recordSize = 0;

    bool complete() const { return sectionBegin != 0 && sectionSize != 0 && recordSize != 0; }
};

constexpr unsigned kErrorNameCount = 255;  // error numbers 0-254 have names; 255 is "no error"
constexpr std::size_t kMaxErrorNameLength = 63;

using ErrorNames = std::array<std::string, kErrorNameCount>;

struct ListFileLabels {
    LogGeometry errorLog;
    LogGeometry dataLog;
    std::uint32_t dataLogBlockSize = 0;
    ErrorNames errorNames;

    const LogGeometry& geometry(LogKind kind) const {
        return kind == LogKind::ErrorLog ? errorLog : dataLog;
    }
};

}  // namespace nvscan
