// The library's callbacks: what frames and status events do to the session's state, the
// answers to identity questions, and the window work they queue.
#include "SessionFixture.h"
#include "bus/MonitorLine.h"

namespace orvane::testing {
namespace {

// kPc is the address the session answers as; the two object codes are the token frames fed in
// below.
constexpr std::uint32_t kPc = 14;
constexpr std::uint32_t kToken = 0xA9;
constexpr std::uint32_t kTokenAck = 0xAA;

class CallbackTest : public SessionTest {
protected:
    // Starts the connection and runs its queued work, then empties the monitor and the call record
    // so each test sees only its own traffic.
    void SetUp() override {
        session->StartCommunication();
        session->ProcessQueuedWork();
        DrainMonitor();
        bus.ClearCalls();
    }
};

TEST_F(CallbackTest, FramesRecordTimesMasterAndDiscovery) {
    struct {
        std::uint32_t da, sa, obj;
        bool dataFromOthers;  // LastDataReceived moves
        // The activeMaster expected afterwards; 255 is the value reset below, so it means left
        // unchanged.
        int master;
    } cases[] = {
        {1, kPc, 0x01, false, 255},  // the PC's own request
        {kPc, 1, 0x02, true, 255},
        {2, 1, kTokenAck, true, 1},
    };
    // Each case resets the flags it checks and advances the clock 50 ms, so the times compared
    // belong to this frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj);
        Comm().LastDataReceived = 0;
        Comm().activeMaster = 255;
        State().RunDeviceDiscoveredOrLost = false;
        State().searchCompleted = false;
        State().AutoCacheClearDone = true;
        clock.Advance(50);
        // Every frame stamps both times, clears AutoCacheClearDone and sets searchCompleted; of
        // these cases, only the TOKEN_ACK from 1 names an active master and requests discovery.
        bus.Frame(c.da, c.sa, c.obj);
        const TMonotonicMs now = clock.MonotonicMs();
        EXPECT_EQ(State().LastFrameTime, now);
        EXPECT_EQ(State().LastCommunicationTime, now);
        EXPECT_FALSE(State().AutoCacheClearDone);
        EXPECT_TRUE(State().searchCompleted);
        EXPECT_EQ(Comm().LastDataReceived, c.dataFromOthers ? now : 0);
        EXPECT_EQ(Comm().activeMaster, c.master);
        EXPECT_EQ(State().RunDeviceDiscoveredOrLost.load(), c.master != 255);
    }
    // Runs the window work the frames queued; it reports master 1 and destination 2.
    session->ProcessQueuedWork();
    EXPECT_EQ(host.News.Master, 1);
    EXPECT_EQ(host.News.Destination, 2);
    EXPECT_EQ(host.News.DestinationFrames, 2u);
}

TEST_F(CallbackTest, OnlyIdentityQuestionsToThePcAreAnswered) {
    struct {
        std::uint32_t da, obj;
        std::uint32_t answer;  // 0: none
        std::vector<std::uint8_t> data;
    } cases[] = {
        {kPc, 0x09, 0x0A, {0xFF, 0xFF, 0xFF, 0xFF}},
        {kPc, 0x0B, 0x0C, {0x76, 0x40}},
        {3, 0x09, 0, {}},
        {3, 0x0B, 0, {}},
        {kPc, 0x01, 0, {}},
    };
    // Each frame comes from 1. Only 0x09 and 0x0B sent to kPc get an answer, which goes back to 1
    // from kPc with fixed data.
    for (const auto& c : cases) {
        // Labels each case as address times 256 plus object, so every case has its own label.
        SCOPED_TRACE(c.da * 256 + c.obj);
        bus.ClearCalls();
        bus.Frame(c.da, 1, c.obj);
        const std::vector<TSentFrame> sent = bus.TxFrames();
        ASSERT_EQ(sent.size(), c.answer != 0 ? 1u : 0u);
        if (c.answer == 0)
            continue;
        EXPECT_EQ(sent[0].DA, 1u);
        EXPECT_EQ(sent[0].SA, kPc);
        EXPECT_EQ(sent[0].OBJ, c.answer);
        EXPECT_EQ(sent[0].Data, c.data);
    }
}

TEST_F(CallbackTest, FrameTimeoutsCountOnlyWhileThePcHoldsTheToken) {
    struct {
        std::function<void(TFakeBus&)> step;
        int timeouts;
    } steps[] = {
        {[](TFakeBus& b) { b.Event(4); }, 0},                  // not holding
        {[](TFakeBus& b) { b.Frame(kPc, 3, kToken); }, 0},     // offered the token
        {[](TFakeBus& b) { b.Frame(3, kPc, kTokenAck); }, 0},  // its TOKEN_ACK's echo
        {[](TFakeBus& b) {
             b.Event(4);
             b.Event(4);
         },
         2},                                                // holding
        {[](TFakeBus& b) { b.Frame(5, kPc, kToken); }, 2},  // passed on
        {[](TFakeBus& b) { b.Event(4); }, 2},
        {[](TFakeBus& b) { b.Frame(3, kPc, kTokenAck); }, 2},
        {[](TFakeBus& b) {
             b.Frame(kPc, 5, kTokenAck);
             b.Event(4);
         },
         2},  // taken by 5
        {[](TFakeBus& b) {
             b.Frame(3, kPc, kTokenAck);
             b.Event(0);
             b.Event(4);
         },
         2},  // reset
    };
    // Counts add up across steps. Holding starts with the echo of the PC's TOKEN_ACK to 3 after an
    // offer; the TOKEN_ACK from 5 and the reset by event 0 each leave the next timeout uncounted.
    int index = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(index++);
        s.step(bus);
        EXPECT_EQ(Comm().FrameTimeouts, s.timeouts);
    }
}

