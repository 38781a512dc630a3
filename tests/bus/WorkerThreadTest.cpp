// The callbacks on a worker thread of their own while the GUI thread takes their work,
// reads the cache, runs the timers and restarts the communication.
#include "SessionFixture.h"

#include <thread>

namespace orvane::testing {
namespace {

TEST(WorkerThread, CallbacksRaceTheGuiThreadAndRestartsSafely) {
    TSessionRig rig;
    rig.session->SetMonitorListening(true);
    rig.StartRunning();
    constexpr int kRestarts = 20;
    for (int round = 0; round < kRestarts; ++round) {
        TFakeBus& bus = rig.bus;
        std::atomic<int> frames{0};
        rig.bus.RunOnWorker([&bus, &frames] {
            const std::vector<std::uint8_t> data(8, 0x11);
            while (!bus.StopRequested) {
                bus.Frame(14, 1, 0x0B);  // asks the PC for its group
                bus.Frame(14, 1, 0x02, data);
                bus.Frame(2, 1, 0xAA);
                bus.Frame(3, 14, 0xAA);  // the PC holds the token
                bus.Event(4);
                bus.Event(8);
                bus.Event(11);
                bus.Event(1000, 0, nullptr);
                ++frames;
            }
        });
        std::uint8_t buffer[4];
        TCapturedBatch monitorRows;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (frames < 50) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
            rig.session->ProcessQueuedWork();
            rig.State().Monitor.Take(monitorRows);
            rig.session->Supervisor().UpdateIndicatorTimerTimer();
            rig.session->Cache().ksCacheRead(0, 1, 0, 4, buffer);
            std::this_thread::yield();
        }
        EXPECT_GT(rig.Comm().FrameTimeouts, 0);  // the PC held the token meanwhile
        rig.session->RestartCommunication(QStringLiteral("round %1").arg(round));
        ASSERT_TRUE(rig.Comm().Connected);
    }
    rig.session->ProcessQueuedWork();
    EXPECT_EQ(rig.trace.Lines().filter("RestartCommunication [round").size(), kRestarts);
    EXPECT_FALSE(rig.DrainMonitor().empty());
    EXPECT_FALSE(rig.bus.TxFrames().empty());
    for (const TSentFrame& answer : rig.bus.TxFrames())
        EXPECT_EQ(answer.Data, (std::vector<std::uint8_t>{0x76, 0x40}));
}

}  // namespace
}  // namespace orvane::testing
