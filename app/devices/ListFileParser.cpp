#include "devices/ListFileParser.h"

#include "watches/HexBinText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace orvane {

namespace {

using TGeometryField = std::int32_t TDeviceRecord::*;

struct TLabelField {
    std::string_view label;
    TGeometryField field;  // nullptr: the last-byte value
};

constexpr std::array<TLabelField, 10> kGeometryLabels{{
    {"OV_E2PROM_SIZE", &TDeviceRecord::OV_E2Size},
    {"OV_NVS_FLASH_SIZE", &TDeviceRecord::NVS_Flash_size},
    {"OV_NVS_FLASH_SECTOR_SIZE", &TDeviceRecord::NVS_Flash_Sector_size},
    {"OV_NVS_ERRORLOG_SECTION_BEGIN", &TDeviceRecord::NVS_Errorlog_Section_begin},
    {"OV_NVS_ERRORLOG_SECTION_SIZE", &TDeviceRecord::NVS_Errorlog_Section_size},
    {"OV_NVS_ERRORLOG_RECORD_SIZE", &TDeviceRecord::NVS_Errorlog_Record_size},
    {"OV_NVS_DATALOG_SECTION_BEGIN", &TDeviceRecord::NVS_Datalog_Section_begin},
    {"OV_NVS_DATALOG_SECTION_SIZE", &TDeviceRecord::NVS_Datalog_Section_size},
    {"OV_NVS_DATALOG_RECORD_SIZE", &TDeviceRecord::NVS_Datalog_Record_size},
    {"OV_NVS_DATALOG_LOGDATA_BLOCK_SIZE", &TDeviceRecord::NVS_Datalog_Logdata_Block_size},
}};

constexpr std::array<TLabelField, 17> kTableMarkers{{
    {" EEPROM_RAM_TABLE ", &TDeviceRecord::E2promRamTableBegin},
    {" E2PROM_RAM_TABLE ", &TDeviceRecord::E2promRamTableBegin},
    {" EEPROM_RAM_TABLE_BEGIN ", &TDeviceRecord::E2promRamTableBegin},
    {" E2PROM_RAM_TABLE_BEGIN ", &TDeviceRecord::E2promRamTableBegin},
    {"END_OF_EEPROM", &TDeviceRecord::E2promRamTableEnd},
    {"END_OF_E2PROM", &TDeviceRecord::E2promRamTableEnd},
    {"BEGIN_PROTECTED_EEPROM", &TDeviceRecord::E2promRamTableEnd},
    {"BEGIN_PROTECTED_E2PROM", &TDeviceRecord::E2promRamTableEnd},
    {"E2PROM_RAM_TABLE_END", &TDeviceRecord::E2promRamTableEnd},
    {"EEPROM_RAM_TABLE_END", &TDeviceRecord::E2promRamTableEnd},
    {" EEPROM_XRAM_TABLE_BEGIN ", &TDeviceRecord::E2promXRamTableBegin},
    {" E2PROM_XRAM_TABLE_BEGIN ", &TDeviceRecord::E2promXRamTableBegin},
    {" EEPROM_XRAM_TABLE_END ", &TDeviceRecord::E2promXRamTableEnd},
    {" E2PROM_XRAM_TABLE_END ", &TDeviceRecord::E2promXRamTableEnd},
    {" BEGIN_XRAM_EEPROM ", &TDeviceRecord::E2promXRamTableOffset},
    {" E2PROM_XRAM_TABLE_OFFSET ", &TDeviceRecord::E2promXRamTableOffset},
    {" LAST_EEPROM_BYTE ", nullptr},
}};

constexpr std::string_view kDataMarker = "DATA Label:";
constexpr std::string_view kConstMarker = "Symb.Const:";
constexpr std::string_view kBitMarker = "BIT addr:";
constexpr std::string_view kLabelValueShort = " ($";
constexpr std::string_view kLabelValueLong = " 0x";
constexpr auto npos = std::string_view::npos;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Position of `upperPart` in `text` ignoring the letter case of ASCII letters.
size_t FindIgnoringCase(std::string_view text, std::string_view upperPart, size_t from = 0) {
    if (upperPart.size() > text.size())
        return npos;
    for (size_t i = from; i + upperPart.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < upperPart.size() && AsciiUpper(text[i + k]) == upperPart[k]) ++k;
        if (k == upperPart.size())
            return i;
    }
    return npos;
}

std::int32_t HexValue(std::string_view digits) {
    return HexTextToInt(QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size())));
}