TEST_F(CallbackTest, StatusEventsSetTheBusState) {
    struct {
        std::uint32_t event;
        const char* text;
        bool busInit;
        bool finished;
        bool discovered;
        bool updateTimer;
    } cases[] = {
        {0, nullptr, true, false, false, false},  // this library's bus reset
        {2, nullptr, true, false, false, false},
        {8, nullptr, false, false, false, false},
        {2, nullptr, true, false, false, false},
        {11, nullptr, false, true, true, true},
        {1, nullptr, false, true, true, false},
        {3, nullptr, false, true, true, false},
        {1000, nullptr, false, true, false, false},
        {1000, "GSM link up", false, true, false, false},
    };
    // Cases run in order on one session, so each checks the state left by the events so far; the
    // second event 2 sets bus init again after 8 cleared it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        State().RunDeviceDiscoveredOrLost = false;
        host.UpdateTimerEnabled = false;
        const int redraws = host.Redraws;
        bus.Event(c.event, 0, c.text);
        session->ProcessQueuedWork();
        EXPECT_EQ(Comm().Performing_Bus_Init, c.busInit);
        EXPECT_EQ(Comm().Bus_Init_Finished, c.finished);
        EXPECT_EQ(State().RunDeviceDiscoveredOrLost.load(), c.discovered);
        EXPECT_EQ(host.UpdateTimerEnabled, c.updateTimer);
        // Only events 0, 2 and 8 queue a redraw.
        const bool redrawn = c.event == 0 || c.event == 2 || c.event == 8;
        EXPECT_EQ(host.Redraws > redraws, redrawn);
        // Event 1000's text becomes the relay status text.
        if (c.event == 1000) {
            EXPECT_EQ(State().strRelayon_to_GPRS_Status, QString::fromLatin1(c.text));
        }
    }
}

