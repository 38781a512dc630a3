#include "project/ColorNames.h"

#include "project/ProjectValueText.h"

#include <QHash>
#include <array>
#include <unordered_map>
#include <utility>

namespace orvane {

namespace {

struct TColorName {
    const char* name;
    TColor value;
};

constexpr TColor System(int index) {
    return kSystemColorBase + static_cast<TColor>(index);
}

constexpr std::array<TColorName, 52> kColorNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", kColorNone},
    {"clDefault", kColorDefault},
    {"clScrollBar", System(0)},
    {"clBackground", System(1)},
    {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},
    {"clMenu", System(4)},
    {"clWindow", System(5)},
    {"clWindowFrame", System(6)},
    {"clMenuText", System(7)},
    {"clWindowText", System(8)},
    {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)},
    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},
    {"clHighlight", System(13)},
    {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)},
    {"clGrayText", System(17)},
    {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)},
    {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)},
    {"clInfoText", System(23)},
    {"clInfoBk", System(24)},
    {"clHotLight", System(26)},
    {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)},
    {"clMenuHighlight", System(29)},
    {"clMenuBar", System(30)},
}};
static_assert(kColorNames.back().name != nullptr, "every one of the 52 names is given");

// The colours by their lower-case names.
const QHash<QString, TColor>& ColorsByName() {
    static const QHash<QString, TColor> colors = [] {
        QHash<QString, TColor> byName;
        for (const TColorName& entry : kColorNames)
            byName.insert(QString::fromLatin1(entry.name).toLower(), entry.value);
        return byName;
    }();
    return colors;
}

}  // namespace

std::optional<TColor> ColorFromExactName(std::string_view name) {
    static const std::unordered_map<std::string_view, TColor> colors = [] {
        std::unordered_map<std::string_view, TColor> byName;
        for (const TColorName& entry : kColorNames)
            byName.emplace(entry.name, entry.value);
        return byName;
    }();
    const auto found = colors.find(name);
    if (found == colors.end())
        return std::nullopt;
    return found->second;
}

QString ColorToText(TColor color) {
    for (const TColorName& entry : kColorNames) {
        if (entry.value == color)
            return QLatin1String(entry.name);
    }
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> ParseColorText(QStringView text) {
    const QStringView trimmed = text.trimmed();
    const auto named = ColorsByName().constFind(trimmed.toString().toLower());
    if (named != ColorsByName().constEnd())
        return *named;
    const auto value = ParseInteger(trimmed, -2147483648LL, 4294967295LL);
    if (!value)
        return std::nullopt;
    return static_cast<TColor>(*value);
}

}  // namespace orvane