// The line's label value: 4 characters after " ($", else 8 after " 0x", read as
// hexadecimal text (-1 when they are not). Empty when the line has neither form.
// Position of " ($": looked for by its rare "(" rather than its frequent blank.
size_t FindShortLabelValue(std::string_view line) {
    for (size_t at = line.find('('); at != npos; at = line.find('(', at + 1)) {
        if (at > 0 && line[at - 1] == ' ' && at + 1 < line.size() && line[at + 1] == '$')
            return at - 1;
    }
    return npos;
}

// The line's label value: 4 characters after " ($", else 8 after " 0x", read as
// hexadecimal text (-1 when they are not). Empty when the line has neither form.
std::optional<std::int32_t> LabelValue(std::string_view line) {
    size_t at = FindShortLabelValue(line);
    if (at != npos)
        return HexValue(line.substr(at + kLabelValueShort.size(), 4));
    at = line.find(kLabelValueLong);
    if (at != npos)
        return HexValue(line.substr(at + kLabelValueLong.size(), 8));
    return std::nullopt;
}

struct TParseState {
    TDeviceRecord& device;
    std::int32_t lastByte = -1;
};

template <size_t N>
void ReadLabels(std::string_view line, const std::array<TLabelField, N>& labels,
                TParseState& state) {
    for (const TLabelField& label : labels) {
        if (!Contains(line, label.label))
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

void ReadGeometry(std::string_view line, TParseState& state) {
    // Every geometry label holds "OV_" and every marker "PROM": most lines hold neither.
    if (Contains(line, "OV_")) {
        ReadLabels(line, kGeometryLabels, state);
        if (state.device.OV_E2Size == 0)
            state.device.OV_E2Size = -1;
    }
    if (Contains(line, "PROM"))
        ReadLabels(line, kTableMarkers, state);
}

// "Label" and its separator removed, the label value and what follows cut off.
std::string_view SymbolText(std::string_view line) {
    std::string_view text = line.substr(std::min<size_t>(6, line.size()));
    size_t cut = FindShortLabelValue(text);
    if (cut == npos)
        cut = text.find(kLabelValueLong);
    return cut != npos ? text.substr(0, cut) : text;
}

// A sum past the 32-bit range (nonsense label values) stops at its largest value.
void ExtendTableEnd(std::int32_t begin, std::int32_t& end, std::int32_t lastByte) {
    const std::int64_t extended = begin + static_cast<std::int64_t>(lastByte);
    if (begin != -1 && extended > end)
        end = static_cast<std::int32_t>(
            std::min<std::int64_t>(extended, std::numeric_limits<std::int32_t>::max()));
}

// Lines end at CR LF, LF or CR. The next CR and the next LF are each looked up (with
// memchr) only once they have been passed, so the text is scanned once whichever line
// ends it uses.
std::vector<std::string_view> SplitByteLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 32);
    size_t start = 0;
    size_t nextCr = text.find('\r');
    size_t nextLf = text.find('\n');
    while (start < text.size()) {
        if (nextCr < start)
            nextCr = text.find('\r', start);
        if (nextLf < start)
            nextLf = text.find('\n', start);
        const size_t end = std::min({nextCr, nextLf, text.size()});
        lines.push_back(text.substr(start, end - start));
        start = end + (end == nextCr && nextLf == end + 1 ? 2 : 1);
    }
    return lines;
}

QString DecodeEntry(const std::string& entry, TTextEncoding encoding) {
    const QByteArrayView bytes(entry.data(), static_cast<qsizetype>(entry.size()));
    return encoding == TTextEncoding::Utf8WithBom ? QString::fromUtf8(bytes)
                                                  : DecodeWindows1252(bytes);
}

// The kind marker of a symbol line: every marker ends with ":", which is rare elsewhere.
struct TKindMarker {
    std::string_view marker;  // empty: the line names no symbol
    size_t position = npos;
};

// The first occurrence of the highest-ranking marker: "DATA Label:" before "Symb.Const:"
// before "BIT addr:", however many colons come first.
TKindMarker FindKindMarker(std::string_view text) {
    constexpr std::array<std::string_view, 3> kMarkers{kDataMarker, kConstMarker, kBitMarker};
    std::array<size_t, kMarkers.size()> first{npos, npos, npos};
    for (size_t colon = text.find(':'); colon != npos && first[0] == npos;
         colon = text.find(':', colon + 1)) {
        for (size_t k = 0; k < kMarkers.size(); ++k) {
            const size_t start = colon + 1 - kMarkers[k].size();
            if (first[k] == npos && colon + 1 >= kMarkers[k].size() &&
                text.substr(start, kMarkers[k].size()) == kMarkers[k])
                first[k] = start;
        }
    }
    for (size_t k = 0; k < kMarkers.size(); ++k) {
        if (first[k] != npos)
            return {kMarkers[k], first[k]};
    }
    return {};
}

