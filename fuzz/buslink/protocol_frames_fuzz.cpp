// Arbitrary bytes on the line, in portions separated by gaps of virtual time, through the
// whole receive path of a connection: the link, the protocol handler's frame handling
// (token, identity, own answers), the snooping into the cache and flash area, and the
// token steps that follow. The first two bytes choose the own address and the handler's
// flags.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine.h"
#include "library_state.h"
#include "memory_transport.h"

namespace {

using namespace buslink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    MemoryTransport transport;
    LibraryState state;
    Settings& settings = state.settings;
    MemoryCache& cache = state.cache;
    ProtocolHandler handler{state.handlerParts()};
    ManualClock clock;
    std::atomic<bool> stop{false};
    Engine engine(transport, settings, state.statistics, clock, handler, stop);

    settings.ownAddress = data[0] % 2 == 0 ? data[0] % 16 : data[0];
    settings.fastConnect = (data[1] & 1) != 0;
    settings.slaveConnect = (data[1] & 2) != 0;
    settings.minActiveTime = (data[1] >> 4) & 3;
    transport.setEcho((data[1] & 4) != 0);
    cache.request(0, 1, 0x100, 4);
    cache.flashRequest(1, 0, 64, 16);
    handler.connectionStarting(clock.time);
    engine.port().open(OpenMode::Bus);
    engine.link().busReset(clock.time);

    // Each portion: one byte of gap (ms before it), one byte of length, then the bytes.
    size_t at = 2;
    while (at + 2 <= size) {
        clock.time += data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        at += 2;
        transport.deliver({data + at, data + at + length});
        while (engine.poll(clock.time)) {
        }
        transport.takeWritten();
        at += length;
    }
    handler.connectionEnded();
    return 0;
}
