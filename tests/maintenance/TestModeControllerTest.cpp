// The test-mode window's logic over a recorded link: the frames and commands in order,
// the sequence numbers they carry, the revert, and where the tag comes from.
#include "MaintenanceFixture.h"
#include "maintenance/TestModeController.h"

namespace orvane::test {
namespace {

struct TRecordedLink {
    QStringList Sent;  // "cmd 40" / "frame AA 01" (sequence number, outputs), "drain"
    bool Up = true;
    bool Drains = true;
    TMonotonicMs Now = 1'000;
    TMonotonicMs Answer = 0;  // the device's last frame
    TTestModeLink Link() {
        return {[this](int device, std::uint8_t command) {
                    if (Up)
                        Sent << QStringLiteral("%1 cmd %2").arg(device).arg(command, 2, 16, QLatin1Char('0'));
                    return Up;
                },
                [this](int device, const QByteArray& data) {
                    if (Up)
                        Sent << QStringLiteral("%1 frame %2").arg(device).arg(QString::fromLatin1(data.mid(2).toHex(' ')));
                    return Up;
                },
                [this] { return Up; },
                [this](int) { return Answer; },
                [this] { return Now; },
                [this] {
                    Sent << QStringLiteral("drain");
                    return Drains;
                }};
    }
};

TEST(TestModeController, FramesCommandsAndRevert) {
    TRecordedLink link;
    TTestModeController test(link.Link());
    test.Tag = {true, 0x200, 100};
    test.Outputs.SetText("0000 0001");
    ASSERT_TRUE(test.EnableTestMode(170));
    ASSERT_TRUE(test.StartRepeating());
    EXPECT_TRUE(test.isTestModeActive());
    test.RepeatTimerTimer();
    test.DisableTestMode();
    test.RepeatTimerTimer();  // stopped: nothing
    EXPECT_EQ(link.Sent, (QStringList{"100 cmd 40", "100 frame aa 01", "100 frame 55 01", "100 cmd 40",
                                      "100 cmd 41"}));
    EXPECT_FALSE(test.isTestModeActive());
    EXPECT_EQ(test.SequenceNumber(), kFirstSequenceNumber);
}

TEST(TestModeController, ALostLinkRevertsOnItsReturn) {
    TRecordedLink link;
    TTestModeController test(link.Link());
    test.Tag = {true, 0x200, 100};
    ASSERT_TRUE(test.StartRepeating());
    link.Up = false;
    test.LinkLost();
    test.RepeatTimerTimer();
    test.DisableTestMode();  // the window closes meanwhile: 0x41 cannot go out yet
    link.Up = true;
    test.LinkBack();
    test.LinkBack();
    EXPECT_EQ(link.Sent, (QStringList{"100 frame aa 00", "100 cmd 41"}));
    EXPECT_FALSE(test.Enabled());
}

// Stop, restart and exit: 0x41 is queued and waited out before the connection goes; a
// revert that could not leave goes out when the link is back.
TEST(TestModeController, TheCommunicationStoppingLeavesTestModeFirst) {
    const struct {
        const char* name;
        bool enable;
        bool drains;
        QStringList sent;
        QStringList afterReturn;
    } rows[] = {
        {"never enabled", false, true, {}, {}},
        {"enabled, drained", true, true, {"100 cmd 41", "drain"}, {}},
        {"enabled, queue stuck", true, false, {"100 cmd 41", "drain"}, {"100 cmd 41"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TRecordedLink link;
        TTestModeController test(link.Link());
        test.Tag = {true, 0x200, 100};
        if (row.enable) {
            ASSERT_TRUE(test.EnableTestMode(170));
            ASSERT_TRUE(test.StartRepeating());
        }
        link.Sent.clear();
        link.Drains = row.drains;
        test.CommunicationStopping();
        EXPECT_FALSE(test.isTestModeActive());
        EXPECT_EQ(link.Sent, row.sent);
        link.Sent.clear();
        link.Up = false;
        test.CheckLink();
        link.Up = true;
        test.CheckLink();
        EXPECT_EQ(link.Sent, row.afterReturn);
        EXPECT_FALSE(test.Enabled());
    }
}

// A device that leaves the window's frames unanswered for 5 s is a lost link: the timer
// stops, and its next frame brings 0x41.
TEST(TestModeController, ASilentDeviceStopsTheTimerAndItsAnswerReverts) {
    TRecordedLink link;
    TTestModeController test(link.Link());
    test.Tag = {true, 0x200, 100};
    ASSERT_TRUE(test.StartRepeating());  // sent at 1000
    link.Now += kTestModeNoAnswerMs;
    test.CheckLink();
    EXPECT_TRUE(test.isTestModeActive());  // not yet past the limit
    link.Now += 1;
    test.CheckLink();
    EXPECT_FALSE(test.isTestModeActive());
    link.Sent.clear();
    test.RepeatTimerTimer();
    test.CheckLink();
    EXPECT_TRUE(link.Sent.isEmpty());
    link.Answer = link.Now;
    test.CheckLink();
    test.CheckLink();
    EXPECT_EQ(link.Sent, QStringList{"100 cmd 41"});
    EXPECT_FALSE(test.Enabled());
}

TEST(TestModeController, SequenceZeroRefusedAndNoFramesWithoutTag) {
    TRecordedLink link;
    TTestModeController test(link.Link());
    TScriptedMessageBoxes boxes;
    boxes.Answer(mrOk);
    EXPECT_FALSE(test.EnableTestMode(0));
    EXPECT_EQ(boxes.Shown, QStringList{"Msg_Error_TestMode_Sequence"});
    EXPECT_FALSE(test.StartRepeating());
    test.DisableTestMode();  // never enabled: nothing to revert
    EXPECT_TRUE(link.Sent.isEmpty());
}

TEST(TestModeController, TagFromTheTargetsListFileFirst) {
    TDeviceTable devices;
    TGlobalDeviceList global;
    for (int bus : {1, 100}) {
        global[bus].DeviceName = bus == 1 ? "Boiler" : "Room unit";
        devices[bus].DeviceName = global[bus].DeviceName;
    }
    devices[1].RamList = {"RLTAG_TestModeInputData=512"};
    const struct {
        int target;
        std::uint32_t roomTag;  // 0: the room unit has none
        TTestModeTag tag;
        QString text;
    } rows[] = {
        {100, 640, {true, 640, 100}, "0x0280 - RLTAG_TestModeInputData"},
        {100, 0, {true, 512, 1}, "0x0200 - RLTAG_TestModeInputData (from 1: Boiler)"},
        {1, 640, {true, 512, 1}, "0x0200 - RLTAG_TestModeInputData"},
    };
    for (const auto& row : rows) {
        devices[100].RamList = row.roomTag ? QStringList{QStringLiteral("RLTAG_TestModeInputData=%1").arg(row.roomTag)}
                                           : QStringList{};
        const TTestModeTag tag = ResolveTestModeTag(devices, global, row.target);
        EXPECT_EQ(tag.Found, row.tag.Found);
        EXPECT_EQ(tag.Address, row.tag.Address);
        EXPECT_EQ(tag.Device, row.tag.Device);
        EXPECT_EQ(TestModeTagText(tag, row.target, devices), row.text);
    }
    EXPECT_EQ(TestModeTagText({}, 100, devices), "Could not find RLTAG_TestModeInputData tag!");
}

}  // namespace
}  // namespace orvane::test
