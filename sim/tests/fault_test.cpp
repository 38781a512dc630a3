// Faults injected into a controller's answers, as the PC sees them on the line.
#include <gtest/gtest.h>

#include "bus_fixture.h"

namespace orvane::sim {
namespace {

using testing::BusFixture;

// Injects each kind of fault into a default controller's answers and checks what reaches the line:
// a bad check byte, a gap between bytes, silence, delay, NACK, wrong length and an extra frame.
// Each exchange sends this same four-byte RAM read and runs 600 ms of virtual time. It then
// collects the frames that followed, with timing measured from the end of the request. Faults used
// here are one-time unless flagged always, optionally keyed to a request code, and removed with
// clear. A second group checks that refused or unstored requests leave every memory unchanged.
const Frame kRequest{0x64, 0x0E, code::ReadRam, {0x00, 0x80, 0x00, 0x04}};

class FaultTest : public ::testing::Test {
protected:
    // A frame as cut from the line, timed at byte ends, so the expected times add byte time where
    // a first byte must finish.
    struct LineFrameView {
        CutFrame cut;
        Micros startAfterRequest;  // from the request's last byte to the frame's first byte end
        Micros duration;           // first byte end to last byte end
    };

    FaultTest() : slave(fixture.bus.addController(ControllerConfig{})) {}

    // Sends the request and returns every frame the line carried within 600 ms after it.
    std::vector<LineFrameView> exchange() {
        // frames[before] is the request just sent, so collection starts one past it and all timing
        // is measured from its last byte.
        const std::size_t before = fixture.frames.size();
        fixture.pcSends(kRequest);
        fixture.runUntil([] { return false; }, millis(600));
        std::vector<LineFrameView> seen;
        for (std::size_t i = before + 1; i < fixture.frames.size(); ++i) {
            const auto& f = fixture.frames[i];
            seen.push_back({f.cut, f.firstByteEnd - fixture.frames[before].lastByteEnd,
                            f.lastByteEnd - f.firstByteEnd});
        }
        return seen;
    }

