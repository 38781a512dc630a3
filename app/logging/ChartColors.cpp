/*
 * Reads and writes the chart's colour list of "name=RRGGBB" entries. ChartColorFor first looks for
 * an entry named after the series title. Failing that, it walks the palette entries in list order,
 * skipping colours already used and, on the value chart, dark ones. WithChartColor stores a chosen
 * colour under the title, so the next lookup for that title finds it first.
 */
#include "logging/ChartColors.h"

namespace orvane {

namespace {

constexpr double kDarkLuminance = 80;  // of 255

// The colour of an entry "name=RRGGBB"; invalid when the entry is not one.
QColor EntryColor(const QString& entry) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    bool ok = false;
    // Only the text after the first '=' counts. The hex is parsed after trimming, but the
    // six-character limit applies to the untrimmed rest. Example: "ColorN=FF0000" gives 0xFF0000,
    // pure red.
    const uint rgb = entry.mid(equals + 1).trimmed().toUInt(&ok, 16);
    return ok && entry.size() - equals - 1 <= 6 ? QColor::fromRgb(rgb) : QColor();
}

QString EntryName(const QString& entry) {
    return entry.section(QLatin1Char('='), 0, 0);
}

}  // namespace

QStringList DefaultChartColors() {
    return {"ColorA=BBFC04", "ColorB=6600FF", "ColorC=C39BFF", "ColorD=33FF99", "ColorE=FFCC00", "ColorF=CCCC33",
            "ColorG=00CCFF", "ColorH=FFFFCC", "ColorI=0099CC", "ColorJ=66CCFF", "ColorK=FF99CC", "ColorL=A2A600",
            "ColorM=0033CC", "ColorN=FF0000", "ColorO=807CFF", "ColorP=0A6BE2"};
}

bool IsDarkChartColor(const QColor& color) {
    // Weighted luminance: ColorM 0033CC gives 0.587*51 + 0.114*204, about 53.2, below 80, so it
    // counts as dark.
    return 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue() < kDarkLuminance;
}

QColor ChartColorFor(const QStringList& colors, const QString& title, const QList<QColor>& used, bool valueChart) {
    for (const QString& entry : colors) {
        if (EntryName(entry) == title && EntryColor(entry).isValid())
            return EntryColor(entry);
    }
    QColor fallback;
    for (const QString& entry : colors) {
        const QString name = EntryName(entry);
        const QColor color = EntryColor(entry);
        // Palette entries are exactly "Color" plus one character, so title entries added by
        // WithChartColor never serve as fallbacks.
        if (!color.isValid() || !name.startsWith(QStringLiteral("Color")) || name.size() != 6)
            continue;
        if (!fallback.isValid())
            fallback = color;
        if (used.contains(color) || (valueChart && IsDarkChartColor(color)))
            continue;
        return color;
    }
    // White only when the list holds no valid palette entry at all.
    return fallback.isValid() ? fallback : QColor(Qt::white);
}

QStringList WithChartColor(QStringList colors, const QString& title, const QColor& color) {
    // color.name() is "#rrggbb"; dropping the '#' and upper-casing gives the stored form, e.g.
    // "#ff0000" becomes "Title=FF0000".
    const QString entry = title + QLatin1Char('=') + color.name().mid(1).toUpper();
    for (QString& existing : colors) {
        if (EntryName(existing) == title) {
            existing = entry;
            return colors;
        }
    }
    colors << entry;
    return colors;
}

}  // namespace orvane