bool NamesReloadTags(std::string_view text) {
    char upper[256];
    const size_t length = std::min(text.size(), sizeof upper);
    std::transform(text.begin(), text.begin() + length, upper, AsciiUpper);
    const std::string_view upperText(upper, length);
    return Contains(upperText, "RLTAG_") || Contains(upperText, "RL_TAGS_");
}

}  // namespace

void ResetListFileGeometry(TDeviceRecord& device) {
    for (const TLabelField& label : kGeometryLabels) device.*label.field = -1;
    for (const TLabelField& marker : kTableMarkers) {
        if (marker.field)
            device.*marker.field = -1;
    }
}

std::optional<std::uint32_t> ChecksumFromBytes(QByteArrayView bytes) {
    const std::string_view text(bytes.data(), static_cast<size_t>(bytes.size()));
    constexpr size_t kMarkerLength = 21;
    size_t at = FindIgnoringCase(text, "PROCESSOR CHECKSUM = ");
    if (at == npos)
        at = FindIgnoringCase(text, "PROCESSOR-CHECKSUM = ");
    if (at == npos)
        return std::nullopt;
    return static_cast<std::uint32_t>(HexValue(text.substr(at + kMarkerLength, 4)));
}

void AppendSymbolEntry(std::string& entry, std::string_view line, std::string_view kindMarker,
                       size_t marker) {
    size_t nameEnd = line.find(' ');
    if (nameEnd == npos || (marker != npos && marker < nameEnd))
        nameEnd = marker == npos ? line.size() : marker;
    entry.append(line.substr(0, nameEnd));
    entry += '=';
    if (marker == npos)
        return;
    std::string_view value = line.substr(marker + kindMarker.size());
    while (!value.empty()) {
        const size_t blank = value.find(' ');
        entry.append(value.substr(0, blank));
        if (blank == npos)
            break;
        value.remove_prefix(blank + 1);
    }
}

std::string SymbolEntry(std::string_view line, std::string_view kindMarker) {
    std::string entry;
    AppendSymbolEntry(entry, line, kindMarker, line.find(kindMarker));
    return entry;
}

TListFileParse ParseListFileBytes(QByteArrayView bytes, TTextEncoding encoding,
                                  TDeviceRecord& device) {
    ResetListFileGeometry(device);
    device.RamList.clear();
    device.E2PromList.clear();
    device.BitList.clear();
    TParseState state{device};
    TListFileParse result;
    std::string entry;  // one buffer for every entry
    const std::vector<std::string_view> lines =
        SplitByteLines(std::string_view(bytes.data(), bytes.size()));
    // From the last line to the first: the upper of two geometry lines is read last and
    // wins; the lower of two symbol lines comes first in its table and wins the lookup.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->starts_with("Label"))
            continue;
        ReadGeometry(*line, state);
        const std::string_view text = SymbolText(*line);
        const auto [marker, position] = FindKindMarker(text);
        if (marker.empty())
            continue;
        entry.clear();
        AppendSymbolEntry(entry, text, marker, position);
        if (marker == kDataMarker) {
            device.RamList.append(DecodeEntry(entry, encoding));
            result.RlTagsSeen = result.RlTagsSeen || NamesReloadTags(text);
        } else if (marker == kConstMarker) {
            device.E2PromList.append(DecodeEntry(entry, encoding));
        } else {
            device.BitList.append(DecodeEntry(entry, encoding));
        }
    }
    if (state.lastByte != -1) {
        ExtendTableEnd(device.E2promRamTableBegin, device.E2promRamTableEnd, state.lastByte);
        ExtendTableEnd(device.E2promXRamTableBegin, device.E2promXRamTableEnd, state.lastByte);
    }
    return result;
}

TListFileParse ParseListFileLines(const QStringList& lines, TDeviceRecord& device) {
    return ParseListFileBytes(lines.join(QLatin1Char('\n')).toUtf8(), TTextEncoding::Utf8WithBom,
                              device);
}

}  // namespace orvane
