#include "project/ProjectSettingsSections.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectKey.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr int kStoredEntries = 256;  // bus addresses 0-255; the internal entry is not stored

QByteArray EntryName(const char* prefix, int index) {
    return QByteArray(prefix) + QByteArray::number(index);
}

int ReadProjectSettings(const TXmlReader& section, TProjectHost& host) {
    (void)section.Text("Version", QStringLiteral("1.0.0.0"));
    const int watchCount = std::max(section.Int("NumberOfObjects", 1), 1);
    host.SetResolution(section.Text("Resolution", QStringLiteral("1600x1200")));
    const int protocol = std::clamp(section.Int("Protocol", 1), 0, 1);
    host.SetSessionProtocol(std::clamp(host.SetSessionProtocol(protocol), 0, 1));
    host.SetSessionSettableDeviceAddress(section.Int("SetDeviceAddress", 100));
    return watchCount;
}

void ReadMainSettings(const TXmlReader& section) {
    // Checked to be numbers; the placement itself is kept elsewhere.
    for (const char* name : {"MainTop", "MainLeft", "MainWidth", "MainHeight"})
        (void)section.Int(name, -1);
}

void ReadLogSettings(const TXmlReader& section, TLogSettings& log) {
    log.LogOn = false;
    log.LogScheduledRunning = false;
    log.LogFile = section.Text("LogFile");
    log.LimitLogFile = section.Bool("LimitLogFile", false);
    log.LogFileSize = section.Int("LogFileSize", 100);
    log.LogTimeOn = section.Bool("LogTimeOn", false);
    log.LogTimeSize = section.Int("LogTimeSize", 10);
    log.LogNrofLogFiles = section.Int("LogNrofLogFiles", 2);
    log.LogStopOnLimit = section.Bool("LogStopOnLimit", false);
    log.LogScheduled = section.Bool("LogScheduled", false);
    log.LogScheduledStart = section.Float("LogScheduledStart", 0);
    log.LogScheduledDuration = section.Int("LogScheduledDuration", 1);
    log.LogScheduledEnd = log.LogScheduledStart + log.LogScheduledDuration / 24.0;
    log.AutoRestartFastGraphicUpdate = section.Bool("AutoRestartFastGraphicUpdate", false);
}

void ReadChartCursor(const TXmlReader& section, const char* cursorName, TChartCursor& cursor) {
    const QByteArray name(cursorName);
    cursor.Visible = section.Bool((name + "_Visible").constData(), false);
    cursor.PenColor = static_cast<int>(section.Cardinal((name + "_PenColor").constData(), 255));
    cursor.PenStyle = section.Int((name + "_PenStyle").constData(), 0);
    const int width = section.Int((name + "_PenWidth").constData(), 1);
    cursor.PenWidth = width < 0 ? 1 : width;
}

void ReadChartSettings(const TXmlReader& section, TChartSettings& chart) {
    chart = TChartSettings{};
    chart.ChartTop = section.Int("ChartTop", -1);
    chart.ChartLeft = section.Int("ChartLeft", -1);
    chart.ChartWidth = section.Int("ChartWidth", -1);
    chart.ChartHeight = section.Int("ChartHeight", -1);
    chart.ChartState = section.Int("ChartState", 0);
    chart.Chart1LineWidth = section.Int("Chart1LineWidth", 1);
    chart.Chart2LineWidth = section.Int("Chart2LineWidth", 2);
    chart.ChartXLimit = section.Bool("ChartXLimit", false);
    chart.ChartXTime = section.Int("ChartXTime", 5);
    chart.ChartXMul = section.Int("ChartXMul", 1);
    chart.ChartYMinLeft = section.Int("ChartYMinLeft", 0);
    chart.ChartYMaxLeft = section.Int("ChartYMaxLeft", 100);
    chart.ChartYMinRight = section.Int("ChartYMinRight", 0);
    chart.ChartYMaxRight = section.Int("ChartYMaxRight", 100);
    chart.ChartCrossHair = section.Bool("ChartCrossHair", false);
    for (std::size_t i = 0; i < kChartCursorNames.size(); ++i)
        ReadChartCursor(section, kChartCursorNames[i], chart.Cursors[i]);
    chart.ChartSeries = section.Text("ChartSeries");
    chart.ChartColors = section.Strings("ChartColors");
}

void ReadHistorySettings(const TXmlReader& section, THistorySettings& history) {
    history.HistoryLevel = section.Int("HistoryLevel", 3);
    history.HistoryList = section.Strings("HistoryList");
}

void ReadMatrixList(const TXmlReader& section, TMatrixTable& matrix) {
    for (int n = 0; n < kStoredEntries; ++n) {
        const TXmlReader entry = section.Child(EntryName("Matrix_", n).constData());
        TMatrixRecord& record = matrix[static_cast<std::size_t>(n)];
        record.BusAddress = entry.Int("BusAddress", -1);
        record.E2prom_Reference = entry.Text("E2prom_Reference");
        record.Shadow_Reference = entry.Text("Shadow_Reference");
        record.Selection_Reference = entry.Text("Selection_Reference");
        record.Selection_Value = entry.Int("Selection_Value", 0);
    }
}

