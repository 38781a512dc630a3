#include "devices/ListFileParser.h"

#include "watches/HexBinText.h"

#include <array>

namespace orvane {

namespace {

using TGeometryField = std::int32_t TDeviceRecord::*;

struct TLabelField {
    QLatin1String label;
    TGeometryField field;  // nullptr: the last-byte value
};

const std::array<TLabelField, 10> kGeometryLabels{{
    {QLatin1String("OV_E2PROM_SIZE"), &TDeviceRecord::OV_E2Size},
    {QLatin1String("OV_NVS_FLASH_SIZE"), &TDeviceRecord::NVS_Flash_size},
    {QLatin1String("OV_NVS_FLASH_SECTOR_SIZE"), &TDeviceRecord::NVS_Flash_Sector_size},
    {QLatin1String("OV_NVS_ERRORLOG_SECTION_BEGIN"), &TDeviceRecord::NVS_Errorlog_Section_begin},
    {QLatin1String("OV_NVS_ERRORLOG_SECTION_SIZE"), &TDeviceRecord::NVS_Errorlog_Section_size},
    {QLatin1String("OV_NVS_ERRORLOG_RECORD_SIZE"), &TDeviceRecord::NVS_Errorlog_Record_size},
    {QLatin1String("OV_NVS_DATALOG_SECTION_BEGIN"), &TDeviceRecord::NVS_Datalog_Section_begin},
    {QLatin1String("OV_NVS_DATALOG_SECTION_SIZE"), &TDeviceRecord::NVS_Datalog_Section_size},
    {QLatin1String("OV_NVS_DATALOG_RECORD_SIZE"), &TDeviceRecord::NVS_Datalog_Record_size},
    {QLatin1String("OV_NVS_DATALOG_LOGDATA_BLOCK_SIZE"),
     &TDeviceRecord::NVS_Datalog_Logdata_Block_size},
}};

const std::array<TLabelField, 17> kTableMarkers{{
    {QLatin1String(" EEPROM_RAM_TABLE "), &TDeviceRecord::E2promRamTableBegin},
    {QLatin1String(" E2PROM_RAM_TABLE "), &TDeviceRecord::E2promRamTableBegin},
    {QLatin1String(" EEPROM_RAM_TABLE_BEGIN "), &TDeviceRecord::E2promRamTableBegin},
    {QLatin1String(" E2PROM_RAM_TABLE_BEGIN "), &TDeviceRecord::E2promRamTableBegin},
    {QLatin1String("END_OF_EEPROM"), &TDeviceRecord::E2promRamTableEnd},
    {QLatin1String("END_OF_E2PROM"), &TDeviceRecord::E2promRamTableEnd},
    {QLatin1String("BEGIN_PROTECTED_EEPROM"), &TDeviceRecord::E2promRamTableEnd},
    {QLatin1String("BEGIN_PROTECTED_E2PROM"), &TDeviceRecord::E2promRamTableEnd},
    {QLatin1String("E2PROM_RAM_TABLE_END"), &TDeviceRecord::E2promRamTableEnd},
    {QLatin1String("EEPROM_RAM_TABLE_END"), &TDeviceRecord::E2promRamTableEnd},
    {QLatin1String(" EEPROM_XRAM_TABLE_BEGIN "), &TDeviceRecord::E2promXRamTableBegin},
    {QLatin1String(" E2PROM_XRAM_TABLE_BEGIN "), &TDeviceRecord::E2promXRamTableBegin},
    {QLatin1String(" EEPROM_XRAM_TABLE_END "), &TDeviceRecord::E2promXRamTableEnd},
    {QLatin1String(" E2PROM_XRAM_TABLE_END "), &TDeviceRecord::E2promXRamTableEnd},
    {QLatin1String(" BEGIN_XRAM_EEPROM "), &TDeviceRecord::E2promXRamTableOffset},
    {QLatin1String(" E2PROM_XRAM_TABLE_OFFSET "), &TDeviceRecord::E2promXRamTableOffset},
    {QLatin1String(" LAST_EEPROM_BYTE "), nullptr},
}};

const QLatin1String kDataMarker("DATA Label:");
const QLatin1String kConstMarker("Symb.Const:");
const QLatin1String kBitMarker("BIT addr:");
const QLatin1String kLabelValueShort(" ($");
const QLatin1String kLabelValueLong(" 0x");

// The line's label value: 4 characters after " ($", else 8 after " 0x", read as
// hexadecimal text (-1 when they are not). Empty when the line has neither form.
std::optional<std::int32_t> LabelValue(QStringView line) {
    qsizetype at = line.indexOf(kLabelValueShort);
    if (at >= 0)
        return HexTextToInt(line.mid(at + kLabelValueShort.size(), 4));
    at = line.indexOf(kLabelValueLong);
    if (at >= 0)
        return HexTextToInt(line.mid(at + kLabelValueLong.size(), 8));
    return std::nullopt;
}

struct TParseState {
    TDeviceRecord& device;
    std::int32_t lastByte = -1;
};

template <size_t N>
void ReadLabels(QStringView line, const std::array<TLabelField, N>& labels, TParseState& state) {
    for (const TLabelField& label : labels) {
        if (!line.contains(label.label))
            continue;
        const auto value = LabelValue(line);
        if (!value)
            continue;
        if (label.field) {
            state.device.*label.field = *value;
        } else {
            state.lastByte = *value;
        }
    }
}

void ReadGeometry(QStringView line, TParseState& state) {
    // Every geometry label holds "OV_" and every marker "PROM": most lines hold neither.
    const bool geometry = line.contains(QLatin1String("OV_"));
    const bool marker = line.contains(QLatin1String("PROM"));
    if (geometry)
        ReadLabels(line, kGeometryLabels, state);
    if (state.device.OV_E2Size == 0)
        state.device.OV_E2Size = -1;
    if (marker)
        ReadLabels(line, kTableMarkers, state);
}

// "Label" and its separator removed, the label value and what follows cut off.
QStringView SymbolText(QStringView line) {
    QStringView text = line.mid(6);
    qsizetype cut = text.indexOf(kLabelValueShort);
    if (cut < 0)
        cut = text.indexOf(kLabelValueLong);
    return cut >= 0 ? text.left(cut) : text;
}

void ResetGeometry(TDeviceRecord& device) {
    for (const TLabelField& label : kGeometryLabels) device.*label.field = -1;
    for (const TLabelField& marker : kTableMarkers) {
        if (marker.field)
            device.*marker.field = -1;
    }
}

void ExtendTableEnd(std::int32_t begin, std::int32_t& end, std::int32_t lastByte) {
    if (begin != -1 && begin + static_cast<std::int64_t>(lastByte) > end)
        end = begin + lastByte;
}

}  // namespace

std::optional<std::uint32_t> ChecksumFromText(QStringView text) {
    constexpr qsizetype kMarkerLength = 21;
    qsizetype at = text.indexOf(QLatin1String("PROCESSOR CHECKSUM = "), 0, Qt::CaseInsensitive);
    if (at < 0)
        at = text.indexOf(QLatin1String("PROCESSOR-CHECKSUM = "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(HexTextToInt(text.mid(at + kMarkerLength, 4)));
}

QString SymbolEntry(QStringView line, QLatin1String kindMarker) {
    const qsizetype marker = line.indexOf(kindMarker);
    qsizetype nameEnd = line.indexOf(QLatin1Char(' '));
    if (nameEnd < 0 || (marker >= 0 && marker < nameEnd))
        nameEnd = std::max<qsizetype>(marker, 0);
    QString entry = line.left(nameEnd).toString() + QLatin1Char('=');
    if (marker >= 0) {
        for (QChar c : line.mid(marker + kindMarker.size())) {
            if (c != QLatin1Char(' '))
                entry += c;
        }
    }
    return entry;
}

TListFileParse ParseListFileLines(const QStringList& lines, TDeviceRecord& device) {
    ResetGeometry(device);
    device.RamList.clear();
    device.E2PromList.clear();
    device.BitList.clear();
    TParseState state{device};
    TListFileParse result;
    // From the last line to the first: the upper of two geometry lines is read last and
    // wins; the lower of two symbol lines comes first in its table and wins the lookup.
    for (qsizetype i = lines.size(); i-- > 0;) {
        const QStringView line = lines[i];
        if (!line.startsWith(QLatin1String("Label")))
            continue;
        ReadGeometry(line, state);
        const QStringView text = SymbolText(line);
        if (text.contains(kDataMarker)) {
            device.RamList.append(SymbolEntry(text, kDataMarker));
            result.RlTagsSeen = result.RlTagsSeen ||
                                text.contains(QLatin1String("RLTAG_"), Qt::CaseInsensitive) ||
                                text.contains(QLatin1String("RL_TAGS_"), Qt::CaseInsensitive);
        } else if (text.contains(kConstMarker)) {
            device.E2PromList.append(SymbolEntry(text, kConstMarker));
        } else if (text.contains(kBitMarker)) {
            device.BitList.append(SymbolEntry(text, kBitMarker));
        }
    }
    if (state.lastByte != -1) {
        ExtendTableEnd(device.E2promRamTableBegin, device.E2promRamTableEnd, state.lastByte);
        ExtendTableEnd(device.E2promXRamTableBegin, device.E2promXRamTableEnd, state.lastByte);
    }
    return result;
}

}  // namespace orvane