    BusFixture fixture;
    Controller& slave;
};

TEST_F(FaultTest, EachFaultShowsOnTheLine) {
    // byte is the wire's time per byte; turnaround is the normal answer delay that the late case
    // adds to.
    const Micros byte = fixture.bus.wire().byteTime();
    const Micros turnaround = millis(3);
    struct Case {
        const char* what;
        Fault fault;
        std::function<void(const std::vector<LineFrameView>&)> check;
    };
    const Case cases[] = {
        {"bad check byte",
         {FaultKind::BadCheckByte},
         [](const auto& seen) {
             ASSERT_EQ(seen.size(), 1u);
             EXPECT_FALSE(seen[0].cut.checkOk);
         }},
        {"gap kept",
         {FaultKind::Gap, 0, 60},
         [&](const auto& seen) {
             // With a 60 ms gap the frame is kept, while 90 ms makes the PC drop it, so the
             // receiver's limit lies between the two.
             ASSERT_EQ(seen.size(), 1u);
             EXPECT_TRUE(seen[0].cut.checkOk);
             // 60 ms from the header's last byte to the next, as the PC's receiver measures.
             EXPECT_EQ(seen[0].duration, 8 * byte + millis(60));
         }},
        {"gap drops", {FaultKind::Gap, 0, 90}, [](const auto& seen) { EXPECT_TRUE(seen.empty()); }},
        {"silence", {FaultKind::Silence}, [](const auto& seen) { EXPECT_TRUE(seen.empty()); }},
        {"late",
         {FaultKind::Late, 0, 250},
         [&](const auto& seen) {
             ASSERT_EQ(seen.size(), 1u);
             // The first byte ends one byte time after the 3 ms turnaround plus the 250 ms delay.
             EXPECT_EQ(seen[0].startAfterRequest, turnaround + millis(250) + byte);
         }},
        {"nack",
         {FaultKind::Nack},
         [](const auto& seen) {
             ASSERT_EQ(seen.size(), 1u);
             EXPECT_EQ(seen[0].cut.frame.obj, code::Nack);
         }},
        {"long",
         {FaultKind::WrongLength, 0, 3},
         [](const auto& seen) {
             ASSERT_EQ(seen.size(), 1u);
             // The four requested bytes plus 3 make 7.
             EXPECT_EQ(seen[0].cut.frame.data.size(), 7u);
         }},
        {"short",
         {FaultKind::WrongLength, 0, -5},
         [](const auto& seen) {
             ASSERT_EQ(seen.size(), 1u);
             // 4 - 5 leaves no data rather than a negative length.
             EXPECT_TRUE(seen[0].cut.frame.data.empty());
         }},
        {"interloper",
         {FaultKind::Interloper},
         [](const auto& seen) {
             ASSERT_EQ(seen.size(), 2u);
             // The interloper is a ReadGroup frame from 0x64 to 0x7F, seen before the real answer.
             EXPECT_EQ(seen[0].cut.frame, (Frame{0x7F, 0x64, code::ReadGroup, {}}));
             EXPECT_EQ(seen[1].cut.frame.obj, code::ReadRam + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each fault added here is one-time, so the exchange after it must look normal.
        slave.faults().add(c.fault);
        c.check(exchange());
        // A one-time fault is used up: the next exchange is normal again.
        const auto normal = exchange();
        ASSERT_EQ(normal.size(), 1u);
        EXPECT_EQ(normal[0].cut.frame.obj, code::ReadRam + 1);
    }
}

TEST_F(FaultTest, FaultsHitOnlyTheirCodeAndAlwaysFaultsStay) {
    // Always-on silence for ReadGroup only: the ReadRam exchange is still answered, while both
    // ReadGroup requests go unanswered and count two faults.
    slave.faults().add({FaultKind::Silence, code::ReadGroup, 0, true});
    EXPECT_EQ(exchange().size(), 1u);
    for (int i = 0; i < 2; ++i) {
        fixture.pcSends(Frame{0x64, 0x0E, code::ReadGroup, {}});
        EXPECT_FALSE(fixture.waitForFrames(2, millis(500)));
    }
    EXPECT_EQ(slave.counters().faultsMade, 2u);
    // After clear the ReadRam exchange is answered as before.
    slave.faults().clear();
    EXPECT_EQ(exchange().size(), 1u);
}

// A NACK is a refusal: with the fault nothing of the request happens. An acknowledgement
// without storing answers a write or a command as done and leaves it undone; other requests
// are carried out as usual.
TEST(RefusedRequests, LeaveEveryMemoryAsItWas) {
    constexpr std::uint8_t kSlave = 0x64;
    constexpr std::uint8_t kPc = 0x0E;
    ControllerConfig config;
    config.address = kSlave;
    config.errorLog = {1, 0x8000, 0x1000, 16};
    config.autoMirror = true;
    struct Case {
        const char* what;
        FaultKind kind;
        Frame request;
        Frame answer;
    };
    const Frame nack{kPc, kSlave, code::Nack, {}};
    // The read under AckNoStore is answered with the EEPROM bytes 5 and 4 seeded at 0x1A0, while
    // the unknown command 0x99 is still refused with a NACK.
    const Case cases[] = {
        {"refused eeprom write",
         FaultKind::Nack,
         {kSlave, kPc, code::WriteEeprom, {0x00, 0x10, 0xAA}},
         nack},
        {"refused ram write",
         FaultKind::Nack,
         {kSlave, kPc, code::WriteRam, {0x03, 0x00, 0xAA}},
         nack},
        {"refused clear history", FaultKind::Nack, {kSlave, kPc, code::Command, {0x50}}, nack},
        {"refused reboot", FaultKind::Nack, {kSlave, kPc, code::Command, {0xF0}}, nack},
        {"eeprom write not stored",
         FaultKind::AckNoStore,
         {kSlave, kPc, code::WriteEeprom, {0x00, 0x10, 0xAA}},
         {kPc, kSlave, 0x08, {}}},
        {"xram write not stored",
         FaultKind::AckNoStore,
         {kSlave, kPc, code::WriteXram, {0x0C, 0x40, 0xAA}},
         {kPc, kSlave, 0x14, {}}},
        {"clear history not done",
         FaultKind::AckNoStore,
         {kSlave, kPc, code::Command, {0x50}},
         {kPc, kSlave, 0x28, {0x50}}},
        {"read answered",
         FaultKind::AckNoStore,
         {kSlave, kPc, code::ReadEeprom, {0x01, 0xA0, 0x00, 0x02}},
         {kPc, kSlave, 0x06, {5, 4}}},
        {"unknown command refused",
         FaultKind::AckNoStore,
         {kSlave, kPc, code::Command, {0x99}},
         nack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BusFixture fixture;
        Controller& slave = fixture.bus.addController(config);
        Memories& memories = slave.core().memories();
        const Bytes history{5, 4, 3, 2, 1};
        memories.write(MemoryType::Eeprom, 0x1A0, history);
        memories.write(MemoryType::Flash, 0x8000, history);
        // A full copy of the memories taken before the request, compared area by area after it.
        const Memories before = memories;
        // A one-time fault keyed to the request's own code.
        slave.faults().add({c.kind, c.request.obj, 0, false});
        fixture.pcSends(c.request);
        ASSERT_TRUE(fixture.waitForFrames(2));
        EXPECT_EQ(fixture.last(), c.answer);
        // 2500 ms covers the reboot's silence and any delayed effect before the memories are
        // compared.
        fixture.runUntil([] { return false; }, millis(2500));
        for (const MemoryType type :
             {MemoryType::Ram, MemoryType::Eeprom, MemoryType::Xram, MemoryType::Flash}) {
            EXPECT_TRUE(memories.area(type) == before.area(type)) << int(type);
        }
        // Exactly one fault is counted in every case, the unknown command included.
        EXPECT_EQ(slave.counters().faultsMade, 1u);
    }
}

}  // namespace
}  // namespace orvane::sim
