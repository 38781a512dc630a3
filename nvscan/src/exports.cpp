// The C interface: each export forwards to the library's one state and turns any failure,
// exceptions included, into the result 0.
#include "nvscan.h"

#include "library.h"

namespace {

template <typename Call>
int guarded(Call&& call) noexcept {
    // Each export reaches the single instance through library(). Any exception it lets out becomes
    // 0.
    try {
        return call(nvscan::library());
    } catch (...) {
        return 0;
    }
}

}  // namespace

extern "C" {

NVSCAN_API int NVSCAN_CALL SetUsingListFile(const char* listFilePath) noexcept {
    return guarded([&](nvscan::Library& lib) { return lib.setUsingListFile(listFilePath); });
}

NVSCAN_API int NVSCAN_CALL AddEntry(const unsigned char* record, unsigned int length,
                                    unsigned int /*entrySize*/) noexcept {
    return guarded([&](nvscan::Library& lib) { return lib.addEntry(record, length); });
}

NVSCAN_API int NVSCAN_CALL AddErrorLogEntry(const unsigned char* record,
                                            unsigned int length) noexcept {
    // The log kind is fixed by the export rather than taken from the record length.
    return guarded([&](nvscan::Library& lib) {
        return lib.addLogEntry(nvscan::LogKind::ErrorLog, record, length);
    });
}

NVSCAN_API int NVSCAN_CALL AddDataLogEntry(const unsigned char* record, unsigned int length,
                                           unsigned int /*entrySize*/) noexcept {
    return guarded([&](nvscan::Library& lib) {
        return lib.addLogEntry(nvscan::LogKind::DataLog, record, length);
    });
}

// Runs the whole sequence for one binary file and returns 1 only if the CSV file was committed.
NVSCAN_API int NVSCAN_CALL ParseBinaryFile(const char* binaryPath, const char* listFilePath,
                                           int logKind, const char* csvPath) noexcept {
    return guarded([&](nvscan::Library& lib) {
        return lib.parseBinaryFile(binaryPath, listFilePath, logKind, csvPath);
    });
}

NVSCAN_API int NVSCAN_CALL CreateCSVFile(const char* csvPath) noexcept {
    return guarded([&](nvscan::Library& lib) { return lib.createCsvFile(csvPath); });
}

NVSCAN_API int NVSCAN_CALL CloseCSVFile(void) noexcept {
    // Returns 0 when no file is open.
    return guarded([](nvscan::Library& lib) { return lib.closeCsvFile(); });
}

}  // extern "C"
