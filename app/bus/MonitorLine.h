// The communication monitor's texts: one row's columns, the time format, the status
// events' texts, the object names of the loaded library and the hex dump of a frame.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class TBusLibrary;

// One row's texts (absent values empty).
struct TMonitorLine {
    QString Time;  // "yyyymmdd hh:mm:ss.zzz"
    QString DA;    // "%.2x"
    QString SA;
    QString OBJ;  // "%.2x -- NAME", or an event text such as "<BUS_INIT>"
    QString L;    // data length, "%.4x"
    QString CRC;  // check byte
};

// The time a library's 8-byte stamp names (little-endian: milliseconds bits 0-9, seconds
// 10-15, minutes 16-21, hours 22-26, day 27-31, month 32-35, year 36-63); nothing when a
// field is out of range.
std::optional<QDateTime> DecodeFrameTimeStamp(std::uint64_t stamp);

// "%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d".
QString MonitorTimeText(const QDateTime& time);

// The monitor text of a status event: 0 and 2 "<BUS_INIT>", 4 "<FRAME_TIMEOUT>", 6
// "<CRC_ERROR>", 7 "<BYTE_TIMEOUT>", 11 "<BUS_INIT_FINISHED>", 9, 10 and above 11
// "<MSG_%d>"; nothing for the others.
std::optional<QString> StatusEventMonitorText(std::uint32_t event);

// The library's name of every object code, asked once per library load.
using TObjectNames = std::array<QString, 256>;
TObjectNames ObjectNameTable(TBusLibrary& library);

// `length` bytes in lines of `width`: offset "%.4x", " | ", each byte "%.2x ", "| ", the
// bytes as Windows-1252 characters (control codes, DEL and the code page's undefined bytes
// as "."), CR LF; a short last line padded with three blanks per missing byte and one per
// missing character.
QString hexDump(int width, int length, const std::uint8_t* data);

}  // namespace orvane
