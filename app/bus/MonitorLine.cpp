#include "bus/MonitorLine.h"

#include <algorithm>
#include <map>

namespace orvane {

namespace {

std::uint32_t Bits(std::uint64_t value, int first, int count) {
    return static_cast<std::uint32_t>((value >> first) & ((std::uint64_t{1} << count) - 1));
}

QString Hex(std::uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

constexpr int kLastYear = 9999;

}  // namespace

std::optional<QDateTime> DecodeFrameTimeStamp(std::uint64_t stamp) {
    const std::uint32_t ms = Bits(stamp, 0, 10);
    const std::uint64_t year = stamp >> 36;
    if (ms > 999 || year < 1 || year > kLastYear)
        return std::nullopt;
    const QDate date(static_cast<int>(year), static_cast<int>(Bits(stamp, 32, 4)),
                     static_cast<int>(Bits(stamp, 27, 5)));
    const QTime time(static_cast<int>(Bits(stamp, 22, 5)), static_cast<int>(Bits(stamp, 16, 6)),
                     static_cast<int>(Bits(stamp, 10, 6)), static_cast<int>(ms));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QDateTime FrameTime(const TReceivedFrame& frame, const TClock& clock) {
    if (frame.TimeStamp) {
        if (std::optional<QDateTime> stamped = DecodeFrameTimeStamp(*frame.TimeStamp))
            return *stamped;
    }
    return clock.WallNow().addMSecs(frame.ReceivedAt - clock.MonotonicMs());
}

QString MonitorTimeText(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QString::asprintf("%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d", date.year(), date.month(),
                             date.day(), clock.hour(), clock.minute(), clock.second(),
                             clock.msec());
}

std::optional<QString> StatusEventMonitorText(std::uint32_t event) {
    static const std::map<std::uint32_t, QString> named = {
        {0, QStringLiteral("<BUS_INIT>")},      {2, QStringLiteral("<BUS_INIT>")},
        {4, QStringLiteral("<FRAME_TIMEOUT>")}, {6, QStringLiteral("<CRC_ERROR>")},
        {7, QStringLiteral("<BYTE_TIMEOUT>")},  {11, QStringLiteral("<BUS_INIT_FINISHED>")},
    };
    if (const auto found = named.find(event); found != named.end())
        return found->second;
    if (event == 9 || event == 10 || event > 11)
        return QStringLiteral("<MSG_%1>").arg(event);
    return std::nullopt;
}

TMonitorLine FrameMonitorLine(const TReceivedFrame& frame, const QString& objectName,
                              const TClock& clock) {
    TMonitorLine line;
    line.Time = MonitorTimeText(FrameTime(frame, clock));
    line.DA = Hex(frame.DA, 2);
    line.SA = Hex(frame.SA, 2);
    line.D = hexDump(16, static_cast<int>(frame.Data.size()), frame.Data.data());
    line.CRC = Hex(frame.Check, 2);
    line.L = Hex(static_cast<std::uint32_t>(frame.Data.size()), 4);
    line.OBJ = Hex(frame.OBJ, 2) + QStringLiteral(" -- ") + objectName;
    return line;
}

TMonitorLine EventMonitorLine(const QDateTime& time, const QString& text) {
    TMonitorLine line;
    line.Time = MonitorTimeText(time);
    line.OBJ = text;
    return line;
}

QString hexDump(int width, int length, const std::uint8_t* data) {
    QString dump;
    if (width <= 0 || data == nullptr)
        return dump;
    for (int offset = 0; offset < length; offset += width) {
        const int count = std::min(width, length - offset);
        QString bytes;
        QString characters;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t byte = data[offset + i];
            bytes += Hex(byte, 2) + QLatin1Char(' ');
            characters +=
                byte < 32 ? QLatin1Char('.') : QChar(QLatin1Char(static_cast<char>(byte)));
        }
        bytes += QString(3 * (width - count), QLatin1Char(' '));
        characters += QString(width - count, QLatin1Char(' '));
        dump += Hex(static_cast<std::uint32_t>(offset), 4) + QStringLiteral(" | ") + bytes +
                QStringLiteral("| ") + characters + QStringLiteral("\r\n");
    }
    return dump;
}

}  // namespace orvane
