/*
 * Parses, formats and checks history entries of the form ADDRESS = COUNT, VALUE. CheckHistoryList
 * runs each line through ParseHistoryEntry and then HistoryEntryError, and it stops at the first
 * failure. HistoryEntryError tests its rules in a fixed order, so the message names the first rule
 * broken.
 */
#include "maintenance/HistoryList.h"

#include "lang/LanguageText.h"

#include <QRegularExpression>

namespace orvane {

namespace {

std::optional<int> Number(const QString& text, int base) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    const int value = trimmed.toInt(&ok, base);
    // toInt accepts a leading sign, so an explicit "+" or "-" is refused here. Every parsed number
    // is therefore zero or more.
    if (!ok || trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

QString ClearHistoryError(const QString& detail) {
    return GetLanguageText(QStringLiteral("Msg_Error_Clear_History")) + QStringLiteral(" [") + detail +
           QLatin1Char(']');
}

}  // namespace

std::optional<THistoryEntry> ParseHistoryEntry(const QString& text) {
    // "10 = 4, FF" splits into "10", "4" and "FF". Any other number of parts is not an entry.
    static const QRegularExpression separators(QStringLiteral("\\s*=\\s*|\\s*,\\s*"));
    const QStringList parts = text.trimmed().split(separators);
    if (parts.size() != 3 || parts[0].size() > 8)
        return std::nullopt;
    const std::optional<int> address = Number(parts[0], 16);
    const std::optional<int> count = Number(parts[1], 10);
    const std::optional<int> value = Number(parts[2], 16);
    if (!address || !count || !value)
        return std::nullopt;
    return THistoryEntry{*address, *count, *value};
}

QString HistoryEntryLine(const THistoryEntry& entry) {
    return QStringLiteral("%1 = %2, %3")
        .arg(QString::number(entry.Address, 16).toUpper())
        .arg(entry.Count, 2)
        .arg(QString::number(entry.Value, 16).toUpper());
}

QString HistoryEntryError(const std::optional<THistoryEntry>& entry, const QString& text,
                          int deviceBytes) {
    if (!entry)
        return ClearHistoryError(QStringLiteral("Bad entry: ") + text);
    if (entry->Count < 1 || entry->Count > kMaxHistoryCount)
        return ClearHistoryError(QStringLiteral("Bad value of \"Nr of bytes\" : %1 for address %2")
                                     .arg(entry->Count)
                                     .arg(entry->Address));
    if (entry->Value > 0xFF)
        return ClearHistoryError(QStringLiteral("Bad value of \"Value\" : ") + text);
    // The sum is taken in 64 bits. With 65535 bytes, address FFF0 (65520) and count 16 end at
    // 65536 and are refused.
    if (qint64(entry->Address) + entry->Count > deviceBytes)
        return ClearHistoryError(QStringLiteral("Beyond the EEPROM : ") + text);
    return {};
}

THistoryCheck CheckHistoryList(const QStringList& list, int deviceBytes) {
    THistoryCheck check;
    for (const QString& text : list) {
        const std::optional<THistoryEntry> entry = ParseHistoryEntry(text);
        check.ErrorText = HistoryEntryError(entry, text, deviceBytes);
        if (!check.ErrorText.isEmpty()) {
            // A failed list carries no entries, so callers get all of them or none. An empty list
            // passes with no entries.
            check.Entries.clear();
            return check;
        }
        check.Entries.push_back(*entry);
    }
    check.Ok = true;
    return check;
}

}  // namespace orvane