TEST_F(CallbackTest, MonitorGetsFramesAndEventsOnlyWhileListening) {
    // 20 data bytes, which the monitor shows as length 0014 in hex.
    const std::vector<std::uint8_t> data(20, 0x41);
    bus.Frame(kPc, 1, 0x02, data);
    // Nothing reaches the monitor before listening starts.
    EXPECT_TRUE(DrainMonitor().empty());

    session->SetMonitorListening(true);
    bus.Frame(kPc, 1, 0x02, data);
    for (std::uint32_t event : {2u, 4u, 5u, 6u, 7u, 9u, 11u, 12u}) bus.Event(event);
    const std::vector<TMonitorLine> lines = DrainMonitor();
    // One line for the frame and seven for the eight events, so one of those events produces no
    // line.
    ASSERT_EQ(lines.size(), 8u);
    const TMonitorLine& frame = lines[0];
    // With no valid library stamp the time comes from the fixture's clock, the same fallback the
    // stamp test below shows.
    EXPECT_EQ(frame.Time, "20260115 12:00:00.000");
    EXPECT_EQ(frame.DA, "0e");
    EXPECT_EQ(frame.SA, "01");
    EXPECT_EQ(frame.OBJ, "02 -- READ_RAM_ACK");
    EXPECT_EQ(frame.L, "0014");
    EXPECT_EQ(frame.CRC, "5a");
    QStringList events;
    for (std::size_t i = 1; i < lines.size(); ++i) events << lines[i].OBJ;
    EXPECT_EQ(events, (QStringList{"<BUS_INIT>", "<FRAME_TIMEOUT>", "<CRC_ERROR>", "<BYTE_TIMEOUT>",
                                   "<MSG_9>", "<BUS_INIT_FINISHED>", "<MSG_12>"}));
}

std::uint64_t Stamp(int year, int month, int day, int hour, int minute, int second, int ms) {
    // Packs the fields from the low bits up: ms in bits 0-9, seconds from bit 10, minutes from 16,
    // hours from 22, day from 27, month from 32, year from 36.
    return static_cast<std::uint64_t>(ms) | static_cast<std::uint64_t>(second) << 10 |
           static_cast<std::uint64_t>(minute) << 16 | static_cast<std::uint64_t>(hour) << 22 |
           static_cast<std::uint64_t>(day) << 27 | static_cast<std::uint64_t>(month) << 32 |
           static_cast<std::uint64_t>(year) << 36;
}

TEST_F(CallbackTest, FrameTimeIsTheLibrarysStampWhenItIsValid) {
    struct {
        std::uint64_t stamp;
        const char* time;
    } cases[] = {
        {Stamp(2024, 3, 5, 10, 20, 30, 456), "20240305 10:20:30.456"},
        {Stamp(2024, 3, 5, 10, 20, 30, 1000), "20260115 12:00:00.000"},
        {Stamp(2024, 13, 5, 10, 20, 30, 0), "20260115 12:00:00.000"},
        {Stamp(2024, 2, 30, 10, 20, 30, 0), "20260115 12:00:00.000"},
        {Stamp(2024, 3, 0, 10, 20, 30, 0), "20260115 12:00:00.000"},
        {Stamp(2024, 3, 5, 24, 0, 0, 0), "20260115 12:00:00.000"},
        {Stamp(2024, 3, 5, 10, 60, 0, 0), "20260115 12:00:00.000"},
        {Stamp(0, 3, 5, 10, 20, 30, 0), "20260115 12:00:00.000"},
        {~std::uint64_t{0}, "20260115 12:00:00.000"},
    };
    session->SetMonitorListening(true);
    // An out-of-range field, day 30 of February, year 0 or all bits set each make the monitor fall
    // back to the clock time.
    for (const auto& c : cases) {
        std::uint8_t bytes[8];
        // The stamp is handed over as 8 bytes, least significant first.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(c.stamp >> (8 * i));
        bus.Frame(kPc, 1, 0x02, {}, bytes);
        const std::vector<TMonitorLine> lines = DrainMonitor();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Time, c.time) << c.time;
    }
}

TEST_F(CallbackTest, WorkOfAStoppedConnectionIsDropped) {
    // Event 11 queues work that would enable the update timer; stopping communication first drops
    // that work without running it.
    bus.Event(11);
    session->StopCommunication();
    host.UpdateTimerEnabled = false;
    session->ProcessQueuedWork();
    EXPECT_FALSE(host.UpdateTimerEnabled);
}

}  // namespace
}  // namespace orvane::testing
