// The protocol handler on virtual time: joining the ring, holding and passing the token,
// the ring's watchdogs, device identity and the transmit queue.
#include <gtest/gtest.h>

#include <algorithm>

#include "object_codes.h"
#include "ring_fixture.h"

namespace buslink::testing {
namespace {

// Collects the destination of each written frame in order, so sequences of token offers can be
// compared.
std::vector<uint8_t> destinations(const std::vector<WrittenFrame>& frames) {
    std::vector<uint8_t> found;
    for (const auto& w : frames) {
        found.push_back(w.frame.da);
    }
    return found;
}

// In each case, the first offer's time is measured from a reset at kReset. Own address 3 waits 300
// ms and offers to 4, and fastConnect cuts the wait to 100 ms. Address 15 offers to 0, wrapping
// around.
TEST(RingSearch, FirstTokenGoesOutAfterTheOwnAddressTimes100MsOfSilence) {
    struct Case {
        uint8_t own;
        bool fastConnect;
        Millis delay;
        uint8_t offeredTo;
    };
    for (const Case& c : {Case{3, false, 300, 4}, Case{3, true, 100, 3}, Case{0, false, 0, 1},
                          Case{15, false, 1500, 0}}) {
        ProtocolFixture f(c.own);
        f.settings.fastConnect = c.fastConnect;
        // The constructor already reset the bus once. This second reset at kReset applies
        // fastConnect and sets the time the delays count from.
        f.engine.link().busReset(kReset);  // the flag shapes the next reset
        f.runUntil(kReset + 2000, [&] { return !f.written(obj::kToken).empty(); });
        const auto tokens = f.written(obj::kToken);
        ASSERT_FALSE(tokens.empty()) << int(c.own);
        // The fixture steps begin one millisecond after the current time, so a zero delay (own
        // address 0) shows up at kReset + 1.
        EXPECT_EQ(tokens[0].at, kReset + std::max<Millis>(c.delay, 1)) << int(c.own);
        EXPECT_EQ(tokens[0].frame.da, c.offeredTo);
    }
}

// The read frame arrives at 100 ms, before own address 3's 300 ms offer. No token is written in
// the next 3 s.
TEST(RingSearch, AnyByteOnTheLineCancelsTheFirstOffer) {
    ProtocolFixture f(3);
    f.runUntil(kReset + 100);
    f.deliver(frameBytes(0x01, 0x05, obj::kReadRam, {0, 0, 0, 1}));
    f.runUntil(kReset + 3000);
    EXPECT_TRUE(f.written(obj::kToken).empty());
}

TEST(RingSearch, LoneMasterOffersEveryAddressTwiceThenHoldsAlone) {
    struct Case {
        bool slaveConnect;
        std::vector<uint8_t> offers;
    };
    // A full search from own address 14 offers each address from 15 around to 13 twice, then
    // finally offers to 14 itself, and holds. With slaveConnect only 15 is tried, twice, before
    // the PC holds alone.
    std::vector<uint8_t> everyone;
    for (uint8_t a : {15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        everyone.insert(everyone.end(), {a, a});
    }
    everyone.push_back(14);
    for (const Case& c : {Case{false, everyone}, Case{true, {15, 15, 14}}}) {
        ProtocolFixture f(14);
        f.settings.slaveConnect = c.slaveConnect;
        // runUntil returns whether the condition held before the time limit.
        ASSERT_TRUE(f.runUntil(kReset + 20000, [&] { return f.handler.tokenHeld(); }));
        EXPECT_EQ(destinations(f.written(obj::kToken)), c.offers);
        EXPECT_EQ(f.handler.linkState(), LinkState::Holding);
        EXPECT_EQ(f.handler.nextMaster(), 14);
        EXPECT_EQ(f.recorder.count(Event::RequestGivenUp), 0u) << "not reported while searching";
        EXPECT_EQ(f.recorder.count(Event::BusInitFinished), 1u);

        // Holding alone, the PC keeps the token and needs no bus init.
        f.runUntil(f.clock.time + 40000);
        EXPECT_TRUE(f.handler.tokenHeld());
        // No break started means the PC never began a bus init while holding alone.
        EXPECT_FALSE(f.breakStarted);
    }
}

TEST(RingSearch, FastConnectTakesATokenOfferedToAnotherStation) {
    ProtocolFixture f(3);
    f.settings.fastConnect = true;
    f.runUntil(kReset + 50);
    f.deliver(frameBytes(6, 5, obj::kToken));  // 5 offers the token to 6
    ASSERT_TRUE(f.runUntil(kReset + 100, [&] { return f.handler.tokenHeld(); }));
    // The token is acknowledged to its sender, 5, which then becomes the PC's next master.
    EXPECT_EQ(destinations(f.written(obj::kTokenAck)), std::vector<uint8_t>{5});
    EXPECT_EQ(f.handler.nextMaster(), 5);
    EXPECT_EQ(f.handler.linkState(), LinkState::Holding);
    EXPECT_TRUE(f.written(obj::kToken).empty()) << "its own first offer was cancelled";
}

TEST(RingSearch, CheckByteErrorsCountOnlyOnceTheRingIsFound) {
    ProtocolFixture f(3);
    f.peer = masterAndStation(5, 1);
    std::vector<uint8_t> damaged = frameBytes(1, 5, obj::kReadRam, {0, 0, 0, 1});
    // Flipping every bit of the check byte makes the frame fail its check.
    damaged.back() ^= 0xFF;
    f.runUntil(kReset + 350);  // the first offer (to 4) is under way
    f.deliver(damaged);
    f.runUntil(f.clock.time + 2);
    EXPECT_EQ(f.statistics.get(Counter::CrcErrors), 0u)
        << "collisions are expected while searching";
    EXPECT_EQ(f.recorder.count(Event::CheckByteError), 0u);
    // Leaving BusInit marks the ring as found, and from then on check byte errors are counted.
    f.runUntil(f.clock.time + 2000, [&] { return f.handler.linkState() != LinkState::BusInit; });
    f.deliver(damaged);
    f.runUntil(f.clock.time + 2);
    EXPECT_EQ(f.statistics.get(Counter::CrcErrors), 1u);
    EXPECT_EQ(f.recorder.count(Event::CheckByteError), 1u);
}

// The three requested ranges are 0x100, 0x200 and 0x300. The first payload byte is the address's
// high byte, so 0x03, 0x02, 0x01 shows the newest request going out first.
TEST(Holding, SendsTheCacheRequestsNewestFirstEachAfterTheLastAnswerThenPasses) {
    HoldingInRing f;
    f.settings.activeTime = 10;
    for (uint16_t address : {0x100, 0x200, 0x300}) {
        f.cache.request(0, 1, address, 2);
    }
    f.takeToken();
    // Runs until the PC has passed the token on.
    f.runUntil(f.clock.time + 1000, [&] { return !f.handler.tokenHeld(); });

    const auto requests = f.written(obj::kReadRam);
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<uint8_t> addresses{requests[0].frame.data[0], requests[1].frame.data[0],
                                         requests[2].frame.data[0]};
    EXPECT_EQ(addresses, (std::vector<uint8_t>{0x03, 0x02, 0x01}));
    for (size_t i = 1; i < requests.size(); ++i) {
        // The answer arrives 1 ms after its request; the next request follows it.
        EXPECT_GT(requests[i].at, requests[i - 1].at);
    }
    const auto tokens = f.written(obj::kToken);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().frame.da, 5);
    EXPECT_GT(tokens.back().at, requests[2].at);
    // The pass follows the last request's answer within 10 ms.
    EXPECT_LT(tokens.back().at, requests[2].at + 10) << "passed right after the pass";
    uint8_t value[2];
    EXPECT_TRUE(f.cache.read(0, 1, 0x200, 2, value)) << "answers snooped into the cache";
}

// minActiveTime counts in 100 ms: 5 keeps an idle token for 500 ms, while 0 passes it at the first
// step, 1 ms after taking it. The timing tolerance is 2 ms.
TEST(Holding, IdleTokenIsKeptForTheMinimumActiveTime) {
    struct Case {
        uint8_t minActive;
        Millis held;
    };
    for (const Case& c : {Case{0, 1}, Case{5, 500}}) {
        HoldingInRing f;
        f.settings.activeTime = 10;
        f.settings.minActiveTime = c.minActive;
        // Tokens written earlier are counted, so only the pass after this take is measured.
        const size_t tokensBefore = f.written(obj::kToken).size();
        const Millis took = f.takeToken();
        f.runUntil(took + 2000, [&] { return f.written(obj::kToken).size() > tokensBefore; });
        ASSERT_GT(f.written(obj::kToken).size(), tokensBefore);
        EXPECT_NEAR(static_cast<double>(f.written(obj::kToken).back().at - took),
                    static_cast<double>(c.held), 2.0);
        EXPECT_GT(f.recorder.count(Event::HoldingIdle), 0u);
    }
}

TEST(Holding, QueueGoesFirstAndAnsweredIdentityQuestionsAreDropped) {
    HoldingInRing f;
    f.settings.activeTime = 10;
    f.queue.push({1, 3, obj::kReadGroup, {}});                      // group of 1 known: dropped
    f.queue.push({1, 3, obj::kWriteRam, {0x01, 0x00, 0x55}});       // back
    f.queue.push({1, 3, 0x27, {0x10}}, TransmitQueue::End::Front);  // a command, up front
    f.cache.request(0, 1, 0x100, 2);
    f.takeToken();
    f.runUntil(f.clock.time + 1000, [&] { return !f.handler.tokenHeld(); });
    std::vector<uint8_t> sent;
    for (const auto& w : f.writes) {
        if (w.frame.da == 1) {
            sent.push_back(w.frame.obj);
        }
    }
    // These are the frames to station 1 in the order written. The command pushed to the front goes
    // first, then the queued write, then the cache's read. The group question never goes out.
    EXPECT_EQ(sent, (std::vector<uint8_t>{0x27, obj::kWriteRam, obj::kReadRam}));
}

// passTokenSoon, called from outside the worker, passes the token at the next step, even though
// minActiveTime 100 would keep it far longer.
TEST(Holding, PassTokenFromACallerPassesAtTheNextStep) {
    HoldingInRing f;
    f.settings.activeTime = 100;
    f.settings.minActiveTime = 100;
    const Millis took = f.takeToken();
    f.runUntil(took + 50);
    EXPECT_TRUE(f.handler.tokenHeld());
    // By now the active timer shows at least 40 of the 50 ms spent holding.
    EXPECT_GE(f.handler.activeTimer(f.clock.time), 40u);
    f.handler.passTokenSoon();
    f.runUntil(took + 60);
    EXPECT_FALSE(f.handler.tokenHeld());
    // After the pass, the link is Elsewhere and 5, the next master, is the current active master.
    EXPECT_EQ(f.handler.linkState(), LinkState::Elsewhere);
    EXPECT_EQ(f.handler.currentActiveMaster(), 5);
}

TEST(Holding, StepIsDueWhenAFrameEndsWorkWaitsOrTheHoldingMayEnd) {
    HoldingInRing f;
    f.settings.activeTime = 10;
    f.settings.minActiveTime = 5;  // keeps the token 500 ms with nothing to send
    const Millis now = f.takeToken();
    constexpr int kLongWait = 1000;
    // msUntilDue returns the milliseconds until the next step, capped by the given wait. Here that
    // is the 500 ms of minimum active time.
    EXPECT_EQ(f.engine.msUntilDue(now, kLongWait), 500) << "stepped; next when it may pass";

    f.deliver(frameBytes(1, 5, obj::kWriteRam + 1));  // a frame ends on an idle bus
    // poll returns true when it handled something, here the frame's end, which makes a step due at
    // once.
    ASSERT_TRUE(f.engine.poll(now));
    EXPECT_EQ(f.engine.msUntilDue(now, kLongWait), 0);
    f.engine.poll(now);  // the step
    // With the step taken, the wait is back to the holding's end.
    EXPECT_EQ(f.engine.msUntilDue(now, kLongWait), 500);

    f.queue.push({1, 3, obj::kReadRam, {0x00, 0x10, 0x00, 0x02}});
    EXPECT_EQ(f.engine.msUntilDue(now, kLongWait), 0) << "work waits";
    f.engine.poll(now);  // the step sends the request
    ASSERT_TRUE(f.engine.poll(now)) << "its echo";
    EXPECT_EQ(f.engine.link().busState(), BusState::AwaitingAnswer);
    // While an answer is awaited, the next due time comes from the link's answer deadline.
    EXPECT_EQ(f.engine.msUntilDue(now, kLongWait), 267) << "the answer's deadline, not a step";
}

// Polls only when the worker would: when something is due, or after the longest wait.
size_t pollLikeTheWorker(ProtocolFixture& f, Millis until) {
    // The cap of 100000 polls stops the loop if msUntilDue ever keeps returning 0.
    size_t polls = 0;
    while (f.clock.time < until && polls < 100000) {
        // Time jumps by the reported wait, with negative waits treated as 0, instead of advancing
        // one millisecond at a time.
        f.clock.time += static_cast<Millis>(std::max(f.engine.msUntilDue(f.clock.time, 50), 0));
        // Handles everything due at this time before the next wait is asked for.
        while (f.engine.poll(f.clock.time)) {
        }
        ++polls;
    }
    return polls;
}

// Over 10 s, with a step every 100 ms of active time, about 100 HoldingIdle events are expected.
// At most 320 polls shows the worker did not wake every millisecond, which would be about 10000.
TEST(Holding, PcAloneWithNothingToSendStepsOncePerActiveTimeNotEveryMillisecond) {
    ProtocolFixture f(14);
    f.settings.slaveConnect = true;
    ASSERT_TRUE(f.runUntil(kReset + 20000, [&] { return f.handler.tokenHeld(); }));
    f.recorder.events.clear();
    const size_t polls = pollLikeTheWorker(f, f.clock.time + 10000);
    EXPECT_NEAR(static_cast<double>(f.recorder.count(Event::HoldingIdle)), 100, 2)
        << "a step each 100 ms of active time";
    EXPECT_LE(polls, 320u);
    EXPECT_TRUE(f.handler.tokenHeld());
    EXPECT_FALSE(f.breakStarted) << "the ring's watchdogs are fed";

    f.cache.request(0, 1, 0x100, 2);  // work from a caller's thread
    // A request from another thread makes a step due at once.
    EXPECT_EQ(f.engine.msUntilDue(f.clock.time, 50), 0);
}

// A master that comes back while the PC holds the token alone can only join by offering
// the token to the PC: it becomes the PC's next master and gets the token in turn.
TEST(Holding, PcAloneTakesTheMasterThatOffersItTheTokenIntoTheRing) {
    ProtocolFixture f(14);
    f.settings.slaveConnect = true;
    ASSERT_TRUE(f.runUntil(kReset + 20000, [&] { return f.handler.tokenHeld(); }));
    ASSERT_EQ(f.handler.nextMaster(), 14);
    f.runUntil(f.clock.time + 50);
    // Station 1 offers the token to the PC, which is address 14.
    f.deliver(frameBytes(14, 1, obj::kToken));
    // Waits until the PC has passed the token to 1, or the token has moved elsewhere.
    ASSERT_TRUE(f.runUntil(f.clock.time + 2000, [&] {
        return f.handler.linkState() == LinkState::Elsewhere ||
               destinations(f.written(obj::kToken)).back() == 1;
    }));
    EXPECT_EQ(destinations(f.written(obj::kTokenAck)).back(), 1);
    EXPECT_EQ(f.handler.nextMaster(), 1);
    EXPECT_EQ(destinations(f.written(obj::kToken)).back(), 1) << "the token is passed to it";
}

// Another master's bus init reaches the PC as a break on the line (a pseudo-terminal
// carries none, so this is the one place it is played).
TEST(Holding, AnotherMastersBusInitResetsTheRingAtMostOncePer250Ms) {
    HoldingInRing f;
    f.takeToken();
    f.recorder.events.clear();
    const uint32_t before = f.statistics.get(Counter::BusInits);
    // Simulates a break on the line, as another master's bus init would cause.
    f.transport.injectBreak();
    f.runUntil(f.clock.time + 1);
    EXPECT_EQ(f.statistics.get(Counter::BusInits), before + 1);
    EXPECT_EQ(f.recorder.count(Event::BusReset), 1u);
    EXPECT_EQ(f.handler.linkState(), LinkState::BusInit);
    EXPECT_FALSE(f.handler.tokenHeld());
    EXPECT_EQ(f.devices.checksum(1), 0u) << "the device table is cleared";
    EXPECT_EQ(f.handler.nextMaster(), ProtocolHandler::kNoMaster);

    // The second break comes 100 ms later, inside the 250 ms window. It is counted as a bus init
    // but does not reset the ring or report BusReset again.
    f.runUntil(f.clock.time + 100);
    f.transport.injectBreak();  // the same bus init seen again, within 250 ms
    f.runUntil(f.clock.time + 1);
    EXPECT_EQ(f.statistics.get(Counter::BusInits), before + 2);
    EXPECT_EQ(f.recorder.count(Event::BusReset), 1u);
}

// Both cases measure from the PC's last acknowledged token. With a silent bus, the break starts
// 15001 ms later. When 5 and 6 keep acknowledging each other but never pass to the PC, it starts
// 30001 ms later.
TEST(Watchdog, BusInitWhenNoTokenIsAcknowledgedFor15SOrNobodyTakesThePcsFor30S) {
    struct Case {
        const char* name;
        bool othersKeepPassing;
        Millis expectedAfter;
    };
    for (const Case& c :
         {Case{"silent bus", false, 15001}, Case{"token kept from the PC", true, 30001}}) {
        HoldingInRing f;
        f.peer = nullptr;
        f.takeToken();
        f.deliver(frameBytes(3, 5, obj::kTokenAck));  // 5 took the PC's token
        f.runUntil(f.clock.time + 2);
        const Millis lastOwnAck = f.clock.time;
        // Delivers an acknowledgement between other masters each second, until a break starts or
        // 40 s pass.
        while (c.othersKeepPassing && f.clock.time < lastOwnAck + 40000 && !f.breakStarted) {
            f.deliver(frameBytes(6, 5, obj::kTokenAck));
            f.runUntil(f.clock.time + 1000, [&] { return f.breakStarted.has_value(); });
        }
        f.runUntil(lastOwnAck + 40000, [&] { return f.breakStarted.has_value(); });
        ASSERT_TRUE(f.breakStarted) << c.name;
        EXPECT_NEAR(static_cast<double>(*f.breakStarted - lastOwnAck),
                    static_cast<double>(c.expectedAfter), 2.0)
            << c.name;
        // By 201 ms after the break starts, two BusReset events have been reported in all.
        f.runUntil(*f.breakStarted + 201);
        EXPECT_EQ(f.recorder.count(Event::BusReset), 2u) << c.name;
    }
}

TEST(Identity, AnswersTeachChecksumAndGroupOnceAndReportEvent1) {
    ProtocolFixture f(14);
    // An answer of three bytes is too short for a checksum, so nothing is learnt.
    f.deliver(frameBytes(14, 5, obj::kReadRomChecksumAck, {0x12, 0x34, 0x56}));  // too short
    f.runUntil(kReset + 2);
    EXPECT_EQ(f.devices.checksum(5), 0u);
    // Vectors are joined with + so all four frames arrive together. The checksum is 0x12345678 and
    // the group is 0x0210 from bytes 0x02, 0x10. The later 0x0909 answer is ignored because the
    // group is already known.
    f.deliver(frameBytes(14, 5, obj::kReadRomChecksumAck, {0x12, 0x34, 0x56, 0x78}) +
              frameBytes(14, 5, obj::kReadGroupAck, {0x01}) +  // too short
              frameBytes(14, 5, obj::kReadGroupAck, {0x02, 0x10}) +
              frameBytes(14, 5, obj::kReadGroupAck, {0x09, 0x09}));  // known: kept
    f.runUntil(kReset + 4);
    EXPECT_EQ(f.devices.checksum(5), 0x12345678u);
    EXPECT_EQ(f.devices.group(5), 0x0210u);
    // IdentityKnown is reported once per half learnt, here twice for station 5.
    EXPECT_EQ(f.recorder.values(Event::IdentityKnown), (std::vector<uint32_t>{5, 5}));
}

// What is queued for a station's identity: its questions, in order.
std::vector<uint8_t> queuedQuestions(TransmitQueue& queue) {
    // Pops every record, leaving the queue empty.
    std::vector<uint8_t> codes;
    while (const auto record = queue.pop()) {
        codes.push_back(record->obj);
    }
    return codes;
}

// Station 5 is heard three times but gets only one question, the checksum.
TEST(Identity, UnknownStationIsAskedOneQuestionAtATime) {
    ProtocolFixture f(14);
    for (int i = 0; i < 3; ++i) {
        f.deliver(frameBytes(1, 5, obj::kWriteRam + 1));
    }
    f.runUntil(kReset + 2);
    EXPECT_EQ(queuedQuestions(f.queue), std::vector<uint8_t>{obj::kReadRomChecksum});
}

// A NACK, a short answer or a zero value refuses that half: the station is not asked for
// it again, however often it is heard, until it is cleared.
TEST(Identity, RefusedHalfIsNotAskedAgainUntilTheStationIsCleared) {
    struct Case {
        const char* name;
        uint8_t question;
        std::vector<uint8_t> answer;
    };
    const uint8_t checksum = obj::kReadRomChecksum;
    const uint8_t group = obj::kReadGroup;
    const std::vector<Case> cases{
        {"NACK to the checksum", checksum, frameBytes(14, 5, obj::kNack)},
        {"2-byte checksum", checksum, frameBytes(14, 5, obj::kReadRomChecksumAck, {0x12, 0x34})},
        {"zero checksum", checksum, frameBytes(14, 5, obj::kReadRomChecksumAck, {0, 0, 0, 0})},
        {"NACK to the group", group, frameBytes(14, 5, obj::kNack)},
        {"1-byte group", group, frameBytes(14, 5, obj::kReadGroupAck, {0x02})},
        {"zero group", group, frameBytes(14, 5, obj::kReadGroupAck, {0, 0})},
    };
    for (const Case& c : cases) {
        ProtocolFixture f(14);
        // The question goes on the line first, so the answer that follows is matched to it.
        f.engine.link().sendFrame(5, 14, c.question, nullptr, 0);
        f.deliver(c.answer);
        f.runUntil(kReset + 10);
        EXPECT_EQ(f.recorder.count(Event::IdentityKnown), 0u) << c.name;
        const uint8_t other = c.question == checksum ? group : checksum;
        for (int heard = 0; heard < 3; ++heard) {
            // The queue is cleared before each hearing, so only that hearing's questions are
            // counted.
            f.queue.clear();
            f.deliver(frameBytes(1, 5, obj::kWriteRam + 1));
            f.runUntil(f.clock.time + 2);
            EXPECT_EQ(queuedQuestions(f.queue), std::vector<uint8_t>{other}) << c.name;
        }
        // After the clear, only the refused half is left unknown, and it is asked for again.
        f.devices.clear(5, 14);  // as when the station is lost
        f.devices.setChecksum(5, c.question == group ? 0x12345678 : 0);
        f.devices.setGroup(5, c.question == checksum ? 0x0101 : 0);
        f.deliver(frameBytes(1, 5, obj::kWriteRam + 1));
        f.runUntil(f.clock.time + 2);
        EXPECT_EQ(queuedQuestions(f.queue), std::vector<uint8_t>{c.question}) << c.name;
    }
}

// A station that answers reads but never its identity questions: one question a second,
// the two halves in turn, and the cache's requests keep going out between them.
TEST(Identity, QuestionsToOneStationGoOutAtMostOncePerSecond) {
    ProtocolFixture f(14);
    f.settings.slaveConnect = true;
    f.settings.activeTime = 10;
    // The peer answers only reads addressed to station 1. The answer holds as many bytes as
    // payload byte 3 asks for, and no identity question is ever answered.
    f.peer = [](const ReceivedFrame& frame) -> std::vector<uint8_t> {
        if (frame.obj == obj::kReadRam && frame.da == 1) {
            return frameBytes(14, 1, obj::kReadRam + 1, std::vector<uint8_t>(frame.data[3], 0x42));
        }
        return {};
    };
    ASSERT_TRUE(f.runUntil(kReset + 20000, [&] { return f.handler.tokenHeld(); }));
    f.cache.request(0, 1, 0x100, 2);
    const Millis from = f.clock.time;
    f.runUntil(from + 10000);
    std::vector<uint8_t> questions;
    size_t reads = 0;
    Millis lastQuestion = 0;
    for (const auto& w : f.writes) {
        if (w.at < from || w.frame.da != 1) {
            continue;
        }
        reads += w.frame.obj == obj::kReadRam;
        if (w.frame.obj == obj::kReadRomChecksum || w.frame.obj == obj::kReadGroup) {
            // A question repeated right after itself is not counted as a new one.
            if (lastQuestion != 0 && w.frame.obj == questions.back()) {
                continue;  // its repeat
            }
            // On the first question, lastQuestion is 0, so the gap is its whole time stamp.
            EXPECT_GE(w.at - lastQuestion, 1000u);
            lastQuestion = w.at;
            questions.push_back(w.frame.obj);
        }
    }
    EXPECT_GE(questions.size(), 5u);
    // Ten seconds at most once per second allows no more than 11 questions.
    EXPECT_LE(questions.size(), 11u);
    for (size_t i = 1; i < questions.size(); ++i) {
        EXPECT_NE(questions[i], questions[i - 1]) << "the halves in turn";
    }
    // More than 50 reads show the cache's requests kept going out between the questions.
    EXPECT_GT(reads, 50u);
}

TEST(Identity, LoaderRequestForgetsAKnownStation) {
    ProtocolFixture f(20);
    f.devices.setGroup(5, 0x0101);
    f.devices.setChecksum(5, 1);
    // This frame is sent by 1 to station 5.
    f.deliver(frameBytes(5, 1, obj::kLoaderEnable));
    f.runUntil(kReset + 2);
    EXPECT_EQ(f.devices.group(5), 0u);
    EXPECT_EQ(f.devices.checksum(5), 0u);
    // The PC, at own address 20, queues no questions after forgetting the station.
    EXPECT_EQ(f.queue.size(), 0u) << "a listener asks nobody";
}

TEST(Identity, WithoutAReceiveCallbackThePcAnswersForItself) {
    struct Case {
        uint8_t ask;
        uint8_t answer;
        std::vector<uint8_t> data;
    };
    // Without a receive callback, the PC answers a checksum question with four 0xFF bytes and a
    // group question with 0x81, 0x00.
    for (const Case& c :
         {Case{obj::kReadRomChecksum, obj::kReadRomChecksumAck, {0xFF, 0xFF, 0xFF, 0xFF}},
          Case{obj::kReadGroup, obj::kReadGroupAck, {0x81, 0x00}}}) {
        ProtocolFixture f(20);
        f.deliver(frameBytes(20, 7, c.ask));
        f.runUntil(kReset + 2);
        const auto answers = f.written(c.answer);
        ASSERT_EQ(answers.size(), 1u);
        // The answer goes back to 7, the station that asked, from 20.
        EXPECT_EQ(answers[0].frame, (ReceivedFrame{7, 20, c.answer, c.data}));
    }
}

TEST(LostStation, GivenUpRequestClearsAStationSilentForMoreThan5S) {
    struct Case {
        Millis silentFor;
        bool lost;
    };
    // Station 1 is silent for 4 s in one case and 6 s in the other. Only silence over 5 s makes
    // the given-up request clear the station.
    for (const Case& c : {Case{4000, false}, Case{6000, true}}) {
        HoldingInRing f;
        f.peer = nullptr;
        f.devices.setLastAnswer(1, f.clock.time);
        const uint8_t cached[2] = {0x12, 0x34};
        f.cache.add(1, 1, 0x40, 2, cached);  // not a requested range
        f.runUntil(f.clock.time + c.silentFor);
        f.recorder.events.clear();
        // Asks station 1 for 2 bytes. With no peer the request goes unanswered and is given up.
        f.engine.link().sendFrame(1, 3, obj::kReadRam, std::vector<uint8_t>{1, 0, 0, 2}.data(), 4);
        f.runUntil(f.clock.time + 1000);
        EXPECT_EQ(f.recorder.count(Event::RequestGivenUp), 1u);
        EXPECT_EQ(f.recorder.values(Event::StationLost),
                  c.lost ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        // A station that is not lost keeps the checksum it already had.
        EXPECT_EQ(f.devices.checksum(1), c.lost ? 0u : 0x12345678u);
        uint8_t value[2];
        EXPECT_EQ(f.cache.read(1, 1, 0x40, 2, value), !c.lost) << "a lost station's bytes are stale";
    }
}

// The old engine is destroyed after the new one has opened its port. The handler's answer must
// still go to the new line.
TEST(Handler, AnEngineEndingAfterTheNextOneBeganLeavesTheNewLinkInPlace) {
    LibraryState state;
    state.settings.ownAddress = 20;
    ProtocolHandler handler{state.handlerParts()};
    ManualClock clock;
    std::atomic<bool> stop{false};
    MemoryTransport oldLine;
    MemoryTransport newLine;
    auto old =
        std::make_unique<Engine>(oldLine, state.settings, state.statistics, clock, handler, stop);
    Engine current(newLine, state.settings, state.statistics, clock, handler, stop);
    current.port().open(OpenMode::Bus);
    old.reset();
    FrameView question;
    question.da = 20;
    question.sa = 7;
    question.obj = obj::kReadGroup;
    handler.frameReceived(question, clock.time);
    EXPECT_EQ(newLine.takeWritten(), frameBytes(7, 20, obj::kReadGroupAck, {0x81, 0x00}));
}

// Another master's read, something lost on the line, then the answer: not the very next
// frame after the request, so nothing is stored.
TEST(Snooping, ReadIsForgottenWhenTheLineLosesSomethingBeforeItsAnswer) {
    // Flipping the lowest bit of the check byte damages the frame.
    std::vector<uint8_t> damaged = frameBytes(9, 5, obj::kReadRam + 1, {1, 2});
    damaged.back() ^= 0x01;
    struct Case {
        const char* name;
        std::vector<uint8_t> between;
        Millis pause;  // before the answer
        bool stored;
    };
    // Only an answer that directly follows its request is stored. A damaged frame, or two stray
    // bytes that are dropped after an 80 ms pause, come in between.
    for (const Case& c : {Case{"nothing", {}, 1, true}, Case{"a damaged frame", damaged, 1, false},
                          Case{"a half frame, dropped", {0x09, 0x05}, 80, false}}) {
        ProtocolFixture f(20);
        // Station 9 asks station 5 for 2 bytes at 0x100; the cache is then read at that address.
        f.deliver(frameBytes(5, 9, obj::kReadRam, {0x01, 0x00, 0x00, 0x02}) + c.between);
        f.runUntil(kReset + c.pause);
        f.deliver(frameBytes(9, 5, obj::kReadRam + 1, {0xAB, 0xCD}));
        f.runUntil(f.clock.time + 2);
        uint8_t value[2];
        EXPECT_EQ(f.cache.read(0, 5, 0x100, 2, value), c.stored) << c.name;
    }
    ProtocolFixture f(20);
    f.deliver(frameBytes(5, 9, obj::kReadRam, {0x01, 0x00, 0x00, 0x02}));
    f.runUntil(kReset + 1);
    // A bus reset between the request and its answer also stops the answer being stored.
    f.engine.link().busReset(f.clock.time);
    f.deliver(frameBytes(9, 5, obj::kReadRam + 1, {0xAB, 0xCD}));
    f.runUntil(f.clock.time + 2);
    uint8_t value[2];
    EXPECT_FALSE(f.cache.read(0, 5, 0x100, 2, value)) << "a bus reset";
}

TEST(DeviceTable, EveryClearGivesThePcItsOwnIdentity) {
    DeviceTable table;
    table.setChecksum(5, 7);
    table.setWriteSize(5, 0, 0);
    // A write size stored as 0 reads back as 255.
    EXPECT_EQ(table.writeSize(5, 0), 255);
    // Clearing station 5 with 14 as the PC's address resets 5's write size to 1, zeroes its
    // checksum, and gives 14 the PC's own checksum and group.
    table.clear(5, 14);
    EXPECT_EQ(table.writeSize(5, 0), 1);
    EXPECT_EQ(table.checksum(5), 0u);
    EXPECT_EQ(table.checksum(14), DeviceTable::kOwnChecksum);
    EXPECT_EQ(table.group(14), DeviceTable::kOwnGroup);
}

}  // namespace
}  // namespace buslink::testing
