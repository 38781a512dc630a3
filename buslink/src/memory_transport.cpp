/*
 * An in-memory Transport, with one mutex taken by every method so a test thread and the worker may
 * interleave calls. While the line is open and not lost, written bytes are kept for takeWritten,
 * and with echo on they are also appended to the input, which read drains from its front. After
 * loseDevice, write and read return 0 and status reports the line lost until the next successful
 * open. Each open is counted and its mode and baud are recorded for the test side.
 */
#include "memory_transport.h"

#include <algorithm>
#include <utility>

namespace buslink {

OpenResult MemoryTransport::open(OpenMode mode, uint32_t baud) {
    std::lock_guard lock(mutex_);
    // A refused open changes nothing, so a line that was open before stays open.
    if (refuseOpens_) {
        return OpenResult::Unavailable;
    }
    open_ = true;
    // Reopening is the only step that clears a loss set by loseDevice.
    lost_ = false;
    ++opens_;
    mode_ = mode;
    baud_ = baud;
    return OpenResult::Opened;
}

void MemoryTransport::close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool MemoryTransport::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void MemoryTransport::purge() {
    std::lock_guard lock(mutex_);
    // Only pending input is dropped; bytes written so far stay available to takeWritten.
    input_.clear();
}

size_t MemoryTransport::write(const uint8_t* bytes, size_t count) {
    std::lock_guard lock(mutex_);
    if (!open_ || lost_) {
        return 0;
    }
    written_.insert(written_.end(), bytes, bytes + count);
    if (echo_) {
        // Echoed bytes come back on the next read: writing 3 bytes with echo on raises
        // status().inQueue by 3.
        input_.insert(input_.end(), bytes, bytes + count);
    }
    return count;
}

size_t MemoryTransport::read(uint8_t* buffer, size_t count) {
    std::lock_guard lock(mutex_);
    if (!open_ || lost_) {
        return 0;
    }
    // A short read is normal: with 5 bytes queued and count 8, it copies 5 and leaves the queue
    // empty.
    const size_t n = std::min(count, input_.size());
    std::copy_n(input_.begin(), n, buffer);
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

LineStatus MemoryTransport::status() {
    std::lock_guard lock(mutex_);
    LineStatus status;
    status.lost = !open_ || lost_;
    // A break is reported once: the exchange clears the flag, so a second status call sees no
    // break until injectBreak runs again.
    status.lineBreak = std::exchange(breakSeen_, false);
    status.inQueue = input_.size();
    return status;
}

void MemoryTransport::setBreak(bool on) {
    std::lock_guard lock(mutex_);
    breakOn_ = on;
}

void MemoryTransport::deliver(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    input_.insert(input_.end(), bytes.begin(), bytes.end());
}

void MemoryTransport::setEcho(bool on) {
    std::lock_guard lock(mutex_);
    echo_ = on;
}

void MemoryTransport::injectBreak() {
    std::lock_guard lock(mutex_);
    breakSeen_ = true;
}

void MemoryTransport::loseDevice() {
    std::lock_guard lock(mutex_);
    lost_ = true;
}

void MemoryTransport::refuseOpens(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseOpens_ = refuse;
}

std::vector<uint8_t> MemoryTransport::takeWritten() {
    std::lock_guard lock(mutex_);
    // The buffer is left empty, so each written byte is returned by exactly one takeWritten call.
    return std::exchange(written_, {});
}

bool MemoryTransport::breakOn() const {
    std::lock_guard lock(mutex_);
    return breakOn_;
}

unsigned MemoryTransport::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

std::optional<OpenMode> MemoryTransport::lastMode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

uint32_t MemoryTransport::lastBaud() const {
    std::lock_guard lock(mutex_);
    return baud_;
}

}  // namespace buslink
