// The widths of a font's own printable Latin-1 glyphs, kept for every label of that font.
// A line of them whose neighbouring characters never join or swap glyphs is as wide as the
// sum of its glyphs' advances and of the kerning of each pair of neighbours, so it needs no
// shaping. Each pair is shaped once, the first time a text holds it, and its kerning (or
// that it changes glyphs) is kept.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class TGlyphWidths {
public:
    explicit TGlyphWidths(const QFont& font);

    // The widths for `font`, shared while some label holds them.
    static std::shared_ptr<TGlyphWidths> ForFont(const QFont& font);

    // The character (Latin-1) is drawn by the font itself, not by a fallback font.
    bool OwnGlyph(char16_t c);
    // The advance of a text of own glyphs; empty when some pair of neighbours joins or
    // changes glyphs (the text must be shaped).
    std::optional<qreal> Advance(QStringView text);

private:
    qreal CharAdvance(char16_t c);
    // The pair's kerning in 1/64 pixel, or kChangesGlyphs.
    int PairKerning(char16_t left, char16_t right);
    bool ShapedAsTwoOwnGlyphs(const QString& pair) const;

    QFont font_;
    QFontMetricsF metrics_;
    QRawFont raw_;
    // Per Latin-1 character: 0 not asked yet, 1 drawn by the font, 2 by a fallback font.
    std::array<std::uint8_t, 256> own_{};
    std::array<qreal, 256> advances_{};
    std::array<bool, 256> advanceKnown_{};
    static constexpr std::int16_t kNotShaped = INT16_MIN;
    static constexpr std::int16_t kChangesGlyphs = INT16_MIN + 1;
    // Per pair of Latin-1 characters: its kerning, kNotShaped or kChangesGlyphs.
    std::vector<std::int16_t> pairs_;
};

}  // namespace orvane
