// The link on a memory line and virtual time: cutting frames, byte timeout, check-byte
// errors, request timing (allowance, repeat, give-up), line breaks, bus init, lost port.
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "object_codes.h"

namespace buslink::testing {
namespace {

// A TOKEN from 3 to 4 with no data: five header bytes and the check byte, six bytes in all.
const std::vector<uint8_t> kToken = frameBytes(0x04, 0x03, obj::kToken);
// A 4-byte READ_RAM request from the PC 0x0E to station 0x01 takes ten bytes on the line. Its
// answer below carries exactly the four bytes asked for.
const std::vector<uint8_t> kReadRam = frameBytes(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
const std::vector<uint8_t> kReadRamAck = frameBytes(0x0E, 0x01, 0x02, {0x12, 0x34, 0x56, 0x78});

// Only the check byte is flipped, so the length field still cuts the frame at the right place.
std::vector<uint8_t> damaged(std::vector<uint8_t> frame) {
    frame.back() ^= 0x01;
    return frame;
}

class Receiving : public LinkFixture, public ::testing::Test {};

TEST_F(Receiving, CutsBackToBackFramesByCount) {
    // Three frames in one delivery are cut by their length fields alone, with no gap between them.
    arriveAt(1000, kToken + kReadRam + kReadRamAck);
    ASSERT_EQ(listener.frames.size(), 3u);
    EXPECT_EQ(listener.frames[0], (ReceivedFrame{0x04, 0x03, obj::kToken, {}}));
    EXPECT_EQ(listener.frames[1], (ReceivedFrame{0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4}}));
    EXPECT_EQ(listener.frames[2], (ReceivedFrame{0x0E, 0x01, 0x02, {0x12, 0x34, 0x56, 0x78}}));
    EXPECT_EQ(count(Counter::RxFrames), 3u);
    EXPECT_EQ(count(Counter::RxBytes), kToken.size() + kReadRam.size() + kReadRamAck.size());
    EXPECT_EQ(engine.link().busState(), BusState::Idle);
}

TEST_F(Receiving, FramesFromTheOwnAddressAreHandedUpButNotCounted) {
    // 0x03 is the token's sender, so the frame counts as the PC's own.
    settings.ownAddress = 0x03;
    arriveAt(1000, kToken);
    EXPECT_EQ(listener.frames.size(), 1u);
    EXPECT_EQ(count(Counter::RxFrames), 0u);
}

TEST_F(Receiving, BadCheckByteIsDroppedAndCountedOutsideBusInit) {
    arriveAt(1000, damaged(kToken) + kReadRamAck);
    EXPECT_EQ(listener.frames.size(), 1u);  // the following frame is cut correctly
    EXPECT_EQ(count(Counter::CrcErrors), 1u);
    EXPECT_EQ(listener.countEvents(StatusEvent::CheckByteError), 1u);

    // During bus init the same damage is dropped silently: neither the counter nor the event
    // moves.
    listener.busInitPhase = true;
    arriveAt(1001, damaged(kToken));
    EXPECT_EQ(count(Counter::CrcErrors), 1u);
    EXPECT_EQ(listener.countEvents(StatusEvent::CheckByteError), 1u);
}

TEST_F(Receiving, GapOfMoreThan71MsDropsTheHalfFrame) {
    struct Case {
        Millis gap;
        size_t frames;
        uint32_t byteTimeouts;
    };
    for (const Case& c : {Case{60, 1, 0}, Case{71, 1, 0}, Case{72, 0, 1}, Case{90, 0, 1}}) {
        LinkFixture f;
        // Four of the ten bytes, so the header is still incomplete when the gap starts.
        const std::vector<uint8_t> head(kReadRamAck.begin(), kReadRamAck.begin() + 4);
        const std::vector<uint8_t> tail(kReadRamAck.begin() + 4, kReadRamAck.end());
        f.arriveAt(1000, head);
        EXPECT_EQ(f.engine.link().busState(), BusState::Receiving);
        // Polling every millisecond gives the timeout its chance at each point of the gap: a 71 ms
        // gap still passes, while 72 ms drops the head.
        for (Millis t = 1001; t <= 1000 + c.gap; ++t) {
            f.pollAt(t);
        }
        // When the head was dropped, the six tail bytes start a new frame whose header announces
        // 0x5678 data bytes, so nothing completes.
        f.arriveAt(1000 + c.gap, tail);
        EXPECT_EQ(f.listener.frames.size(), c.frames) << "gap " << c.gap;
        EXPECT_EQ(f.count(Counter::ByteTimeouts), c.byteTimeouts) << "gap " << c.gap;
        EXPECT_EQ(f.listener.countEvents(StatusEvent::ByteTimeout), c.byteTimeouts);
    }
}

TEST_F(Receiving, OverlongFrameRestartsTheReceiverAtTheBufferEnd) {
    // A header announcing 5000 data bytes, then enough bytes to fill the 4096-byte buffer.
    std::vector<uint8_t> overlong{0x01, 0x02, 0x03, 0x13, 0x88};
    overlong.resize(Receiver::kBufferSize, 0x55);
    // The header's length exceeds the buffer; 0xEE is the byte that lands beyond the full buffer.
    arriveAt(1000, overlong + std::vector<uint8_t>{0xEE} + kToken);
    // The byte beyond the buffer is dropped; the next frame is received normally.
    ASSERT_EQ(listener.frames.size(), 1u);
    EXPECT_EQ(listener.frames[0].obj, obj::kToken);
    // The cut-off frame raises no check-byte error.
    EXPECT_EQ(count(Counter::CrcErrors), 0u);
}

class Requesting : public LinkFixture, public ::testing::Test {};

TEST_F(Requesting, ReadRamAt1200BaudIsRepeatedAfter300MsAndGivenUpAfterTheSecond) {
    settings.ownAddress = 0x0E;
    clock.time = 0;
    ASSERT_TRUE(send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4}));
    EXPECT_EQ(transport.takeWritten(), kReadRam);
    EXPECT_EQ(engine.link().busState(), BusState::AwaitingAnswer);
    EXPECT_EQ(count(Counter::TxFrames), 1u);
    // Ten bytes: five header bytes, four data bytes and one check byte.
    EXPECT_EQ(count(Counter::TxBytes), 10u);

