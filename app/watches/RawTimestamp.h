// Raw timestamps: controllers count seconds since 1 January of a start year in a calendar
// of twelve months of 31 days.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvane {

struct TSetData;

inline constexpr std::uint32_t kRawSecondsPerYear = 32140800;  // 372 days
inline constexpr std::uint32_t kRawSecondsPerMonth = 2678400;  // 31 days

// The moment (UTC) of a raw timestamp; empty when the start year makes no date.
std::optional<QDateTime> RawTimestampToDateTime(std::uint32_t rawSeconds, int startYear);

// Raw seconds of a UTC moment; the overload without a moment takes the current time.
std::uint32_t CurrentRawTimestamp(int startYear, const QDateTime& nowUtc);
std::uint32_t CurrentRawTimestamp(int startYear);

QDateTime UtcToLocalTime(const QDateTime& utc);

// The display text of a watch that shows its value as a timestamp: "Invalid raw
// timestamp" for a text that is no plain number, "Timestamp error" when it cannot be
// converted, else the date and time in the record's conventions.
QString TimestampDisplayText(const QString& displayText, const TSetData& record);

}  // namespace orvane
