/*
 * Writes each trace line as a time stamp in seconds with microsecond places, followed by a decoded
 * frame, a damaged frame, a dropped fragment or a single hex byte. In frame style the trace runs
 * its own cutter. It reports what the cutter is about to discard before feeding it the byte,
 * because the cutter drops such bytes without a word.
 */
#include "line_trace.h"

#include <cstdio>
#include <string>

#include "recording.h"

namespace orvane::sim {

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    char pair[4];
    for (const std::uint8_t byte : bytes) {
        // Two hex digits plus the terminator fit the 4-byte buffer.
        std::snprintf(pair, sizeof pair, "%02X", byte);
        if (!text.empty()) {
            text += ' ';
        }
        text += pair;
    }
    return text;
}

std::string describeFrame(const Frame& frame) {
    char head[64];
    // The name is padded to 24 columns so the data lines up across frames.
    std::snprintf(head, sizeof head, "DA=%02X SA=%02X OBJ=%02X %-24s D=", frame.da, frame.sa,
                  frame.obj, objectName(frame.obj));
    return head + hexBytes(frame.data);
}

LineTrace::LineTrace(std::ostream& out, Style style, int baud) : out_(out), style_(style) {
    out_ << kRecordingHeader << ' ' << baud << " baud\n";
}

// Microseconds, the line's own resolution: at 19200 baud a byte lasts 573 us.
void LineTrace::stamp(Micros at) {
    char text[40];
    // Width 13 keeps stamps right-aligned up to 999999.999999 s.
    std::snprintf(text, sizeof text, "%13.6f  ", static_cast<double>(at) / 1e6);
    out_ << text;
}

void LineTrace::byte(std::uint8_t value, Micros at) {
    if (style_ == Style::Hex) {
        stamp(at);
        out_ << hexBytes(std::span(&value, 1)) << '\n';
        return;
    }
    // A fragment that has reached its expiry time is logged here, before feed would drop it
    // unseen. The new byte then starts a fresh frame.
    if (cutter_.halfReceived() && at >= cutter_.expiryTime()) {
        dropped(kDroppedGap, cutter_.partial(), at);
    } else if (cutter_.partial().size() >= FrameCutter::kBufferSize) {
        // The cutter drops a full buffer together with the byte that overflows it.
        Bytes lost = cutter_.partial();
        lost.push_back(value);
        dropped(kDroppedFull, lost, at);
        // The overflowing byte is already among the dropped bytes, so it is not fed.
        return;
    }
    if (auto cut = cutter_.feed(value, at)) {
        frame(*cut, at);
    }
}

void LineTrace::dropped(const char* why, const Bytes& bytes, Micros at) {
    stamp(at);
    out_ << why << ' ' << hexBytes(bytes) << '\n';
    cutter_.reset();
}

void LineTrace::frame(const CutFrame& cut, Micros at) {
    stamp(at);
    if (cut.checkOk) {
        out_ << describeFrame(cut.frame) << '\n';
    } else {
        out_ << kBadCheck << ' ' << hexBytes(cut.raw) << '\n';
    }
    // Frames reach the stream as each one completes.
    out_.flush();
}

}  // namespace orvane::sim
