// The protocol handler with a station in trouble: fresh means the station said so, and a
// station that may have restarted as another firmware is asked for its checksum again
// before its answers count and writes reach it.
#include <gtest/gtest.h>

#include "ring_fixture.h"

namespace buslink::testing {
namespace {

// Station 1 as the peer's station, answering as told: plainly, not at all, with a NACK, or
// with fewer bytes than asked for; its checksum answer carries `checksum`.
struct TroubledStation {
    enum Mode { Answers, Silent, Nack, Short } mode = Answers;
    uint32_t checksum = 0x12345678;

    ProtocolFixture::Peer peer() {
        return [this](const ReceivedFrame& f) -> std::vector<uint8_t> {
            if (f.obj == obj::kToken && f.da == 5) {
                return frameBytes(f.sa, 5, obj::kTokenAck);
            }
            if (f.da != 1 || mode == Silent) {
                return {};
            }
            if (mode == Nack) {
                return frameBytes(f.sa, 1, obj::kNack);
            }
            if (f.obj == obj::kReadRomChecksum) {
                return frameBytes(f.sa, 1, obj::kReadRomChecksumAck,
                                  {static_cast<uint8_t>(checksum >> 24),
                                   static_cast<uint8_t>(checksum >> 16),
                                   static_cast<uint8_t>(checksum >> 8),
                                   static_cast<uint8_t>(checksum)});
            }
            const size_t asked = f.data.size() >= 4 ? f.data[3] : 0;
            return frameBytes(f.sa, 1, static_cast<uint8_t>(f.obj + 1),
                              std::vector<uint8_t>(mode == Short ? asked - 1 : asked, 0x42));
        };
    }
};

// The PC in the ring with station 1 as told, keeping RAM 0x100-0x101 of it fresh.
struct TroubledRing : HoldingInRing {
    TroubledRing() {
        peer = station.peer();
        settings.activeTime = 10;
        cache.request(0, 1, 0x100, 2);
    }
    bool fresh() {
        uint8_t value[2];
        return cache.read(0, 1, 0x100, 2, value);
    }
    TroubledStation station;
};

// Station 1 misses an answer (so its checksum is asked again), then answers again, with
// `checksum` when asked for it.
void missAnAnswer(TroubledRing& f, uint32_t checksum) {
    f.devices.setLastAnswer(1, f.clock.time);
    f.station.mode = TroubledStation::Silent;
    holdOnce(f);
    f.station.mode = TroubledStation::Answers;
    f.station.checksum = checksum;
}

// Fresh means the station said so: a read the station did not answer with the bytes asked
// for leaves its range stale once the PC has finished with it.
TEST(Freshness, AReadEndingWithoutItsAnswerLeavesItsRangeStale) {
    struct Case {
        const char* name;
        TroubledStation::Mode mode;
        bool fresh;
    };
    for (const Case& c : {Case{"answered", TroubledStation::Answers, true},
                          Case{"silent", TroubledStation::Silent, false},
                          Case{"refused", TroubledStation::Nack, false},
                          Case{"too short", TroubledStation::Short, false}}) {
        TroubledRing f;
        holdOnce(f);
        ASSERT_TRUE(f.fresh()) << c.name;
        f.station.mode = c.mode;
        holdOnce(f);
        EXPECT_EQ(f.fresh(), c.fresh) << c.name;
    }
}

// Master 5 keeps the token: after five seconds without asking, the PC's requested ranges
// are stale; what another master's reads keep filling is not touched.
TEST(Freshness, AMasterKeptFromAskingForFiveSecondsDropsWhatItAskedFor) {
    TroubledRing f;
    holdOnce(f);
    const Millis lastAsked = f.written(obj::kReadRam).back().at;
    const uint8_t snooped[2] = {7, 8};
    f.cache.add(0, 1, 0x500, 2, snooped);
    f.runUntil(lastAsked + 4900);
    EXPECT_TRUE(f.fresh());
    f.runUntil(lastAsked + 5100);
    EXPECT_FALSE(f.fresh());
    uint8_t value[2];
    EXPECT_TRUE(f.cache.read(0, 1, 0x500, 2, value));
    holdOnce(f);
    EXPECT_TRUE(f.fresh()) << "fresh again once answered";
}

// Master 5 offers the token: taken (acknowledged at once) it is the ring at work; offered
// again to the same or the next address, nobody took it, and master 5 is searching.
TEST(Identity, AMasterWhoseTokenOfferNobodyTakesIsCheckedAgain) {
    struct Case {
        const char* name;
        std::vector<uint8_t> after;
        bool recheck;
    };
    for (const Case& c : {Case{"taken", frameBytes(5, 9, obj::kTokenAck), false},
                          Case{"offered again", frameBytes(9, 5, obj::kToken), true},
                          Case{"next address", frameBytes(10, 5, obj::kToken), true}}) {
        HoldingInRing f;
        f.runUntil(f.clock.time + 100);  // master 5 has taken the PC's token
        f.peer = nullptr;
        ASSERT_FALSE(f.devices.recheckPending(5));
        f.deliver(frameBytes(9, 5, obj::kToken));
        f.runUntil(f.clock.time + 60);
        ASSERT_FALSE(f.devices.recheckPending(5)) << c.name;
        f.deliver(c.after);
        f.runUntil(f.clock.time + 60);
        EXPECT_EQ(f.devices.recheckPending(5), c.recheck) << c.name;
    }
}

// A station that missed an answer may have restarted: when it is heard again its checksum
// is asked for anew. The same checksum changes nothing; another one means another
// firmware, so the station is lost (its bytes stale) and learnt again. What it answers
// before its checksum comes is held, not fresh (it may come from another firmware's memory
// at the old one's addresses): fresh once the checksum is the same, dropped otherwise.
TEST(Identity, AStationThatMissedAnAnswerIsAskedItsChecksumAgain) {
    struct Case {
        uint32_t checksum;
        bool lost;
    };
    for (const Case& c : {Case{0x12345678, false}, Case{0x0BADF00D, true}}) {
        TroubledRing f;
        missAnAnswer(f, c.checksum);
        ASSERT_TRUE(f.devices.recheckPending(1));
        f.recorder.events.clear();
        bool freshWhileChecked = false;
        std::optional<bool> freshWhenChecked;
        for (int i = 0; i < 3 && f.devices.recheckPending(1); ++i) {
            f.takeToken();
            f.runUntil(f.clock.time + 2000, [&] {
                const bool pending = f.devices.recheckPending(1);
                freshWhileChecked |= pending && f.fresh();
                if (!pending && !freshWhenChecked) {
                    freshWhenChecked = f.fresh();
                }
                return !f.handler.tokenHeld();
            });
        }
        EXPECT_FALSE(f.devices.recheckPending(1));
        EXPECT_FALSE(freshWhileChecked);
        EXPECT_EQ(freshWhenChecked, std::optional<bool>(!c.lost)) << "the held answer";
        holdOnce(f);
        EXPECT_TRUE(f.fresh()) << "answered after its checksum came";
        EXPECT_FALSE(f.written(obj::kReadRomChecksum).empty());
        EXPECT_EQ(f.devices.checksum(1), c.checksum);
        EXPECT_EQ(f.recorder.values(Event::StationLost),
                  c.lost ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        EXPECT_EQ(f.recorder.count(Event::IdentityKnown) > 0, c.lost);
    }
}

// A write queued for a station whose checksum is asked again waits for the answer: the same
// checksum lets it out after the question, another firmware's drops it unsent.
TEST(Identity, AWriteToAStationCheckedAgainWaitsForItsChecksum) {
    for (const auto& [checksum, sent] : {std::pair{0x12345678u, true}, std::pair{0x0BADF00Du, false}}) {
        TroubledRing f;
        missAnAnswer(f, checksum);
        ASSERT_TRUE(f.devices.recheckPending(1));
        f.queue.push({1, f.settings.ownAddress, obj::kWriteRam, {0x00, 0x60, 0x00, 0x01, 0x0E}});
        for (int i = 0; i < 4; ++i) {
            holdOnce(f);
        }
        const auto question = f.written(obj::kReadRomChecksum);
        const auto writes = f.written(obj::kWriteRam);
        ASSERT_FALSE(question.empty());
        EXPECT_EQ(writes.size(), sent ? 1u : 0u) << std::hex << checksum;
        if (!writes.empty()) {
            EXPECT_GT(writes.front().at, question.back().at) << "written only once confirmed";
        }
        EXPECT_EQ(f.queue.size(), 0u);
    }
}

}  // namespace
}  // namespace buslink::testing
