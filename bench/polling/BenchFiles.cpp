/*
 * Writes two files into one folder from the same watches the in-memory benchmarks use: a simulator
 * bus description in JSON and a project in XML. WriteBenchFiles makes each watch with MakeWatch,
 * places it with PlaceWatch, turns it into a list-file symbol for the bus's single station and
 * hands it to a standalone project host. WriteBus then writes that station with generated memory
 * contents and the symbols, and WriteProject marks the matching device record active and saves the
 * host's elements. The shared name, bus address and checksum constants tie the two files to each
 * other. The project is written only after the bus file succeeded.
 */
#include "BenchFiles.h"

#include "BenchScreen.h"
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"
#include "watches/WatchLocation.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace orvane::bench {
namespace {

// The one station's address, used both in the bus file and as the key of the project's device
// record.
constexpr int kBusAddress = 1;
const QString kDeviceName = QStringLiteral("Bench boiler");
// Written as hex text: with a 0x prefix as the station's checksum, and with a .lst suffix as the
// project's list-file name.
const QString kChecksum = QStringLiteral("6B3E2A11");
// RAM and EEPROM up to 0x10A0 hold the watches; both memories are made that large.
constexpr int kMemorySize = 0x2000;

// Lowercase hex without padding, e.g. 4256 gives "0x10a0".
QString Hex(std::uint32_t value) {
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

// The list-file entry of a watch: a bit for flags, an EEPROM constant, or a RAM variable.
QJsonObject Symbol(const TSetData& record) {
    // Only the resolved memory type is used, to tell EEPROM constants from RAM data.
    const TWatchLocation location = GetWatchLocation(record, TSessionAddressing{1, 0});
    QString kind = QStringLiteral("data");
    // A flag watch becomes a bit even when its location would resolve to EEPROM.
    if (IsFlagType(record.WatchType))
        kind = QStringLiteral("bit");
    else if (location.MemoryType == kMemoryEeprom)
        kind = QStringLiteral("const");
    return QJsonObject{{QStringLiteral("name"), record.Reference},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("address"), Hex(record.Address)}};
}

// Bytes that differ from one address to the next, so values, flags and images vary.
QJsonObject Contents(const char* type, std::uint32_t from, std::uint32_t to) {
    // The range is half-open. Each byte is a*7 + a/256 cut to eight bits, e.g. address 0x101 (257)
    // gives 1799 + 1 = 1800, stored as 0x08.
    QByteArray bytes;
    for (std::uint32_t a = from; a < to; ++a)
        bytes.append(static_cast<char>(a * 7 + a / 256));
    return QJsonObject{{QStringLiteral("type"), QString::fromLatin1(type)},
                       {QStringLiteral("address"), Hex(from)},
                       {QStringLiteral("bytes"), QString::fromLatin1(bytes.toHex(' '))}};
}

QJsonObject Station(const QJsonArray& symbols) {
    // Both memories are 0x2000 (8,192) bytes.
    const QJsonObject sizes{{QStringLiteral("ram"), kMemorySize}, {QStringLiteral("eeprom"), kMemorySize}};
    // RAM around the controller's own variables (lockout, clock, PC address, test mode, group)
    // stays as the controller keeps it.
    const QJsonArray memory{Contents("ram", 0x21, 0x40), Contents("ram", 0x60, 0xF0),
                            Contents("ram", 0x100, 0x1100), Contents("eeprom", 0x100, 0x1100)};
    return QJsonObject{{QStringLiteral("name"), kDeviceName},
                       {QStringLiteral("address"), kBusAddress},
                       {QStringLiteral("checksum"), QStringLiteral("0x") + kChecksum},
                       {QStringLiteral("layout"), 0},
                       {QStringLiteral("sizes"), sizes},
                       {QStringLiteral("memory"), memory},
                       {QStringLiteral("symbols"), symbols}};
}

// Succeeds only when the file opens truncated and every byte of the text is written; a short write
// counts as failure.
bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// One port, COM7, with echo on, and the single station carrying every symbol.
bool WriteBus(const QString& path, const QJsonArray& symbols, int baud) {
    const QJsonObject bus{
        {QStringLiteral("baud"), baud},
        {QStringLiteral("ports"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("COM7")},
                                                         {QStringLiteral("echo"), true}}}},
        {QStringLiteral("stations"), QJsonArray{Station(symbols)}}};
    return WriteText(path, QJsonDocument(bus).toJson());
}

// The device record at the bus address is made active and given the station's name and list file
// before saving, so the project refers to the station the bus file describes.
bool WriteProject(const QString& path, TStandaloneProjectHost& host) {
    TDeviceRecord& device = host.Devices[kBusAddress];
    device.ProjectActive = true;
    device.DeviceName = kDeviceName;
    device.ListFile = kChecksum + QStringLiteral(".lst");
    if (TXMLProject(host).XMLWriteProject(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

bool WriteBenchFiles(const QString& folder, int baud) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return false;
    }
    TStandaloneProjectHost host;
    QJsonArray symbols;
    for (int i = 0; i < kBenchWatches; ++i) {
        // Only the record is kept; the watch MakeWatch returns is destroyed at the end of this
        // statement.
        TSetData record = MakeWatch(i)->DataRecord;
        // Placed before CreateElement so the saved project carries each watch's screen position.
        PlaceWatch(record, i);
        symbols.append(Symbol(record));
        host.CreateElement(record);
    }
    const QDir dir(folder);
    // The && stops at a failed bus file, leaving the project unwritten.
    return WriteBus(dir.filePath(QString::fromLatin1(kBenchBusFile)), symbols, baud) &&
           WriteProject(dir.filePath(QString::fromLatin1(kBenchProjectFile)), host);
}

}  // namespace orvane::bench
