/*
 * Writes the CSV body. TableWriter takes records from the newest one, found by newestRecord,
 * backward around the store. It expands each record into blocks and writes one row per block by
 * copying pre-rendered fields into an OutputBuffer, which hands text to the sink about a megabyte
 * at a time. The header lists the columns of all records together, and a record lacking a column
 * shows ", -" there. For an error log the table is first gathered in a StringSink while error
 * numbers are counted, so that the summary can precede it.
 */
#include "csv_document.h"

#include <algorithm>
#include <array>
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

using ErrorCounts = std::array<std::uint32_t, kErrorNameCount>;

const std::uint8_t* recordAt(const StoredLog& log, std::uint32_t index) {
    // Widened to size_t before multiplying, so the byte offset is not computed in 32 bits.
    return log.records + std::size_t{index} * log.layout.recordSize;
}

// Sequence numbers run from 0 to 65534 and wrap; a record is newer when it lies at most
// 100 steps ahead.
bool isNewerSequence(std::uint16_t newest, std::uint16_t candidate) {
    constexpr unsigned kWindow = 100;
    constexpr unsigned kLastSequence = 65534;
    constexpr unsigned kWrapPoint = kLastSequence - kWindow;
    // Without wrap, newest 10 accepts 11 to 110. With wrap, newest 65500 accepts 65501 to 65534 or
    // 0 to 65: 34 + 66 = 100 steps.
    if (newest <= kWrapPoint) {
        return candidate > newest && candidate <= newest + kWindow;
    }
    return (candidate > newest && candidate <= kLastSequence) || candidate < newest - kWrapPoint;
}

std::uint32_t timestampOrZero(const std::uint8_t* record, const LogLayout& layout) {
    const std::uint32_t t = recordTimestamp(record, layout);
    // Invalid times become 0, so any valid time compares as newer.
    return isValidTimestamp(t) ? t : 0;
}

// The columns of all records together, in column order.
std::vector<unsigned> columnUnion(const StoredLog& log) {
    static_assert(kColumnCount == 64, "one bit a column");
    std::uint64_t present = 0;
    // With version 0 every record shares the first one's layout.
    const std::uint32_t looked = log.layout.version == 0 ? std::min(log.count, 1u) : log.count;
    for (std::uint32_t i = 0; i < looked; ++i) {
        const ColumnRange range = recordColumns(recordAt(log, i), log.layout);
        if (range.count != 0) {
            // Sets count bits starting at first: first 40 and count 3 give bits 40 to 42. A count
            // of 64 shifts by 0 and sets all bits.
            present |= (~std::uint64_t{0} >> (kColumnCount - range.count)) << range.first;
        }
    }
    std::vector<unsigned> columns;
    for (unsigned c = 0; c < kColumnCount; ++c) {
        if ((present >> c) & 1) {
            columns.push_back(c);
        }
    }
    return columns;
}

// Text on its way to a sink: rows are written straight into reserved room and handed on
// in large pieces.
class OutputBuffer {
public:
    explicit OutputBuffer(ByteSink& sink) : sink_(sink) {}

    // Room for size bytes at the end of the text.
    char* reserve(std::size_t size) {
        // Grows only. Callers reserve an upper bound and commit the actual end, so bytes past the
        // end may be scratch.
        if (bytes_.size() < used_ + size) {
            bytes_.resize(used_ + size);
        }
        return bytes_.data() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }

    void append(std::string_view text) {
        commit(std::copy(text.begin(), text.end(), reserve(text.size())));
    }

    // Passes the text on once there is plenty of it; false when the sink failed.
    bool flushWhenFull() { return used_ < kFlushSize || flush(); }

    bool flush() {
        const bool ok = sink_.write({bytes_.data(), used_});
        // The text counts as passed on even when the sink fails.
        used_ = 0;
        return ok;
    }

private:
    ByteSink& sink_;
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

class TableWriter {
public:
    TableWriter(const StoredLog& log, const ErrorNames& names, std::string_view lineEnd,
                ByteSink& sink)
        : log_(log), cells_(names), lineEnd_(lineEnd), out_(sink), columns_(columnUnion(log)) {
        // Upper bound of one row: time text, line end, the copy overrun of FieldTable::copy, and
        // per column the longer of its longest field and the missing marker.
        maxRowLength_ = kMaxUtcTimeLength + lineEnd_.size() + FieldTable::kCopyBlock;
        for (unsigned c : columns_) {
            tables_.push_back(&cells_.column(c));
            maxRowLength_ += std::max(tables_.back()->maxLength(), kMissingValue.size());
        }
    }

