// The point-to-point protocol against a device played in memory, on virtual time: the
// port search, reads in pieces with short and long forms, refused ranges, echo errors,
// repeats and failures, and what reaches the callbacks and the cache.
#include <gtest/gtest.h>

#include "echo_device.h"
#include "library_state.h"
#include "object_codes.h"
#include "point_to_point.h"
#include "protocol_fixture.h"

namespace buslink::testing {
namespace {

// Adds each requested delay to slept instead of waiting, so retry timing is checked exactly on
// virtual time.
class VirtualSleeper final : public Sleeper {
public:
    void sleep(Millis ms) override { slept += ms; }
    Millis slept = 0;
};

// The frames the protocol reports as if seen on a bus.
struct FrameRecorder {
    // The callback is a plain function, so it reaches the fixture's recorder through this static
    // pointer. The fixture sets it on construction and clears it on destruction.
    static FrameRecorder*& current() {
        static FrameRecorder* recorder = nullptr;
        return recorder;
    }
    // Copies length bytes from data into a ReceivedFrame and ignores the last argument. current()
    // must be set before any frame arrives.
    static void onFrame(const void*, uint32_t da, uint32_t sa, uint32_t obj, uint32_t length,
                        const uint8_t* data, uint32_t) {
        current()->frames.push_back({static_cast<uint8_t>(da),
                                     static_cast<uint8_t>(sa),
                                     static_cast<uint8_t>(obj),
                                     {data, data + length}});
    }
    std::vector<ReceivedFrame> frames;
};

constexpr uint32_t kDevicePort = 35;  // COM3

struct PointToPointFixture : LibraryState {
    // The recorders are installed before the callbacks are registered. Own address 14 is set
    // before the cache goes online.
    PointToPointFixture() {
        EventRecorder::current() = &events;
        FrameRecorder::current() = &frames;
        callbacks.setStatus(&EventRecorder::onStatus);
        callbacks.setRx(&FrameRecorder::onFrame);
        settings.ownAddress = 14;
        cache.online();
    }
    ~PointToPointFixture() {
        EventRecorder::current() = nullptr;
        FrameRecorder::current() = nullptr;
    }
    // Finds the device and learns its identity.
    void connect() {
        // The first cycle searches the ports; the next two cycles read the identity of station 0.
        protocol.begin();
        protocol.cycle();
        ASSERT_TRUE(protocol.found());
        protocol.cycle();
        protocol.cycle();
        ASSERT_EQ(devices.checksum(0), 0xCAFEF00Du);
        ASSERT_EQ(devices.group(0), 0x0210u);
        // Counters, events, frames and the command count are reset, so each test sees only what
        // its own cycles do.
        statistics.clear();
        events.events.clear();
        frames.frames.clear();
        commandsBefore = device->commands().size();
    }
    std::vector<DeviceCommand> newCommands() const {
        const auto all = device->commands();
        return {all.begin() + static_cast<std::ptrdiff_t>(commandsBefore), all.end()};
    }
    // Records each index tried. Only kDevicePort yields a device, and the fixture keeps a raw
    // pointer to it while the protocol owns it.
    std::unique_ptr<Transport> open(uint32_t index) {
        opened.push_back(index);
        if (index != kDevicePort) {
            return nullptr;  // nothing there
        }
        auto owned = std::make_unique<EchoDevice>();
        device = owned.get();
        return owned;
    }

    EventRecorder events;
    FrameRecorder frames;
    VirtualSleeper sleeper;
    std::atomic<bool> stop{false};
    std::vector<uint32_t> opened;
    EchoDevice* device = nullptr;
    size_t commandsBefore = 0;
    // Declared last, so sleeper, stop and the state the open callback uses exist when the protocol
    // is built.
    PointToPoint protocol{pointToPointParts([this](uint32_t index) { return open(index); }),
                          sleeper, stop};
};

TEST(PointToPoint, SearchStopsAtTheFirstPortThatSynchronisesAndLearnsTheIdentity) {
    PointToPointFixture f;
    f.connect();
    // Ports 0 to 35 are each tried once, and the search stops at 35.
    EXPECT_EQ(f.opened.size(), kDevicePort + 1);
    EXPECT_EQ(f.settings.portIndex.load(), kDevicePort);
    EXPECT_EQ(f.device->mode(), OpenMode::PointToPoint);
    const auto commands = f.device->commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0].code, 0x9F);
    EXPECT_EQ(commands[1].code, 0x8F);
    EXPECT_EQ(commands[2], (DeviceCommand{0x81, {0xFE, 2}}));
}

