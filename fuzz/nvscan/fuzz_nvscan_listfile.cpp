// List-file text of any shape: the reader must not crash, and what it hands on must keep
// its promises (names of at most 63 bytes, record sizes either unset or large enough for
// their log's layout).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "list_file.h"
#include "record_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nvscan::ListFileLabels labels = nvscan::parseListFile(text);
    for (const std::string& name : labels.errorNames) {
        if (name.size() > nvscan::kMaxErrorNameLength) {
            __builtin_trap();
        }
    }
    for (nvscan::LogKind kind : {nvscan::LogKind::ErrorLog, nvscan::LogKind::DataLog}) {
        const nvscan::LogGeometry& g = labels.geometry(kind);
        if (g.recordSize != 0 && g.recordSize < nvscan::minimumRecordSize(kind, g.version)) {
            __builtin_trap();
        }
    }
    return 0;
}
