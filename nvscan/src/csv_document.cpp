#include "csv_document.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "calendar.h"
#include "cell_texts.h"
#include "columns.h"
#include "csv_text.h"
#include "value_text.h"

namespace nvscan {
namespace {

constexpr std::string_view kLf = "\n";
constexpr std::size_t kFlushSize = 1 << 20;
constexpr unsigned kErrorNumberColumn = 42;

using ErrorCounts = std::array<std::uint32_t, kErrorNameCount>;

const std::uint8_t* recordAt(const StoredLog& log, std::uint32_t index) {
    return log.records + std::size_t{index} * log.layout.recordSize;
}

// Sequence numbers run from 0 to 65534 and wrap; a record is newer when it lies at most
// 100 steps ahead.
bool isNewerSequence(std::uint16_t newest, std::uint16_t candidate) {
    constexpr unsigned kWindow = 100;
    constexpr unsigned kLastSequence = 65534;
    constexpr unsigned kWrapPoint = kLastSequence - kWindow;
    if (newest <= kWrapPoint) {
        return candidate > newest && candidate <= newest + kWindow;
    }
    return (candidate > newest && candidate <= kLastSequence) || candidate < newest - kWrapPoint;
}

std::uint32_t timestampOrZero(const std::uint8_t* record, const LogLayout& layout) {
    const std::uint32_t t = recordTimestamp(record, layout);
    return isValidTimestamp(t) ? t : 0;
}

// The columns of all records together, in column order.
std::vector<unsigned> columnUnion(const StoredLog& log) {
    std::bitset<kColumnCount> present;
    // With version 0 every record shares the first one's layout.
    const std::uint32_t looked = log.layout.version == 0 ? std::min(log.count, 1u) : log.count;
    for (std::uint32_t i = 0; i < looked; ++i) {
        const ColumnRange range = recordColumns(recordAt(log, i), log.layout);
        for (unsigned c = range.first; c < range.first + range.count; ++c) {
            present.set(c);
        }
    }
    std::vector<unsigned> columns;
    for (unsigned c = 0; c < kColumnCount; ++c) {
        if (present.test(c)) {
            columns.push_back(c);
        }
    }
    return columns;
}

class TableWriter {
public:
    TableWriter(const StoredLog& log, const ErrorNames& names, std::string_view lineEnd,
                ByteSink& sink)
        : log_(log), cells_(names), lineEnd_(lineEnd), sink_(sink), columns_(columnUnion(log)) {}

    bool write() {
        writeHeader();
        const std::uint32_t newest = newestRecord(log_);
        for (std::uint32_t k = 0; k < log_.count; ++k) {
            writeRecord(recordAt(log_, (newest + log_.count - k) % log_.count));
            if (out_.size() >= kFlushSize && !flush()) {
                return false;
            }
        }
        return flush();
    }

    const ErrorCounts& errorCounts() const { return errorCounts_; }

private:
    void writeHeader() {
        out_ = "Timestamp (UTC)";
        for (unsigned c : columns_) {
            appendField(out_, kColumns[c].header);
        }
        out_ += lineEnd_;
    }

    void writeRecord(const std::uint8_t* record) {
        const ColumnRange range = recordColumns(record, log_.layout);
        if (range.count == 0 || !isValidTimestamp(recordTimestamp(record, log_.layout))) {
            return;
        }
        recordBlocks(record, log_.layout, blocks_);
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            writeRow(*block, range);
        }
    }

    void writeRow(const Block& block, const ColumnRange& range) {
        appendUtcTime(out_, block.time);
        for (unsigned c : columns_) {
            const unsigned offset = c - range.first;  // wraps for columns before the range
            if (offset < range.count) {
                out_ += cells_.field(c, block.values[offset]);
            } else {
                out_ += ", -";
            }
        }
        out_ += lineEnd_;
        if (log_.layout.kind == LogKind::ErrorLog) {
            countError(block.values[kErrorNumberColumn - range.first]);
        }
    }

    void countError(std::uint8_t number) {
        if (number != kNoError) {
            ++errorCounts_[number];
        }
    }

    bool flush() {
        const bool ok = sink_.write(out_);
        out_.clear();
        return ok;
    }

    const StoredLog& log_;
    const CellTexts cells_;
    const std::string_view lineEnd_;
    ByteSink& sink_;
    const std::vector<unsigned> columns_;
    std::vector<Block> blocks_;
    std::string out_;
    ErrorCounts errorCounts_{};
};

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

std::string errorSummary(const ErrorCounts& counts, const ErrorNames& names) {
    std::string out = "Error number, Count";
    out += kCrLf;
    for (unsigned n = 0; n < counts.size(); ++n) {
        if (counts[n] != 0) {
            appendFirstField(out, valueText(kErrorNumberType, static_cast<std::uint8_t>(n), names));
            appendField(out, std::to_string(counts[n]));
            out += kCrLf;
        }
    }
    out += kCrLf;
    return out;
}

// The error log's table follows its summary with lines ending in a line feed alone, as the
// files have always been made.
bool writeErrorLog(const StoredLog& log, const ErrorNames& names, ByteSink& sink) {
    StringSink table;
    ErrorCounts counts{};
    if (log.count != 0) {
        TableWriter writer(log, names, kLf, table);
        writer.write();
        counts = writer.errorCounts();
    }
    return sink.write(errorSummary(counts, names)) && sink.write(table.text);
}

}  // namespace

std::uint32_t newestRecord(const StoredLog& log) {
    std::uint32_t newest = 0;
    if (log.count == 0) {
        return newest;
    }
    std::uint32_t newestTime = timestampOrZero(recordAt(log, 0), log.layout);
    std::uint16_t newestSequence = sequenceNumber(recordAt(log, 0));
    for (std::uint32_t i = 1; i < log.count; ++i) {
        const std::uint8_t* record = recordAt(log, i);
        const std::uint32_t time = recordTimestamp(record, log.layout);
        const bool valid = isValidTimestamp(time);
        const bool newer = valid && time != newestTime
                               ? time > newestTime
                               : isNewerSequence(newestSequence, sequenceNumber(record));
        if (newer) {
            newest = i;
            newestTime = valid ? time : 0;
            newestSequence = sequenceNumber(record);
        }
    }
    return newest;
}

bool writeCsvBody(const StoredLog& log, const ErrorNames& errorNames, ByteSink& sink) {
    switch (log.layout.kind) {
        case LogKind::ErrorLog:
            return writeErrorLog(log, errorNames, sink);
        case LogKind::DataLog:
            return log.count == 0 || TableWriter(log, errorNames, kCrLf, sink).write();
        case LogKind::None:
            break;
    }
    return true;
}

}  // namespace nvscan
