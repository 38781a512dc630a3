/*
 * Cuts frames by byte count. missing_ counts the bytes still needed: first the five header bytes,
 * then the data length from header bytes 3-4 plus one for the check byte. Each byte first lets an
 * overdue half frame expire, so a stale fragment never starts a new frame.
 */
#include "frame_cutter.h"

namespace orvane::sim {

void FrameCutter::reset() {
    buffer_.clear();
    missing_ = kHeaderSize;
    headerComplete_ = false;
    lastByte_ = 0;
}

bool FrameCutter::expire(Micros now) {
    // Only a gap longer than the limit drops the frame. A byte exactly 71 ms after the last one
    // still belongs to it, which is why expiryTime adds 1.
    if (!halfReceived() || now - lastByte_ <= kByteGapLimit) {
        return false;
    }
    reset();
    return true;
}

std::optional<CutFrame> FrameCutter::feed(std::uint8_t byte, Micros at) {
    expire(at);
    // A full buffer is dropped together with the byte that would overflow it.
    if (buffer_.size() >= kBufferSize) {
        reset();
        return std::nullopt;
    }
    lastByte_ = at;
    buffer_.push_back(byte);
    if (--missing_ > 0) {
        return std::nullopt;
    }
    if (!headerComplete_) {
        headerComplete_ = true;
        // A zero length still waits for the check byte, so the shortest frame is 6 bytes.
        missing_ = readBigEndian(std::span(buffer_).subspan(3, 2)) + 1u;
        return std::nullopt;
    }
    CutFrame cut;
    cut.check = buffer_.back();
    cut.checkOk = checkByte(std::span(buffer_).first(buffer_.size() - 1)) == cut.check;
    cut.frame.da = buffer_[0];
    cut.frame.sa = buffer_[1];
    cut.frame.obj = buffer_[2];
    cut.frame.data.assign(buffer_.begin() + kHeaderSize, buffer_.end() - 1);
    cut.raw = std::move(buffer_);
    reset();
    return cut;
}

}  // namespace orvane::sim
