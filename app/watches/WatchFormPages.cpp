/*
 * Decides, per watch type, which editor pages and controls are shown or enabled, and which record
 * values the type forces. WatchTypeConfig starts from the Ram value configuration and lets
 * TypeRestrictions adjust it for the chosen type. It then shows the Test mode page only when both
 * editorMode and makersDomain are set. ApplyForcedValues writes a type's fixed fields into the
 * record; for several types it sets the identity formulas, which the form checks accept without
 * bindings.
 */
#include "watches/WatchFormPages.h"

#include "watches/WatchTypes.h"

#include <QStringList>
#include <initializer_list>

namespace orvane {

namespace {

using P = TWatchFormPage;

// Only hides pages; a page hidden by the base config must be set true again afterwards, as Shape,
// Image and Gauge do.
void Hide(TWatchTypeConfig& config, std::initializer_list<TWatchFormPage> pages) {
    for (const TWatchFormPage page : pages) config.Pages[static_cast<std::size_t>(page)] = false;
}

// "Ram value" and the types that start from it.
TWatchTypeConfig ValueWatchConfig() {
    TWatchTypeConfig config;
    // Every page starts out shown, and each type then hides the pages it lacks.
    config.Pages.fill(true);
    config.Labels = TLabelKind::Ram;
    config.RamTableEnabled = false;
    config.BackgroundShown = false;
    config.WordWrapShown = false;
    // These three pages belong to their own types and are shown again only by those types.
    Hide(config, {P::Shape, P::Image, P::Gauge});
    return config;
}

// Static text and text box share everything except the view options: the text box shows background
// and word wrap, while static text shows alignment and multi-byte view.
void TextConfig(TWatchTypeConfig& config, bool textBox) {
    config.Labels = TLabelKind::None;
    config.ReferenceLocked = true;
    config.DeviceEnabled = config.AddressEnabled = config.ListEnabled = false;
    config.SettableEnabled = config.RamTypeEnabled = false;
    Hide(config, {P::Format, P::Input, P::Output, P::Names, P::Shape, P::Image, P::Gauge});
    config.AlignmentShown = config.MultiByteViewShown = !textBox;
    config.BackgroundShown = config.WordWrapShown = textBox;
}

// Shared by Shape and Image, which have no address or label list; Shape also disables the RAM
// type.
void PlacedConfig(TWatchTypeConfig& config) {  // shapes and images: no address
    config.Labels = TLabelKind::None;
    config.ReferenceLocked = config.DescriptionLocked = true;
    config.DeviceEnabled = config.ListEnabled = config.AddressEnabled = false;
    config.SettableEnabled = false;
}

// Value buttons keep a label list of their own kind and add the timestamp input. The output and
// names pages are hidden, matching the form checks that pass over output formula failures for
// buttons.
void ButtonConfig(TWatchTypeConfig& config, TLabelKind labels) {
    config.Labels = labels;
    config.TimestampInputShown = true;
    config.FormatFixed = true;
    config.AlterValueLocked = true;
    Hide(config, {P::Output, P::Names});
}

// Command buttons have no reference or formulas to set, so the format, input, output and names
// pages are all hidden.
void CommandButtonConfig(TWatchTypeConfig& config) {
    config.Labels = TLabelKind::None;
    config.FormatFixed = true;
    config.ReferenceLocked = true;
    config.DeviceEnabled = false;
    config.SettableEnabled = false;  // locked "On"
    config.RamTypeEnabled = config.RamTableEnabled = false;
    config.AlterValueLocked = true;
    Hide(config, {P::Format, P::Input, P::Output, P::Names});
}

// Ram value, and any type not listed here, keeps the base configuration unchanged.
void TypeRestrictions(const QString& type, TWatchTypeConfig& config) {
    namespace T = WatchType;
    if (type == T::E2promValue) {
        config.Labels = TLabelKind::E2prom;
        config.RamTableEnabled = true;
        config.RamTypeEnabled = false;
    } else if (type == T::Flag) {
        config.Labels = TLabelKind::Bit;
        config.FormatFixed = true;
        config.ByteCountEnabled = config.OptionsEnabled = config.OrderEnabled = false;
        config.RamTypeEnabled = false;
    } else if (type == T::StaticText || type == T::TextBox) {
        TextConfig(config, type == T::TextBox);
    } else if (type == T::Shape) {
        PlacedConfig(config);
        config.RamTypeEnabled = false;
        // Shape keeps only the General and Shape pages, plus Test mode when WatchTypeConfig shows
        // it.
        Hide(config, {P::Format, P::Input, P::Output, P::Appearance, P::Names, P::Image});
        config.Pages[static_cast<std::size_t>(P::Shape)] = true;
    } else if (type == T::RamButton || type == T::E2promButton || type == T::FlagButton) {
        ButtonConfig(config, type == T::RamButton      ? TLabelKind::Ram
                             : type == T::E2promButton ? TLabelKind::E2prom
                                                       : TLabelKind::Bit);
    } else if (type == T::ClearHistoryButton || type == T::ReadErrorLogButton) {
        CommandButtonConfig(config);
    } else if (type == T::Image) {
        PlacedConfig(config);
        config.SortEnabled = false;
        // Image keeps the General, Format and Image pages, plus Test mode when shown.
        Hide(config, {P::Input, P::Output, P::Appearance, P::Names});
        config.Pages[static_cast<std::size_t>(P::Image)] = true;
    } else if (type == T::Gauge) {
        config.DescriptionLocked = true;
        config.FormatFixed = true;
        config.OrderEnabled = false;
        Hide(config, {P::Appearance, P::Names});
        config.Pages[static_cast<std::size_t>(P::Gauge)] = true;
    } else if (type == T::ValueImage) {
        config.MultiByteViewShown = false;
        Hide(config, {P::Names});
    } else if (type == T::RomChecksum) {
        config.ReferenceLocked = true;
        config.FormatFixed = true;
        config.OrderEnabled = false;
        config.OffsetEnabled = false;
        Hide(config, {P::Input, P::Output, P::Names});
    }
}

// Identity formulas let CheckInput and CheckOutputBindings pass without bindings, and the value
// cannot be altered.
void ForceReadOnlyFormulas(TSetData& record) {
    record.FormulaInput = kIdentityFormula;
    record.FormulaOutput = kIdentityFormula;
    record.AlterValue = false;
}

}  // namespace

QString WatchFormPageCaption(TWatchFormPage page) {
    static const QStringList captions{"General",         "Format", "Input", "Output", "Appearance",
                                      "Names && Colors", "Shape",  "Image", "Gauge",  "Test mode"};
    // Indexed by the enum's value, so the list must follow TWatchFormPage's order; "&&" shows as a
    // single "&" in Qt widget text.
    return captions.at(static_cast<int>(page));
}

const QStringList& WatchTypeItems() {
    static const QStringList items{
        "Ram value", "E2prom value", "Flag",          "Static text",  "Text Box",
        "Shape",     "Ram Button",   "E2prom Button", "Flag Button",  "Clear History Button",
        "Image",     "Gauge",        "Value image",   "Rom checksum", "Read Error Log Button"};
    return items;
}

// Test mode is decided last, so no type restriction can show or hide it.
TWatchTypeConfig WatchTypeConfig(const QString& watchType, bool editorMode, bool makersDomain) {
    TWatchTypeConfig config = ValueWatchConfig();
    TypeRestrictions(watchType, config);
    config.Pages[static_cast<std::size_t>(P::TestMode)] = editorMode && makersDomain;
    return config;
}

void ApplyForcedValues(TSetData& record) {
    namespace T = WatchType;
    const QString& type = record.WatchType;
    // Types not listed here leave the record as it is.
    if (type == T::Flag) {
        record.Format = 2;
        record.DisplayLBF = true;
        record.ArrayLength = 1;
    } else if (type == T::StaticText || type == T::TextBox) {
        record.Reference = type;
        record.Format = 0;
        record.ArrayLength = 1;
        record.DisplayLBF = true;
        ForceReadOnlyFormulas(record);
    } else if (type == T::Shape) {
        record.Reference = record.Description = T::Shape;
        // All bits set marks the placed types as having no address.
        record.Address = 0xFFFFFFFFu;
        record.ArrayLength = 1;
        record.AlterValue = false;
    } else if (type == T::RamButton || type == T::E2promButton || type == T::FlagButton) {
        record.Format = 2;
        record.DisplayLBF = true;
        record.AlterValue = true;
    } else if (type == T::ClearHistoryButton || type == T::ReadErrorLogButton) {
        record.Format = 2;
        record.Description = record.Reference = type == T::ClearHistoryButton
                                                    ? QStringLiteral("Clear History")
                                                    : QStringLiteral("Read error log");
        record.SettableDeviceAddr = 1;
        record.AlterValue = true;
    } else if (type == T::Image) {
        record.Reference = T::Image;
        record.Address = 0xFFFFFFFFu;
        record.Format = 0;
        record.DisplayLBF = true;
        record.AlterValue = false;
    } else if (type == T::Gauge) {
        record.Description = T::Gauge;
        record.Format = 2;
    } else if (type == T::ValueImage) {
        record.Format = 2;
        record.DisplayLBF = true;
        ForceReadOnlyFormulas(record);
    } else if (type == T::RomChecksum) {
        record.Reference = QStringLiteral("Formula");
        record.Format = 0;
        // A Rom checksum length of 2 is kept, and any other length becomes 4; for example, 3 gives
        // 4.
        if (record.ArrayLength != 2)
            record.ArrayLength = 4;
        record.FormulaOffset = kIdentityFormula;
        record.FormulaInput = kIdentityFormula;
        record.AlterValue = false;
    }
}

}  // namespace orvane
