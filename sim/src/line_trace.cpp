#include "line_trace.h"

#include <cstdio>
#include <string>

namespace orvane::sim {

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    char pair[4];
    for (const std::uint8_t byte : bytes) {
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
    std::snprintf(head, sizeof head, "DA=%02X SA=%02X OBJ=%02X %-24s D=", frame.da, frame.sa,
                  frame.obj, objectName(frame.obj));
    return head + hexBytes(frame.data);
}

void LineTrace::stamp(Micros at) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.3f  ", static_cast<double>(at) / 1e6);
    out_ << text;
}

void LineTrace::byte(std::uint8_t value, Micros at) {
    if (style_ == Style::Hex) {
        stamp(at);
        out_ << hexBytes(std::span(&value, 1)) << '\n';
        return;
    }
    if (cutter_.halfReceived() && at >= cutter_.expiryTime()) {
        stamp(at);
        out_ << "dropped after a gap: " << hexBytes(cutter_.partial()) << '\n';
    }
    if (auto cut = cutter_.feed(value, at)) {
        frame(*cut, at);
    }
}

void LineTrace::frame(const CutFrame& cut, Micros at) {
    stamp(at);
    if (cut.checkOk) {
        out_ << describeFrame(cut.frame) << '\n';
    } else {
        out_ << "bad check byte: " << hexBytes(cut.raw) << '\n';
    }
    out_.flush();
}

}  // namespace orvane::sim