    pollAt(300);  // allowance 200 + 100 ms extra wait: not yet
    EXPECT_TRUE(transport.takeWritten().empty());
    // The repeat goes out only after 300 ms have fully passed, at 301.
    pollAt(301);
    EXPECT_EQ(transport.takeWritten(), kReadRam);
    EXPECT_EQ(count(Counter::FrameRetries), 1u);
    EXPECT_EQ(count(Counter::TxFrames), 1u);  // a request counts once

    // The second wait also runs 301 ms, from 301 to 602. At its end the request is given up with
    // no third transmission.
    pollAt(601);
    EXPECT_TRUE(listener.givenUp.empty());
    pollAt(602);
    EXPECT_TRUE(transport.takeWritten().empty());
    ASSERT_EQ(listener.givenUp.size(), 1u);
    EXPECT_EQ(listener.givenUp[0].da, 0x01);
    EXPECT_EQ(listener.givenUp[0].obj, obj::kReadRam);
    EXPECT_EQ(count(Counter::FrameTimeouts), 1u);
    EXPECT_EQ(engine.link().busState(), BusState::Idle);
    // Once the request is given up, nothing more is reported, however long the line stays quiet.
    pollAt(5000);
    EXPECT_EQ(listener.givenUp.size(), 1u);
}

TEST_F(Requesting, AnswerOrNackEndsTheWaitEvenWhenDamaged) {
    // A damaged answer from the station asked still ends the wait; the check byte does not decide
    // this.
    const std::vector<std::vector<uint8_t>> answers{kReadRamAck, damaged(kReadRamAck),
                                                    frameBytes(0x0E, 0x01, obj::kNack)};
    for (const auto& answer : answers) {
        LinkFixture f;
        f.clock.time = 0;
        f.send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
        f.transport.takeWritten();
        f.arriveAt(50, answer);
        EXPECT_EQ(f.engine.link().busState(), BusState::Idle);
        ASSERT_EQ(f.listener.answers.size(), 1u);
        // The answer is reported with the station asked and its arrival time.
        EXPECT_EQ(f.listener.answers[0], (std::pair<uint8_t, Millis>{0x01, 50}));
        for (Millis t = 51; t < 2000; t += 50) {
            f.pollAt(t);
        }
        EXPECT_TRUE(f.transport.takeWritten().empty()) << "no repeat";
        EXPECT_EQ(f.count(Counter::FrameRetries), 0u);
        EXPECT_TRUE(f.listener.givenUp.empty());
    }
}

