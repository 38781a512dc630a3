// Colours as the project files, the INI file and the watch line write them: one of 52
// names, else "$" and eight upper-case hexadecimal digits. A value with 0xFF in the top
// byte is a system colour (its low byte the index); it stays a number here and is turned
// into a palette colour only when drawn.
#pragma once

#include "watches/SetData.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

namespace orvane {

inline constexpr TColor kColorNone = 0x1FFFFFFF;
inline constexpr TColor kColorDefault = 0x20000000;
inline constexpr TColor kSystemColorBase = 0xFF000000;
inline constexpr TColor kColorBtnFace = kSystemColorBase + 15;

// The name of a colour in the table, else "$" + 8 hexadecimal digits.
QString ColorToText(TColor color);

// A colour name in any letter case, else an integer (decimal, or hexadecimal after "$");
// nothing when it is neither.
std::optional<TColor> ParseColorText(QStringView text);
// A colour name spelt exactly as the table has it (the form the program writes).
std::optional<TColor> ColorFromExactName(std::string_view name);

// The colour as drawn: a system colour becomes the palette's colour of the matching
// role (the window's background for an unknown index); kColorNone and kColorDefault
// draw as the window's background too.
QColor DrawnColor(TColor color, const QPalette& palette);
// A drawn colour back to 0x00BBGGRR.
TColor ColorFromDrawn(const QColor& color);

}  // namespace orvane
