/*
 * Reads and writes the settings part of XML projects through TXMLProject and a
 * TStandaloneProjectHost. The tests cover clamping of stored values, the device list and its
 * global-list correction callback, stopping at a bad value, the logging-interval limit,
 * settings-only and position-only writes, and where the settings of a legacy project go. The read
 * tests write a small Project document with ReadSettings and check the host fields that
 * XMLReadProjectSettings sets. The write tests first save the sample project whole and then
 * rewrite only its settings.
 */
#include "ProjectFixture.h"
#include "ProjectTestSupport.h"
#include "project/XMLProject.h"

#include <QTemporaryDir>

namespace orvane {
namespace {

using test::ReadBytes;
using test::TScriptedBoxes;
using test::WriteBytes;

class ProjectSettingsTest : public ::testing::Test {
protected:
    // Writes a project of the given sections and reads its settings into host_.
    bool ReadSettings(const QByteArray& sections, int& watchCount) {
        // Every call overwrites p.xml, while host_ and project_ stay shared across the calls of
        // one test.
        WriteBytes(path_, "<Project>" + sections + "</Project>");
        return project_.XMLReadProjectSettings(path_, watchCount);
    }

    QTemporaryDir dir_;
    QString path_ = dir_.filePath("p.xml");
    TStandaloneProjectHost host_;
    TXMLProject project_{host_};
};

TEST_F(ProjectSettingsTest, StoredValuesAreClampedWhereTheyAreUsed) {
    // The watch count never comes back below 1, and Protocol ends up 0 or 1. Empty settings give 1
    // and 1, NumberOfObjects 0 gives 1, Protocol 5 gives 1 and Protocol -3 gives 0.
    struct {
        QByteArray settings;
        int watchCount;
        int protocol;
    } rows[] = {
        {"", 1, 1},
        {"<NumberOfObjects>0</NumberOfObjects><Protocol>5</Protocol>", 1, 1},
        {"<NumberOfObjects>40</NumberOfObjects><Protocol>-3</Protocol>", 40, 0},
        {"<Protocol>0</Protocol>", 1, 0},
    };
    for (const auto& row : rows) {
        int watchCount = 0;
        ASSERT_TRUE(ReadSettings("<ProjectSettings>" + row.settings + "</ProjectSettings>", watchCount));
        EXPECT_EQ(watchCount, row.watchCount) << row.settings.constData();
        EXPECT_EQ(host_.Protocol, row.protocol) << row.settings.constData();
    }
    int watchCount = 0;
    // The resolution text is stored without checking that it parses.
    ASSERT_TRUE(ReadSettings("<ProjectSettings><Resolution>1024xInfinity</Resolution>"
                             "<SetDeviceAddress>7</SetDeviceAddress></ProjectSettings>"
                             "<ChartSettings><CursorX2_PenWidth>-4</CursorX2_PenWidth>"
                             "<ChartXMul>9</ChartXMul></ChartSettings>",
                             watchCount));
    EXPECT_EQ(host_.ScreenResolution, QStringLiteral("1024xInfinity"));
    EXPECT_EQ(host_.SettableAddress, 7);
    // CursorX2 maps to Cursors[1], and a pen width of -4 is raised to 1.
    EXPECT_EQ(host_.Chart.Cursors[1].PenWidth, 1);
    EXPECT_EQ(host_.Chart.ChartXMul, 9);  // kept as stored; the chart checks it at use
    // An absent Matrix_4 reads as an empty entry: bus address -1, selection 0.
    EXPECT_EQ(host_.Matrix[4].BusAddress, -1);
    EXPECT_EQ(host_.Matrix[4].Selection_Value, 0);
}

TEST_F(ProjectSettingsTest, DevicesAreReadAndCorrectedByTheGlobalList) {
    QStringList corrected;
    // The callback records and corrects only named devices. For address 2 it replaces the list
    // file through the reference, and the host keeps that value.
    host_.GlobalListCorrection = [&](int address, QString& name, QString& listFile) {
        if (name.isEmpty())
            return;
        corrected.append(QString::number(address));
        if (address == 2)
            listFile = QStringLiteral("global.lst");
    };
    int watchCount = 0;
    ASSERT_TRUE(ReadSettings(
        "<DeviceList><Device_1><DeviceName>Boiler</DeviceName><ListFile>b.lst</ListFile></Device_1>"
        "<Device_2><DeviceName>Pump</DeviceName><ListFile>p.lst</ListFile><MemUnlock>False</MemUnlock>"
        "<SetableAsDevAddr>True</SetableAsDevAddr></Device_2>"
        "<Device_3><ListFile>orphan.lst</ListFile></Device_3><Device_256><DeviceName>X</DeviceName></Device_256>"
        "</DeviceList>",
        watchCount));
    EXPECT_TRUE(host_.Devices[1].ProjectActive);
    EXPECT_TRUE(host_.Devices[1].AllowMemUnlock);  // absent "MemUnlock" reads true
    // SetableAsDevAddr reads false when absent.
    EXPECT_FALSE(host_.Devices[1].SettableAsDevAddr);
    EXPECT_FALSE(host_.Devices[2].AllowMemUnlock);
    EXPECT_TRUE(host_.Devices[2].SettableAsDevAddr);
    EXPECT_EQ(host_.Devices[2].ListFile, QStringLiteral("global.lst"));
    // Device_3 has a list file but no name and is not made active.
    EXPECT_FALSE(host_.Devices[3].ProjectActive);
    EXPECT_FALSE(host_.Devices[256].ProjectActive);  // the internal entry is never stored
    // Only the two named devices are recorded, in address order.
    EXPECT_EQ(corrected, (QStringList{"1", "2"}));
}

TEST_F(ProjectSettingsTest, DeviceEntriesForTheGlobalList) {
    WriteBytes(path_, "<Project><DeviceList><Device_7><DeviceName>Pump</DeviceName><ListFile>p.lst</ListFile>"
                      "</Device_7><Device_1><DeviceName>Boiler</DeviceName></Device_1><Device_300/>"
                      "</DeviceList></Project>");
    // Entries come sorted by bus address whatever their order in the file, and Device_300 gives
    // none.
    const auto devices = TXMLProject::ReadProjectDevices(path_);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].BusAddress, 1);
    EXPECT_EQ(devices[0].ListFile, QString());
    EXPECT_EQ(devices[1].DeviceName, QStringLiteral("Pump"));
    QStringList passed;
    host_.GlobalListCorrection = [&](int address, QString& name, QString&) {
        passed.append(QString::number(address) + name);
    };
    // Passes each entry through GlobalListCorrection in the same order without filling
    // host_.Devices.
    ASSERT_TRUE(project_.XMLReadProjectDeviceList(path_));
    EXPECT_EQ(passed, (QStringList{"1Boiler", "7Pump"}));
    EXPECT_FALSE(host_.Devices[7].ProjectActive);  // the device table is left alone
    EXPECT_TRUE(TXMLProject::ReadProjectDevices(dir_.filePath("none.xml")).empty());
}

