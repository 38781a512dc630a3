// The library's one state: the labels of the list file in use, the record store and the CSV
// file being made. The C interface forwards to the single instance; tests and fuzz targets
// may reset it between cases.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "labels.h"
#include "pending_file.h"
#include "record_store.h"

namespace nvscan {

class Library {
public:
    Library() = default;
    ~Library();  // finishes an open CSV file, as when the library is unloaded
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    int setUsingListFile(const char* path);
    // Takes labels as read from a list file and sets up the record buffer for them.
    int useLabels(const ListFileLabels& labels);

    int addEntry(const std::uint8_t* record, std::uint32_t length);
    int addLogEntry(LogKind kind, const std::uint8_t* record, std::uint32_t length);

    int createCsvFile(const char* path);
    int closeCsvFile();

    int parseBinaryFile(const char* binaryPath, const char* listFilePath, int logKind,
                        const char* csvPath);

    // Back to the state of a freshly loaded library; an open CSV file is discarded.
    void reset();

    const ListFileLabels& labels() const { return labels_; }
    const RecordStore& store() const { return store_; }

private:
    bool storedRecordsReadable() const;
    bool feedBinaryFile(std::FILE* file, LogKind kind, std::vector<std::uint8_t>& chunk);

    ListFileLabels labels_;
    RecordStore store_;
    std::unique_ptr<PendingFile> csv_;
};

Library& library();

}  // namespace nvscan
