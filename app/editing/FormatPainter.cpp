/*
 * Decides which painter options a pattern's type offers, and builds a painted copy of a target
 * record that is then written through the element store. PaintFormat narrows the checked options
 * to those the pattern offers, drops the four font entries unless Font itself is on, and copies
 * the general fields. It then hands the font to PaintFont and, only when pattern and target share
 * a type, copies pen, shadow and brush in PaintSameType. TFormatPainter holds the pattern from
 * Start until Stop. Apply compares the painted record with the target's old one, so an element
 * that would not change gets no update and no undo entry.
 */
#include "editing/FormatPainter.h"

#include "watches/WatchTypes.h"

namespace orvane {

namespace {

using O = TPainterOption;

// Builds a bitset from a list of options; with the enum's order, {Format, Size} sets bits 0 and 7.
TPainterOptions Options(std::initializer_list<O> list) {
    TPainterOptions options;
    for (const O option : list) Set(options, option);
    return options;
}

bool IsValueWatch(const QString& type) {
    return type == WatchType::RamValue || type == WatchType::E2promValue;
}

// Font colour and size mean something else in shapes and gauges.
bool KeepsOwnFontLook(const QString& type) {
    return type == WatchType::Shape || type == WatchType::Gauge;
}

void PaintFont(const TFontData& from, TFontData& to, const TPainterOptions& on, bool sameType,
               bool ownLook) {
    if (Has(on, O::FontName))
        to.Name = from.Name;
    if (Has(on, O::FontStyle))
        to.Style = from.Style;
    // A shape or gauge target that differs in type from the pattern still takes the font's name
    // and style, but keeps its size, height and colour.
    if (ownLook && !sameType)
        return;
    if (Has(on, O::FontSize)) {
        to.Size = from.Size;
        to.Height = from.Height;
    }
    if (Has(on, O::FontColor))
        to.Color = from.Color;
}

// Runs after PaintFont, so with Shadow on the pattern's font colour, size and height win over
// whatever the font options left there, even with those options unchecked.
void PaintSameType(const TSetData& pattern, TSetData& target, const TPainterOptions& on) {
    if (Has(on, O::Line))
        target.Pen = pattern.Pen;
    if (Has(on, O::Shadow)) {
        target.Font.Color = pattern.Font.Color;
        target.Font.Size = pattern.Font.Size;
        target.Font.Height = pattern.Font.Height;
        target.Pen.Width = pattern.Pen.Width;
    }
    if (Has(on, O::Brush))
        target.Brush = pattern.Brush;
}

}  // namespace

TPainterOptions OfferedPainterOptions(const QString& type) {
    // Only these type groups offer anything; any other pattern type offers no option, so
    // PaintFormat then returns the target unchanged.
    const TPainterOptions font = Options({O::Font, O::FontName, O::FontSize, O::FontStyle, O::FontColor});
    if (type == WatchType::RamValue || type == WatchType::E2promValue || type == WatchType::Flag)
        return font | Options({O::Format, O::Alignment, O::Size, O::ChartAxis});
    if (type == WatchType::StaticText || type == WatchType::RamButton ||
        type == WatchType::E2promButton || type == WatchType::FlagButton)
        return font | Options({O::Size});
    if (type == WatchType::Shape)
        return Options({O::Format, O::Line, O::Shadow, O::Brush});
    return {};
}

TSetData PaintFormat(const TSetData& pattern, const TSetData& target, const TPainterOptions& checked) {
    TPainterOptions on = checked & OfferedPainterOptions(pattern.WatchType);
    // The sub-entries count only together with Font: FontColor checked while Font is unchecked
    // paints no colour.
    if (!Has(on, O::Font))
        on &= ~Options({O::FontName, O::FontSize, O::FontStyle, O::FontColor});
    const bool sameType = pattern.WatchType == target.WatchType;
    TSetData painted = target;
    const bool shapes = pattern.WatchType == WatchType::Shape;
    // A shape's Format goes only to another shape; any other pattern's Format goes only to a RAM
    // or E2PROM value watch.
    if (Has(on, O::Format) && (shapes ? sameType : IsValueWatch(target.WatchType)))
        painted.Format = pattern.Format;
    PaintFont(pattern.Font, painted.Font, on, sameType, KeepsOwnFontLook(target.WatchType));
    if (Has(on, O::Alignment))
        painted.Alignment = pattern.Alignment;
    if (Has(on, O::Size)) {
        painted.Width = pattern.Width;
        painted.Height = pattern.Height;
    }
    if (Has(on, O::ChartAxis))
        painted.ChartYAxis = pattern.ChartYAxis;
    if (sameType)
        PaintSameType(pattern, painted, on);
    return painted;
}

void TFormatPainter::Start(const TSetData& pattern, const TPainterOptions& checked) {
    pattern_ = pattern;
    checked_ = checked;
}

bool TFormatPainter::Apply(TWatchModel& target, TWatchElements& elements, int undoGroup) const {
    if (!pattern_)
        return false;
    TSetData old;
    GetRecord(target, old);
    const TSetData painted = PaintFormat(*pattern_, old, checked_);
    // An empty change list means painting altered nothing, so no update is made and false tells
    // the caller nothing happened.
    const QString changed = CompareRecord(old, painted);
    if (changed.isEmpty())
        return false;
    return elements.UpdateObject(target, painted, undoGroup, changed, old);
}

}  // namespace orvane