TEST_F(Requesting, OtherFramesWhileWaitingKeepTheWait) {
    clock.time = 0;
    send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
    // The echo comes from the PC, not from station 0x01. It is handed up, but the wait and its
    // repeat at 301 continue.
    arriveAt(10, kReadRam);  // the echo of the request
    EXPECT_EQ(engine.link().busState(), BusState::AwaitingAnswer);
    EXPECT_EQ(listener.frames.size(), 1u);
    pollAt(301);
    EXPECT_EQ(count(Counter::FrameRetries), 1u);
}

TEST_F(Requesting, BroadcastIsWrittenOnceAndLeavesTheBusIdle) {
    clock.time = 0;
    // Nobody answers a broadcast, so no repeat or give-up timer starts.
    send(kBroadcast, 0x0E, obj::kReadRam, {1, 0, 0, 4});
    EXPECT_EQ(transport.takeWritten().size(), 10u);
    EXPECT_EQ(engine.link().busState(), BusState::Idle);
    for (Millis t = 1; t < 3000; t += 10) {
        pollAt(t);
    }
    EXPECT_TRUE(transport.takeWritten().empty());
    EXPECT_TRUE(listener.givenUp.empty());
}

TEST_F(Requesting, OverlongRequestIsRefusedWithoutDisturbingTheOneInProgress) {
    clock.time = 0;
    send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
    transport.takeWritten();
    // 513 data bytes exceed the 512 allowed for a request. The send is refused, nothing is
    // written, and the waiting READ_RAM keeps its repeat.
    EXPECT_FALSE(send(0x01, 0x0E, 0x03, std::vector<uint8_t>(513, 0xAA)));
    EXPECT_TRUE(transport.takeWritten().empty());
    EXPECT_EQ(count(Counter::TxFrames), 1u);
    pollAt(301);
    EXPECT_EQ(transport.takeWritten(), kReadRam);  // the repeat is still the READ_RAM

    EXPECT_TRUE(send(0x01, 0x0E, 0x03, std::vector<uint8_t>(512, 0xAA)));
    // 518 bytes are 512 data bytes plus five header bytes and the check byte.
    EXPECT_EQ(transport.takeWritten().size(), 518u);
}

TEST_F(Requesting, NonRequestsAreWrittenOnceWithoutStatistics) {
    EXPECT_TRUE(send(0x03, 0x04, obj::kTokenAck));
    EXPECT_EQ(transport.takeWritten(), frameBytes(0x03, 0x04, obj::kTokenAck));
    EXPECT_EQ(listener.countEvents(StatusEvent::FrameWritten), 1u);
    EXPECT_EQ(count(Counter::TxFrames), 0u);
    EXPECT_EQ(engine.link().busState(), BusState::NotSet);  // untouched by a plain write
    EXPECT_TRUE(send(0x03, 0x04, 0x02, std::vector<uint8_t>(1000, 0x11)));  // no 512 limit
    pollAt(5000);
    EXPECT_TRUE(listener.givenUp.empty());
}

TEST_F(Requesting, OnlyTheStationAskedAnsweringWithTheBytesAskedForEndsTheWait) {
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
        bool answer;
        bool stray;  // an answer to the PC that answers nothing it waits for
    };
    // An answer must come from the station asked (0x01), be addressed to the PC (0x0E), and either
    // carry the four bytes asked for or be a NACK. Anything else addressed to the PC counts as a
    // stray, while a frame for another master is neither.
    const std::vector<Case> cases{
        {"the answer", kReadRamAck, true, false},
        {"a NACK", frameBytes(0x0E, 0x01, obj::kNack), true, false},
        {"from another station", frameBytes(0x0E, 0x05, 0x02, {1, 2, 3, 4}), false, true},
        {"NACK from another station", frameBytes(0x0E, 0x05, obj::kNack), false, true},
        {"one byte short", frameBytes(0x0E, 0x01, 0x02, {1, 2, 3}), false, true},
        {"one byte long", frameBytes(0x0E, 0x01, 0x02, {1, 2, 3, 4, 5}), false, true},
        {"to another master", frameBytes(0x0D, 0x01, 0x02, {1, 2, 3, 4}), false, false},
        {"another code", frameBytes(0x0E, 0x01, 0x06, {1, 2, 3, 4}), false, true},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.settings.ownAddress = 0x0E;
        f.clock.time = 0;
        f.send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
        f.arriveAt(50, c.frame);
        EXPECT_EQ(f.engine.link().awaitingAnswer(), !c.answer) << c.name;
        EXPECT_EQ(f.listener.answers.size(), c.answer ? 1u : 0u) << c.name;
        EXPECT_EQ(f.count(Counter::StrayAnswers), c.stray ? 1u : 0u) << c.name;
        EXPECT_EQ(f.listener.frames.size(), 1u) << c.name << ": handed up all the same";
    }
    // lastRequest keeps the address, sender and object of the latest request.
    LinkFixture f;
    f.send(0x05, 0x0E, obj::kReadGroup);
    EXPECT_EQ(f.engine.link().lastRequest().da, 0x05);
    EXPECT_EQ(f.engine.link().lastRequest().sa, 0x0E);
    EXPECT_EQ(f.engine.link().lastRequest().obj, obj::kReadGroup);
}

