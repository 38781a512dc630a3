/*
 * Reads a line trace back into a Recording. Each line is either the header, a comment or blank
 * line, or a time followed by one unit. The helpers report a bad line by throwing the internal
 * Refusal, and parseRecording wraps it as a RecordingError that names the line number. A frame
 * line is re-encoded with encodeFrame, so its stored bytes include the check byte. Damaged and
 * single-byte lines keep their hex bytes exactly as written. Units must come in time order, and no
 * unit may hold more bytes than kLongestUnit.
 */
#include "recording.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

namespace orvane::sim {

namespace {

// The longest unit is the frame overhead plus 0xFFFF data bytes.
constexpr std::size_t kLongestUnit = kFrameOverhead + 0xFFFF;
constexpr Micros kLatestSecond = 1'000'000'000;  // 30 years of line time
constexpr int kLowestBaud = 50;
constexpr int kHighestBaud = 1'000'000;

// Refusal carries only a message; parseRecording adds the line number.
struct Refusal {
    std::string what;
};

// substr clamps to the text, so text shorter than the prefix simply fails the comparison.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmedFront(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    return text;
}

// The next blank-separated word; empty at the end of the line.
std::string_view nextWord(std::string_view& text) {
    // The caller's view is advanced past the word, so repeated calls walk the whole line.
    text = trimmedFront(text);
    std::size_t end = 0;
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A byte must be exactly two hex digits; the message quotes at most 16 characters of the offending
// word.
std::uint8_t hexByte(std::string_view word) {
    if (word.size() != 2 || hexDigit(word[0]) < 0 || hexDigit(word[1]) < 0) {
        throw Refusal{"'" + std::string(word.substr(0, 16)) + "' is not a byte in hex"};
    }
    return static_cast<std::uint8_t>(hexDigit(word[0]) * 16 + hexDigit(word[1]));
}

// Hex bytes to the end of the line, appended to `out`.
void hexBytesTo(std::string_view text, Bytes& out) {
    for (std::string_view word = nextWord(text); !word.empty(); word = nextWord(text)) {
        // The cap is checked before each append, so an overlong line is refused as soon as it
        // passes the limit.
        if (out.size() >= kLongestUnit) {
            throw Refusal{"more bytes than a frame can have"};
        }
        out.push_back(hexByte(word));
    }
}

// Seconds with an optional fraction, as microseconds (digits past the sixth are dropped).
Micros timeOf(std::string_view word) {
    Micros seconds = 0;
    std::size_t i = 0;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])) != 0; ++i) {
        seconds = seconds * 10 + (word[i] - '0');
        // The seconds are checked after every digit, so the value stops at most one digit past the
        // limit.
        if (seconds > kLatestSecond) {
            throw Refusal{"time out of range"};
        }
    }
    Micros fraction = 0;
    Micros scale = 100'000;
    const bool point = i < word.size() && word[i] == '.';
    for (i += point ? 1 : 0; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]));
         ++i) {
        fraction += (word[i] - '0') * scale;
        // From the seventh fraction digit on, the scale is 0, so "12.3456789" gives 12,345,678
        // microseconds.
        scale /= 10;
    }
    // This refuses an empty word, trailing non-digits and a lone "."; ".5" is accepted as half a
    // second.
    if (i == 0 || i != word.size() || (point && word.size() == 1)) {
        throw Refusal{"expected a time in seconds, found '" + std::string(word.substr(0, 16)) +
                      "'"};
    }
    return seconds * 1'000'000 + fraction;
}

std::uint8_t field(std::string_view word, std::string_view name) {
    if (!startsWith(word, name)) {
        throw Refusal{"a frame needs DA=, SA=, OBJ= and D="};
    }
    return hexByte(word.substr(name.size()));
}

