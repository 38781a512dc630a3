/*
 * Keeps the list-file labels, a RecordStore of the records fed in and the CSV file in progress.
 * The expected order is setUsingListFile, which sizes the store, then createCsvFile, which writes
 * the sep line and empties the store, then the entries, then closeCsvFile, which writes the body
 * and commits. parseBinaryFile runs that sequence itself, feeding a file in record-sized chunks.
 * library() gives the one instance, built on first use.
 */
#include "library.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "csv_document.h"
#include "list_file.h"
#include "record_layout.h"

namespace nvscan {
namespace {

constexpr std::string_view kFirstLine = "sep=,\r\n";

// The buffer serves the larger of the two sections that the list file fully describes.
std::uint32_t bufferSizeFor(const ListFileLabels& labels) {
    std::uint32_t size = 0;
    // Only sections with a record size and a start count, and the larger section size wins.
    if (labels.dataLog.recordSize != 0 && labels.dataLog.sectionBegin != 0) {
        size = labels.dataLog.sectionSize;
    }
    if (labels.errorLog.recordSize != 0 && labels.errorLog.sectionBegin != 0 &&
        labels.errorLog.sectionSize > size) {
        size = labels.errorLog.sectionSize;
    }
    return size;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Library& library() {
    static Library instance;
    return instance;
}

Library::~Library() {
    try {
        closeCsvFile();
    } catch (...) {
        // Unloading must not fail; the unfinished file is discarded with its owner.
    }
}

int Library::setUsingListFile(const char* path) {
    // Labels are cleared first, so a failed read leaves none in use.
    labels_ = ListFileLabels{};
    std::optional<ListFileLabels> labels = path != nullptr ? readListFile(path) : std::nullopt;
    if (!labels) {
        store_.dropRecords();  // without their labels the records cannot be read
        return 0;
    }
    return useLabels(*labels);
}

int Library::useLabels(const ListFileLabels& labels) {
    labels_ = labels;
    return store_.allocate(bufferSizeFor(labels_)) ? 1 : 0;
}

int Library::addLogEntry(LogKind kind, const std::uint8_t* record, std::uint32_t length) {
    return store_.add(kind, record, length, labels_.geometry(kind));
}

int Library::addEntry(const std::uint8_t* record, std::uint32_t length) {
    int result = 0;
    // If both logs share a record size, the record is offered to both and the error log's result
    // is returned.
    if (length == labels_.dataLog.recordSize) {
        result = addLogEntry(LogKind::DataLog, record, length);
    }
    if (length == labels_.errorLog.recordSize) {
        result = addLogEntry(LogKind::ErrorLog, record, length);
    }
    return result;
}

int Library::createCsvFile(const char* path) {
    // The store is emptied so that the new file holds only records added after it.
    csv_.reset();  // an unfinished file is dropped, not written
    store_.clear();
    if (path == nullptr) {
        return 0;
    }
    csv_ = PendingFile::create(path);
    // Without the sep line there is no file, and 0 is returned.
    if (csv_ && !csv_->write(kFirstLine)) {
        csv_.reset();
    }
    return csv_ ? 1 : 0;
}

bool Library::storedRecordsReadable() const {
    const LogKind kind = store_.kind();
    if (!store_.hasBuffer() || kind == LogKind::None || store_.count() == 0) {
        return false;
    }
    const LogGeometry& geometry = labels_.geometry(kind);
    // The record size must reach its version's minimum, and the stored count must fit the buffer.
    return geometry.recordSize >= minimumRecordSize(kind, geometry.version) &&
           std::uint64_t{geometry.recordSize} * store_.count() <= store_.bufferSize();
}

int Library::closeCsvFile() {
    // Moved out so that no file stays open afterwards, whatever the outcome.
    std::unique_ptr<PendingFile> csv = std::move(csv_);
    if (!csv) {
        return 0;
    }
    StoredLog log;
    // The kind is kept even when the records cannot be read, so an error log still gets its empty
    // summary.
    log.layout.kind = store_.kind();
    if (storedRecordsReadable()) {
        const LogGeometry& geometry = labels_.geometry(store_.kind());
        log.layout = {store_.kind(), geometry.version, geometry.recordSize,
                      labels_.dataLogBlockSize};
        log.records = store_.records();
        log.count = store_.count();
    }
    store_.clear();
    // The file is committed only after the whole body reached it.
    const bool written = writeCsvBody(log, labels_.errorNames, *csv) && csv->commit();
    return written ? 1 : 0;
}

bool Library::feedBinaryFile(std::FILE* file, LogKind kind, std::vector<std::uint8_t>& chunk) {
    // Only whole records are fed; a shorter tail is ignored, as are the results of addLogEntry.
    while (std::fread(chunk.data(), 1, chunk.size(), file) == chunk.size()) {
        addLogEntry(kind, chunk.data(), static_cast<std::uint32_t>(chunk.size()));
    }
    return !std::ferror(file);
}

int Library::parseBinaryFile(const char* binaryPath, const char* listFilePath, int logKind,
                             const char* csvPath) {
    if (binaryPath == nullptr || listFilePath == nullptr || csvPath == nullptr ||
        (logKind != 0 && logKind != 1) || !setUsingListFile(listFilePath)) {
        return 0;
    }
    const auto kind = static_cast<LogKind>(logKind);
    // A zero record size would give an empty chunk, and a zero-byte read would then always count
    // as a whole record.
    if (labels_.geometry(kind).recordSize == 0) {
        return 0;
    }
    std::vector<std::uint8_t> chunk(labels_.geometry(kind).recordSize);
    std::unique_ptr<std::FILE, FileCloser> binary(std::fopen(binaryPath, "rb"));
    if (!binary || !createCsvFile(csvPath)) {
        return 0;
    }
    if (!feedBinaryFile(binary.get(), kind, chunk)) {
        // The store is emptied with the file, so its partial records do not reach a later file.
        csv_.reset();  // a section that could not be read whole gives no file
        store_.clear();
        return 0;
    }
    return closeCsvFile();
}

// Drops any pending file without writing it, and empties the labels and the store.
void Library::reset() {
    csv_.reset();
    labels_ = ListFileLabels{};
    store_ = RecordStore{};
}

}  // namespace nvscan
