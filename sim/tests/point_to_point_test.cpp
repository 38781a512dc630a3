// The point-to-point device, driven byte by byte as the PC's echo protocol drives it.
#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "control.h"
#include "scenario.h"

namespace orvane::sim {
namespace {

using testing::BusFixture;

class PointToPointTest : public ::testing::Test {
protected:
    // fixture is declared before device, so the bus exists when device is bound to the one it
    // adds. The 300 EEPROM bytes hold i * 7 truncated to a byte, so every offset has a known
    // value, including those past 255.
    PointToPointTest() : device(fixture.bus.addPointToPointDevice(config())) {
        Bytes eeprom(300);
        for (std::size_t i = 0; i < eeprom.size(); ++i) {
            eeprom[i] = static_cast<std::uint8_t>(i * 7);
        }
        device.core().memories().write(MemoryType::Eeprom, 0, eeprom);
    }

    // The identity read returns this checksum, the group 0x0101 is read back at 0xFE, and the
    // read-only range covers EEPROM 0x20 and 0x21.
    static ControllerConfig config() {
        ControllerConfig config;
        config.checksum = 0x0A0B0C0D;
        config.group = 0x0101;
        config.readOnlyEeprom = {{0x20, 2, ""}};
        return config;
    }

    // The PC writes bytes and collects what comes back within 30 ms.
    Bytes pcSays(const Bytes& bytes) {
        fixture.pc.fromPc(bytes);
        fixture.bus.runFor(millis(30));
        return fixture.pc.takeForPc();
    }

    // One read transaction: command and parameters, then each data byte echoed back.
    Bytes read(const Bytes& commandAndParameters, std::size_t length) {
        Bytes expectedEchoes{static_cast<std::uint8_t>(commandAndParameters[0] & 0x7F)};
        expectedEchoes.insert(expectedEchoes.end(), commandAndParameters.begin() + 1,
                              commandAndParameters.end());
        Bytes heard;
        for (std::uint8_t byte : commandAndParameters) {
            const Bytes got = pcSays({byte});
            heard.insert(heard.end(), got.begin(), got.end());
        }
        EXPECT_GE(heard.size(), expectedEchoes.size());
        EXPECT_TRUE(std::equal(expectedEchoes.begin(), expectedEchoes.end(), heard.begin()));
        Bytes data(heard.begin() + static_cast<std::ptrdiff_t>(expectedEchoes.size()), heard.end());
        while (!data.empty() && data.size() < length) {
            const Bytes next = pcSays({data.back()});
            if (next.empty()) {
                break;
            }
            data.insert(data.end(), next.begin(), next.end());
        }
        if (!data.empty()) {
            pcSays({data.back()});  // echo of the last byte
        }
        return data;
    }

