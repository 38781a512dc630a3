/*
 * Turns a watch's displayed value into the text a data line stores: an empty field for a watch
 * that was not good, the trimmed display text when a formula or an array is involved, and
 * otherwise the value parsed by its format and written through FloatToText.
 */
#include "logging/LogValueText.h"

#include "platform/NumberFormat.h"
#include "watches/HexBinText.h"

#include <optional>

namespace orvane {

namespace {

// Empty text, and any format other than 0, 1, 2 and 6, give nothing, which the caller turns into
// -1.
std::optional<double> PlainNumber(int format, const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    switch (format) {
        case 0:
            return HexTextToInt(text);
        case 1: {
            for (const QChar c : text) {
                if (c != u'0' && c != u'1')
                    return std::nullopt;
            }
            const auto bits = BinTextToInt(text);
            return bits ? std::optional<double>(static_cast<double>(*bits)) : std::nullopt;
        }
        case 2:
            // Points become commas first, so "21.5" reaches TryTextToFloat as "21,5".
            return TryTextToFloat(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
        case 6: {
            bool ok = false;
            const qlonglong value = text.toLongLong(&ok);
            return ok ? std::optional<double>(static_cast<double>(value)) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

QString LogValueText(const TLogValueInput& input) {
    if (!input.Good)
        return {};
    const QString text = input.Text.trimmed();
    const QString formula = input.FormulaOutput.trimmed();
    const bool plain = (formula.isEmpty() || formula == QStringLiteral("x")) && input.ArrayLength == 1;
    if (!plain)
        return text;
    return FloatToText(PlainNumber(input.Format, text).value_or(-1));
}

}  // namespace orvane
