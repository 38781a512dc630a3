/*
 * Turns the text of a list file into ListFileLabels. parseListFile cuts the text into pieces that
 * end after a line feed or after 255 bytes, cuts each piece at its first NUL and hands it to
 * applyLine. applyLine keeps only lines that carry an "ERROR Label:" or "NVS Label:" marker and
 * split into exactly five tokens: token 1 is the label name and token 4 its value as read by
 * parseCNumber. A later line overwrites an earlier one, and record sizes are checked only once
 * every line is in.
 */
#include "list_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "record_layout.h"

namespace nvscan {
namespace {

// A longer line is cut, and its remainder is parsed as a piece of its own: a 300-byte line gives
// pieces of 255 and 45 bytes.
constexpr std::size_t kMaxPieceLength = 255;
constexpr std::size_t kMaxTokens = 10;
// A label line looks like "Label NAME NVS Label: 0x10": its tokens are Label, NAME, NVS, Label:
// and the value.
constexpr std::size_t kLabelTokens = 5;

using Tokens = std::array<std::string_view, kMaxTokens>;

// A carriage return is no separator, so with CRLF line ends it stays on the value token;
// parseCNumber stops at it, so "0x10\r" still reads 16.
bool isTokenSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Splits on blanks, tabs and line feeds; at most kMaxTokens tokens are taken.
std::size_t splitTokens(std::string_view line, Tokens& tokens) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (count < kMaxTokens) {
        while (pos < line.size() && isTokenSeparator(line[pos])) {
            ++pos;
        }
        if (pos == line.size()) {
            break;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !isTokenSeparator(line[pos])) {
            ++pos;
        }
        tokens[count++] = line.substr(start, pos - start);
    }
    return count;
}

void applyErrorName(const Tokens& tokens, ListFileLabels& labels) {
    const std::string_view name = tokens[1];
    const std::uint32_t number = parseCNumber(tokens[4]);
    // Numbers at or above kErrorNameCount are ignored, and longer names are cut to
    // kMaxErrorNameLength. A value that holds no digits reads 0 and so names error 0.
    if (!name.empty() && !tokens[4].empty() && number < kErrorNameCount) {
        labels.errorNames[number] = std::string(name.substr(0, kMaxErrorNameLength));
    }
}

void applyNvsLabel(const Tokens& tokens, ListFileLabels& labels) {
    const std::uint32_t value = parseCNumber(tokens[4]);
    auto store = [&](std::string_view labelName, std::uint32_t& target) {
        // A substring match: any name that contains the label name sets the field, and a later
        // matching line replaces an earlier value.
        if (tokens[1].find(labelName) != std::string_view::npos) {
            target = value;
        }
    };
    store("OV_NVS_ERRORLOG_VERSION", labels.errorLog.version);
    store("OV_NVS_ERRORLOG_SECTION_BEGIN", labels.errorLog.sectionBegin);
    store("OV_NVS_ERRORLOG_SECTION_SIZE", labels.errorLog.sectionSize);
    store("OV_NVS_ERRORLOG_RECORD_SIZE", labels.errorLog.recordSize);
    store("OV_NVS_DATALOG_VERSION", labels.dataLog.version);
    store("OV_NVS_DATALOG_SECTION_BEGIN", labels.dataLog.sectionBegin);
    store("OV_NVS_DATALOG_SECTION_SIZE", labels.dataLog.sectionSize);
    store("OV_NVS_DATALOG_RECORD_SIZE", labels.dataLog.recordSize);
    store("OV_NVS_DATALOG_LOGDATA_BLOCK_SIZE", labels.dataLogBlockSize);
}

void applyLine(std::string_view line, ListFileLabels& labels) {
    const bool errorLine = line.find("ERROR Label:") != std::string_view::npos;
    const bool nvsLine = line.find("NVS Label:") != std::string_view::npos;
    if (!errorLine && !nvsLine) {
        return;
    }
    Tokens tokens;
    if (splitTokens(line, tokens) != kLabelTokens) {
        return;
    }
    if (errorLine) {
        applyErrorName(tokens, labels);
    }
    if (nvsLine) {
        applyNvsLabel(tokens, labels);
    }
}

// A record size too small for its log's layout could not be read without running off the
// record, so it counts as not given.
void dropUnusableRecordSizes(ListFileLabels& labels) {
    for (LogKind kind : {LogKind::ErrorLog, LogKind::DataLog}) {
        LogGeometry& geometry = kind == LogKind::ErrorLog ? labels.errorLog : labels.dataLog;
        if (geometry.recordSize < minimumRecordSize(kind, geometry.version)) {
            geometry.recordSize = 0;
        }
    }
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::uint32_t parseCNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isCSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    // Examples: "0x1F" reads 31 in base 16, "017" reads 15 in base 8, and "0x" with no hex digit
    // after it is octal 0 that stops at the x.
    if (pos < text.size() && text[pos] == '0') {
        base = 8;
        const bool hexPrefix = pos + 2 < text.size() && (text[pos + 1] | 0x20) == 'x' &&
                               digitValue(text[pos + 2]) < 16;
        if (hexPrefix) {
            base = 16;
            pos += 2;
        }
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (; pos < text.size() && digitValue(text[pos]) < base; ++pos) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digitValue(text[pos]));
        // Clamping after each digit keeps value below 2^32, so the next multiply by at most 16
        // cannot overflow 64 bits; "4294967296" returns 0xFFFFFFFF.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            overflow = true;
            value = std::numeric_limits<std::uint32_t>::max();
        }
    }
    if (overflow) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    const auto result = static_cast<std::uint32_t>(value);
    // A minus sign negates modulo 2^32, so "-1" gives 0xFFFFFFFF; an overflow returns 0xFFFFFFFF
    // even with a minus sign.
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

ListFileLabels parseListFile(std::string_view text) {
    ListFileLabels labels;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        end = std::min(end, pos + kMaxPieceLength);
        std::string_view piece = text.substr(pos, end - pos);
        // A piece is a C string: whatever follows a NUL byte is not seen.
        piece = piece.substr(0, piece.find('\0'));
        applyLine(piece, labels);
        pos = end;
    }
    // Runs only after all lines, since the version that decides the minimum size may come after
    // the record-size line.
    dropUnusableRecordSizes(labels);
    return labels;
}

std::optional<ListFileLabels> readListFile(const char* path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 64 * 1024> chunk;
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        text.append(chunk.data(), got);
    }
    // fread returning 0 means end of file or an error; only an error makes the result empty, and
    // an empty file gives default labels.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return parseListFile(text);
}

}  // namespace nvscan
