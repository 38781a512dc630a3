// The bus library's cache against simulated controllers: reads of every memory type, writes
// that reach the controller, an answer to another master snooped, and a flash log read out.
#include <gtest/gtest.h>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::cacheHolds;
using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::statistics;
using harness::waitFor;

constexpr const char* kPort = "COM27";

// One slave at 100 with known bytes in every memory and an error log in flash. Its RAM is
// poked once it runs: a controller's cold start fills RAM afresh.
const char* const kSlaveBus = R"({
  "baud": 19200,
  "ports": [{"name": "COM27", "echo": true}],
  "stations": [{
    "address": 100, "checksum": "0x1A2B3C4D",
    "memory": [
      {"type": "eeprom", "address": "0x0010", "bytes": "03 48 37 0A 1E 50"},
      {"type": "xram", "address": "0x0C40", "bytes": "A1 B2 C3"},
      {"type": "xeeprom", "address": "0x0200", "bytes": "5A A5 0F F0"}
    ],
    "error_log": {"version": 1, "begin": "0x8000", "size": "0x1000", "record_size": 16, "records": 20}
  }]
})";

struct MemoryCase {
    std::uint32_t type;
    const char* name;
    std::uint32_t address;
    Bytes bytes;  // what the scenario put there
};

const MemoryCase kMemories[] = {
    {0, "ram", 0x0480, {0x11, 0x22, 0x33, 0x44, 0x55}},  // poked: see below
    {1, "eeprom", 0x0010, {0x03, 0x48, 0x37, 0x0A, 0x1E, 0x50}},
    {2, "xram", 0x0C40, {0xA1, 0xB2, 0xC3}},
    {3, "xeeprom", 0x0200, {0x5A, 0xA5, 0x0F, 0xF0}},
};

class LibraryCache : public ::testing::Test {
protected:
    SimulatorOnPty simulator_{kSlaveBus, kPort};
    LibraryConnection library_{simulator_, kPort, 19200};
};

TEST_F(LibraryCache, CacheRequestOfEveryMemoryTypeBringsTheControllersBytes) {
    ASSERT_TRUE(library_.online());
    ASSERT_TRUE(simulator_.poke(100, "ram", kMemories[0].address, kMemories[0].bytes));
    for (const MemoryCase& memory : kMemories) {
        SCOPED_TRACE(memory.name);
        ASSERT_EQ(ksCacheRequest(memory.type, 100, memory.address,
                                 static_cast<std::uint32_t>(memory.bytes.size())),
                  1u);
        EXPECT_TRUE(cacheHolds(memory.type, 100, memory.address, memory.bytes));
    }
}

TEST_F(LibraryCache, CacheWriteOfEveryMemoryTypeChangesTheControllersMemory) {
    ASSERT_TRUE(library_.online());
    const Bytes written{0xC0, 0xFF, 0xEE};
    for (const MemoryCase& memory : kMemories) {
        SCOPED_TRACE(memory.name);
        ASSERT_EQ(ksCacheWrite(memory.type, 100, memory.address, 3, written.data()), 1u);
        EXPECT_TRUE(waitFor(
            [&] { return simulator_.peek(100, memory.name, memory.address, 3) == written; }));
    }
}

TEST_F(LibraryCache, FlashReadoutOfTheErrorLogEqualsTheControllersFlash) {
    ASSERT_TRUE(library_.online());
    constexpr std::uint32_t kBegin = 0x8000;
    constexpr std::uint32_t kSize = 0x1000;
    const Bytes flash = simulator_.peek(100, "flash", kBegin, kSize);
    ASSERT_EQ(flash.size(), kSize);
    ASSERT_EQ(ksFlashRequest(100, kBegin, kSize, 64), 1u);
    // The library asks for each piece once: when it gives one up (a busy machine can hold an
    // answer past the PC's byte timeout twice), the reader asks for the range again.
    std::uint32_t givenUp = statistics().frameTimeouts;
    Bytes got(kSize);
    ASSERT_TRUE(waitFor(
        [&] {
            if (statistics().frameTimeouts != givenUp) {
                givenUp = statistics().frameTimeouts;
                ksFlashRequest(100, kBegin, kSize, 64);
            }
            return ksFlashRead(100, kBegin, kSize, got.data()) == 1;
        },
        std::chrono::seconds(60)))
        << "requests given up " << statistics().frameTimeouts << ", byte timeouts "
        << statistics().byteTimeouts << ", check byte errors " << statistics().crcErrors;
    EXPECT_EQ(got, flash);
}

// A master at 1 polls the live values of the slave at 100 (RAM 0x80-0x81 in the slave's
// layout 0): the PC, which never asks for them, finds the answer in its cache.
const char* const kPollingBus = R"({
  "baud": 19200,
  "ports": [{"name": "COM27", "echo": true}],
  "stations": [
    {"address": 1, "checksum": "0x5E1A3C4D", "polls": 100, "layout": 1},
    {"address": 100, "layout": 0}
  ]
})";

TEST(LibrarySnoop, AnswerToAnotherMastersReadIsCached) {
    SimulatorOnPty simulator(kPollingBus, kPort);
    LibraryConnection library(simulator, kPort, 19200);
    ASSERT_TRUE(simulator.poke(100, "ram", 0x80, {0x4B, 0x7E}));
    ASSERT_TRUE(library.online());
    EXPECT_TRUE(cacheHolds(0, 100, 0x80, {0x4B, 0x7E}));
}

}  // namespace
}  // namespace orvane::sim
