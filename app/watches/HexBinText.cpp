#include "watches/HexBinText.h"

namespace orvane {

std::int32_t HexTextToInt(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 8 || trimmed.contains(QLatin1Char('-')))
        return -1;
    std::uint32_t value = 0;
    for (QChar c : trimmed) {
        const int digit = QChar::isDigit(c.unicode()) && c.unicode() < 128 ? c.unicode() - '0'
                          : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

std::int64_t BinTextToInt(QStringView text) {
    if (text.size() > 32)
        return -1;
    std::int64_t value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[text.size() - 1 - i] == QLatin1Char('1'))
            value |= std::int64_t{1} << i;
    }
    return value;
}

QString IntToBinText(std::int64_t value, int topBit) {
    QString text;
    for (int bit = std::min(topBit, 63); bit >= 0; --bit) {
        text += (value >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

}  // namespace orvane
