// The communication monitor's rows as the session produces them: one per received frame
// and one per status event, each a set of texts (absent values empty). Formatting runs on
// the GUI thread from what the receive callback copied.
#pragma once

#include "bus/BusWorkQueue.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvane {

struct TMonitorLine {
    QString Time;  // "yyyymmdd hh:mm:ss.zzz"
    QString DA;
    QString SA;
    QString D;    // hex dump of the data
    QString CRC;  // check byte
    QString L;    // data length, "%.4x"
    QString OBJ;  // "%.2x -- NAME", or an event text such as "<BUS_INIT>"
};

// The time a library's 8-byte stamp names (little-endian: milliseconds bits 0-9, seconds
// 10-15, minutes 16-21, hours 22-26, day 27-31, month 32-35, year 36-63); nothing when a
// field is out of range.
std::optional<QDateTime> DecodeFrameTimeStamp(std::uint64_t stamp);

// The frame's time: its stamp when valid, else the wall time of the callback (the worker
// notes only the monotonic time, which is cheap; `clock` turns it into a wall time).
QDateTime FrameTime(const TReceivedFrame& frame, const TClock& clock);

// "%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d".
QString MonitorTimeText(const QDateTime& time);

// The monitor text of a status event: 0 and 2 "<BUS_INIT>", 4 "<FRAME_TIMEOUT>", 6
// "<CRC_ERROR>", 7 "<BYTE_TIMEOUT>", 11 "<BUS_INIT_FINISHED>", 9, 10 and above 11
// "<MSG_%d>"; nothing for the others.
std::optional<QString> StatusEventMonitorText(std::uint32_t event);

// A frame's row; `objectName` is the library's name of its object code.
TMonitorLine FrameMonitorLine(const TReceivedFrame& frame, const QString& objectName,
                              const TClock& clock);

// An event's row: only the time and the text in the object column.
TMonitorLine EventMonitorLine(const QDateTime& time, const QString& text);

// `length` bytes in lines of `width`: offset "%.4x", " | ", each byte "%.2x ", "| ", the
// bytes as characters (below 32 as "."), CR LF; a short last line padded with three
// blanks per missing byte and one per missing character.
QString hexDump(int width, int length, const std::uint8_t* data);

}  // namespace orvane