// "DA=01 SA=0E OBJ=A9 TOKEN D=..." back into the frame's bytes; the name is not needed.
Bytes frameBytes(std::string_view text) {
    Frame frame;
    frame.da = field(nextWord(text), "DA=");
    frame.sa = field(nextWord(text), "SA=");
    frame.obj = field(nextWord(text), "OBJ=");
    // Any words between OBJ= and D=, such as a command name, are skipped.
    std::string_view word = nextWord(text);
    while (!word.empty() && !startsWith(word, "D=")) {
        word = nextWord(text);
    }
    if (word.empty()) {
        throw Refusal{"a frame needs DA=, SA=, OBJ= and D="};
    }
    // "D=00" carries the first data byte in the same word, while a bare "D=" means the data start
    // at the next word.
    if (word.size() > 2) {
        frame.data.push_back(hexByte(word.substr(2)));
    }
    hexBytesTo(text, frame.data);
    // hexBytesTo allows up to kLongestUnit bytes, which is more than the 0xFFFF a frame's data may
    // hold, so the data length is checked again here.
    if (frame.data.size() > 0xFFFF) {
        throw Refusal{"more bytes than a frame can have"};
    }
    return encodeFrame(frame);
}

RecordedUnit unitOf(std::string_view text) {
    static const std::pair<const char*, RecordedKind> kDamaged[] = {
        {kBadCheck, RecordedKind::BadCheck},
        {kDroppedGap, RecordedKind::DroppedAfterGap},
        {kDroppedFull, RecordedKind::DroppedBufferFull},
    };
    RecordedUnit unit;
    // Only a line starting with "DA=" is rebuilt as a frame; anything else is damaged bytes or a
    // single byte.
    if (startsWith(text, "DA=")) {
        unit.bytes = frameBytes(text);
        return unit;
    }
    unit.kind = RecordedKind::Byte;
    for (const auto& [prefix, kind] : kDamaged) {
        if (startsWith(text, prefix)) {
            unit.kind = kind;
            text.remove_prefix(std::string_view(prefix).size());
            break;
        }
    }
    hexBytesTo(text, unit.bytes);
    // A damaged unit needs at least one byte; a plain byte line needs exactly one.
    if (unit.bytes.empty() || (unit.kind == RecordedKind::Byte && unit.bytes.size() != 1)) {
        throw Refusal{"expected a frame, a damaged frame's bytes or one byte"};
    }
    return unit;
}

int baudOf(std::string_view text) {
    std::string_view rest = text.substr(std::string_view(kRecordingHeader).size());
    const std::string_view number = nextWord(rest);
    int baud = 0;
    for (const char c : number) {
        // Checking against kHighestBaud before multiplying keeps the value bounded, and a
        // non-digit zeroes the result so that it is refused below.
        if (!std::isdigit(static_cast<unsigned char>(c)) || baud > kHighestBaud) {
            baud = 0;
            break;
        }
        baud = baud * 10 + (c - '0');
    }
    // The number must be followed by the word "baud".
    if (baud < kLowestBaud || baud > kHighestBaud || nextWord(rest) != "baud") {
        throw Refusal{"the header names no baud from 50 to 1000000"};
    }
    return baud;
}

void readLine(std::string_view text, Recording& recording) {
    text = trimmedFront(text);
    // The header is tested before the '#' check, because it begins with '#' itself.
    if (startsWith(text, kRecordingHeader)) {
        recording.baud = baudOf(text);
        return;
    }
    if (text.empty() || text.front() == '#') {
        return;
    }
    const Micros at = timeOf(nextWord(text));
    RecordedUnit unit = unitOf(trimmedFront(text));
    // Equal times are allowed; only a time earlier than the last unit's is refused.
    if (!recording.units.empty() && at < recording.units.back().at) {
        throw Refusal{"the time goes backwards"};
    }
    unit.at = at;
    recording.units.push_back(std::move(unit));
}

}  // namespace

Recording parseRecording(std::istream& in) {
    Recording recording;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        // A trailing carriage return is stripped, so files with CRLF line ends parse the same as
        // LF files.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        try {
            readLine(line, recording);
        } catch (const Refusal& refusal) {
            throw RecordingError("line " + std::to_string(number) + ": " + refusal.what);
        }
    }
    return recording;
}

Recording loadRecordingFile(const std::string& path) {
    // Binary mode keeps the carriage returns intact so that parseRecording handles them the same
    // way on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RecordingError("cannot read " + path);
    }
    return parseRecording(in);
}

}  // namespace orvane::sim
