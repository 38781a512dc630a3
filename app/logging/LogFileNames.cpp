/*
 * Reads and steps the three-digit number in log file names. NextLogFileName first numbers an
 * unnumbered name, then counts up and either wraps or stops at the clamped file count.
 */
#include "logging/LogFileNames.h"

#include <QFileInfo>
#include <algorithm>

namespace orvane {

namespace {

constexpr int kSuffixLength = 8;  // "_" + three digits + ".csv"

// Overwrites the three digits that start 7 characters before the end. It is only reached for names
// that LogFileNumber accepted: "run_009.csv" with 10 gives "run_010.csv".
QString WithNumber(const QString& name, int number) {
    QString text = name;
    text.replace(text.size() - 7, 3, QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
    return text;
}

}  // namespace

int LogFileNumber(const QString& name) {
    if (name.size() < kSuffixLength || !name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return -1;
    const qsizetype at = name.size() - kSuffixLength;
    if (name[at] != u'_')
        return -1;
    int number = 0;
    for (qsizetype i = at + 1; i < at + 4; ++i) {
        // QChar::isDigit also accepts non-ASCII digits, so the second test limits the number to
        // '0'-'9'.
        if (!name[i].isDigit() || name[i].unicode() > u'9')
            return -1;
        number = number * 10 + (name[i].unicode() - u'0');
    }
    return number;
}

QString NumberedLogName(const QString& name) {
    if (name.isEmpty() || LogFileNumber(name) >= 0)
        return name;
    QString base = name;
    const QFileInfo info(name);
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return base + QStringLiteral("_001.csv");
}

std::optional<QString> NextLogFileName(const QString& name, int fileCount, bool stopOnLimit) {
    const int number = LogFileNumber(name);
    if (number < 0)
        return NumberedLogName(name);
    // Example: "log_005.csv" with fileCount 5 is at the limit, so it gives nothing when
    // stopOnLimit is set, else "log_001.csv". A count of 0 or below acts as 1.
    const int limit = std::clamp(fileCount, 1, kMaxLogFileNumber);
    if (number + 1 <= limit)
        return WithNumber(name, number + 1);
    if (stopOnLimit)
        return std::nullopt;
    return WithNumber(name, 1);
}

}  // namespace orvane