TEST_F(ProjectSettingsTest, ABadValueStopsReadingAndNamesItsElement) {
    TScriptedBoxes boxes;
    boxes.Expect("Msg_Error_Read_PRJ_Settings: LimitLogFile");
    int watchCount = 0;
    EXPECT_FALSE(ReadSettings("<ProjectSettings><Resolution>800x600</Resolution></ProjectSettings>"
                              "<LogSettings><LogFile>a.csv</LogFile><LimitLogFile>yes</LimitLogFile>"
                              "</LogSettings><HistorySettings><HistoryLevel>1</HistoryLevel>"
                              "</HistorySettings>",
                              watchCount));
    // Values before the bad LimitLogFile stay applied.
    EXPECT_EQ(host_.ScreenResolution, QStringLiteral("800x600"));  // applied before the failure
    EXPECT_EQ(host_.Log.LogFile, QStringLiteral("a.csv"));
    EXPECT_EQ(host_.HistorySettings.HistoryLevel, 3);  // not reached
}

TEST_F(ProjectSettingsTest, TheLoggingIntervalFloor) {
    struct {
        const char* log;
        bool message;
        int interval;
    } rows[] = {
        {"<LogTimeOn>True</LogTimeOn><LogTimeSize>5</LogTimeSize>", true, 10},
        {"<LogTimeOn>False</LogTimeOn><LogTimeSize>20</LogTimeSize>", true, 10},
        {"<LogTimeOn>True</LogTimeOn><LogTimeSize>20</LogTimeSize>", false, 20},
    };
    // With a limit of 10, an interval of 5 is raised to 10 with a warning. A file with interval
    // logging off and 20 gets logging switched on at 10, also with the warning. 20 with logging on
    // passes unchanged. Every read leaves the interval locked.
    host_.IntervalLimit = 10;
    for (const auto& row : rows) {
        TScriptedBoxes boxes;
        if (row.message)
            boxes.Expect("Msg_Log_Interval_Error");
        int watchCount = 0;
        ASSERT_TRUE(ReadSettings(QByteArray("<LogSettings>") + row.log + "</LogSettings>", watchCount));
        EXPECT_TRUE(host_.Log.LogTimeOn);
        EXPECT_EQ(host_.Log.LogTimeSize, row.interval);
        EXPECT_TRUE(host_.IntervalLocked);
    }
}

