// The size a plain-text label takes for its text (the label's size hint), found without
// laying the text out for the usual value texts: one line, left aligned, printable Latin-1
// drawn by the font's own glyphs, not ending in two letters (a ligature). Such a line is as
// wide as its advance and its last glyph's overhang, and as high as any other line of that
// font; every other text is laid out exactly as the label does it.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

class TTextMeasure {
public:
    void SetFont(const QFont& font);
    QSize Size(const QString& text, Qt::Alignment alignment);

    // What a QLabel showing `text` (plain, `alignment`, the label's flags) lays out: the
    // sizing path for any text, and the reference of the shortcut.
    static QSize LaidOutSize(const QFont& font, const QString& text, Qt::Alignment alignment);

private:
    bool OneLineOfOwnGlyphs(const QString& text);
    bool OwnGlyph(char16_t c);

    QFont font_;
    QRawFont raw_;
    // Per Latin-1 character: 0 not asked yet, 1 drawn by the font, 2 by a fallback font.
    std::array<std::uint8_t, 256> own_{};
    int lineHeight_ = -1;
};

}  // namespace orvane
