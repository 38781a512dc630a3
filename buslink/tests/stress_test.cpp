// Connections of the real library started and stopped over and over while another
// thread reads the cache, registers ranges and queues frames: nothing may touch memory
// the connection's end released, and nothing may race (ThreadSanitizer runs this).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "buslink.h"
#include "pty_ports.h"

namespace buslink::testing {
namespace {

std::atomic<int> resets{0};
std::atomic<uint8_t*> lastMask{nullptr};

void keep(uint8_t* mask) {
    lastMask.store(mask);
}

void countResets(uint32_t, uint32_t event, const char*) {
    if (event == 0) {
        ++resets;
    }
}

TEST(Stress, ConnectionsComeAndGoWhileCallersUseTheCacheAndTheQueue) {
    PortsFolder ports;
    Pty pty;
    ports.link("COM3", pty.slavePath());
    phcRegisterStatusCallback(&countResets);
    phcAddress(3);
    phcConnectTxToRx(1);  // the PC hears itself and soon holds the token alone
    phcFastConnect(1);
    phcBaudrate(115200);

    std::atomic<bool> done{false};
    std::thread caller([&] {
        uint8_t buffer[2];
        const uint8_t data[] = {1, 2, 3, 4};
        for (uint32_t i = 0; !done.load(); ++i) {
            ksCacheRead(0, 1, (i * 37) % 0x1000, 2, buffer);
            ksCacheRequest(i % 4, 1 + i % 3, (i * 11) % 0x2000, 2 + i % 8);
            phcScheduleFrame(0, i % 2, 1, 3, 0x03, 4, data);
            // Writes through a mask pointer are the caller's own business (they are not
            // synchronised with the worker); taking the pointer must be safe.
            keep(ksCacheMask(0, 1, 0x10, 2));
            ksCacheAdd(0, 1, 0x10, 2, data);
            if (i % 64 == 0) {
                ksCacheRequestClear();
                phcClearQueue();
                ksCacheMaskClear();
            }
        }
    });
    for (int round = 0; round < 10; ++round) {
        const int before = resets.load();
        ASSERT_NE(phcOnline(32 + 3), 0u);
        ASSERT_TRUE(eventually([&] { return resets.load() > before; }));
        pty.drain();
        phcOffline();
    }
    done = true;
    caller.join();
    phcRegisterStatusCallback(nullptr);
    phcConnectTxToRx(0);
    phcFastConnect(0);
    phcAddress(0xFF);
    phcBaudrate(1200);
}

}  // namespace
}  // namespace buslink::testing
