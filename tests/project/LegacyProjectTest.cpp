/*
 * Reads legacy .ppf projects through ReadProjectSettings and ReadProjectWatches into a
 * TStandaloneProjectHost, and checks defaults, value conversions, where watch lines may appear and
 * which error boxes are raised. Each test writes CRLF text into a temporary Old.ppf. Settings and
 * watches are read by separate calls on the same file. TScriptedBoxes supplies the expected
 * message boxes and their answers.
 */
#include "ProjectFixture.h"
#include "ProjectTestSupport.h"
#include "project/LegacySettings.h"
#include "project/LegacyWatches.h"

#include <QTemporaryDir>

namespace orvane {
namespace {

using test::LegacyLine;
using test::TScriptedBoxes;
using test::WriteBytes;

// Builds one legacy watch line from a record with only the type and reference set, as Latin-1
// bytes ended by CRLF like the rest of the file.
QByteArray Line(const QString& type, const QString& reference) {
    TSetData record;
    record.WatchType = type;
    record.Reference = reference;
    return LegacyLine(record).toLatin1() + "\r\n";
}

class LegacyProjectTest : public ::testing::Test {
protected:
    // Always writes to the same Old.ppf, so a second Write in one test replaces the first file's
    // contents.
    QString Write(const QByteArray& text) {
        WriteBytes(path_, text);
        return path_;
    }
    QTemporaryDir dir_;
    QString path_ = dir_.filePath("Old.ppf");
    TStandaloneProjectHost host_;
};

TEST_F(LegacyProjectTest, SettingsWithTheirOwnDefaults) {
    Write("[ProjectSettings]\r\n# Version=2.1\r\n# NumberOfObjects=0\r\n# Resolution=1024x768\r\n"
          "[MainSettings]\r\n# MainTop=5\r\n# MainLeft=6\r\n# MainHeight=500\r\n"
          "[LogSettings]\r\n# LogFile=C:\\log.csv\r\n# LimitLogFile=1\r\n# LogTimeSize=$1E\r\n"
          "[ChartSettings]\r\n# ChartXMul=2\r\n# ChartCrossHair=-1\r\n# ChartSeries=A;B\r\n"
          "[ChartColors]\r\nREF_1=255\r\nREF_2 = 65280\r\n"
          "[HistoryList]\r\n1=E2_A\r\n1=E2_B\r\n"
          "[HistorySettings]\r\n# HistoryLevel=2\r\n");
    // Starts at -1 so the check below proves the reader set it; NumberOfObjects=0 comes back as 1.
    int watchCount = -1;
    ASSERT_TRUE(ReadProjectSettings(path_, watchCount, host_));
    EXPECT_EQ(watchCount, 1);
    EXPECT_EQ(host_.ScreenResolution, QStringLiteral("1024x768"));
    EXPECT_TRUE(host_.Placement.Maximized());  // no "# MainWidth"
    EXPECT_EQ(host_.Log.LogFile, QStringLiteral("C:\\log.csv"));
    EXPECT_TRUE(host_.Log.LimitLogFile);
    // LogFileSize and LogNrofLogFiles are absent from the file, so 2048 and 50 are the reader's
    // own defaults.
    EXPECT_EQ(host_.Log.LogFileSize, 2048);
    EXPECT_EQ(host_.Log.LogNrofLogFiles, 50);
    // The $ prefix marks hexadecimal: $1E gives 30.
    EXPECT_EQ(host_.Log.LogTimeSize, 30);
    EXPECT_EQ(host_.Chart.ChartXMul, 2);
    // ChartCrossHair=-1 counts as true.
    EXPECT_TRUE(host_.Chart.ChartCrossHair);
    EXPECT_EQ(host_.Chart.ChartSeries, QStringLiteral("A;B"));
    // The blanks around '=' in "REF_2 = 65280" are dropped from the stored entry.
    EXPECT_EQ(host_.Chart.ChartColors, (QStringList{"REF_1=255", "REF_2=65280"}));
    // Both entries with key 1 are kept, in file order.
    EXPECT_EQ(host_.HistorySettings.HistoryList, (QStringList{"1=E2_A", "1=E2_B"}));
    EXPECT_EQ(host_.HistorySettings.HistoryLevel, 2);

    // host_ still holds the first read's values; this file adds MainWidth, which ends the
    // maximised state.
    Write("[MainSettings]\r\n# MainTop=5\r\n# MainLeft=6\r\n# MainWidth=700\r\n# MainHeight=500\r\n");
    ASSERT_TRUE(ReadProjectSettings(path_, watchCount, host_));
    EXPECT_EQ(host_.Placement.MainWidth, 700);
    EXPECT_FALSE(host_.Placement.Maximized());
}

TEST_F(LegacyProjectTest, WatchLinesAnywhereInTheFile) {
    Write("[ProjectSettings]\r\n# NumberOfObjects=3\r\n" + Line(WatchType::RamValue, "T_A") +
          "[ChartColors]\r\nREF_1=255\r\n" + Line(WatchType::StaticText, "T_B") +
          "[HistoryList]\r\n1=E2_A\r\n\r\n" + "gauge,broken\r\n" + Line(WatchType::Gauge, "T_C"));
    TScriptedBoxes boxes;
    boxes.Expect("Msg_Error_Create_Watch", mrYes);
    // The unreadable "gauge,broken" line raises Msg_Error_Create_Watch, and the scripted mrYes
    // lets reading go on, so T_C after it is still created.
    ASSERT_TRUE(ReadProjectWatches(path_, 3, host_));
    // Watches are split by type: RamValue and Gauge go to Active and StaticText to Passive, each
    // list in file order.
    ASSERT_EQ(host_.Active.size(), 2);
    ASSERT_EQ(host_.Passive.size(), 1);
    EXPECT_EQ(host_.Active[0]->DataRecord.Reference, QStringLiteral("T_A"));
    EXPECT_EQ(host_.Active[1]->DataRecord.Reference, QStringLiteral("T_C"));
    // The legacy line has no WatchID: every element is numbered when it is created.
    EXPECT_EQ(host_.Active[0]->DataRecord.WatchID, 1);
    // Numbering follows creation order across both lists, so the passive T_B between the two
    // active watches gets 2.
    EXPECT_EQ(host_.Passive[0]->DataRecord.WatchID, 2);
    EXPECT_EQ(host_.Active[1]->DataRecord.WatchID, 3);
}

TEST_F(LegacyProjectTest, UnreadableFile) {
    TScriptedBoxes boxes;
    boxes.Expect("Msg_Error_Read_PRJ_Settings");
    int watchCount = 0;
    // A missing file fails both reads; the settings box has no detail, while the watches box has
    // ": 0" appended.
    EXPECT_FALSE(ReadProjectSettings(dir_.filePath("missing.ppf"), watchCount, host_));
    boxes.Expect("Msg_Error_Read_PRJ_Watches: 0");
    EXPECT_FALSE(ReadProjectWatches(dir_.filePath("missing.ppf"), 1, host_));
}

}  // namespace
}  // namespace orvane
