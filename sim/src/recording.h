// A recording of the line, as `--trace-file`, the control command `trace` and
// `--trace-hex` write it, read back for replay. One line per event, a time in seconds
// (any number of decimals; microseconds are written) and two blanks in front:
//
//   # orvane-sim line trace: 1200 baud
//       12.345678  DA=64 SA=01 OBJ=01 READ_RAM                 D=00 84 00 02
//       12.402113  bad check byte: 01 64 02 00 02 00 CD 7F
//       13.001250  dropped after a gap: 01 64 02 00
//       13.500000  dropped, buffer full: ...
//       14.000000  A9
//
// A frame line's time is the end of its last byte, a damaged frame's the end of its last
// byte as well, a dropped half frame's the end of the byte that came after the gap (or
// overflowed the buffer). A line with one byte is a byte of the hex trace. Lines starting
// with '#' and blank lines are comments; the header names the line's baud.
#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame.h"
#include "sim_time.h"

namespace orvane::sim {

constexpr const char* kRecordingHeader = "# orvane-sim line trace:";
constexpr const char* kBadCheck = "bad check byte:";
constexpr const char* kDroppedGap = "dropped after a gap:";
constexpr const char* kDroppedFull = "dropped, buffer full:";

// What a recorded line says about its bytes.
enum class RecordedKind { Frame, BadCheck, DroppedAfterGap, DroppedBufferFull, Byte };

struct RecordedUnit {
    RecordedKind kind = RecordedKind::Frame;
    Micros at = 0;  // the time stamp of the line
    Bytes bytes;    // every byte as it was on the line (a frame's check byte included)

    bool damaged() const { return kind != RecordedKind::Frame && kind != RecordedKind::Byte; }
    bool operator==(const RecordedUnit&) const = default;
};

struct Recording {
    std::optional<int> baud;  // from the header, when the file has one
    std::vector<RecordedUnit> units;
};

// A line the reader refuses; what() names its number: "line 7: ...".
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole recording; throws RecordingError for the first line it cannot take (a
// time that goes backwards, a malformed byte, a frame longer than the line can carry).
Recording parseRecording(std::istream& in);
Recording loadRecordingFile(const std::string& path);

}  // namespace orvane::sim
