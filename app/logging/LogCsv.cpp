/*
 * Text helpers for semicolon-separated log and export files, plus a splitter that reads such lines
 * back while honouring double-quoted fields.
 */
#include "logging/LogCsv.h"

namespace orvane {

// Always quotes and doubles inner quotes, and turns line breaks into spaces so a field stays on
// one line: a"b becomes "a""b".
QString LogQuoted(QStringView value) {
    QString text;
    text.reserve(value.size() + 2);
    text += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == u'"')
            text += QStringLiteral("\"\"");
        else if (c == u'\r' || c == u'\n')
            text += QLatin1Char(' ');
        else
            text += c;
    }
    text += QLatin1Char('"');
    return text;
}

QString ExportField(QStringView value) {
    // Quotes only when a separator, quote or line break would otherwise break the field.
    const bool quote = value.contains(u';') || value.contains(u'"') || value.contains(u'\r') ||
                       value.contains(u'\n');
    if (!quote)
        return value.toString();
    QString text = value.toString();
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A trailing CR is stripped as well, so CRLF lines trim cleanly.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

namespace {

// A quoted field from just after its opening quote: its text goes to `out`; returns the
// position after the closing quote.
std::size_t ReadQuoted(std::string_view line, std::size_t pos, std::string& out) {
    while (pos < line.size()) {
        const char c = line[pos];
        if (c != '"') {
            out += c;
            ++pos;
            continue;
        }
        const bool atEnd = pos + 1 >= line.size();
        // A quote closes the field only at the end of the line or before ';': "a"b"; reads as a"b.
        if (atEnd || line[pos + 1] == ';')
            return pos + 1;
        if (line[pos + 1] == '"') {
            out += '"';
            pos += 2;
            continue;
        }
        out += '"';
        ++pos;
    }
    // An unterminated quote runs to the end of the line.
    return pos;
}

}  // namespace

// The returned views point into line or scratch_ and stay valid only until the next Split, and
// only while line lives.
const std::vector<std::string_view>& TFieldSplitter::Split(std::string_view line) {
    fields_.clear();
    scratch_.clear();
    // Unquoted text is never longer than the line: views into scratch_ stay valid.
    scratch_.reserve(line.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t lead = pos;
        // Spaces are skipped only to find an opening quote; an unquoted field keeps its spaces.
        while (lead < line.size() && line[lead] == ' ')
            ++lead;
        std::size_t end = 0;
        if (lead < line.size() && line[lead] == '"') {
            const std::size_t start = scratch_.size();
            end = ReadQuoted(line, lead + 1, scratch_);
            fields_.emplace_back(scratch_.data() + start, scratch_.size() - start);
            // Anything between the closing quote and the next ';' is dropped.
            end = line.find(';', end);
        } else {
            end = line.find(';', pos);
            fields_.push_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        }
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return fields_;
}

}  // namespace orvane