TEST(PointToPoint, SearchChecksTheStopBetweenPorts) {
    PointToPointFixture f;
    // Setting stop before the first cycle ends the search before any port is opened.
    f.stop = true;
    f.protocol.cycle();
    EXPECT_TRUE(f.opened.empty());
    EXPECT_FALSE(f.protocol.found());
}

TEST(PointToPoint, LongEepromReadGoesInPiecesWithShortAndLongForms) {
    PointToPointFixture f;
    f.connect();
    // A 300-byte read at EEPROM address 0 goes as 128 + 128 + 44. The addresses 0x00 and 0x80 fit
    // one byte and use the short form 0x85; 0x100 needs two bytes and the long form 0x95.
    f.queue.push({9, 3, obj::kReadEeprom, {0x00, 0x00, 0x01, 0x2C}});  // 300 bytes at 0
    f.protocol.cycle();
    EXPECT_EQ(f.newCommands(),
              (std::vector<DeviceCommand>{
                  {0x85, {0x00, 128}}, {0x85, {0x80, 128}}, {0x95, {0x00, 0x01, 0x00, 44}}}));
    std::vector<uint8_t> read(300);
    // The answer is stored as type 1 for station 0, though the record named station 9.
    EXPECT_TRUE(f.cache.read(1, 0, 0, 300, read.data()));
    EXPECT_EQ(read, std::vector<uint8_t>(f.device->eeprom.begin(), f.device->eeprom.begin() + 300));
    // One request and one answer are reported, from 14 to 0 and back with all 300 bytes, while the
    // counters count each of the three pieces.
    ASSERT_EQ(f.frames.frames.size(), 2u);
    EXPECT_EQ(f.frames.frames[0], (ReceivedFrame{0, 14, obj::kReadEeprom, {0, 0, 0x01, 0x2C}}));
    EXPECT_EQ(f.frames.frames[1], (ReceivedFrame{14, 0, obj::kReadEeprom + 1, read}));
    EXPECT_EQ(f.statistics.get(Counter::TxFrames), 3u);
    EXPECT_EQ(f.statistics.get(Counter::RxFrames), 3u);
}

TEST(PointToPoint, CacheRequestsAreServedNewestFirstAndXeepromIsIgnored) {
    PointToPointFixture f;
    f.connect();
    // The type 3 request sends no command, so three cycles send two. The newest entry, type 2 at
    // 0x20, goes first.
    f.cache.request(0, 1, 0x10, 2);
    f.cache.request(3, 1, 0x10, 2);
    f.cache.request(2, 1, 0x20, 4);
    for (int i = 0; i < 3; ++i) {
        f.protocol.cycle();
    }
    EXPECT_EQ(f.newCommands(), (std::vector<DeviceCommand>{{0x91, {0x20, 4}}, {0x81, {0x10, 2}}}));
    uint8_t bytes[4];
    EXPECT_TRUE(f.cache.read(2, 0, 0x20, 4, bytes)) << "stored for station 0";
}

