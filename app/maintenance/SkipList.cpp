/*
 * Parses skip-list entries and turns those that concern one bus address into a per-byte map over
 * the EEPROM image. Each entry is split into a bus range and a name range, its names are resolved
 * to addresses in that device's list file, and the inclusive address range is marked. Unreadable
 * or unresolved entries stop a write list, and a check list in the editor, with an error text;
 * otherwise a check list skips them.
 */
#include "maintenance/SkipList.h"

#include "devices/SymbolLookup.h"
#include "lang/LanguageText.h"

#include <algorithm>
#include <optional>

namespace orvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QStringView CutAtLineEnd(QStringView part) {
    // A tab or line feed ends a part: "Name\tcomment" yields "Name".
    const auto end = std::find_if(part.begin(), part.end(),
                                  [](QChar c) { return c == u'\t' || c == u'\n'; });
    return part.first(end - part.begin()).trimmed();
}

// Splits at the first `separator`: the part before it and, when present, the part after.
std::pair<QStringView, std::optional<QStringView>> SplitFirst(QStringView text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {text, std::nullopt};
    return {text.first(at), text.sliced(at + 1)};
}

std::optional<int> DecimalBus(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

struct TResolvedRange {
    bool Ok = false;
    std::uint32_t First = 0;
    std::uint32_t Last = 0;
    QString Missing;  // the name or entry that failed
};

// An empty name is never looked up, so an entry without "=" always fails to resolve.
bool LookUp(const QString& name, int bus, const TDeviceTable& devices, std::uint32_t& address) {
    return !name.isEmpty() &&
           GetAddressFromListFile(devices, name, bus, 1, address) == TSymbolLookup::Found;
}

TResolvedRange Resolve(const TSkipEntry& entry, int bus, const TDeviceTable& devices) {
    TResolvedRange range;
    if (!LookUp(entry.FirstName, bus, devices, range.First))
        range.Missing = entry.FirstName;
    else if (!LookUp(entry.LastName, bus, devices, range.Last))
        range.Missing = entry.LastName;
    else
        range.Ok = true;
    return range;
}

QString FindError(const TDeviceTable& devices, int bus, const QString& reference) {
    QString path = devices[bus].ListFile;
    // Each backslash of the path is followed by a space in the message.
    path.replace(QLatin1Char('\\'), QStringLiteral("\\ "));
    return GetLanguageText(QStringLiteral("Msg_Error_Find_Watch")) + kCrLf + kCrLf + path + kCrLf +
           kCrLf + QStringLiteral("Reference=") + reference + kCrLf +
           GetLanguageText(QStringLiteral("Msg_CheckParamaterConfig"));
}

void Mark(std::vector<bool>& map, std::uint32_t first, std::uint32_t last) {
    // Addresses past the image length are left out, so the map never grows.
    for (std::uint32_t at = first; at <= last && at < map.size(); ++at) map[at] = true;
}

}  // namespace

TSkipEntry ParseSkipEntry(QStringView text) {
    TSkipEntry entry;
    const auto [busPart, namePart] = SplitFirst(text, u'=');
    const auto [firstBus, lastBus] = SplitFirst(busPart, u':');
    const std::optional<int> first = DecimalBus(CutAtLineEnd(firstBus));
    // Without ":" the last bus equals the first: "10:12=A:B" gives buses 10 to 12 and names A to
    // B, while "7=A" gives bus 7 and A to A.
    const std::optional<int> last = lastBus ? DecimalBus(CutAtLineEnd(*lastBus)) : first;
    entry.BusReadable = first && last;
    entry.FirstBus = first.value_or(-1);
    entry.LastBus = last.value_or(-1);
    if (namePart) {
        const auto [firstName, lastName] = SplitFirst(*namePart, u':');
        entry.FirstName = CutAtLineEnd(firstName).toString();
        entry.LastName = lastName ? CutAtLineEnd(*lastName).toString() : entry.FirstName;
    }
    return entry;
}

TSkipMap BuildSkipMap(const QStringList& entries, TSkipListKind kind, int bus, int length,
                      const TDeviceTable& devices, bool editorMode) {
    TSkipMap map;
    // A negative length gives an empty map.
    map.Skip.assign(static_cast<std::size_t>(std::max(0, length)), false);
    const bool strict = kind == TSkipListKind::Write || editorMode;
    for (const QString& text : entries) {
        const TSkipEntry entry = ParseSkipEntry(text);
        // A bus part that is not decimal, such as "0x10=A", fails the whole write list, but a
        // check list skips it even in the editor.
        if (!entry.BusReadable) {
            if (kind == TSkipListKind::Write)
                return {false, FindError(devices, bus, text), {}};
            continue;
        }
        // Entries for other bus addresses are ignored without being resolved.
        if (bus < entry.FirstBus || bus > entry.LastBus)
            continue;
        const TResolvedRange range = Resolve(entry, bus, devices);
        // A reversed range, with First above Last, marks nothing and counts as a failure, reported
        // with the whole entry text.
        if (range.Ok && range.First <= range.Last) {
            Mark(map.Skip, range.First, range.Last);
            continue;
        }
        if (strict)
            return {false, FindError(devices, bus, range.Ok ? text : range.Missing), {}};
    }
    return map;
}

}  // namespace orvane
