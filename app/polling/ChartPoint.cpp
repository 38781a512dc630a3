/*
 * Turns a logged watch's value text into the number a chart plots, and names the series with its
 * unit texts converted to the display units.
 */
#include "polling/ChartPoint.h"

#include "platform/NumberFormat.h"
#include "polling/RequestPlanner.h"
#include "watches/HexBinText.h"

namespace orvane {

double ChartNumber(const TWatchModel& element, const QString& valueText) {
    const TSetData& record = element.DataRecord;
    const QString text = valueText.trimmed();
    // A locked watch plots kNoRawValue even when its text is readable.
    if (record.Locked)
        return kNoRawValue;
    // A space left after trimming means the text holds several values, so the stored rawValue is
    // plotted instead.
    if (text.contains(QLatin1Char(' ')))
        return record.rawValue;
    // Format codes: 0 hex, 1 binary, 2 float, 6 integer. For 1, 2 and 6, text the parser rejects
    // falls back to kNoRawValue.
    switch (record.Format) {
        case 0:
            return HexTextToInt(text);
        case 1:
            return static_cast<double>(BinTextToInt(text).value_or(kNoRawValue));
        case 2:
            return TryTextToFloat(text).value_or(kNoRawValue);
        case 6:
            return static_cast<double>(TextToInt(text).value_or(kNoRawValue));
        default:
            return kNoRawValue;
    }
}

QString ChartSeriesName(const TSetData& record, const TDisplayUnits& units) {
    return ConvertUnitTexts(ChartListName(record), units);
}

}  // namespace orvane
