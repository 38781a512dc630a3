/*
 * Counts bytes into a fixed buffer: push folds header and data bytes into a running check byte and
 * reports when the header and then the whole frame are in; frame() reads the header fields back
 * out of the buffer.
 */
#include "receiver.h"

#include "check_byte.h"

namespace buslink {

void Receiver::reset() {
    position_ = 0;
    missing_ = kHeaderSize;
    headerComplete_ = false;
    check_ = 0;
    lastByte_.reset();
}

Receiver::Step Receiver::push(uint8_t byte, Millis now) {
    lastByte_ = now;
    if (position_ == kBufferSize) {
        reset();
        return Step::Overflow;
    }
    buffer_[position_++] = byte;
    --missing_;
    Step step = Step::Stored;
    if (missing_ == 0 && !headerComplete_) {
        // The body is the L data bytes plus the check byte: L = 3 waits for four more bytes, L = 0
        // for the check byte alone.
        missing_ = frame().length + 1u;
        headerComplete_ = true;
        step = Step::HeaderComplete;
    } else if (missing_ == 0) {
        // The check byte itself is compared, never folded in.
        return Step::FrameComplete;
    }
    check_ = foldCheckByte(check_, byte);
    return step;
}

FrameView Receiver::frame() const {
    FrameView view;
    view.da = buffer_[0];
    view.sa = buffer_[1];
    view.obj = buffer_[2];
    view.length = static_cast<uint16_t>((buffer_[3] << 8) | buffer_[4]);
    view.data = buffer_.data() + kHeaderSize;
    view.check = position_ > 0 ? buffer_[position_ - 1] : 0;
    return view;
}

}  // namespace buslink