    BusFixture fixture{{1200, 1}, false};
    PointToPointDevice& device;
};

// 0x9F comes back as 0x1F. 0x8F returns the checksum most significant byte first, and 0x81 FE 02
// reads two bytes at 0xFE, the group 0x0101.
TEST_F(PointToPointTest, SynchroniseAndIdentity) {
    EXPECT_EQ(pcSays({0x9F}), Bytes{0x1F});
    EXPECT_EQ(read({0x8F}, 4), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(read({0x81, 0xFE, 0x02}, 2), (Bytes{0x01, 0x01}));
}

TEST_F(PointToPointTest, LongEepromReadInPiecesOfAtMost128) {
    // 128 + 128 + 44 = 300, all of the EEPROM. The third read uses the 0x95 form to reach the
    // bytes from 256 on.
    Bytes all = read({0x85, 0x00, 0x80}, 128);
    const Bytes second = read({0x85, 0x80, 0x80}, 128);
    const Bytes third = read({0x95, 0x00, 0x01, 0x00, 0x2C}, 44);
    all.insert(all.end(), second.begin(), second.end());
    all.insert(all.end(), third.begin(), third.end());
    ASSERT_EQ(all.size(), 300u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i], static_cast<std::uint8_t>(i * 7)) << i;
    }
}

// 0x83, address 0x40, length 2, then the data. Each byte is echoed at once, but RAM changes only
// when 0xBB, the last byte, arrives.
TEST_F(PointToPointTest, WritesAreEchoedAndAppliedAfterTheLastByte) {
    EXPECT_EQ(pcSays({0x83}), Bytes{0x03});
    EXPECT_EQ(pcSays({0x40}), Bytes{0x40});
    EXPECT_EQ(pcSays({0x02}), Bytes{0x02});
    EXPECT_EQ(pcSays({0xAA}), Bytes{0xAA});
    const Bytes& ram = device.core().memories().area(MemoryType::Ram);
    EXPECT_EQ(ram[0x40], 0x00) << "not before the last byte";
    EXPECT_EQ(pcSays({0xBB}), Bytes{0xBB});
    EXPECT_EQ(ram[0x40], 0xAA);
    EXPECT_EQ(ram[0x41], 0xBB);
}

// The protocol has no refusal: a write into read-only EEPROM is echoed and not stored.
TEST_F(PointToPointTest, ReadOnlyEepromKeepsItsBytes) {
    const Bytes& eeprom = device.core().memories().area(MemoryType::Eeprom);
    // 0x87 writes one byte to EEPROM. 0x21 lies in the read-only range and keeps 0x21 * 7, while
    // 0x22 lies just past it and takes 0xEE.
    for (const std::uint8_t address : {0x21, 0x22}) {
        for (const std::uint8_t byte :
             {std::uint8_t{0x87}, address, std::uint8_t{1}, std::uint8_t{0xEE}}) {
            pcSays({byte});
        }
    }
    EXPECT_EQ(eeprom[0x21], static_cast<std::uint8_t>(0x21 * 7));
    EXPECT_EQ(eeprom[0x22], 0xEE);
}

TEST_F(PointToPointTest, WrongEchoUnknownCommandsAndPausesEndTransactions) {
    // After 0x81 FE 02 the device sends the first data byte 0x01, and echoing 0x55 instead ends
    // the read. The write begun with 0x83 is dropped by the 150 ms pause, so 0x9F is then taken as
    // a new command.
    pcSays({0x81});
    pcSays({0xFE});
    EXPECT_EQ(pcSays({0x02}), (Bytes{0x02, 0x01}));
    EXPECT_TRUE(pcSays({0x55}).empty()) << "a wrong echo ends the read";
    EXPECT_TRUE(pcSays({0x42}).empty()) << "unknown commands get no answer";
    EXPECT_EQ(pcSays({0x83}), Bytes{0x03});
    fixture.bus.runFor(millis(150));
    EXPECT_EQ(pcSays({0x9F}), Bytes{0x1F}) << "after a pause the device waits for a command";
}

TEST(PointToPointScenario, BuildsOneDeviceOnAQuietLine) {
    // With the point-to-point protocol, an empty port object still gets echo off, and the line
    // gets one stop bit.
    const Scenario scenario = parseScenario(
        R"({"protocol": "point-to-point", "ports": [{}], "stations": [{"address": 7}]})");
    EXPECT_EQ(scenario.line.stopBits, 1);
    EXPECT_FALSE(scenario.ports[0].echo);
}

}  // namespace
}  // namespace orvane::sim

namespace orvane::sim {
namespace {

TEST(PointToPointControl, PeekAndPokeReachTheDevice) {
    // The device at address 0 answers peek and poke, but counters finds no station there.
    Bus bus({1200, 1});
    bus.addPointToPointDevice(ControllerConfig{});
    ControlCommands commands(bus);
    EXPECT_EQ(commands.execute("poke 0 eeprom 0x100 5A"), "ok");
    EXPECT_EQ(commands.execute("peek 0 eeprom 0x100 1"), "ok 5A");
    EXPECT_EQ(commands.execute("counters 0"), "error: no station at address 0");
}

}  // namespace
}  // namespace orvane::sim
