// The format painter: the look of one element (the pattern) painted onto others, one
// click at a time. Which options the pattern offers depends on its type; some fields
// only carry over between elements of the same type, because a shape keeps its kind in
// Format and its shadow in the font, and a gauge keeps its bar colour in the font.
#pragma once

#include "watches/SetData.h"
#include "watches/WatchElements.h"

#include <bitset>
#include <optional>

namespace orvane {

enum class TPainterOption : int {
    Format, Font, FontName, FontSize, FontStyle, FontColor, Alignment, Size, ChartAxis, Line,
    Shadow, Brush, Count
};

using TPainterOptions = std::bitset<static_cast<std::size_t>(TPainterOption::Count)>;

inline bool Has(const TPainterOptions& options, TPainterOption option) {
    return options.test(static_cast<std::size_t>(option));
}
inline void Set(TPainterOptions& options, TPainterOption option, bool on = true) {
    options.set(static_cast<std::size_t>(option), on);
}

// The options the dialog offers for a pattern of this type (the font pop-up's four
// entries come with "Font").
TPainterOptions OfferedPainterOptions(const QString& patternType);

// The target's record after painting: each checked option the pattern offers.
TSetData PaintFormat(const TSetData& pattern, const TSetData& target, const TPainterOptions& checked);

class TFormatPainter {
public:
    // Turns painting on with a copy of the pattern's record.
    void Start(const TSetData& pattern, const TPainterOptions& checked);
    // Esc, or the button released.
    void Stop() { pattern_.reset(); }
    bool Painting() const { return pattern_.has_value(); }
    // Paints onto the element as one undo group; false when nothing changed.
    bool Apply(TWatchModel& target, TWatchElements& elements, int undoGroup) const;

private:
    std::optional<TSetData> pattern_;
    TPainterOptions checked_;
};

}  // namespace orvane
