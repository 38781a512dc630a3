// A PC in a ring with another master, for the protocol handler's tests on virtual time.
#pragma once

#include "object_codes.h"
#include "protocol_fixture.h"

namespace buslink::testing {

inline constexpr Millis kReset = 1000;  // the fixture resets the bus at this time

// A master at `address` on the bus that takes every token offered to it, and a station
// that answers READ_RAM with as many bytes as asked for and every other request plainly.
inline ProtocolFixture::Peer masterAndStation(uint8_t address, uint8_t station) {
    return [=](const ReceivedFrame& f) -> std::vector<uint8_t> {
        if (f.obj == obj::kToken && f.da == address) {
            return frameBytes(f.sa, address, obj::kTokenAck);
        }
        if (f.obj == obj::kReadRam && f.da == station) {
            return frameBytes(f.sa, station, obj::kReadRam + 1,
                              std::vector<uint8_t>(f.data[3], 0x42));
        }
        if (isRequest(f.obj) && f.da == station) {
            return frameBytes(f.sa, station, static_cast<uint8_t>(f.obj + 1));
        }
        return {};
    };
}

// PC 3 joins a ring with master 5, which then hands it the token.
struct HoldingInRing : ProtocolFixture {
    HoldingInRing() : ProtocolFixture(3) {
        peer = masterAndStation(5, 1);
        runUntil(kReset + 2000, [&] { return handler.nextMaster() == 5; });
        for (uint8_t known : {1, 5}) {
            devices.setChecksum(known, 0x12345678);
            devices.setGroup(known, 0x0101);
        }
        queue.clear();
    }
    Millis takeToken() {
        deliver(frameBytes(3, 5, obj::kToken));
        runUntil(clock.time + 100, [&] { return handler.tokenHeld(); });
        return clock.time;
    }
};

// One holding of the token: the PC sends its pass and hands the token back to master 5.
inline void holdOnce(HoldingInRing& f) {
    f.takeToken();
    f.runUntil(f.clock.time + 2000, [&] { return !f.handler.tokenHeld(); });
}

}  // namespace buslink::testing