TEST(PointToPoint, WritesSendTheirDataAndRangesOneByteCannotReachAreRefused) {
    struct Case {
        const char* name;
        FrameRecord record;
        std::vector<DeviceCommand> commands;
        bool refused;
    };
    // The RAM write sends address 0x23 and count 2, followed by the data. The EEPROM write at
    // 0x0100 needs the long form. The following are given up: addresses above 0xFF, an XRAM read
    // from 0xF0 of 0x20 bytes that ends at 0x110, and records too short for their address or
    // length. Another code sends nothing and is not refused.
    const std::vector<Case> cases{
        {"RAM write", {0, 14, obj::kWriteRam, {0x00, 0x23, 7, 8}}, {{0x83, {0x23, 2}}}, false},
        {"EEPROM write, long form",
         {0, 14, obj::kWriteEeprom, {0x01, 0x00, 7}},
         {{0x97, {0x00, 0x01, 0x00, 1}}},
         false},
        {"RAM read above 0xFF", {0, 14, obj::kReadRam, {0x01, 0x23, 0x00, 0x02}}, {}, true},
        {"XRAM read ending above 256", {0, 14, obj::kReadXram, {0x00, 0xF0, 0x00, 0x20}}, {}, true},
        {"RAM write above 0xFF", {0, 14, obj::kWriteRam, {0x01, 0x23, 7}}, {}, true},
        {"read without its length", {0, 14, obj::kReadRam, {0x00, 0x10, 0x00}}, {}, true},
        {"write without its address", {0, 14, obj::kWriteRam, {0x00}}, {}, true},
        {"other code", {0, 14, 0x27, {0x01}}, {}, false},
    };
    for (const Case& c : cases) {
        PointToPointFixture f;
        f.connect();
        f.queue.push(c.record);
        f.protocol.cycle();
        EXPECT_EQ(f.newCommands(), c.commands) << c.name;
        EXPECT_EQ(f.events.count(Event::RequestGivenUp), c.refused ? 1u : 0u) << c.name;
        // A refused record keeps the device: no StationLost, and its checksum stays.
        EXPECT_EQ(f.events.count(Event::StationLost), 0u) << c.name;
        EXPECT_EQ(f.devices.checksum(0), 0xCAFEF00Du) << c.name;
    }
    PointToPointFixture f;
    f.connect();
    f.queue.push({0, 14, obj::kWriteRam, {0x00, 0x23, 7, 8}});
    f.protocol.cycle();
    EXPECT_EQ(f.device->ram[0x23], 7);
    EXPECT_EQ(f.device->ram[0x24], 8);
}

TEST(PointToPoint, EchoMismatchCountsAndTheTransactionIsRepeated) {
    PointToPointFixture f;
    f.connect();
    // The corrupted echo counts one CRC error and one retry. The second attempt succeeds, giving 2
    // frames sent and 1 received, and the bytes are cached.
    f.device->corruptNextEcho();
    f.queue.push({0, 14, obj::kReadRam, {0x00, 0x10, 0x00, 0x02}});
    f.protocol.cycle();
    EXPECT_EQ(f.statistics.get(Counter::CrcErrors), 1u);
    EXPECT_EQ(f.statistics.get(Counter::FrameRetries), 1u);
    EXPECT_EQ(f.statistics.get(Counter::TxFrames), 2u);
    EXPECT_EQ(f.statistics.get(Counter::RxFrames), 1u);
    uint8_t bytes[2];
    EXPECT_TRUE(f.cache.read(0, 0, 0x10, 2, bytes));
}

TEST(PointToPoint, ThreeFailedAttemptsGiveUpAndForgetTheDevice) {
    PointToPointFixture f;
    f.connect();
    f.device->setSilent(true);
    // Reset so only this request's waits count: 3 × 250 = 750 ms.
    f.sleeper.slept = 0;
    f.queue.push({0, 14, obj::kReadEeprom, {0x00, 0x00, 0x01, 0x2C}});
    f.protocol.cycle();
    EXPECT_EQ(f.statistics.get(Counter::TxFrames), 3u);
    EXPECT_EQ(f.statistics.get(Counter::FrameRetries), 3u);
    EXPECT_EQ(f.statistics.get(Counter::FrameTimeouts), 1u);
    // Each attempt: ten empty reads 5 ms apart, then 200 ms.
    EXPECT_EQ(f.sleeper.slept, 3u * (10 * 5 + 200));
    EXPECT_EQ(f.events.count(Event::RequestGivenUp), 1u);
    // After three attempts the request is given up, station 0 is reported lost and its checksum is
    // cleared to 0.
    EXPECT_EQ(f.events.values(Event::StationLost), std::vector<uint32_t>{0});
    EXPECT_EQ(f.devices.checksum(0), 0u);
    EXPECT_EQ(f.frames.frames.size(), 1u) << "the request only, no answer";
}

}  // namespace
}  // namespace buslink::testing
