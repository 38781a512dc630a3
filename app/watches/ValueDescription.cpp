/*
 * Turns a watch's value text into descriptions, and its value into a colour, using the record's
 * value description list. DescribeValue splits the text into words and replaces each one with the
 * description from the first ValueList line that matches it, either exactly or by a < or > bound.
 * LookupValueColor tests screenOutput against every ColorList line, and a later match overrides an
 * earlier one.
 */
#include "watches/ValueDescription.h"

#include "platform/NumberFormat.h"
#include "watches/WatchModel.h"

#include <QRegularExpression>
#include <algorithm>

namespace orvane {

namespace {

constexpr qsizetype kMaxTokenLength = 2050;

// "21,0" and "21,00" compare as "21"; "2,05" stays "2,05".
QString WithoutZeroFraction(const QString& text) {
    if (!text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1Char('\n')))
        return text;  // the usual case, without the expression ("$" also matches before a line end)
    // The expression needs a comma followed only by zeros, so "20" and "2,50" stay as they are.
    static const QRegularExpression zeroFraction(QStringLiteral("^(.+),0+$"));
    const auto match = zeroFraction.match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

bool Separator(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == 0;
}

// Calls `visit` with each word of a value text between blanks, tabs, line ends and NULs.
template <typename TVisit>
void ForEachToken(QStringView text, TVisit visit) {
    qsizetype start = 0;
    // The loop runs one step past the end so the last word is handled too. Runs of separators
    // produce no empty words, and a word longer than 2050 characters is cut. For example, "12
    // 34\n" visits "12" and "34".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !Separator(text[i]))
            continue;
        if (i > start)
            visit(text.mid(start, std::min(i - start, kMaxTokenLength)));
        start = i + 1;
    }
}

std::optional<QString> MatchLine(const QString& line, const QString& token) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // equals < 1 rejects lines without "=" and lines that start with it; "-=-" lines hold no
    // entry.
    if (line.isEmpty() || equals < 1 || line.trimmed() == QLatin1String("-=-"))
        return std::nullopt;
    const QString description = line.mid(equals + 1);
    const QChar kind = line[0];
    if (kind != QLatin1Char('<') && kind != QLatin1Char('>')) {
        // Plain lines compare texts after dropping a zero fraction, so the line "1,0=On" matches
        // the word "1".
        if (WithoutZeroFraction(line.left(equals)) != WithoutZeroFraction(token))
            return std::nullopt;
        return description;
    }
    // Bounded lines compare numbers, so "<10=Low" matches 5; a bound or a word that is no number
    // matches nothing.
    const auto bound = TryTextToFloat(QStringView(line).mid(1, equals - 1));
    const auto value = TryTextToFloat(token);
    if (!bound || !value)
        return std::nullopt;
    const bool matches = kind == QLatin1Char('<') ? *value < *bound : *value > *bound;
    return matches ? std::optional<QString>(description) : std::nullopt;
}

QString DescribeToken(const QStringList& valueList, const QString& token) {
    // The first matching line wins, so the order of ValueList matters.
    for (const QString& line : valueList) {
        if (auto description = MatchLine(line, token))
            return *description == QLatin1String("-32768") ? QStringLiteral("--") : *description;
    }
    return token == QLatin1String("-32768") ? QStringLiteral("--") : token;
}

struct TColorLine {
    QChar kind;
    double bound;
    TColor color;
};

std::optional<TColorLine> ReadColorLine(const QString& line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    // blank < 2 requires at least one bound character between the kind and the blank.
    if (line.isEmpty() || blank < 2)
        return std::nullopt;
    const QChar kind = line[0];
    if (kind != QLatin1Char('=') && kind != QLatin1Char('<') && kind != QLatin1Char('>')) {
        return std::nullopt;
    }
    const auto bound = TryTextToFloat(QStringView(line).mid(1, blank - 1));
    bool ok = false;
    const QString rgbText = line.mid(blank + 1, 6);
    const uint rgb = rgbText.toUInt(&ok, 16);
    if (!bound || !ok || rgbText.size() != 6)
        return std::nullopt;
    // Lines hold RRGGBB, and the outer bytes are swapped to TColor's 0x00BBGGRR, so "FF8000"
    // becomes 0x0080FF.
    const TColor color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return TColorLine{kind, *bound, color};
}

bool ColorLineMatches(const TColorLine& line, double value) {
    if (line.kind == QLatin1Char('='))
        return value == line.bound;
    if (line.kind == QLatin1Char('<'))
        return value < line.bound;
    return value > line.bound;
}

}  // namespace

QString DescribeValue(const TWatchModel& element, const QString& valueText) {
    const QStringList& valueList = element.DataRecord.GeneralValueDescriptionList->ValueList;
    QString result;
    result.reserve(valueText.size() + 1);
    ForEachToken(valueText, [&](QStringView token) {
        // Every word gets a leading blank: "12 34" with an empty list gives " 12 34", and an empty
        // text gives an empty result.
        result += QLatin1Char(' ');
        if (!valueList.isEmpty())
            result += DescribeToken(valueList, token.toString());
        else if (token == QLatin1String("-32768"))
            result += QLatin1String("--");
        else
            result += token;
    });
    return result;
}

TValueColor LookupValueColor(const TWatchModel& element, TColor screenBackground) {
    // A locked watch is grey whatever its list says.
    if (element.DataRecord.Locked)
        return {kColorGrey, true};
    TValueColor result{screenBackground, false};
    for (const QString& line : element.DataRecord.GeneralValueDescriptionList->ColorList) {
        if (line.trimmed().isEmpty())
            continue;  // blank lines carry no meaning
        const auto colorLine = ReadColorLine(line);
        // A malformed line stops the scan with grey and keeps the flag set by earlier matches.
        if (!colorLine) {
            result.Color = kColorGrey;
            return result;
        }
        // A later matching line overrides earlier ones. With no match, the screen background stays
        // and the flag stays false.
        if (ColorLineMatches(*colorLine, element.screenOutput))
            result = {colorLine->color, true};
    }
    return result;
}

}  // namespace orvane