    bool write() {
        writeHeader();
        const std::uint32_t newest = newestRecord(log_);
        for (std::uint32_t k = 0; k < log_.count; ++k) {
            // Walks backward from the newest index and wraps. With count 5 and newest 1 the order
            // is 1, 0, 4, 3, 2.
            writeRecord(recordAt(log_, (newest + log_.count - k) % log_.count));
            if (!out_.flushWhenFull()) {
                return false;
            }
        }
        return out_.flush();
    }

    const ErrorCounts& errorCounts() const { return errorCounts_; }

private:
    static constexpr std::string_view kMissingValue = ", -";

    void writeHeader() {
        std::string header = "Timestamp (UTC)";
        for (unsigned c : columns_) {
            appendField(header, kColumns[c].header);
        }
        header += lineEnd_;
        out_.append(header);
    }

    void writeRecord(const std::uint8_t* record) {
        const ColumnRange range = recordColumns(record, log_.layout);
        // Records without columns or without a valid timestamp give no rows.
        if (range.count == 0 || !isValidTimestamp(recordTimestamp(record, log_.layout))) {
            return;
        }
        recordBlocks(record, log_.layout, blocks_);
        // Blocks are written in reverse of the order recordBlocks fills them.
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            writeRow(*block, range);
        }
    }

    void writeRow(const Block& block, const ColumnRange& range) {
        char* p = times_.write(out_.reserve(maxRowLength_), block.time);
        const bool showsEveryColumn =
            range.count == columns_.size() && range.first == columns_.front();
        p = showsEveryColumn ? writeEveryColumn(p, block.values)
                             : writeSomeColumns(p, block, range);
        out_.commit(std::copy(lineEnd_.begin(), lineEnd_.end(), p));
        if (log_.layout.kind == LogKind::ErrorLog) {
            countError(block.values[kErrorNumberColumn - range.first]);
        }
    }

    // The usual row: the record shows every column of the file.
    char* writeEveryColumn(char* p, const std::uint8_t* values) const {
        const FieldTable* const* tables = tables_.data();
        const std::size_t count = tables_.size();
        for (std::size_t i = 0; i < count; ++i) {
            p = tables[i]->copy(p, values[i]);
        }
        return p;
    }

    char* writeSomeColumns(char* p, const Block& block, const ColumnRange& range) const {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            // For first 10 and count 4, column 12 gives offset 2, and column 8 wraps to a huge
            // value that fails the check like columns past the range.
            const unsigned offset = columns_[i] - range.first;  // wraps below the range
            if (offset < range.count) {
                p = tables_[i]->copy(p, block.values[offset]);
            } else {
                p = std::copy(kMissingValue.begin(), kMissingValue.end(), p);
            }
        }
        return p;
    }

    void countError(std::uint8_t number) {
        // Only the numbered errors are counted. kNoError adds nothing to the summary.
        if (number != kNoError) {
            ++errorCounts_[number];
        }
    }

    const StoredLog& log_;
    const CellTexts cells_;
    const std::string_view lineEnd_;
    OutputBuffer out_;
    const std::vector<unsigned> columns_;
    std::vector<const FieldTable*> tables_;  // one for each of columns_
    std::size_t maxRowLength_ = 0;
    UtcTimeWriter times_;
    std::vector<Block> blocks_;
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
    // Lists only numbers that occurred, one CRLF line each. The closing blank line separates the
    // summary from the table.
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
        // The result is not checked because StringSink::write always succeeds.
        writer.write();
        counts = writer.errorCounts();
    }
    // An empty error log gives the heading, a blank line and no table.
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
        // Compares by time only when the candidate's time is valid and differs. Equal or invalid
        // times fall back to the sequence number.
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
            // An empty data log gets no header line.
            return log.count == 0 || TableWriter(log, errorNames, kCrLf, sink).write();
        case LogKind::None:
            break;
    }
    // With no log kind nothing follows the first line, and this counts as success.
    return true;
}

}  // namespace nvscan
