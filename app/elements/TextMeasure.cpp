#include "elements/TextMeasure.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRect>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// A label lays its text out in a box this wide; a wider line would wrap.
constexpr int kLayoutWidth = 2000;

bool PrintableLatin1(char16_t c) {
    // Not the soft hyphen or the no-break space: the line layout treats them apart.
    return (c >= 0x21 && c <= 0x7E) || c == u' ' || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

}  // namespace

QSize TTextMeasure::LaidOutSize(const QFont& font, const QString& text, Qt::Alignment alignment) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // The label measures with tabs expanded and without centring (its rounding).
    const int flags = (QStyle::visualAlignment(direction, alignment) & ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                      Qt::TextExpandTabs;
    return QFontMetrics(font).boundingRect(0, 0, kLayoutWidth, kLayoutWidth, flags, text).size();
}

void TTextMeasure::SetFont(const QFont& font) {
    if (font == font_ && lineHeight_ >= 0)
        return;
    font_ = font;
    widths_ = TGlyphWidths::ForFont(font);
    lineHeight_ = -1;
}

bool TTextMeasure::OneLineOfOwnGlyphs(const QString& text) {
    if (text.isEmpty() || text.back() == u' ')
        return false;  // an empty line and trailing spaces measure apart
    for (const QChar c : text) {
        if (!PrintableLatin1(c.unicode()) || !widths_->OwnGlyph(c.unicode()))
            return false;
    }
    return true;
}

std::optional<qreal> TTextMeasure::LineAdvance(const QString& text) {
    if (const std::optional<qreal> advance = widths_->Advance(text))
        return advance;
    if (text.size() > 1 && text.back().isLetter() && text[text.size() - 2].isLetter())
        return std::nullopt;  // the last glyph may join the letter before it ("ff", "fl")
    return QFontMetricsF(font_).horizontalAdvance(text);
}

QSize TTextMeasure::Size(const QString& text, Qt::Alignment alignment) {
    if (!widths_)
        widths_ = TGlyphWidths::ForFont(font_);
    if ((alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft || !OneLineOfOwnGlyphs(text))
        return LaidOutSize(font_, text, alignment);
    const std::optional<qreal> advance = LineAdvance(text);
    if (!advance)
        return LaidOutSize(font_, text, alignment);
    // A line is as wide as its advance plus what its last glyph reaches beyond it.
    const qreal width = *advance + std::max(0.0, -QFontMetricsF(font_).rightBearing(text.back()));
    if (width >= kLayoutWidth)
        return LaidOutSize(font_, text, alignment);
    if (lineHeight_ < 0)
        lineHeight_ = LaidOutSize(font_, text, alignment).height();
    return {static_cast<int>(std::ceil(width)), lineHeight_};
}

}  // namespace orvane