TEST_F(ProjectSettingsTest, ASettingsSaveDropsRemovedDevicesAndMatrixEntries) {
    test::FillSampleProject(host_);
    host_.User = 4;
    host_.Matrix[3] = TMatrixRecord{5, "E", "S", "L", 1};
    ASSERT_TRUE(project_.SaveProjectFiles(path_));
    // After the full save, device 100 and matrix entry 3 are removed and the log file changes. The
    // settings write must drop both entries, store the new log file and keep the watches.
    host_.Devices[100].ProjectActive = false;
    host_.Matrix[3].BusAddress = -1;
    host_.Log.LogFile = QStringLiteral("/new.csv");
    ASSERT_TRUE(project_.XMLWriteProjectSettings(path_, "DeviceListForm", false));
    const QByteArray saved = ReadBytes(path_);
    EXPECT_FALSE(saved.contains("Device_100"));
    EXPECT_TRUE(saved.contains("<Device_1>"));
    EXPECT_FALSE(saved.contains("Matrix_3"));
    EXPECT_TRUE(saved.contains("<Matrix_0>"));
    EXPECT_TRUE(saved.contains("<LogFile>/new.csv</LogFile>"));
    EXPECT_TRUE(saved.contains("<WatchSection>"));

    TStandaloneProjectHost reloaded;
    reloaded.User = 4;
    TXMLProject again(reloaded);
    // Reloading with user 4 confirms the removals and that all 15 watches are still there.
    ASSERT_TRUE(again.LoadProjectFiles(path_));
    EXPECT_FALSE(reloaded.Devices[100].ProjectActive);
    EXPECT_EQ(reloaded.Matrix[3].BusAddress, -1);
    EXPECT_EQ(reloaded.Active.size() + reloaded.Passive.size(), 15);
}

TEST_F(ProjectSettingsTest, PositionOnlySavesAndTheMaximisedWindow) {
    test::FillSampleProject(host_);
    host_.User = 4;
    ASSERT_TRUE(project_.SaveProjectFiles(path_));
    host_.Log.LogFile = QStringLiteral("/not/stored.csv");
    host_.Chart.ChartTop = 33;
    // A default TMainPlacement counts as maximised and is written as -1 in all four fields.
    host_.Placement = TMainPlacement{};  // maximised
    // With true, this write stores positions such as ChartTop and the main placement but leaves
    // LogFile at its saved value.
    ASSERT_TRUE(project_.XMLWriteProjectSettings(path_, "FormClose", true));
    const QByteArray saved = ReadBytes(path_);
    EXPECT_TRUE(saved.contains("<MainTop>-1</MainTop>\n    <MainLeft>-1</MainLeft>\n"
                               "    <MainWidth>-1</MainWidth>\n    <MainHeight>-1</MainHeight>"));
    EXPECT_TRUE(saved.contains("<ChartTop>33</ChartTop>"));
    EXPECT_TRUE(saved.contains("<LogFile>/logs/boiler.csv</LogFile>"));
}

TEST_F(ProjectSettingsTest, SettingsOfALegacyProjectGoIntoAnXmlBesideIt) {
    const QString legacy = dir_.filePath("Old.PPF");
    TSetData record;
    record.Reference = QStringLiteral("T1");
    WriteBytes(legacy, "[ProjectSettings]\r\n# NumberOfObjects=1\r\n" +
                           test::LegacyLine(record).toLatin1() + "\r\n");
    const QString xml = dir_.filePath("Old.xml");
    WriteBytes(xml, "<Project><ProjectSettings/></Project>");  // an earlier conversion
    // Loading the .PPF reads the legacy format; the Old.xml beside it is left alone until the
    // first write.
    ASSERT_TRUE(project_.LoadProjectFiles(legacy));
    ASSERT_EQ(host_.Active.size(), 1);
    // A settings write for the legacy path goes to Old.xml together with the loaded watches. It
    // backs the earlier Old.xml up to Old.bml and does not touch the legacy file.
    ASSERT_TRUE(project_.XMLWriteProjectSettings(legacy, "Preferences", false));
    EXPECT_TRUE(ReadBytes(xml).contains("<Reference>T1</Reference>"));
    EXPECT_EQ(ReadBytes(dir_.filePath("Old.bml")), "<Project><ProjectSettings/></Project>");
    EXPECT_TRUE(ReadBytes(legacy).startsWith("[ProjectSettings]"));
    // Further writes by either name go into the converted project.
    host_.Log.LogFile = QStringLiteral("/x.csv");
    ASSERT_TRUE(project_.XMLWriteProjectSettings(legacy, "Preferences", false));
    EXPECT_TRUE(ReadBytes(xml).contains("/x.csv"));
    // A full save by the legacy name also writes the XML and leaves the .PPF in the legacy format.
    EXPECT_TRUE(project_.SaveProjectFiles(legacy));
    EXPECT_TRUE(ReadBytes(legacy).startsWith("[ProjectSettings]"));
}

}  // namespace
}  // namespace orvane
