// The size a plain-text label takes for its text (the label's size hint), found without
// laying the text out for the usual value texts: one line, left aligned, printable Latin-1
// drawn by the font's own glyphs. Such a line is as wide as its advance and its last
// glyph's overhang, and as high as any other line of that font; its advance is the sum of
// its glyphs' advances when no neighbours kern or join (TGlyphWidths), else shaped. A line
// ending in two letters that may join is laid out, as is every other text, exactly as the
// label does it.
#pragma once

#include "elements/GlyphWidths.h"

#include <QFont>
#include <QSize>
#include <QString>

#include <memory>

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
    std::optional<qreal> LineAdvance(const QString& text);

    QFont font_;
    std::shared_ptr<TGlyphWidths> widths_;
    int lineHeight_ = -1;
};

}  // namespace orvane
