// What a controller does with the bus library's writes, as ground truth for the program: a
// refused write changes nothing, an acknowledged write that was not stored stays
// unconfirmed, a locked controller takes writes only from an announced or unlocked PC, and
// the PC's own answers to a controller show on the control socket.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::waitFor;

constexpr const char* kPort = "COM23";
constexpr std::uint32_t kRam = 0;
constexpr std::uint32_t kEeprom = 1;
constexpr std::uint8_t kPc = 0x0E;

std::string slaveBus(const std::string& stationKeys) {
    return R"({"baud": 19200, "ports": [{"name": "COM23", "echo": true}],
               "stations": [{"address": 100, "checksum": "0x1A2B3C4D")" +
           stationKeys + "}]}";
}

// One figure of the control command "counters ADDR" ("ok heard=.. nacks=.. faults=..").
unsigned counter(SimulatorOnPty& simulator, const std::string& name) {
    std::istringstream reply(simulator.control("counters 100"));
    for (std::string word; reply >> word;) {
        if (word.rfind(name + "=", 0) == 0) {
            return static_cast<unsigned>(std::stoul(word.substr(name.size() + 1)));
        }
    }
    return 0;
}

TEST(LibraryWrites, RefusedWriteLeavesTheMemoryUnchanged) {
    SimulatorOnPty simulator(slaveBus(""), kPort);
    LibraryConnection library(simulator, kPort, 19200);
    ASSERT_TRUE(library.online());
    ASSERT_TRUE(simulator.poke(100, "ram", 0xA00, {0x11, 0x22}));
    ASSERT_EQ(simulator.control("fault 100 nack 0x03 0 always"), "ok");
    const Bytes written{0xAA, 0xBB};
    ASSERT_EQ(ksCacheWrite(kRam, 100, 0xA00, 2, written.data()), 1u);
    // Written one byte per frame (the library's write size after its device table was
    // cleared): two refusals.
    ASSERT_TRUE(
        waitFor([&] { return counter(simulator, "nacks") >= 2 && phcItemsInQueue() == 0; }));
    EXPECT_EQ(simulator.peek(100, "ram", 0xA00, 2), (Bytes{0x11, 0x22}));
}

// Write and verify reads back what the controller holds: a controller that acknowledges
// without storing leaves the bytes unconfirmed however often they are written.
TEST(LibraryWrites, AcknowledgedButNotStoredStaysUnconfirmed) {
    SimulatorOnPty simulator(slaveBus(""), kPort);
    LibraryConnection library(simulator, kPort, 19200);
    ASSERT_TRUE(library.online());
    ASSERT_EQ(ksCacheRequest(kEeprom, 100, 0x20, 2), 1u);
    ASSERT_TRUE(harness::cacheHolds(kEeprom, 100, 0x20, {0xFF, 0xFF}));
    ASSERT_EQ(simulator.control("fault 100 ack-no-store 0x07 0 always"), "ok");
    const Bytes wanted{0x12, 0x34};
    std::uint32_t unconfirmed = 0;
    ASSERT_TRUE(waitFor([&] {
        unconfirmed = ksWriteAndVerify(kEeprom, 100, 0x20, 2, wanted.data(), 0, nullptr);
        return unconfirmed == 0 || counter(simulator, "faults") >= 4;
    }));
    EXPECT_EQ(unconfirmed, 2u);
    EXPECT_EQ(simulator.peek(100, "eeprom", 0x20, 2), (Bytes{0xFF, 0xFF}));
    // Once the controller stores, the same steps confirm the bytes.
    ASSERT_EQ(simulator.control("clear-faults 100"), "ok");
    EXPECT_TRUE(waitFor(
        [&] { return ksWriteAndVerify(kEeprom, 100, 0x20, 2, wanted.data(), 0, nullptr) == 0; }));
    EXPECT_EQ(simulator.peek(100, "eeprom", 0x20, 2), wanted);
}

// Lock mode: the PC's writes are refused until it unlocks the memory (0x5A, understood though
// the station does not list it) or names itself in RL_PC_ADDR; a reboot ends the unlock.
TEST(LibraryWrites, LockedControllerTakesWritesOnlyFromAnUnlockedOrAnnouncedPc) {
    SimulatorOnPty simulator(slaveBus(R"(, "lock_mode": true, "commands": ["0x0F", "0xF0"])"),
                             kPort);
    LibraryConnection library(simulator, kPort, 19200);
    ASSERT_TRUE(library.online());
    const std::uint16_t pcAddress =
        simulator.withBus([](Bus& bus) { return bus.core(100)->config().layout.pcAddress; });
    const auto send = [](std::uint16_t address, std::uint8_t value) {
        ASSERT_EQ(ksCacheWrite(kRam, 100, address, 1, &value), 1u);
    };
    const auto refused = [&](std::uint8_t value) {
        const unsigned before = counter(simulator, "nacks");
        send(0xA00, value);
        return waitFor([&] { return counter(simulator, "nacks") > before; }) &&
               simulator.peek(100, "ram", 0xA00, 1) != Bytes{value};
    };
    const auto lands = [&](std::uint16_t address, std::uint8_t value) {
        send(address, value);
        return waitFor([&] { return simulator.peek(100, "ram", address, 1) == Bytes{value}; });
    };
    const auto command = [&](std::uint8_t code) {
        const unsigned answered = counter(simulator, "answers");
        ASSERT_EQ(phcScheduleFrame(0, 1, 100, kPc, 0x27, 1, &code), 1u);
        ASSERT_TRUE(waitFor([&] { return counter(simulator, "answers") > answered; }));
    };
    EXPECT_TRUE(refused(1)) << "a PC that never announced itself";
    command(0x5A);
    EXPECT_TRUE(lands(0xA00, 2)) << "unlocked";
    command(0xF0);
    ASSERT_TRUE(waitFor([&] { return simulator.peek(100, "ram", 0xA00, 1) == Bytes{0x00}; }))
        << "the cold start after the reboot clears RAM";
    EXPECT_TRUE(refused(3)) << "the reboot ended the unlock";
    ASSERT_TRUE(lands(pcAddress, kPc));
    EXPECT_TRUE(lands(0xA00, 4)) << "announced in RL_PC_ADDR";
}

// A master asks the PC who it is; the library, with no receive callback to leave it to,
// answers itself (FF FF FF FF and 81 00), and the control socket shows what it answered.
TEST(LibraryWrites, ThePcsIdentityAnswersShowOnTheControlSocket) {
    SimulatorOnPty simulator(R"({"baud": 19200, "ports": [{"name": "COM23", "echo": true}],
        "stations": [{"address": 1, "asks_pc": 14, "asks_pc_every_s": 1}]})",
                             kPort);
    LibraryConnection library(simulator, kPort, 19200);
    ASSERT_TRUE(library.online());
    phcRegisterRxCallback(nullptr);
    const auto answered = [&](const std::string& code, const std::string& answer) {
        return waitFor([&] {
            return simulator.control("heard 14 " + code).find(answer) != std::string::npos;
        });
    };
    EXPECT_TRUE(answered("0x0A", "da=01 obj=0A data=FF FF FF FF"));
    EXPECT_TRUE(answered("0x0C", "da=01 obj=0C data=81 00"));
}

}  // namespace
}  // namespace orvane::sim
