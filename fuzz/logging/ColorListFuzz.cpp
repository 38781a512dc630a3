// Arbitrary texts as the chart's stored colour list: every lookup must give a valid
// colour, and a title's colour once set is the one it gets.
#include "logging/ChartColors.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList colors = text.split(QLatin1Char('\n'));
    const QString title = colors.value(0);
    for (const bool valueChart : {true, false}) {
        if (!orvane::ChartColorFor(colors, title, {QColor(0xBBFC04)}, valueChart).isValid())
            std::abort();
    }
    const QString key = title.section(QLatin1Char('='), 0, 0);
    const QStringList changed = orvane::WithChartColor(colors, key, QColor(0x123456));
    if (orvane::ChartColorFor(changed, key, {}, true) != QColor(0x123456))
        std::abort();
    return 0;
}