// At 1200 baud a 4-byte READ_RAM is repeated 301 ms after its first transmission and has
// an allowance of 200 ms: after a repeat the line stays quiet 501 ms for a late duplicate.
TEST_F(Requesting, RequestThatNeededItsRepeatKeepsTheLineQuietForALateDuplicate) {
    struct Case {
        const char* name;
        bool repeated;
        Millis answerAt;  // 0: none
        Millis quietUntil;
    };
    // The quiet period follows the example above. Answered after the repeat at 400, it lasts until
    // 400 + 501 = 901; given up at 602, it lasts until 1103. A request answered at once leaves no
    // quiet period beyond the answer itself.
    for (const Case& c : {Case{"answered at once", false, 100, 100},
                          Case{"answered after the repeat", true, 400, 901},
                          Case{"given up", true, 0, 602 + 501}}) {
        LinkFixture f;
        f.settings.ownAddress = 0x0E;
        f.clock.time = 0;
        f.send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
        // The loop ends as soon as the wait ends, so clock.time is the moment it ended.
        for (Millis t = 1; t <= 602; ++t) {
            if (t == c.answerAt) {
                f.arriveAt(t, kReadRamAck);
            }
            f.pollAt(t);
            if (!f.engine.link().awaitingAnswer()) {
                break;
            }
        }
        EXPECT_EQ(f.count(Counter::FrameRetries), c.repeated ? 1u : 0u) << c.name;
        const Millis now = f.clock.time;
        EXPECT_EQ(f.engine.link().busState(), BusState::Idle) << c.name;
        // One ms before quietUntil, a request may start only when there was no quiet period, that
        // is, when quietUntil is already past.
        EXPECT_EQ(f.engine.link().mayStartRequest(c.quietUntil - 1), c.quietUntil <= now)
            << c.name;
        EXPECT_TRUE(f.engine.link().mayStartRequest(c.quietUntil)) << c.name;
        if (c.quietUntil > now) {
            // The worker's next timer is the end of the quiet period.
            EXPECT_EQ(f.engine.link().nextTimer(), c.quietUntil) << c.name;
            // The duplicate answer comes meanwhile: a stray, and the line is still quiet.
            f.arriveAt(now + 200, kReadRamAck);
            EXPECT_EQ(f.count(Counter::StrayAnswers), 1u) << c.name;
            EXPECT_FALSE(f.engine.link().mayStartRequest(c.quietUntil - 1)) << c.name;
        }
    }
}

TEST_F(Requesting, ByteTimeoutLeavesTheRequestToItsDeadline) {
    settings.ownAddress = 0x0E;
    clock.time = 0;
    send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
    transport.takeWritten();
    // Three bytes of a header arrive; the byte timeout fires 72 ms later, at 172.
    arriveAt(100, {0x0E, 0x01, 0x02});  // a broken answer
    pollAt(172);
    EXPECT_EQ(count(Counter::ByteTimeouts), 1u);
    EXPECT_EQ(engine.link().busState(), BusState::AwaitingAnswer) << "nothing else may go out";
    EXPECT_FALSE(engine.link().mayStartRequest(172));
    pollAt(300);
    EXPECT_TRUE(transport.takeWritten().empty());
    pollAt(301);
    // The byte timeout did not move the repeat: it still goes out at 301.
    EXPECT_EQ(transport.takeWritten(), kReadRam) << "repeated";
    EXPECT_EQ(count(Counter::FrameRetries), 1u);
}

