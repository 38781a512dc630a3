/*
 * Formats what the monitor shows of a row. It unpacks the library's 8-byte frame time stamp,
 * prints times with fixed digit widths, names status events, fetches every object description and
 * builds hex dumps with a character column. That column comes from a 256-entry table built once on
 * first use.
 */
#include "bus/MonitorLine.h"

#include "bus/BusLibrary.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <map>

namespace orvane {

namespace {

// Extracts count bits starting at bit first, e.g. Bits(0x3C00, 10, 6) = 15.
std::uint32_t Bits(std::uint64_t value, int first, int count) {
    return static_cast<std::uint32_t>((value >> first) & ((std::uint64_t{1} << count) - 1));
}

constexpr int kLastYear = 9999;
constexpr char kHexDigits[] = "0123456789abcdef";

// Writes exactly digits lower-case hex digits, high nibble first, so 0x1F with 4 digits gives
// "001f".
void AppendHex(QString& text, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += QLatin1Char(kHexDigits[(value >> shift) & 0xF]);
}

// Control bytes, 0x7F and the five listed high bytes are shown as a dot in the character column.
bool ShownAsDot(std::uint8_t byte) {
    return byte < 32 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
}

// The character of every byte in the dump's right-hand part.
const std::array<QChar, 256>& DumpCharacters() {
    // Built on the first call by decoding each byte on its own with DecodeWindows1252; later calls
    // return the same table.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> characters{};
        for (int byte = 0; byte < 256; ++byte) {
            const char raw = static_cast<char>(byte);
            characters[static_cast<std::size_t>(byte)] =
                ShownAsDot(static_cast<std::uint8_t>(byte))
                    ? QLatin1Char('.')
                    : DecodeWindows1252(QByteArrayView(&raw, 1)).at(0);
        }
        return characters;
    }();
    return table;
}

}  // namespace

std::optional<QDateTime> DecodeFrameTimeStamp(std::uint64_t stamp) {
    // Layout as read here: bits 0–9 milliseconds, 10–15 seconds, 16–21 minutes, 22–26 hour, 27–31
    // day, 32–35 month, 36 and up year.
    const std::uint32_t ms = Bits(stamp, 0, 10);
    const std::uint64_t year = stamp >> 36;
    // Milliseconds above 999 or a year outside 1 to 9999 give nothing; QDate and QTime validity
    // catches the rest, e.g. month 13 or hour 25.
    if (ms > 999 || year < 1 || year > kLastYear)
        return std::nullopt;
    const QDate date(static_cast<int>(year), static_cast<int>(Bits(stamp, 32, 4)),
                     static_cast<int>(Bits(stamp, 27, 5)));
    const QTime time(static_cast<int>(Bits(stamp, 22, 5)), static_cast<int>(Bits(stamp, 16, 6)),
                     static_cast<int>(Bits(stamp, 10, 6)), static_cast<int>(ms));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString MonitorTimeText(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    // Zero-padded: a four-digit year and two-digit month and day with no separators, then
    // two-digit time fields and three-digit milliseconds.
    return QString::asprintf("%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d", date.year(), date.month(),
                             date.day(), clock.hour(), clock.minute(), clock.second(),
                             clock.msec());
}

std::optional<QString> StatusEventMonitorText(std::uint32_t event) {
    // Codes 0 and 2 share one text.
    static const std::map<std::uint32_t, QString> named = {
        {0, QStringLiteral("<BUS_INIT>")},      {2, QStringLiteral("<BUS_INIT>")},
        {4, QStringLiteral("<FRAME_TIMEOUT>")}, {6, QStringLiteral("<CRC_ERROR>")},
        {7, QStringLiteral("<BYTE_TIMEOUT>")},  {11, QStringLiteral("<BUS_INIT_FINISHED>")},
    };
    if (const auto found = named.find(event); found != named.end())
        return found->second;
    // Codes 9, 10 and anything above 11 print as their number; the remaining codes 1, 3, 5 and 8
    // give nothing.
    if (event == 9 || event == 10 || event > 11)
        return QStringLiteral("<MSG_%1>").arg(event);
    return std::nullopt;
}

TObjectNames ObjectNameTable(TBusLibrary& library) {
    TObjectNames names;
    // One library call per object code, filling every slot of the table.
    for (std::uint32_t code = 0; code < names.size(); ++code)
        names[code] = library.phcObjectDesc(code);
    return names;
}

QString hexDump(int width, int length, const std::uint8_t* data) {
    QString dump;
    // A zero or negative width or length, or null data, gives an empty string.
    if (width <= 0 || data == nullptr || length <= 0)
        return dump;
    const auto& characters = DumpCharacters();
    const int lines = (length + width - 1) / width;
    // Each line is exactly 4 * width + 11 characters: 4 offset digits, " | ", 3 per hex byte, "|
    // ", one per character and CRLF.
    dump.reserve(lines * (4 * width + 11));
    for (int offset = 0; offset < length; offset += width) {
        const int count = std::min(width, length - offset);
        // Only four hex digits are written, so offsets past 0xffff show their low 16 bits.
        AppendHex(dump, static_cast<std::uint32_t>(offset), 4);
        dump += QLatin1String(" | ");
        for (int i = 0; i < count; ++i) {
            AppendHex(dump, data[offset + i], 2);
            dump += QLatin1Char(' ');
        }
        // A short last line is padded so the character column lines up, e.g. width 16 with 5 bytes
        // adds 33 spaces here and 11 after the characters.
        dump += QString(3 * (width - count), QLatin1Char(' '));
        dump += QLatin1String("| ");
        for (int i = 0; i < count; ++i) dump += characters[data[offset + i]];
        dump += QString(width - count, QLatin1Char(' '));
        dump += QLatin1String("\r\n");
    }
    return dump;
}

}  // namespace orvane
