/*
 * Writes the model's ring rows as a line trace: an optional baud header and a fixed comment, then
 * one line per row. TRecordingWriter builds the lines into a byte buffer and hands it to the
 * device every 64 KiB and once more at the end. Frame rows get their time, addresses, object code,
 * a one-word name and hex data; other rows become '#' comment lines carrying their OBJ text.
 * SaveMonitorRecording wraps this in a QSaveFile, so only a complete write is committed.
 */
#include "bus/MonitorRecording.h"

#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

namespace orvane {

namespace {

constexpr int kLowestBaud = 50;
constexpr int kHighestBaud = 1'000'000;
constexpr qsizetype kFlushBytes = 1 << 16;

void AppendTime(QByteArray& line, std::int64_t milliseconds) {
    char text[32];
    // Milliseconds become seconds with three decimals, right-aligned in 13 columns and followed by
    // two blanks: 1234 ms gives "        1.234  ".
    std::snprintf(text, sizeof text, "%13.3f  ", static_cast<double>(milliseconds) / 1e3);
    line += text;
}

// The object's name as one word that cannot be taken for the data field.
QByteArray NameWord(const QString& name) {
    QByteArray word = name.toLatin1();
    // Every byte outside printable ASCII 0x21 to 0x7E becomes an underscore, whatever the sign of
    // char, so the name stays a single word.
    for (char& c : word)
        if (c <= ' ' || c > '~')
            c = '_';
    if (word.isEmpty())
        return QByteArrayLiteral("UNKNOWN");
    if (word.startsWith("D="))
        word.prepend('_');
    return word;
}

// A row's text on one comment line, whatever breaks the library put into it.
QByteArray CommentText(const QString& text) {
    QByteArray line = text.toUtf8();
    line.replace('\r', ' ').replace('\n', ' ');
    return line;
}

void AppendFrame(QByteArray& line, const TMonitorRow& row, const QString& name,
                 const std::uint8_t* data) {
    char head[40];
    std::snprintf(head, sizeof head, "DA=%02X SA=%02X OBJ=%02X ", row.DA, row.SA, row.OBJ);
    line += head;
    // leftJustified pads the name to 24 columns but does not cut longer names.
    line += NameWord(name).leftJustified(24);
    line += " D=";
    static const char kDigits[] = "0123456789ABCDEF";
    for (std::uint32_t i = 0; i < row.Length && data != nullptr; ++i) {
        if (i > 0)
            line += ' ';
        line += kDigits[data[i] >> 4];
        line += kDigits[data[i] & 0x0F];
    }
}

class TRecordingWriter {
public:
    TRecordingWriter(const TMonitorModel& model, QIODevice& out) : model_(model), out_(out) {}

    bool Write(int baud) {
        if (baud >= kLowestBaud && baud <= kHighestBaud)
            text_ += "# orvane-sim line trace: " + QByteArray::number(baud) + " baud\n";
        text_ += "# Orvane communication monitor: every frame the program received\n";
        const TMonitorRing& ring = model_.Ring();
        for (std::size_t i = 0; i < ring.Size(); ++i) {
            AddRow(i);
            if (text_.size() >= kFlushBytes && !Flush())
                return false;
        }
        return Flush();
    }

private:
    void AddRow(std::size_t index) {
        const TMonitorRow& row = model_.Ring().Row(index);
        if (index == 0)
            start_ = row.Time;
        // Times are relative to the first row and never fall below the largest seen so far: rows
        // at 1000, 1500 and 1400 ms give 0, 0.5 and 0.5 s.
        last_ = std::max(last_, row.Time - start_);
        if (row.Kind != TMonitorRowKind::Frame) {
            text_ += '#';
            AppendTime(text_, last_);
            text_ += CommentText(model_.RowText(index));
        } else {
            AppendTime(text_, last_);
            AppendFrame(text_, row, model_.ObjectName(row.OBJ), model_.Ring().Data(index));
        }
        text_ += '\n';
    }

    bool Flush() {
        // A short write counts as a failure; the buffer is cleared either way.
        const bool written = out_.write(text_) == text_.size();
        text_.clear();
        return written;
    }

    const TMonitorModel& model_;
    QIODevice& out_;
    QByteArray text_;
    std::int64_t start_ = 0;
    std::int64_t last_ = 0;
};

}  // namespace

bool WriteMonitorRecording(const TMonitorModel& model, int baud, QIODevice& out) {
    return TRecordingWriter(model, out).Write(baud);
}

bool SaveMonitorRecording(const QString& path, const TMonitorModel& model, int baud,
                          QString* error) {
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && WriteMonitorRecording(model, baud, file) &&
                       file.commit();
    if (!saved && error != nullptr)
        *error = file.errorString();
    return saved;
}

}  // namespace orvane