void WriteProjectSettings(TXmlWriter section, TProjectHost& host, const QString& projectFileName) {
    const int level = std::clamp(host.ProjectLevel(), 0, 4);
    section.Text("Version", host.SoftwareVersion());
    section.Int("NumberOfObjects", host.ActiveElements().size() + host.PassiveElements().size());
    section.Int("ProjectLevel", level);
    section.Int("ProjectID", host.ProjectID());
    section.Text("Resolution", host.Resolution());
    section.Int("Protocol", host.SessionProtocol());
    section.Int("SetDeviceAddress", host.SessionSettableDeviceAddress());
    section.Text("ProjectEncryptKey", MakeProjectEncryptKey(projectFileName, level, host.ProjectID()));
}

void WriteMainSettings(TXmlWriter section, const TMainPlacement& placement) {
    const bool maximized = placement.Maximized();
    section.Int("MainTop", maximized ? -1 : placement.MainTop);
    section.Int("MainLeft", maximized ? -1 : placement.MainLeft);
    section.Int("MainWidth", maximized ? -1 : placement.MainWidth);
    section.Int("MainHeight", maximized ? -1 : placement.MainHeight);
}

void WriteLogSettings(TXmlWriter section, const TLogSettings& log) {
    section.Text("LogFile", log.LogFile);
    section.BoolWord("LogOn", false);
    section.BoolWord("LimitLogFile", log.LimitLogFile);
    section.Int("LogFileSize", log.LogFileSize);
    section.BoolWord("LogTimeOn", log.LogTimeOn);
    section.Int("LogTimeSize", log.LogTimeSize);
    section.Int("LogNrofLogFiles", log.LogNrofLogFiles);
    section.BoolWord("LogStopOnLimit", log.LogStopOnLimit);
    section.BoolWord("LogScheduled", log.LogScheduled);
    section.Float("LogScheduledStart", log.LogScheduledStart);
    section.Int("LogScheduledDuration", log.LogScheduledDuration);
    section.BoolWord("AutoRestartFastGraphicUpdate", log.AutoRestartFastGraphicUpdate);
}

void WriteChartWindow(TXmlWriter& section, const TChartSettings& chart) {
    section.Int("ChartTop", chart.ChartTop);
    section.Int("ChartLeft", chart.ChartLeft);
    section.Int("ChartWidth", chart.ChartWidth);
    section.Int("ChartHeight", chart.ChartHeight);
    section.Int("ChartState", chart.ChartState);
}

void WriteChartContents(TXmlWriter& section, const TChartSettings& chart) {
    section.Int("Chart1LineWidth", chart.Chart1LineWidth);
    section.Int("Chart2LineWidth", chart.Chart2LineWidth);
    section.BoolWord("ChartXLimit", chart.ChartXLimit);
    section.Int("ChartXTime", chart.ChartXTime);
    section.Int("ChartXMul", chart.ChartXMul);
    section.Int("ChartYMinLeft", chart.ChartYMinLeft);
    section.Int("ChartYMaxLeft", chart.ChartYMaxLeft);
    section.Int("ChartYMinRight", chart.ChartYMinRight);
    section.Int("ChartYMaxRight", chart.ChartYMaxRight);
    section.BoolWord("ChartCrossHair", chart.ChartCrossHair);
    for (std::size_t i = 0; i < kChartCursorNames.size(); ++i) {
        const QByteArray name(kChartCursorNames[i]);
        const TChartCursor& cursor = chart.Cursors[i];
        section.BoolWord((name + "_Visible").constData(), cursor.Visible);
        section.Int((name + "_PenColor").constData(), cursor.PenColor);
        section.Int((name + "_PenStyle").constData(), cursor.PenStyle);
        section.Int((name + "_PenWidth").constData(), cursor.PenWidth);
    }
    section.Text("ChartSeries", chart.ChartSeries);
    section.Strings("ChartColors", chart.ChartColors);
}

void WriteHistorySettings(TXmlWriter section, const THistorySettings& history) {
    section.Int("HistoryLevel", history.HistoryLevel);
    section.Strings("HistoryList", history.HistoryList);
}

void WriteDeviceList(pugi::xml_node section, TDeviceTable& devices) {
    QStringList written;
    for (int n = 0; n < kStoredEntries; ++n) {
        const TDeviceRecord& device = devices[n];
        if (!device.ProjectActive || device.DeviceName.isEmpty())
            continue;
        const QByteArray name = EntryName("Device_", n);
        TXmlWriter entry(FindOrAddChild(section, name.constData()), TXmlWriter::TMode::InPlace);
        entry.Text("DeviceName", device.DeviceName);
        entry.Text("ListFile", device.ListFile);
        entry.BoolWord("MemUnlock", device.AllowMemUnlock);
        entry.BoolWord("SetableAsDevAddr", device.SettableAsDevAddr);
        written.append(QString::fromLatin1(name));
    }
    RemoveChildrenExcept(section, "Device_", written);
}

