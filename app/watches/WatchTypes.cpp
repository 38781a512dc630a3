/*
 * Classifies type names by element kind and answers which types are active, flag or value watches.
 * ElementKindOf does the lookup, and IsActiveWatchType builds on its result.
 */
#include "watches/WatchTypes.h"

#include <array>
#include <utility>

namespace orvane {

TElementKind ElementKindOf(const QString& watchType) {
    using K = TElementKind;
    // The lookup runs in table order with exact, case-sensitive equality, so names that are not
    // lower case or are unknown give None.
    static const std::array<std::pair<QString, K>, 15> kinds{{
        {WatchType::RamValue, K::ValueWatch},
        {WatchType::E2promValue, K::ValueWatch},
        {WatchType::Flag, K::ValueWatch},
        {WatchType::StaticText, K::StaticText},
        {WatchType::TextBox, K::TextBox},
        {WatchType::Shape, K::Shape},
        {WatchType::RamButton, K::Button},
        {WatchType::E2promButton, K::Button},
        {WatchType::FlagButton, K::Button},
        {WatchType::ClearHistoryButton, K::Button},
        {WatchType::Image, K::Image},
        {WatchType::Gauge, K::Gauge},
        {WatchType::ValueImage, K::ValueImage},
        {WatchType::RomChecksum, K::ValueWatch},
        {WatchType::ReadErrorLogButton, K::Button},
    }};
    for (const auto& [name, kind] : kinds) {
        if (name == watchType)
            return kind;
    }
    return K::None;
}

// Active means the kind shows a value read from the device: value watches (which include flags and
// the ROM checksum), gauges and value images.
bool IsActiveWatchType(const QString& watchType) {
    const TElementKind kind = ElementKindOf(watchType);
    return kind == TElementKind::ValueWatch || kind == TElementKind::Gauge ||
           kind == TElementKind::ValueImage;
}

// Covers both the flag value and the flag button; WatchLocation uses this to address them by bit.
bool IsFlagType(const QString& watchType) {
    return watchType == WatchType::Flag || watchType == WatchType::FlagButton;
}

bool IsValueWatchType(const QString& watchType) {
    return watchType == WatchType::RamValue || watchType == WatchType::E2promValue;
}

}  // namespace orvane
