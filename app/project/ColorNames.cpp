/*
 * Converts colour values to and from their text form, and stored values to and from QColor. One
 * table of name/value pairs feeds three lookups: a case-insensitive hash for parsing text, an
 * exact-spelling map for the program's own files, and a linear scan for writing. Values without a
 * name are written as "$" plus eight hex digits. System colours are resolved through the palette
 * only when drawn.
 */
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

// A system colour entry is the base plus an index, so the index sits in the low byte, where
// DrawnColor reads it back.
constexpr TColor System(int index) {
    return kSystemColorBase + static_cast<TColor>(index);
}

// Order matters for ColorToText: the first entry with a matching value supplies the name.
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
    // Built once on first use. The keys are lower-cased, so "CLRED" and "clRed" find the same
    // entry.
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
    // The keys view the table's string literals, which live for the whole program, so the map can
    // hold views of them.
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
    // An unnamed value prints as eight upper-case hex digits: 0x00ABCDEF gives "$00ABCDEF".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> ParseColorText(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // A name is tried before a number. The trimmed text is lower-cased to match the hash keys.
    const auto named = ColorsByName().constFind(trimmed.toString().toLower());
    if (named != ColorsByName().constEnd())
        return *named;
    // The range admits both the signed and the unsigned 32-bit spelling of a value before it is
    // cast to TColor.
    const auto value = ParseInteger(trimmed, -2147483648LL, 4294967295LL);
    if (!value)
        return std::nullopt;
    return static_cast<TColor>(*value);
}

namespace {

// Windows' system colour indices and the palette roles that stand for them.
QPalette::ColorRole SystemColorRole(int index) {
    // An index with no role here, such as 6 or 19, falls back to the window background.
    switch (index) {
    case 5: return QPalette::Base;                 // window
    case 7: case 8: return QPalette::WindowText;  // menu text, window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;      // button face
    case 16: return QPalette::Dark;        // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;       // button highlight
    case 21: return QPalette::Shadow;      // dark shadow
    case 22: return QPalette::Midlight;    // light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

}  // namespace

QColor DrawnColor(TColor color, const QPalette& palette) {
    if (color == kColorNone || color == kColorDefault)
        return palette.color(QPalette::Window);
    // This check comes after kColorNone and kColorDefault, whose top bytes are not 0xFF. The
    // palette index is the low byte.
    if ((color & kSystemColorBase) == kSystemColorBase)
        return palette.color(SystemColorRole(static_cast<int>(color & 0xFF)));
    // Stored colours are 0x00BBGGRR: 0x00332211 draws as red 0x11, green 0x22 and blue 0x33.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor ColorFromDrawn(const QColor& color) {
    // Alpha is dropped and the top byte stays zero, so the result is never read as a system
    // colour.
    return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8 |
           static_cast<TColor>(color.blue()) << 16;
}

}  // namespace orvane
