// The watch editor's pages and what each watch type shows, locks and forces on them.
// The dialog only shows this table; the rules live here so they can be tested headless.
#pragma once

#include "watches/SetData.h"

#include <QString>
#include <array>

namespace orvane {

enum class TWatchFormPage {
    General,
    Format,
    Input,
    Output,
    Appearance,
    Names,
    Shape,
    Image,
    Gauge,
    TestMode,
};
inline constexpr int kWatchFormPageCount = 10;

// The page captions in tab order.
QString WatchFormPageCaption(TWatchFormPage page);

// The labels of the selected device the list-file list shows for a type.
enum class TLabelKind { None, Ram, E2prom, Bit };

// Controls the type configuration touches; every one is enabled (or shown) unless the
// type says otherwise.
struct TWatchTypeConfig {
    std::array<bool, kWatchFormPageCount> Pages{};  // shown
    TLabelKind Labels = TLabelKind::None;
    bool DeviceEnabled = true;
    bool ListEnabled = true;      // the list-file list, "Next"
    bool SortEnabled = true;      // "Sort list alphabetically", "Apply"
    bool AddressEnabled = true;   // "hex", "dec"
    bool SettableEnabled = true;  // "Settable device addr"
    bool RamTypeEnabled = true;
    bool RamTableEnabled = true;
    bool ReferenceLocked = false;
    bool DescriptionLocked = false;
    bool FormatFixed = false;      // the format choice disabled
    bool OrderEnabled = true;      // " Array order "
    bool ByteCountEnabled = true;  // "Nr of bytes :"
    bool OptionsEnabled = true;    // array pointer, formula and number options
    bool OffsetEnabled = true;     // the offset group
    bool AlterValueLocked = false;
    bool TimestampInputShown = false;  // "Input as current UTC Timestamp since Year:"
    bool AlignmentShown = true;
    bool MultiByteViewShown = true;
    bool BackgroundShown = true;  // "Change Background Color"
    bool WordWrapShown = true;
};

// The configuration of a type name (the lower-case item); an unknown name shows every
// page like "ram value". `editorMode` and `makersDomain` decide the "Test mode" page.
TWatchTypeConfig WatchTypeConfig(const QString& watchType, bool editorMode, bool makersDomain);

// The values a type forces on the record whenever it is chosen or opened.
void ApplyForcedValues(TSetData& record);

// The watch-type selector's items in their order, as shown.
const QStringList& WatchTypeItems();

}  // namespace orvane
