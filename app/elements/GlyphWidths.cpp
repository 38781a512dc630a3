/*
 * Measures Latin-1 text without shaping, using per-character advances and per-pair kerning that
 * are each computed on first use and then cached. ForFont hands out one shared instance per font.
 * Advance adds up the advances and the pair kerning in 1/64 pixel, and gives up when any pair was
 * shaped into other glyphs.
 */
#include "elements/GlyphWidths.h"

#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>

#include <cmath>
#include <cstdlib>

namespace orvane {

TGlyphWidths::TGlyphWidths(const QFont& font)
    : font_(font), metrics_(font), raw_(QRawFont::fromFont(font)), pairs_(256 * 256, kNotShaped) {}

std::shared_ptr<TGlyphWidths> TGlyphWidths::ForFont(const QFont& font) {
    // Labels are made and measured on the GUI thread only.
    static QHash<QFont, std::weak_ptr<TGlyphWidths>> kept;
    std::weak_ptr<TGlyphWidths>& entry = kept[font];
    if (std::shared_ptr<TGlyphWidths> widths = entry.lock())
        return widths;
    auto widths = std::make_shared<TGlyphWidths>(font);
    entry = widths;
    // Entries that no label holds any more are dropped whenever a new font is added, so the map
    // does not grow with fonts no longer in use.
    kept.removeIf([](const auto& kept) { return kept.value().expired(); });
    return widths;
}

bool TGlyphWidths::OwnGlyph(char16_t c) {
    std::uint8_t& own = own_[c];
    if (own == 0)
        own = raw_.isValid() && raw_.supportsCharacter(QChar(c)) ? 1 : 2;
    return own == 1;
}

qreal TGlyphWidths::CharAdvance(char16_t c) {
    if (!advanceKnown_[c]) {
        advances_[c] = metrics_.horizontalAdvance(QChar(c));
        advanceKnown_[c] = true;
    }
    return advances_[c];
}

bool TGlyphWidths::ShapedAsTwoOwnGlyphs(const QString& pair) const {
    QTextLayout layout(pair, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 && runs.front().glyphIndexes() == raw_.glyphIndexesForString(pair);
}

int TGlyphWidths::PairKerning(char16_t left, char16_t right) {
    std::int16_t& kerning = pairs_[left * 256 + right];
    if (kerning == kNotShaped) {
        const QString pair = QString(QChar(left)) + QChar(right);
        const qreal apart = CharAdvance(left) + CharAdvance(right);
        // Kerning is the pair's shaped width minus the two separate advances; for example, a pair
        // 0.25 px tighter gives -16.
        const long shaped = std::lround((metrics_.horizontalAdvance(pair) - apart) * 64);
        // A pair is kept only if shaping gives one run of exactly the raw font's own glyphs for
        // the two characters; a ligature, substitution, fallback run or out-of-range value marks
        // it kChangesGlyphs.
        const bool kept = ShapedAsTwoOwnGlyphs(pair) && std::abs(shaped) < INT16_MAX;
        kerning = kept ? static_cast<std::int16_t>(shaped) : kChangesGlyphs;
    }
    return kerning;
}

std::optional<qreal> TGlyphWidths::Advance(QStringView text) {
    qreal advance = 0;
    int kerning = 0;  // in 1/64 pixel, as the font engine counts
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i > 0) {
            const int pair = PairKerning(text[i - 1].unicode(), c);
            if (pair == kChangesGlyphs)
                return std::nullopt;
            kerning += pair;
        }
        advance += CharAdvance(c);
    }
    return advance + kerning / 64.0;
}

}  // namespace orvane