// The tail of a broken answer may arrive as whole frames; the repeat waits until the line
// has been silent for two byte times (rounded up, plus the clock's millisecond).
TEST_F(Requesting, RepeatWaitsForTwoByteTimesOfSilence) {
    struct Case {
        uint32_t baud;
        Millis repeatDue;  // the allowance plus 100 ms, plus 1
        Millis silence;
    };
    // Two byte times at eleven bits a byte. At 1200 baud, 2 × 9.17 ms = 18.3 ms, rounded up to 19,
    // plus 1 gives 20. At 19200 baud, 2 × 0.57 ms = 1.15 ms, rounded up to 2, plus 1 gives 3.
    for (const Case& c : {Case{1200, 301, 20}, Case{19200, 112, 3}}) {
        LinkFixture f;
        f.settings.baud = c.baud;
        f.clock.time = 0;
        f.send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
        f.transport.takeWritten();
        const Millis tailEnd = c.repeatDue - 1;
        // The tail ends one ms before the repeat was due, so the silence, not the deadline, now
        // decides.
        f.arriveAt(tailEnd, frameBytes(0x33, 0x44, 0x55));  // a frame cut from the tail
        for (Millis t = tailEnd + 1; t < tailEnd + c.silence; ++t) {
            f.pollAt(t);
        }
        EXPECT_TRUE(f.transport.takeWritten().empty()) << c.baud;
        // The timer moves from the repeat deadline to the end of the silence.
        EXPECT_EQ(f.engine.link().nextTimer(), tailEnd + c.silence) << c.baud;
        f.pollAt(tailEnd + c.silence);
        EXPECT_EQ(f.transport.takeWritten(), kReadRam) << c.baud;
    }
}

TEST_F(Requesting, SendReportsWhetherThePortTookTheFrame) {
    EXPECT_TRUE(send(0x03, 0x04, obj::kTokenAck));
    EXPECT_TRUE(send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4}));
    EXPECT_EQ(listener.countEvents(StatusEvent::FrameWritten), 2u);
    // Once the port is closed, both kinds of send report false and write nothing.
    engine.port().close();
    EXPECT_FALSE(send(0x03, 0x04, obj::kTokenAck));
    EXPECT_FALSE(send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4}));
    EXPECT_EQ(listener.countEvents(StatusEvent::FrameWritten), 2u) << "nothing was written";
}

class LineEvents : public LinkFixture, public ::testing::Test {};

TEST_F(LineEvents, LineBreaksAreCountedAndResetTheBusAtMostEvery250Ms) {
    // Every break counts as a bus init, but resets come at least 250 ms apart, measured from the
    // last reset. 1000 resets; 1100 and 1249 do not; 1250 does, though a break came 1 ms before;
    // 1300 does not; 1600 does.
    const std::vector<std::pair<Millis, unsigned>> breaks{{1000, 1}, {1100, 1}, {1249, 1},
                                                          {1250, 2}, {1300, 2}, {1600, 3}};
    uint32_t seen = 0;
    for (const auto& [t, resets] : breaks) {
        transport.injectBreak();
        pollAt(t);
        EXPECT_EQ(count(Counter::BusInits), ++seen);
        EXPECT_EQ(listener.resets, resets) << "at " << t;
    }
}

TEST_F(LineEvents, BusResetPurgesAndForgetsTheRequestInProgress) {
    clock.time = 0;
    send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});
    transport.deliver(kToken);
    // The reset also purges the token waiting on the line, so no frame is ever handed up.
    engine.link().busReset(10);
    EXPECT_EQ(engine.link().busState(), BusState::Idle);
    for (Millis t = 11; t < 2000; t += 10) {
        pollAt(t);
    }
    EXPECT_TRUE(listener.frames.empty());
    EXPECT_EQ(count(Counter::FrameRetries), 0u);
    EXPECT_TRUE(listener.givenUp.empty());
}

TEST_F(LineEvents, BusInitHoldsTheBreakFor200MsThenResets) {
    settings.ownAddress = 3;
    // With an own address set, start drives the break at 1000 and releases it with the bus reset
    // at 1200.
    engine.start(1000);
    EXPECT_TRUE(transport.breakOn());
    transport.deliver(kToken);  // heard during the break, discarded with the purge
    pollAt(1199);
    EXPECT_TRUE(transport.breakOn());
    EXPECT_EQ(listener.resets, 0u);
    pollAt(1200);
    EXPECT_FALSE(transport.breakOn());
    EXPECT_EQ(listener.resets, 1u);
    pollAt(1201);
    // The token delivered during the break was purged, so nothing is handed up after it.
    EXPECT_TRUE(listener.frames.empty());
}

