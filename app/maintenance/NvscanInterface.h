// The record parser library bound at run time: "libnvscan.so" from a given folder (the
// program's own), opened by absolute path and loaded again for every readout. Each call
// returns the library's result, or 0 when the library is not loaded, the export is
// missing or the path is refused. Paths go to the library as UTF-8 of at most
// kMaxPathBytes bytes; a longer one is refused.
#pragma once

#include "nvscan.h"

#include <QString>
#include <cstdint>

namespace orvane {

class TNvscanInterface {
public:
    static constexpr int kMaxPathBytes = 2048;
    static constexpr char kLibraryName[] = "libnvscan.so";

    TNvscanInterface() = default;
    ~TNvscanInterface() { unload(); }
    TNvscanInterface(const TNvscanInterface&) = delete;
    TNvscanInterface& operator=(const TNvscanInterface&) = delete;

    bool isloaded() const { return handle_ != nullptr; }
    // Unloads, then opens folder/libnvscan.so and resolves the exports by name. The loader's
    // reason for a failure goes to the debug trace and stays in LoadError.
    bool load(const QString& folder);
    void unload();
    const QString& LoadError() const { return loadError_; }

    int CreateCSVFile(const QString& path);
    int CloseCSVFile();
    int AddEntry(const std::uint8_t* record, unsigned length, unsigned entrySize);
    int SetUsingListFile(const QString& path);

private:
    void* handle_ = nullptr;
    NvscanCreateCSVFileFn createCSVFile_ = nullptr;
    NvscanCloseCSVFileFn closeCSVFile_ = nullptr;
    NvscanAddEntryFn addEntry_ = nullptr;
    NvscanSetUsingListFileFn setUsingListFile_ = nullptr;
    QString loadError_;
};

}  // namespace orvane
