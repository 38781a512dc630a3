/*
 * Reads and writes the project file's non-watch sections: ProjectSettings, MainSettings,
 * LogSettings, ChartSettings, HistorySettings, DeviceList and MatrixList. Most settings go through
 * static field tables, each built once on first use and shared by reading (ReadFields) and writing
 * (WriteFields). Device and matrix entries live in child elements named "Device_n" and "Matrix_n"
 * for n from 0 to 255. ReadSettingsSections fixes the reading order and returns the watch count
 * from ProjectSettings. WriteSettingsSections updates elements in place; a position-only save
 * limits it to the main placement and the chart window's fields.
 */
#include "project/ProjectSettingsSections.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectKey.h"
#include "project/XmlFieldRows.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <string_view>

namespace orvane {

namespace {

// The table has kMatrixCount (257) entries; the last one is never read or written here.
constexpr int kStoredEntries = 256;  // bus addresses 0-255; the internal entry is not stored

// An entry's element name ("Device_12") in a buffer of its own: no allocation per entry.
struct TEntryName {
    // Zero-filled, and to_chars stops one byte short of the end, so the name stays NUL-terminated:
    // "Device_" and 12 give "Device_12".
    std::array<char, 32> text{};
    TEntryName(std::string_view prefix, int index) {
        char* end = std::copy(prefix.begin(), prefix.end(), text.begin());
        std::to_chars(end, text.data() + text.size() - 1, index);
    }
    const char* Name() const { return text.data(); }
};

QByteArray EntryName(const char* prefix, int index) {
    // Copied out because the buffer dies with the temporary.
    return QByteArray(TEntryName(prefix, index).Name());
}

int ReadProjectSettings(const TXmlReader& section, TProjectHost& host) {
    (void)section.Text("Version", QStringLiteral("1.0.0.0"));
    // A count of 0 or below reads as 1.
    const int watchCount = std::max(section.Int("NumberOfObjects", 1), 1);
    host.SetResolution(section.Text("Resolution", QStringLiteral("1600x1200")));
    // The stored protocol is clamped to 0-1. The value the host returns from that first call is
    // clamped again and set a second time.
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

// Settings are always written, every element of a section.
template <typename Kind, typename Record, typename F>
TXmlField<Record> Setting(const char* element, typename Kind::T defaultValue, F Record::*member) {
    // TWrite::Always: the element is written even when it holds the default.
    return XmlMember<Kind, Record>(element, defaultValue, member, TWrite::Always);
}

const std::vector<TXmlField<TLogSettings>>& LogFields() {
    using L = TLogSettings;
    using namespace xmlkind;
    static const std::vector<TXmlField<L>> fields{
        Setting<Text>("LogFile", QString(), &L::LogFile),
        // Logging is off after loading: "LogOn" is stored off and never read.
        {[](const TXmlReader&, L&, const TNoContext&) {},
         [](TXmlWriter& writer, L&) { writer.BoolWord("LogOn", false); },
         {}},
        Setting<BoolWord>("LimitLogFile", false, &L::LimitLogFile),
        Setting<Int>("LogFileSize", 100, &L::LogFileSize),
        Setting<BoolWord>("LogTimeOn", false, &L::LogTimeOn),
        Setting<Int>("LogTimeSize", 10, &L::LogTimeSize),
        Setting<Int>("LogNrofLogFiles", 2, &L::LogNrofLogFiles),
        Setting<BoolWord>("LogStopOnLimit", false, &L::LogStopOnLimit),
        Setting<BoolWord>("LogScheduled", false, &L::LogScheduled),
        Setting<Float>("LogScheduledStart", 0, &L::LogScheduledStart),
        Setting<Int>("LogScheduledDuration", 1, &L::LogScheduledDuration),
        Setting<BoolWord>("AutoRestartFastGraphicUpdate", false, &L::AutoRestartFastGraphicUpdate),
    };
    return fields;
}

// The chart window's position and state, written also by a position-only save.
const std::vector<TXmlField<TChartSettings>>& ChartWindowFields() {
    using C = TChartSettings;
    using xmlkind::Int;
    // Kept apart from the content fields so a position-only save can write just these.
    static const std::vector<TXmlField<C>> fields{
        Setting<Int>("ChartTop", -1, &C::ChartTop),     Setting<Int>("ChartLeft", -1, &C::ChartLeft),
        Setting<Int>("ChartWidth", -1, &C::ChartWidth), Setting<Int>("ChartHeight", -1, &C::ChartHeight),
        Setting<Int>("ChartState", 0, &C::ChartState),
    };
    return fields;
}

// A generated element name that lives as long as the tables.
const char* KeptName(const QByteArray& name) {
    // A deque keeps earlier elements in place as it grows, so pointers already handed out stay
    // valid. Each call adds one name, while the static tables are built.
    static std::deque<QByteArray> names;
    names.push_back(name);
    return names.back().constData();
}

void AddCursorFields(std::vector<TXmlField<TChartSettings>>& fields, std::size_t cursor) {
    using C = TChartSettings;
    const QByteArray name(kChartCursorNames[cursor]);
    // The cursor index is captured by value, so each field reaches its own cursor.
    const auto of = [cursor](C& chart) -> TChartCursor& { return chart.Cursors[cursor]; };
    fields.push_back(XmlField<xmlkind::BoolWord, C>(
        KeptName(name + "_Visible"), false, [of](C& c) -> bool& { return of(c).Visible; },
        TWrite::Always));
    fields.push_back(XmlField<xmlkind::IntColor, C>(
        KeptName(name + "_PenColor"), 255, [of](C& c) -> int& { return of(c).PenColor; },
        TWrite::Always));
    fields.push_back(XmlField<xmlkind::Int, C>(
        KeptName(name + "_PenStyle"), 0, [of](C& c) -> int& { return of(c).PenStyle; },
        TWrite::Always));
    TXmlField<C> width = XmlField<xmlkind::Int, C>(
        KeptName(name + "_PenWidth"), 1, [of](C& c) -> int& { return of(c).PenWidth; },
        TWrite::Always);
    // A negative width reads as 1.
    width.read = [read = width.read, of](const TXmlReader& reader, C& chart, const TNoContext& context) {
        read(reader, chart, context);
        if (of(chart).PenWidth < 0)
            of(chart).PenWidth = 1;
    };
    fields.push_back(std::move(width));
}

std::vector<TXmlField<TChartSettings>> BuildChartContentFields() {
    using C = TChartSettings;
    using namespace xmlkind;
    std::vector<TXmlField<C>> fields{
        Setting<Int>("Chart1LineWidth", 1, &C::Chart1LineWidth),
        Setting<Int>("Chart2LineWidth", 2, &C::Chart2LineWidth),
        Setting<BoolWord>("ChartXLimit", false, &C::ChartXLimit),
        Setting<Int>("ChartXTime", 5, &C::ChartXTime),
        Setting<Int>("ChartXMul", 1, &C::ChartXMul),
        Setting<Int>("ChartYMinLeft", 0, &C::ChartYMinLeft),
        Setting<Int>("ChartYMaxLeft", 100, &C::ChartYMaxLeft),
        Setting<Int>("ChartYMinRight", 0, &C::ChartYMinRight),
        Setting<Int>("ChartYMaxRight", 100, &C::ChartYMaxRight),
        Setting<BoolWord>("ChartCrossHair", false, &C::ChartCrossHair),
    };
    // The six cursors' four fields each follow the ten plain settings, and series and colours come
    // last.
    for (std::size_t cursor = 0; cursor < kChartCursorNames.size(); ++cursor)
        AddCursorFields(fields, cursor);
    fields.push_back(Setting<Text>("ChartSeries", QString(), &C::ChartSeries));
    fields.push_back(Setting<Strings>("ChartColors", {}, &C::ChartColors));
    return fields;
}

const std::vector<TXmlField<TChartSettings>>& ChartContentFields() {
    static const std::vector<TXmlField<TChartSettings>> fields = BuildChartContentFields();
    return fields;
}

const std::vector<TXmlField<THistorySettings>>& HistoryFields() {
    using H = THistorySettings;
    static const std::vector<TXmlField<H>> fields{
        Setting<xmlkind::Int>("HistoryLevel", 3, &H::HistoryLevel),
        Setting<xmlkind::Strings>("HistoryList", {}, &H::HistoryList),
    };
    return fields;
}

const std::vector<TXmlField<TMatrixRecord>>& MatrixFields() {
    using M = TMatrixRecord;
    using namespace xmlkind;
    static const std::vector<TXmlField<M>> fields{
        Setting<Int>("BusAddress", -1, &M::BusAddress),
        Setting<Text>("E2prom_Reference", QString(), &M::E2prom_Reference),
        Setting<Text>("Shadow_Reference", QString(), &M::Shadow_Reference),
        Setting<Text>("Selection_Reference", QString(), &M::Selection_Reference),
        Setting<Int>("Selection_Value", 0, &M::Selection_Value),
    };
    return fields;
}

// No field reads these two, so they are reset here before the fields are read.
void ReadLogSettings(const TXmlReader& section, TLogSettings& log) {
    log.LogOn = false;
    log.LogScheduledRunning = false;
    ReadFields(LogFields(), section, log);
    // Hours become days: start plus 6 hours is start + 0.25.
    log.LogScheduledEnd = log.LogScheduledStart + log.LogScheduledDuration / 24.0;
}

void ReadChartSettings(const TXmlReader& section, TChartSettings& chart) {
    // The record starts from its defaults before both tables are read into it.
    chart = TChartSettings{};
    ReadFields(ChartWindowFields(), section, chart);
    ReadFields(ChartContentFields(), section, chart);
}

void ReadMatrixList(const TXmlReader& section, TMatrixTable& matrix) {
    for (int n = 0; n < kStoredEntries; ++n) {
        ReadFields(MatrixFields(), section.Child(TEntryName("Matrix_", n).Name()),
                   matrix[static_cast<std::size_t>(n)]);
    }
}

void WriteProjectSettings(TXmlWriter section, TProjectHost& host, const QString& projectFileName) {
    // The same clamped level goes into ProjectLevel and into the key, so the key check on the
    // written file sees matching values.
    const int level = std::clamp(host.ProjectLevel(), 0, 4);
    section.Text("Version", host.SoftwareVersion());
    // The count read back as the watch count by ReadProjectSettings.
    section.Int("NumberOfObjects", host.ActiveElements().size() + host.PassiveElements().size());
    section.Int("ProjectLevel", level);
    section.Int("ProjectID", host.ProjectID());
    section.Text("Resolution", host.Resolution());
    section.Int("Protocol", host.SessionProtocol());
    section.Int("SetDeviceAddress", host.SessionSettableDeviceAddress());
    section.Text("ProjectEncryptKey", MakeProjectEncryptKey(projectFileName, level, host.ProjectID()));
}

void WriteMainSettings(TXmlWriter section, const TMainPlacement& placement) {
    // When maximised, all four are written as -1, even if top and left hold values.
    const bool maximized = placement.Maximized();
    section.Int("MainTop", maximized ? -1 : placement.MainTop);
    section.Int("MainLeft", maximized ? -1 : placement.MainLeft);
    section.Int("MainWidth", maximized ? -1 : placement.MainWidth);
    section.Int("MainHeight", maximized ? -1 : placement.MainHeight);
}

void WriteDeviceList(pugi::xml_node section, TDeviceTable& devices) {
    QStringList written;
    for (int n = 0; n < kStoredEntries; ++n) {
        const TDeviceRecord& device = devices[n];
        // Only active devices with a name are written. Elements of other entries are removed after
        // the loop, because they are not in `written`.
        if (!device.ProjectActive || device.DeviceName.isEmpty())
            continue;
        const QByteArray name = EntryName("Device_", n);
        // FindOrAddChild reuses an entry's existing element, so rewriting a device does not
        // duplicate it.
        TXmlWriter entry(FindOrAddChild(section, name.constData()), TXmlWriter::TMode::InPlace);
        entry.Text("DeviceName", device.DeviceName);
        entry.Text("ListFile", device.ListFile);
        entry.BoolWord("MemUnlock", device.AllowMemUnlock);
        entry.BoolWord("SetableAsDevAddr", device.SettableAsDevAddr);
        written.append(QString::fromLatin1(name));
    }
    RemoveChildrenExcept(section, "Device_", written);
}

void WriteMatrixList(pugi::xml_node section, TMatrixTable& matrix) {
    QStringList written;
    for (int n = 0; n < kStoredEntries; ++n) {
        TMatrixRecord& record = matrix[static_cast<std::size_t>(n)];
        // Unused entries (-1) are not written, and their old elements are removed after the loop.
        if (record.BusAddress == -1)
            continue;
        const QByteArray name = EntryName("Matrix_", n);
        TXmlWriter entry(FindOrAddChild(section, name.constData()), TXmlWriter::TMode::InPlace);
        WriteFields(MatrixFields(), entry, record);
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
    // ProjectSettings comes first and gives the count of watches the caller reads next.
    const int watchCount = ReadProjectSettings(project.Child("ProjectSettings"), host);
    ReadMainSettings(project.Child("MainSettings"));
    ReadLogSettings(project.Child("LogSettings"), host.LogSettings());
    // Runs after the log settings are read so that it corrects the values just loaded.
    ApplyLogIntervalFloor(host);
    ReadChartSettings(project.Child("ChartSettings"), host.ChartSettings());
    host.ChartSettingsRead();
    ReadFields(HistoryFields(), project.Child("HistorySettings"), host.History());
    ReadDeviceListSection(root, host);
    ReadMatrixList(project.Child("MatrixList"), host.MatrixList());
    return watchCount;
}

void ReadDeviceListSection(pugi::xml_node root, TProjectHost& host) {
    const TXmlReader section = TXmlReader(root).Child("DeviceList");
    TDeviceTable& devices = host.DeviceList();
    for (int n = 0; n < kStoredEntries; ++n) {
        const TXmlReader entry = section.Child(TEntryName("Device_", n).Name());
        TDeviceRecord& device = devices[n];
        // Each entry is first marked inactive; only a named one becomes active and gets its flags,
        // with memory unlock defaulting to true. An unnamed entry keeps its old flags.
        device.ProjectActive = false;
        device.DeviceName = entry.Text("DeviceName");
        device.ListFile = entry.Text("ListFile");
        if (!device.DeviceName.isEmpty()) {
            device.ProjectActive = true;
            device.AllowMemUnlock = entry.Bool("MemUnlock", true);
            device.SettableAsDevAddr = entry.Bool("SetableAsDevAddr", false);
        }
    }
    // Runs after every entry is read and passes all 256 addresses, including unnamed ones.
    for (int n = 0; n < kStoredEntries; ++n)
        host.CorrectDeviceFromGlobalList(n, devices[n].DeviceName, devices[n].ListFile);
}

std::vector<TProjectDevice> ReadProjectDevices(pugi::xml_node root) {
    const TXmlReader section = TXmlReader(root).Child("DeviceList");
    std::vector<TProjectDevice> devices;
    for (int n = 0; n < kStoredEntries; ++n) {
        const TXmlReader entry = section.Child(TEntryName("Device_", n).Name());
        // Only entries whose element exists are returned, even with an empty name, each with its
        // bus address.
        if (entry.Node())
            devices.push_back({n, entry.Text("DeviceName"), entry.Text("ListFile")});
    }
    return devices;
}

void PassDevicesToGlobalList(pugi::xml_node root, TProjectHost& host) {
    for (TProjectDevice device : ReadProjectDevices(root))
        host.CorrectDeviceFromGlobalList(device.BusAddress, device.DeviceName, device.ListFile);
}

void ApplyLogIntervalFloor(TProjectHost& host) {
    const int floor = host.LogIntervalLimit();
    // A limit of 1 or less leaves logging untouched.
    if (floor <= 1)
        return;
    // Interval logging is locked before the check, so even a setting that already complies is
    // locked.
    host.LockIntervalLogging();
    TLogSettings& log = host.LogSettings();
    // With a limit of 5, an interval of 10 with logging on is kept. An interval of 3, or logging
    // off, shows the error and becomes 5 with logging on.
    if (log.LogTimeSize >= floor && log.LogTimeOn)
        return;
    ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Log_Interval_Error")));
    log.LogTimeSize = floor;
    log.LogTimeOn = true;
}

void WriteSettingsSections(pugi::xml_node root, TProjectHost& host, const QString& projectFileName,
                           bool saveOnlyPos) {
    // A position-only save writes only the main placement and the chart window's fields.
    if (!saveOnlyPos)
        WriteProjectSettings(InPlace(root, "ProjectSettings"), host, projectFileName);
    WriteMainSettings(InPlace(root, "MainSettings"), host.MainPlacement());
    if (!saveOnlyPos) {
        TXmlWriter log = InPlace(root, "LogSettings");
        WriteFields(LogFields(), log, host.LogSettings());
    }
    // One writer serves both chart tables, so window and content fields land in the same element.
    TXmlWriter chart = InPlace(root, "ChartSettings");
    WriteFields(ChartWindowFields(), chart, host.ChartSettings());
    if (!saveOnlyPos) {
        WriteFields(ChartContentFields(), chart, host.ChartSettings());
        TXmlWriter history = InPlace(root, "HistorySettings");
        WriteFields(HistoryFields(), history, host.History());
        WriteDeviceList(FindOrAddChild(root, "DeviceList"), host.DeviceList());
        WriteMatrixList(FindOrAddChild(root, "MatrixList"), host.MatrixList());
    }
    // The chart's changed flag is cleared after either kind of save.
    host.ClearChartChangedFlag();
}

}  // namespace orvane
