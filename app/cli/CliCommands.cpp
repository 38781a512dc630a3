/*
 * Implements the subcommands that work without the bus: a list file's checksum, geometry and
 * symbol tables, a symbol's address, and a formula's value. Each reads its input, writes the
 * result to the output stream and returns kExitOk, or writes one line through BadInput and returns
 * kExitBadInput.
 */
#include "cli/CliCommands.h"

#include "devices/DeviceTable.h"
#include "devices/ListFileParser.h"
#include "devices/ListFileReader.h"
#include "devices/SymbolLookup.h"
#include "platform/NumberFormat.h"
#include "platform/TextFile.h"
#include "watches/Formula.h"
#include "watches/ValueDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <iomanip>

namespace orvane::cli {

namespace {

// Lets a QString go to a std::ostream as its standard string, within this file only.
std::ostream& operator<<(std::ostream& stream, const QString& text) {
    return stream << text.toStdString();
}

int BadInput(std::ostream& err, const QString& message) {
    err << "orvane-cli: " << message << '\n';
    return kExitBadInput;
}

bool ReadDevice(const QString& path, TDeviceRecord& device, std::ostream& err) {
    QString error;
    // A missing path or a folder fails before parsing; the parser's reason is appended only when
    // it gave one.
    if (!QFileInfo(path).isFile() || !ReadListFile(path, device, nullptr, &error)) {
        BadInput(err, QStringLiteral("cannot read list file ") + path +
                          (error.isEmpty() ? QString() : ": " + error));
        return false;
    }
    return true;
}

void PrintGeometry(const TDeviceRecord& d, std::ostream& out) {
    const std::pair<const char*, std::int32_t> fields[] = {
        {"OV_E2Size", d.OV_E2Size},
        {"E2promRamTableBegin", d.E2promRamTableBegin},
        {"E2promRamTableEnd", d.E2promRamTableEnd},
        {"E2promXRamTableBegin", d.E2promXRamTableBegin},
        {"E2promXRamTableEnd", d.E2promXRamTableEnd},
        {"E2promXRamTableOffset", d.E2promXRamTableOffset},
        {"NVS_Flash_size", d.NVS_Flash_size},
        {"NVS_Flash_Sector_size", d.NVS_Flash_Sector_size},
        {"NVS_Errorlog_Section_begin", d.NVS_Errorlog_Section_begin},
        {"NVS_Errorlog_Section_size", d.NVS_Errorlog_Section_size},
        {"NVS_Errorlog_Record_size", d.NVS_Errorlog_Record_size},
        {"NVS_Datalog_Section_begin", d.NVS_Datalog_Section_begin},
        {"NVS_Datalog_Section_size", d.NVS_Datalog_Section_size},
        {"NVS_Datalog_Record_size", d.NVS_Datalog_Record_size},
        {"NVS_Datalog_Logdata_Block_size", d.NVS_Datalog_Logdata_Block_size},
    };
    // One "name: value" line each, in the fixed order of the array.
    for (const auto& [name, value] : fields) out << name << ": " << value << '\n';
}

// A header with the entry count, e.g. "RamList (2):", then each entry indented by two blanks.
void PrintTable(const char* name, const QStringList& table, std::ostream& out) {
    out << name << " (" << table.size() << "):\n";
    for (const QString& entry : table) out << "  " << entry << '\n';
}

// The checksum as four hexadecimal digits; a checksum line whose digits are not
// hexadecimal reads as all bits set.
QString ChecksumText(const QString& path) {
    // "none" when the file cannot be opened or holds no checksum; values above 0xFFFF print as the
    // not-hexadecimal text; otherwise four digits, e.g. 0xAB gives 00AB.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("none");
    const std::optional<std::uint32_t> checksum = ChecksumFromBytes(file.readAll());
    if (!checksum.has_value())
        return QStringLiteral("none");
    const std::uint32_t value = checksum.value_or(0);
    if (value > 0xFFFF)
        return QStringLiteral("FFFFFFFF (not hexadecimal)");
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// Exact lower-case names only, so "RAM" is rejected as an unknown memory type.
std::optional<int> MemoryType(const QString& type) {
    if (type == QLatin1String("ram"))
        return 0;
    if (type == QLatin1String("eeprom"))
        return 1;
    if (type == QLatin1String("xram"))
        return 2;
    return std::nullopt;
}

}  // namespace

int ListFileCommand(const QString& path, std::ostream& out, std::ostream& err) {
    TDeviceRecord device;
    if (!ReadDevice(path, device, err))
        return kExitBadInput;
    // Output order: checksum, geometry, then the RamList, E2PromList and BitList tables.
    out << "Checksum: " << ChecksumText(path) << '\n';
    PrintGeometry(device, out);
    PrintTable("RamList", device.RamList, out);
    PrintTable("E2PromList", device.E2PromList, out);
    PrintTable("BitList", device.BitList, out);
    return kExitOk;
}

int ResolveCommand(const QString& path, const QString& reference, const QString& type,
                   std::ostream& out, std::ostream& err) {
    // The type is checked before the file is read, so a bad type is reported even for an
    // unreadable file.
    const auto memoryType = MemoryType(type);
    if (!memoryType)
        return BadInput(err, QStringLiteral("unknown memory type ") + type +
                                 QStringLiteral(" (ram, eeprom or xram)"));
    // The list file is read into slot 0 of a device table and looked up at that address.
    TDeviceTable devices;
    if (!ReadDevice(path, devices[0], err))
        return kExitBadInput;
    std::uint32_t address = 0;
    switch (GetAddressFromListFile(devices, reference, 0, *memoryType, address)) {
        case TSymbolLookup::Found:
            // Decimal, then four-digit hexadecimal, e.g. 4660 (0x1234).
            out << address << " (0x"
                << QString::number(address, 16).toUpper().rightJustified(4, QLatin1Char('0'))
                << ")\n";
            return kExitOk;
        case TSymbolLookup::NotANumber:
            return BadInput(err, QStringLiteral("the value of ") + reference +
                                     QStringLiteral(" is not a number"));
        // Falls through to the not-found line after the switch.
        case TSymbolLookup::NotFound:
            break;
    }
    return BadInput(err, reference + QStringLiteral(" not found as ") + type);
}

int FormulaCommand(const QString& text, double x, double y, double z, std::optional<int> precision,
                   std::ostream& out, std::ostream& err) {
    const TFormulaResult result = EvaluateFormulaText(text, x, y, z);
    // The error is trimmed and given one leading blank, so it follows the colon as "formula error:
    // ...".
    if (!result.value)
        return BadInput(err,
                        QStringLiteral("formula error:") + result.error.trimmed().prepend(' '));
    // With a precision the value is formatted as a watch would show it; otherwise FloatToText
    // formats it.
    out << (precision ? FormatFormulaResult(*result.value, *precision) : FloatToText(*result.value))
        << '\n';
    return kExitOk;
}

}  // namespace orvane::cli
