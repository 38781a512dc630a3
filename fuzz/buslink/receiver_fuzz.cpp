// Feeds arbitrary bytes to the link's receiver in portions separated by gaps of
// virtual time, as the worker would take them from the port. Every frame handed up
// must lie inside the receive buffer and carry a good check byte.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "check_byte.h"
#include "engine.h"
#include "memory_transport.h"

namespace {

using namespace buslink;

class CheckingListener final : public LinkListener {
public:
    void frameReceived(const FrameView& frame, Millis) override {
        if (frame.size() > Receiver::kBufferSize || (frame.length > 0 && frame.data == nullptr)) {
            std::abort();
        }
        uint8_t header[kHeaderSize] = {frame.da, frame.sa, frame.obj,
                                       static_cast<uint8_t>(frame.length >> 8),
                                       static_cast<uint8_t>(frame.length & 0xFF)};
        uint8_t v = checkByte(header, kHeaderSize);
        for (uint16_t i = 0; i < frame.length; ++i) {
            v = foldCheckByte(v, frame.data[i]);
        }
        if (v != frame.check) {
            std::abort();  // a frame with a bad check byte was handed up
        }
    }
    void busReset(Millis) override {}
    void requestGivenUp(const GivenUpRequest&, Millis) override {}
    void status(StatusEvent, uint32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryTransport transport;
    Settings settings;
    Statistics statistics;
    ManualClock clock;
    CheckingListener listener;
    std::atomic<bool> stop{false};
    Engine engine(transport, settings, statistics, clock, listener, stop);
    engine.port().open(OpenMode::Bus);

    // Each portion: one byte of gap (ms before it), one byte of length, then the bytes.
    size_t at = 0;
    while (at + 2 <= size) {
        const Millis gap = data[at];
        const size_t length = std::min<size_t>(data[at + 1] * 4u, size - at - 2);
        at += 2;
        clock.time += gap;
        engine.link().tick(clock.time);
        engine.link().feed(data + at, length, clock.time);
        at += length;
    }
    return 0;
}
