// The communication monitor's rows, kept compact: a fixed-size record per row and the
// frames' data bytes beside it, no texts (the view formats only the rows it shows). Rows
// live in blocks; when the rows or the data would pass their caps, whole blocks of the
// oldest rows go, so dropping costs nothing per row.
#pragma once

#include "bus/MonitorBuffer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace orvane {

struct TMonitorRow {
    std::int64_t Time = 0;  // wall time, milliseconds since the epoch
    std::uint32_t Value = 0;
    std::uint32_t Length = 0;  // data bytes of a frame
    TMonitorRowKind Kind = TMonitorRowKind::Frame;
    std::uint8_t DA = 0;
    std::uint8_t SA = 0;
    std::uint8_t OBJ = 0;
    std::uint8_t Check = 0;
};

struct TMonitorRingLimits {
    std::size_t MaxRows = 1'000'000;
    std::size_t MaxBytes = 64u << 20;
    std::size_t BlockRows = 4'096;
    std::size_t BlockBytes = 1u << 20;  // a block takes no more rows once its data passes this
};

class TMonitorRing {
public:
    explicit TMonitorRing(TMonitorRingLimits limits = {});

    std::size_t Size() const { return rows_; }
    std::size_t DataBytes() const { return bytes_; }
    const TMonitorRow& Row(std::size_t index) const;
    // The row's data bytes (nullptr when it has none).
    const std::uint8_t* Data(std::size_t index) const;

    // How many of the oldest rows go when `rows` rows with `bytes` data bytes come.
    std::size_t RowsDroppedBy(std::size_t rows, std::size_t bytes) const;
    // Drops them; returns their number.
    std::size_t DropOldestFor(std::size_t rows, std::size_t bytes);
    // Drops what room for the rows needs, then appends them (`data`: their bytes one after
    // the other); returns the number dropped.
    std::size_t Append(const std::vector<TMonitorRow>& rows, const std::uint8_t* data);
    void Clear();

private:
    struct TBlock {
        std::size_t First = 0;  // serial number of the block's first row
        std::vector<TMonitorRow> Rows;
        std::vector<std::uint32_t> Offsets;  // of each row's data in Bytes
        std::vector<std::uint8_t> Bytes;
    };
    std::size_t BlocksDroppedBy(std::size_t rows, std::size_t bytes, std::size_t* dropped) const;
    const TBlock& BlockOf(std::size_t serial, std::size_t* inBlock) const;
    TBlock& OpenBlock(std::size_t length);

    TMonitorRingLimits limits_;
    std::deque<std::unique_ptr<TBlock>> blocks_;
    std::size_t first_ = 0;  // serial number of row 0
    std::size_t rows_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace orvane