void WriteMatrixList(pugi::xml_node section, const TMatrixTable& matrix) {
    QStringList written;
    for (int n = 0; n < kStoredEntries; ++n) {
        const TMatrixRecord& record = matrix[static_cast<std::size_t>(n)];
        if (record.BusAddress == -1)
            continue;
        const QByteArray name = EntryName("Matrix_", n);
        TXmlWriter entry(FindOrAddChild(section, name.constData()), TXmlWriter::TMode::InPlace);
        entry.Int("BusAddress", record.BusAddress);
        entry.Text("E2prom_Reference", record.E2prom_Reference);
        entry.Text("Shadow_Reference", record.Shadow_Reference);
        entry.Text("Selection_Reference", record.Selection_Reference);
        entry.Int("Selection_Value", record.Selection_Value);
        written.append(QString::fromLatin1(name));
    }
    RemoveChildrenExcept(section, "Matrix_", written);
}

TXmlWriter InPlace(pugi::xml_node root, const char* section) {
    return TXmlWriter(FindOrAddChild(root, section), TXmlWriter::TMode::InPlace);
}

}  // namespace

int ReadSettingsSections(pugi::xml_node root, TProjectHost& host) {
    const TXmlReader project(root);
    const int watchCount = ReadProjectSettings(project.Child("ProjectSettings"), host);
    ReadMainSettings(project.Child("MainSettings"));
    ReadLogSettings(project.Child("LogSettings"), host.LogSettings());
    ApplyLogIntervalFloor(host);
    ReadChartSettings(project.Child("ChartSettings"), host.ChartSettings());
    host.ChartSettingsRead();
    ReadHistorySettings(project.Child("HistorySettings"), host.History());
    ReadDeviceListSection(root, host);
    ReadMatrixList(project.Child("MatrixList"), host.MatrixList());
    return watchCount;
}

void ReadDeviceListSection(pugi::xml_node root, TProjectHost& host) {
    const TXmlReader section = TXmlReader(root).Child("DeviceList");
    TDeviceTable& devices = host.DeviceList();
    for (int n = 0; n < kStoredEntries; ++n) {
        const TXmlReader entry = section.Child(EntryName("Device_", n).constData());
        TDeviceRecord& device = devices[n];
        device.ProjectActive = false;
        device.DeviceName = entry.Text("DeviceName");
        device.ListFile = entry.Text("ListFile");
        if (!device.DeviceName.isEmpty()) {
            device.ProjectActive = true;
            device.AllowMemUnlock = entry.Bool("MemUnlock", true);
            device.SettableAsDevAddr = entry.Bool("SetableAsDevAddr", false);
        }
    }
    for (int n = 0; n < kStoredEntries; ++n)
        host.CorrectDeviceFromGlobalList(n, devices[n].DeviceName, devices[n].ListFile);
}

void PassDevicesToGlobalList(pugi::xml_node root, TProjectHost& host) {
    const TXmlReader section = TXmlReader(root).Child("DeviceList");
    for (int n = 0; n < kStoredEntries; ++n) {
        const TXmlReader entry = section.Child(EntryName("Device_", n).constData());
        QString name = entry.Text("DeviceName");
        QString listFile = entry.Text("ListFile");
        host.CorrectDeviceFromGlobalList(n, name, listFile);
    }
}

void ApplyLogIntervalFloor(TProjectHost& host) {
    const int floor = host.LogIntervalLimit();
    if (floor <= 1)
        return;
    host.LockIntervalLogging();
    TLogSettings& log = host.LogSettings();
    if (log.LogTimeSize >= floor && log.LogTimeOn)
        return;
    ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Log_Interval_Error")));
    log.LogTimeSize = floor;
    log.LogTimeOn = true;
}

void WriteSettingsSections(pugi::xml_node root, TProjectHost& host, const QString& projectFileName,
                           bool saveOnlyPos) {
    if (!saveOnlyPos)
        WriteProjectSettings(InPlace(root, "ProjectSettings"), host, projectFileName);
    WriteMainSettings(InPlace(root, "MainSettings"), host.MainPlacement());
    if (!saveOnlyPos)
        WriteLogSettings(InPlace(root, "LogSettings"), host.LogSettings());
    TXmlWriter chart = InPlace(root, "ChartSettings");
    WriteChartWindow(chart, host.ChartSettings());
    if (!saveOnlyPos) {
        WriteChartContents(chart, host.ChartSettings());
        WriteHistorySettings(InPlace(root, "HistorySettings"), host.History());
        WriteDeviceList(FindOrAddChild(root, "DeviceList"), host.DeviceList());
        WriteMatrixList(FindOrAddChild(root, "MatrixList"), host.MatrixList());
    }
    host.ClearChartChangedFlag();
}

}  // namespace orvane
