/*
 * Stores rows in a deque of blocks, each holding its rows, their data offsets and the data bytes.
 * Every row is numbered with a serial that only grows, and first_ is the serial of index 0. Row
 * and Data add first_ to the index and find the block by a binary search over the blocks' first
 * serials. Append drops whole oldest blocks until the caps allow the new rows, then fills the last
 * block or opens a new one.
 */
#include "bus/MonitorRing.h"

#include <algorithm>

namespace orvane {

TMonitorRing::TMonitorRing(TMonitorRingLimits limits) : limits_(limits) {}

const TMonitorRing::TBlock& TMonitorRing::BlockOf(std::size_t serial, std::size_t* inBlock) const {
    // upper_bound finds the first block that starts after the serial, so the block before it holds
    // the serial. With blocks at 0, 4096 and 8192, serial 5000 gives the second block, position
    // 904. The serial must lie within the stored rows.
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), serial,
        [](std::size_t value, const std::unique_ptr<TBlock>& block) { return value < block->First; });
    const TBlock& block = **(after - 1);
    *inBlock = serial - block.First;
    return block;
}

const TMonitorRow& TMonitorRing::Row(std::size_t index) const {
    std::size_t inBlock = 0;
    const TBlock& block = BlockOf(first_ + index, &inBlock);
    return block.Rows[inBlock];
}

const std::uint8_t* TMonitorRing::Data(std::size_t index) const {
    std::size_t inBlock = 0;
    const TBlock& block = BlockOf(first_ + index, &inBlock);
    if (block.Rows[inBlock].Length == 0)
        return nullptr;
    return block.Bytes.data() + block.Offsets[inBlock];
}

std::size_t TMonitorRing::BlocksDroppedBy(std::size_t rows, std::size_t bytes,
                                          std::size_t* dropped) const {
    std::size_t blocks = 0;
    std::size_t keptRows = rows_;
    std::size_t keptBytes = bytes_;
    // Only whole blocks go, so more rows may drop than strictly needed: adding 10 rows to a full
    // million stored in 4096-row blocks drops 4096. Once every block is gone the loop stops, even
    // if the new rows alone pass a cap.
    while (blocks < blocks_.size() &&
           (keptRows + rows > limits_.MaxRows || keptBytes + bytes > limits_.MaxBytes)) {
        keptRows -= blocks_[blocks]->Rows.size();
        keptBytes -= blocks_[blocks]->Bytes.size();
        ++blocks;
    }
    *dropped = rows_ - keptRows;
    return blocks;
}

std::size_t TMonitorRing::RowsDroppedBy(std::size_t rows, std::size_t bytes) const {
    std::size_t dropped = 0;
    BlocksDroppedBy(rows, bytes, &dropped);
    return dropped;
}

TMonitorRing::TBlock& TMonitorRing::OpenBlock(std::size_t length) {
    if (!blocks_.empty()) {
        TBlock& last = *blocks_.back();
        if (last.Rows.size() < limits_.BlockRows &&
            (last.Bytes.empty() || last.Bytes.size() + length <= limits_.BlockBytes))
            return last;
    }
    auto block = std::make_unique<TBlock>();
    block->First = first_ + rows_;
    block->Rows.reserve(limits_.BlockRows);
    block->Offsets.reserve(limits_.BlockRows);
    blocks_.push_back(std::move(block));
    return *blocks_.back();
}

std::size_t TMonitorRing::DropOldestFor(std::size_t rows, std::size_t bytes) {
    std::size_t dropped = 0;
    const std::size_t blocks = BlocksDroppedBy(rows, bytes, &dropped);
    for (std::size_t i = 0; i < blocks; ++i) {
        bytes_ -= blocks_.front()->Bytes.size();
        blocks_.pop_front();
    }
    first_ += dropped;
    rows_ -= dropped;
    return dropped;
}

std::size_t TMonitorRing::Append(const std::vector<TMonitorRow>& rows, const std::uint8_t* data) {
    std::size_t incomingBytes = 0;
    for (const TMonitorRow& row : rows) incomingBytes += row.Length;
    const std::size_t dropped = DropOldestFor(rows.size(), incomingBytes);
    for (const TMonitorRow& row : rows) {
        TBlock& block = OpenBlock(row.Length);
        block.Offsets.push_back(static_cast<std::uint32_t>(block.Bytes.size()));
        if (row.Length > 0)
            block.Bytes.insert(block.Bytes.end(), data, data + row.Length);
        data += row.Length;
        block.Rows.push_back(row);
        bytes_ += row.Length;
        ++rows_;
    }
    return dropped;
}

void TMonitorRing::Clear() {
    blocks_.clear();
    first_ += rows_;
    rows_ = 0;
    bytes_ = 0;
}

}  // namespace orvane
