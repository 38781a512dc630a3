// Token passing of simulated masters: ring search, holding, passing, watchdogs, collisions.
#include <gtest/gtest.h>

#include "assemble.h"
#include "bus_fixture.h"

namespace orvane::sim {
namespace {

using testing::BusFixture;

// Builds a controller setup that differs from the default only in its bus address; every master in
// these tests starts from it.
ControllerConfig masterAt(std::uint8_t address) {
    ControllerConfig config;
    config.address = address;
    return config;
}

// Collects the destination of each token frame cut off the line, in line order, so a test can
// compare the whole run of offers and passes at once; acknowledgements and all other objects are
// skipped.
std::vector<std::uint8_t> tokenTargets(const BusFixture& fixture) {
    std::vector<std::uint8_t> targets;
    for (const auto& frame : fixture.frames) {
        if (frame.cut.frame.obj == code::Token) {
            targets.push_back(frame.cut.frame.da);
        }
    }
    return targets;
}

TEST(TokenSearch, FirstOfferFollowsOwnAddressTimesHundredMs) {
    BusFixture fixture;
    fixture.bus.addController(masterAt(3));
    ASSERT_TRUE(fixture.waitForFrames(1));
    // Master 3 offers the token to the next address, 4.
    EXPECT_EQ(fixture.last(), (Frame{4, 3, code::Token, {}}));
    // The first offer's first byte ends 300 ms in (address 3 times 100 ms) plus one byte time,
    // which is 9166 µs at the fixture's 1200 baud and 11 bits per byte.
    EXPECT_EQ(fixture.frames[0].firstByteEnd, millis(300) + fixture.bus.wire().byteTime());
    // Unanswered: the same offer again after the answer allowance and the extra wait.
    ASSERT_TRUE(fixture.waitForFrames(1));
    EXPECT_EQ(fixture.last().da, 4);
    // The gap runs from the first offer's last byte to the end of the repeat's first byte, so one
    // byte time is added to the 111 ms and 100 ms waits.
    EXPECT_EQ(fixture.frames[1].firstByteEnd - fixture.frames[0].lastByteEnd,
              millis(111 + 100) + 1 + fixture.bus.wire().byteTime());
}

TEST(TokenSearch, LoneMasterOffersEveryAddressThenHoldsAlone) {
    BusFixture fixture;
    Controller& master = fixture.bus.addController(masterAt(14));
    // Runs up to 20 s of simulated time until master 14 holds the token; the assertion fails if
    // that never happens in time.
    ASSERT_TRUE(fixture.runUntil([&] { return master.master()->holdsToken(); }, millis(20000)));
    std::vector<std::uint8_t> expected;
    // Offsets 1 to 15 wrap the 16 addresses starting after 14: 15, 0, 1, ... 13. Each is offered
    // twice because its first offer goes unanswered, which gives 30 entries.
    for (std::uint8_t offset = 1; offset <= 15; ++offset) {
        const auto target = static_cast<std::uint8_t>((14 + offset) % 16);
        expected.insert(expected.end(), {target, target});
    }
    // After every other address has been tried, the master offers the token to itself and then
    // acknowledges its own offer.
    expected.push_back(14);
    EXPECT_EQ(tokenTargets(fixture), expected);
    EXPECT_EQ(fixture.last(), (Frame{14, 14, code::TokenAck, {}}));
    EXPECT_EQ(master.master()->nextMaster(), 14);
    // Holding alone it stays quiet and never trips its watchdogs.
    fixture.runUntil([] { return false; }, millis(40000));
    EXPECT_EQ(fixture.last(), (Frame{14, 14, code::TokenAck, {}}));
}

TEST(TokenRing, PcThatTakesTheOfferBecomesNextMaster) {
    BusFixture fixture;
    Controller& master = fixture.bus.addController(masterAt(1));
    // Master 1 starts its search with an offer to 2, and the PC plays station 2.
    ASSERT_TRUE(fixture.waitForFrames(1));
    ASSERT_EQ(fixture.last(), (Frame{2, 1, code::Token, {}}));
    // The PC takes the offer by answering 1 as station 2; the following wait is for this frame's
    // own appearance on the line.
    fixture.pcSends(Frame{1, 2, code::TokenAck, {}});
    ASSERT_TRUE(fixture.waitForFrames(1));
    EXPECT_EQ(master.master()->nextMaster(), 2);
    // The linkState the master reports once its offer is taken; the bus-init test below expects 1
    // after a restart.
    EXPECT_EQ(master.master()->linkState(), 3);
    // The PC passes the token back: the master takes it, holds it for its active time,
    // and passes it to the PC again.
    fixture.pcSends(Frame{1, 2, code::Token, {}});
    // Three frames: the PC's pass, the master's acknowledgement and its pass back to 2.
    ASSERT_TRUE(fixture.waitForFrames(3));
    EXPECT_EQ(fixture.frames[fixture.frames.size() - 2].cut.frame,
              (Frame{2, 1, code::TokenAck, {}}));
    EXPECT_EQ(fixture.last(), (Frame{2, 1, code::Token, {}}));
    // Holding time runs from the acknowledgement's last byte to the end of the pass's first byte,
    // so it includes one byte time of about 9 ms, which fits inside the 20 ms margin.
    const Micros held =
        fixture.frames.back().firstByteEnd - fixture.frames[fixture.frames.size() - 2].lastByteEnd;
    EXPECT_GE(held, master.core().config().activeTime);
    EXPECT_LT(held, master.core().config().activeTime + millis(20));
}

// The PC took part in the ring and is gone: the master's pass to it is offered twice, then
// the following addresses are tried in turn, and the master keeps the token alone.
TEST(TokenRing, APassNobodyTakesGoesToTheFollowingAddress) {
    BusFixture fixture;
    Controller& master = fixture.bus.addController(masterAt(14));
    // Master 14's first offer goes to 15, which the PC takes and then passes straight back.
    ASSERT_TRUE(fixture.waitForFrames(1));
    ASSERT_EQ(fixture.last(), (Frame{15, 14, code::Token, {}}));
    fixture.pcSends(Frame{14, 15, code::TokenAck, {}});
    fixture.pcSends(Frame{14, 15, code::Token, {}});
    // The PC's acknowledgement and pass, then the master's acknowledgement.
    ASSERT_TRUE(fixture.waitForFrames(3));
    // Clearing here leaves only what the master sends after it takes the token, starting with its
    // pass to 15.
    fixture.frames.clear();
    // The run ends once the master names itself as next master, within 40 s.
    ASSERT_TRUE(fixture.runUntil([&] { return master.master()->nextMaster() == 14; }, millis(40000)));
    std::vector<std::uint8_t> expected;
    for (std::uint8_t offset = 1; offset <= 15; ++offset) {
        const auto target = static_cast<std::uint8_t>((14 + offset) % 16);
        expected.insert(expected.end(), {target, target});
    }
    // The same 30 targets as a fresh search, starting with 15 offered twice; the list ends at 13
    // with no offer to 14.
    EXPECT_EQ(tokenTargets(fixture), expected);
    EXPECT_TRUE(master.master()->holdsToken());
}

TEST(TokenRing, MasterWhoseTokenNobodyReturnsDoesABusInit) {
    BusFixture fixture;
    Controller& master = fixture.bus.addController(masterAt(1));
    ASSERT_TRUE(fixture.waitForFrames(1));
    // The PC takes master 1's offer and then stays silent, so the token never comes back.
    fixture.pcSends(Frame{1, 2, code::TokenAck, {}});
    ASSERT_TRUE(fixture.waitForFrames(1));
    // The 15 s watchdog is measured from here, just after the PC's acknowledgement.
    const Micros taken = fixture.bus.wire().now();
    // 15 s without any TOKEN_ACK: bus init, then a fresh search 100 ms later.
    ASSERT_TRUE(fixture.waitForFrames(1, millis(20000)));
    EXPECT_EQ(fixture.last(), (Frame{2, 1, code::Token, {}}));
    // The search restarts 100 ms after the init (address 1 times 100 ms), so the new offer lands
    // between 15.1 s and 15.2 s after the take.
    const Micros searchAgain = fixture.frames.back().firstByteEnd - taken;
    EXPECT_GT(searchAgain, millis(15000 + 100));
    EXPECT_LT(searchAgain, millis(15000 + 200));
    EXPECT_EQ(master.master()->linkState(), 1);
}

// A searching master whose repeated offer falls due while a request to it is on the line
// answers first: a frame between a request and its answer would part them for every
// listener that pairs the two.
TEST(TokenSearch, RequestToASearchingMasterIsAnsweredBeforeItsNextOffer) {
    BusFixture fixture;
    fixture.bus.addController(masterAt(1));
    ASSERT_TRUE(fixture.waitForFrames(1));
    ASSERT_EQ(fixture.last(), (Frame{2, 1, code::Token, {}}));
    // The repeat is due 211 ms after the offer; the request (9 bytes, 83 ms) spans it.
    const Micros requestAt = fixture.frames.back().lastByteEnd + millis(150);
    fixture.bus.runUntil(requestAt);
    // The PC, as 14, sends a RAM read to master 1 while that master is still searching.
    fixture.pcSends(Frame{1, 14, code::ReadRam, {0x00, 0x80, 0x00, 0x02}});
    // Request, answer and then the delayed repeat offer, in that order.
    ASSERT_TRUE(fixture.waitForFrames(3));
    const std::size_t n = fixture.frames.size();
    EXPECT_EQ(fixture.frames[n - 3].cut.frame.obj, code::ReadRam);
    // The answer object is the request object plus one.
    EXPECT_EQ(fixture.frames[n - 2].cut.frame.obj, code::ReadRam + 1) << "the answer comes next";
    EXPECT_EQ(fixture.frames[n - 1].cut.frame, (Frame{2, 1, code::Token, {}}));
}

TEST(TokenRing, MasterDisableStopsTokenPassing) {
    BusFixture fixture;
    Controller& master = fixture.bus.addController(masterAt(1));
    ASSERT_TRUE(fixture.waitForFrames(1));
    fixture.pcSends(Frame{1, 2, code::TokenAck, {}});
    // Sent right after the acknowledgement, while the master waits for the token back; the
    // master's reply carries the command byte 0x30 back.
    fixture.pcSends(Frame{1, 2, code::Command, {0x30}});
    ASSERT_TRUE(fixture.waitForFrames(3));
    EXPECT_EQ(fixture.last(), (Frame{2, 1, 0x28, {0x30}}));
    // The PC passes the token back; the wait covers only that frame.
    fixture.pcSends(Frame{1, 2, code::Token, {}});
    ASSERT_TRUE(fixture.waitForFrames(1));
    // 40 s covers the 15 s token watchdog more than twice, yet the master sends nothing.
    EXPECT_FALSE(fixture.waitForFrames(1, millis(40000))) << "no TOKEN_ACK, no pass, no bus init";
    // A group read still gets its answer: two frames, the request and the reply.
    fixture.pcSends(Frame{1, 2, code::ReadGroup, {}});
    ASSERT_TRUE(fixture.waitForFrames(2));
    EXPECT_EQ(fixture.last().obj, 0x0C) << "memory requests are still answered";
    (void)master;
}

TEST(Line, BytesInTheSameSlotCollideAsTheirAnd) {
    BusFixture fixture;
    PcPort& second = fixture.bus.addPcPort();
    // Two ports write in the same byte slots, and each line byte is the AND of the two: 0xF0 &
    // 0x3C = 0x30 and 0x0F & 0xFF = 0x0F.
    fixture.pc.fromPc(Bytes{0xF0, 0x0F});
    second.fromPc(Bytes{0x3C, 0xFF});
    fixture.bus.runFor(millis(100));
    const Bytes expected{0x30, 0x0F};
    // Both senders hear the combined bytes, not what they wrote.
    EXPECT_EQ(fixture.pc.takeForPc(), expected);
    EXPECT_EQ(second.takeForPc(), expected);
}

TEST(Line, PortWithoutEchoHearsOnlyOthers) {
    // The fixture's own port is built at 1200 baud without echo; the port added next is built with
    // the fixture's defaults.
    BusFixture fixture({1200, 2}, false);
    PcPort& other = fixture.bus.addPcPort();
    fixture.pc.fromPc(Bytes{0x11});
    // The 50 ms pauses, far longer than one 9 ms byte, keep the two bytes in separate slots so
    // they do not combine.
    fixture.bus.runFor(millis(50));
    other.fromPc(Bytes{0x22});
    fixture.bus.runFor(millis(50));
    EXPECT_EQ(fixture.pc.takeForPc(), Bytes{0x22});
    // The added port hears both bytes, its own included.
    EXPECT_EQ(other.takeForPc(), (Bytes{0x11, 0x22}));
}

TEST(Line, PcBytesStartNoEarlierThanTheyWereWritten) {
    BusFixture fixture;
    std::vector<Micros> ends;
    fixture.bus.wire().observe([&](std::uint8_t, Micros at) { ends.push_back(at); });
    // The bytes are stamped 30 ms ahead of the line's current time.
    const Micros written = fixture.bus.wire().now() + millis(30);
    fixture.pc.fromPc(Bytes{0x11, 0x22}, written);
    fixture.bus.runFor(millis(100));
    // 11 bits at 1200 baud: 11,000,000 / 1200 = 9166 µs after integer division.
    const Micros byteTime = 11 * 1'000'000 / 1200;
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_GE(ends[0], written + byteTime) << "the line did not carry it before it was written";
    // The first byte may start at most 2 ms after it was written.
    EXPECT_LE(ends[0], written + byteTime + millis(2));
}

TEST(Line, MismatchedPcSettingsGarbleBothWays) {
    BusFixture fixture;
    fixture.bus.addController(ControllerConfig{});
    Bytes onLine;
    fixture.bus.wire().observe([&](std::uint8_t byte, Micros) { onLine.push_back(byte); });
    // The PC side runs at 19200 while the line stays at the fixture's 1200, so bytes are garbled
    // in both directions.
    fixture.pc.setPcSettings({19200, 2});
    const Bytes request = encodeFrame({0x64, 0x0E, code::ReadGroup, {}});
    fixture.pc.fromPc(request);
    fixture.bus.runFor(millis(500));
    // The line carries as many bytes as were written, but different ones, and no answer follows
    // them.
    ASSERT_EQ(onLine.size(), request.size()) << "the controller did not understand it";
    EXPECT_NE(onLine, request);
    const Bytes heard = fixture.pc.takeForPc();
    EXPECT_EQ(heard.size(), request.size());
    // What the PC hears back is the line's bytes garbled a second time, so it differs even from
    // those.
    EXPECT_NE(heard, onLine);
    // Matching settings again: understood and answered.
    fixture.pc.setPcSettings({1200, 2});
    // This pause lets the earlier traffic end before the same request is written again.
    fixture.bus.runFor(millis(500));
    fixture.pc.fromPc(request);
    fixture.bus.runFor(millis(500));
    // The PC hears its own request's echo plus an answer 8 bytes long.
    EXPECT_EQ(fixture.pc.takeForPc().size(), request.size() + 8);
}

TEST(DemoBus, MasterPollsTheSlaveAndValuesMove) {
    AssembledBus demo = assemble(demoScenario());
    std::vector<Frame> frames;
    FrameCutter cutter;
    // Only frames whose check passes are kept, in line order.
    demo.bus->wire().observe([&](std::uint8_t byte, Micros at) {
        if (auto cut = cutter.feed(byte, at); cut && cut->checkOk) {
            frames.push_back(cut->frame);
        }
    });
    Controller* boiler = demo.bus->controller(1);
    ASSERT_NE(boiler, nullptr);
    // A reference to controller 1's RAM, so reading it later shows the values as the simulation
    // changes them.
    const Bytes& ram = boiler->core().memories().area(MemoryType::Ram);
    const std::uint16_t flow = boiler->core().config().layout.live;
    demo.bus->runUntil(millis(1000));
    // Two bytes at the live offset, taken after 1 s and compared again at 30 s.
    const Bytes flowBefore(ram.begin() + flow, ram.begin() + flow + 2);
    demo.bus->runUntil(millis(30000));
    EXPECT_NE(Bytes(ram.begin() + flow, ram.begin() + flow + 2), flowBefore);
    // The boiler reads the room temperature where the room unit's layout keeps it.
    const std::uint16_t room = demo.bus->controller(0x64)->core().config().layout.live;
    ASSERT_NE(room, flow);
    // The poll's second data byte is matched against the low 8 bits of the room unit's live
    // offset.
    const auto poll = std::find(
        frames.begin(), frames.end(),
        Frame{0x64, 0x01, code::ReadRam, {0x00, static_cast<std::uint8_t>(room), 0x00, 0x02}});
    ASSERT_NE(poll, frames.end());
    ASSERT_NE(poll + 1, frames.end());
    // The frame right after the poll is the room unit's answer, with two data bytes.
    EXPECT_EQ((poll + 1)->obj, 0x02);
    EXPECT_EQ((poll + 1)->data.size(), 2u);
}

TEST(MasterWork, AsksThePcForItsIdentityWhileHoldingTheToken) {
    // Station 1 asks station 2, the PC, every 60 s; the single port gives the test its PC side.
    AssembledBus bus = assemble(parseScenario(R"({"ports": [{"name": "COM3"}],
        "stations": [{"address": 1, "asks_pc": 2, "asks_pc_every_s": 60}]})"));
    PcPort& pc = *bus.ports.at(0).second;
    // The PC plays station 2 as the program does: it takes the master's offer and passes the
    // token back, and answers the identity questions.
    std::vector<std::uint8_t> asked;
    FrameCutter cutter;
    bus.bus->wire().observe([&](std::uint8_t byte, Micros at) {
        const auto cut = cutter.feed(byte, at);
        // Frames that fail their check or go to any address other than 2 are ignored.
        if (!cut || !cut->checkOk || cut->frame.da != 2) {
            return;
        }
        const Frame& frame = cut->frame;
        if (frame.obj == code::Token) {
            // Acknowledging and passing straight back keeps station 2 in the ring, with the token
            // returned at once.
            pc.fromPc(encodeFrame(Frame{1, 2, code::TokenAck, {}}));
            pc.fromPc(encodeFrame(Frame{1, 2, code::Token, {}}));
        } else if (frame.obj == code::ReadRomChecksum) {
            asked.push_back(frame.obj);
            pc.fromPc(
                encodeFrame(Frame{1, 2, code::ReadRomChecksum + 1, {0xFF, 0xFF, 0xFF, 0xFF}}));
        } else if (frame.obj == code::ReadGroup) {
            asked.push_back(frame.obj);
            pc.fromPc(encodeFrame(Frame{1, 2, code::ReadGroup + 1, {0x76, 0x40}}));
        }
    });
    // Steps through 50 s in 5 ms runs; with a 60 s period there is room for only one round of
    // questions.
    for (Micros t = 0; t < millis(50000); t += millis(5)) {
        bus.bus->runUntil(t);
    }
    // Asked once in the period, each question answered at the first transmission.
    EXPECT_EQ(asked, (std::vector<std::uint8_t>{code::ReadRomChecksum, code::ReadGroup}));
    // Station 2 is still the master's next master at the end of the run.
    EXPECT_EQ(bus.bus->controller(1)->master()->nextMaster(), 2);
}

}  // namespace
}  // namespace orvane::sim