TEST_F(LineEvents, ListenerStartsWithABusResetOnlyAndNeverDrivesABreak) {
    engine.start(1000);  // own address not set: no break
    EXPECT_FALSE(transport.breakOn());
    EXPECT_EQ(listener.resets, 1u);
    EXPECT_EQ(transport.lastMode(), OpenMode::Bus);
    EXPECT_EQ(transport.lastBaud(), kDefaultBaud);
    // An own address set after such a start does not make later bus inits drive a break. Each
    // still gives one reset, three in all.
    for (const uint8_t own : {0x10, 0xFD}) {
        settings.ownAddress = own;
        engine.busInit(2000);  // asked for by the program
        EXPECT_FALSE(transport.breakOn()) << int(own);
        EXPECT_FALSE(engine.link().busInitInProgress()) << int(own);
    }
    EXPECT_EQ(listener.resets, 3u);
}

TEST_F(LineEvents, LostPortIsReopenedAndCountedAsALineBreak) {
    const unsigned opensBefore = transport.opens();
    // A lost device is reopened at the next poll, and the loss counts as one bus init with one
    // reset.
    transport.loseDevice();
    pollAt(1000);
    EXPECT_EQ(transport.opens(), opensBefore + 1);
    EXPECT_EQ(engine.port().state(), PortState::Open);
    EXPECT_EQ(count(Counter::BusInits), 1u);
    EXPECT_EQ(listener.resets, 1u);

    // A port that cannot be reopened is tried at every poll; each try counts.
    transport.refuseOpens(true);
    transport.loseDevice();
    pollAt(1001);
    pollAt(1002);
    EXPECT_EQ(engine.port().state(), PortState::Closed);
    // Counted so far: the first loss, then one failed try at each of 1001 and 1002.
    EXPECT_EQ(count(Counter::BusInits), 3u);
    transport.refuseOpens(false);
    // Once opens are allowed, the next poll reopens the port.
    pollAt(1300);
    EXPECT_EQ(engine.port().state(), PortState::Open);
}

TEST_F(LineEvents, LostAdapterThatDoesNotReopenStaysFailed) {
    transport.setRetriesAfterLoss(false);
    transport.refuseOpens(true);
    transport.loseDevice();
    for (Millis t = 1000; t < 1010; ++t) {
        pollAt(t);
    }
    // The state is Failed, not Closed: without retries after loss the port is left alone.
    EXPECT_EQ(engine.port().state(), PortState::Failed);
    EXPECT_EQ(count(Counter::BusInits), 1u);  // one reopen attempt, then no more
}

TEST_F(LineEvents, WorkerMayWaitUntilTheNextTimerIsDue) {
    constexpr int kMax = 50;
    // With no timer pending, the cap is returned.
    EXPECT_EQ(engine.msUntilDue(1000, kMax), kMax);  // nothing pending
    clock.time = 1000;
    send(0x01, 0x0E, obj::kReadRam, {1, 0, 0, 4});  // repeat due after 1301
    // From 1000 the repeat at 1301 lies beyond the cap; at 1290 it is 11 ms away, and at 1301 it
    // is due now.
    EXPECT_EQ(engine.msUntilDue(1000, kMax), kMax);
    EXPECT_EQ(engine.msUntilDue(1290, kMax), 11);
    EXPECT_EQ(engine.msUntilDue(1301, kMax), 0);
    arriveAt(1100, {0x0E, 0x01});  // half frame: byte timeout due after 1171
    // 22 = 1172 - 1150: the half frame's byte timeout falls 72 ms after its bytes, sooner than the
    // repeat.
    EXPECT_EQ(engine.msUntilDue(1150, kMax), 22);
    transport.loseDevice();
    transport.refuseOpens(true);
    pollAt(1160);
    EXPECT_EQ(engine.msUntilDue(1160, kMax), 1);  // a closed serial port is retried each ms

    LinkFixture looped;
    looped.settings.loopback = true;
    looped.send(0x03, 0x04, obj::kTokenAck);
    // A frame waiting to be looped back makes the worker poll at once.
    EXPECT_EQ(looped.engine.msUntilDue(1000, kMax), 0);
}

TEST_F(LineEvents, LoopbackFeedsEveryWrittenFrameBackExactlyOnce) {
    settings.loopback = true;
    send(0x04, 0x03, obj::kToken);
    send(0x03, 0x04, obj::kTokenAck);  // two writes before the next poll
    for (Millis t = 1000; t < 1010; ++t) {
        pollAt(t);
    }
    // Each written frame comes back once, in the order it was written.
    ASSERT_EQ(listener.frames.size(), 2u);
    EXPECT_EQ(listener.frames[0].obj, obj::kToken);
    EXPECT_EQ(listener.frames[1].obj, obj::kTokenAck);
}

}  // namespace
}  // namespace buslink::testing
