// The bus library's point-to-point protocol against the simulator's point-to-point device:
// the port search finds it, its identity is read, the cache is filled and a write lands.
#include <gtest/gtest.h>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::cacheHolds;
using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::waitFor;

constexpr const char* kPort = "COM24";

const char* const kDevice = R"({
  "protocol": "point-to-point", "baud": 19200,
  "ports": [{"name": "COM24", "echo": false}],
  "stations": [{"address": 0, "checksum": "0x1A2B3C4D", "group": "0x0101",
                "memory": [{"type": "eeprom", "address": "0x10", "bytes": "03 48 37"}]}]
})";

TEST(LibraryPointToPoint, SearchIdentityCacheAndWrite) {
    SimulatorOnPty simulator(kDevice, kPort);
    LibraryConnection library(simulator, kPort, 19200, 0);
    ASSERT_TRUE(simulator.poke(0, "ram", 0x80, {0x4B, 0x7E}));
    ASSERT_TRUE(library.online());
    EXPECT_TRUE(waitFor([] { return phcDeviceChecksum(0) == 0x1A2B3C4Du; }));
    ASSERT_EQ(ksCacheRequest(0, 0, 0x80, 2), 1u);
    ASSERT_EQ(ksCacheRequest(1, 0, 0x10, 3), 1u);
    EXPECT_TRUE(cacheHolds(0, 0, 0x80, {0x4B, 0x7E}));
    EXPECT_TRUE(cacheHolds(1, 0, 0x10, {0x03, 0x48, 0x37}));
    const Bytes written{0x12, 0x34};
    ASSERT_EQ(ksCacheWrite(0, 0, 0x90, 2, written.data()), 1u);
    EXPECT_TRUE(waitFor([&] { return simulator.peek(0, "ram", 0x90, 2) == written; }));
}

}  // namespace
}  // namespace orvane::sim
