// A stand-in for libnvscan.so that shows what the program handed it: every AddEntry
// becomes one CSV line "length,entry size,first byte". The list file must exist.
#include "nvscan.h"

#include <cstdio>

namespace {

FILE* csv = nullptr;
bool listFile = false;

}  // namespace

extern "C" {

NVSCAN_API int SetUsingListFile(const char* path) noexcept {
    FILE* file = std::fopen(path, "r");
    listFile = file != nullptr;
    if (file != nullptr)
        std::fclose(file);
    return listFile ? 1 : 0;
}

NVSCAN_API int CreateCSVFile(const char* path) noexcept {
    if (csv != nullptr)
        std::fclose(csv);
    csv = std::fopen(path, "w");
    return csv != nullptr ? 1 : 0;
}

NVSCAN_API int AddEntry(const unsigned char* record, unsigned int length,
                        unsigned int entrySize) noexcept {
    if (csv == nullptr || !listFile || length == 0)
        return 0;
    std::fprintf(csv, "%u,%u,%u\n", length, entrySize, unsigned(record[0]));
    return 1;
}

NVSCAN_API int CloseCSVFile(void) noexcept {
    if (csv == nullptr)
        return 0;
    const bool closed = std::fclose(csv) == 0;
    csv = nullptr;
    return closed ? 1 : 0;
}
}
