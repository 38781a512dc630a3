/*
 * Message lookups read one process-wide language file, held in a function-local static shared
 * pointer that SetLanguageFile replaces whole. GetLanguageText takes its own reference for the
 * lookup, reads section "Misc", expands "|" into CR LF and falls back to the key.
 */
#include "lang/LanguageText.h"

#include <exception>

namespace orvane {

namespace {

std::shared_ptr<const TLanguageFile>& FileInForce() {
    static std::shared_ptr<const TLanguageFile> file;
    return file;
}

bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// The closing quote of a quoted piece starting at `start`, or -1 when the piece is plain.
qsizetype ClosingQuote(const QString& value, qsizetype start) {
    const QChar quote = value[start];
    // A matching quote ends the piece only when it is followed by "|" or ends the text; any other
    // quote stays as text. With no closing quote the piece is plain and keeps its opening quote.
    for (qsizetype i = value.indexOf(quote, start + 1); i >= 0; i = value.indexOf(quote, i + 1)) {
        if (i + 1 == value.size() || value[i + 1] == u'|')
            return i;
    }
    return -1;
}

}  // namespace

QString ExpandLanguageText(const QString& value) {
    // Text without "|" is returned unchanged, quotes included.
    if (!value.contains(QLatin1Char('|')))
        return value;
    QStringList pieces;
    qsizetype start = 0;
    while (true) {
        const qsizetype closing =
            start < value.size() && IsQuote(value[start]) ? ClosingQuote(value, start) : -1;
        if (closing >= 0) {
            pieces << value.mid(start + 1, closing - start - 1);
            if (closing + 1 == value.size())
                break;
            // Skips the closing quote and the bar after it.
            start = closing + 2;
            continue;
        }
        const qsizetype bar = value.indexOf(QLatin1Char('|'), start);
        pieces << value.mid(start, bar < 0 ? -1 : bar - start);
        if (bar < 0)
            break;
        start = bar + 1;
    }
    return pieces.join(QStringLiteral("\r\n"));
}

QString GetLanguageText(const QString& key) {
    try {
        // The local copy keeps the file alive for this lookup even if SetLanguageFile replaces it
        // meanwhile.
        const std::shared_ptr<const TLanguageFile> file = FileInForce();
        if (!file)
            return key;
        const std::optional<QString> value = file->Value(QStringLiteral("Misc"), key);
        return value ? ExpandLanguageText(*value) : key;
    } catch (const std::exception&) {
        return key;
    }
}

void SetLanguageFile(std::shared_ptr<const TLanguageFile> file) { FileInForce() = std::move(file); }

std::shared_ptr<const TLanguageFile> LanguageFile() { return FileInForce(); }

}  // namespace orvane
