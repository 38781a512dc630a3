// The fifteen watch types, named in lower case and compared exactly.
#pragma once

#include <QString>

namespace orvane {

namespace WatchType {
inline const QString RamValue = QStringLiteral("ram value");
inline const QString E2promValue = QStringLiteral("e2prom value");
inline const QString Flag = QStringLiteral("flag");
inline const QString StaticText = QStringLiteral("static text");
inline const QString TextBox = QStringLiteral("text box");
inline const QString Shape = QStringLiteral("shape");
inline const QString RamButton = QStringLiteral("ram button");
inline const QString E2promButton = QStringLiteral("e2prom button");
inline const QString FlagButton = QStringLiteral("flag button");
inline const QString ClearHistoryButton = QStringLiteral("clear history button");
inline const QString Image = QStringLiteral("image");
inline const QString Gauge = QStringLiteral("gauge");
inline const QString ValueImage = QStringLiteral("value image");
inline const QString RomChecksum = QStringLiteral("rom checksum");
inline const QString ReadErrorLogButton = QStringLiteral("read error log button");
}  // namespace WatchType

enum class TElementKind {
    None,
    ValueWatch,
    StaticText,
    TextBox,
    Shape,
    Button,
    Image,
    Gauge,
    ValueImage
};

// The element a type creates; None for a name that is no watch type.
TElementKind ElementKindOf(const QString& watchType);

// Active elements are read and updated every cycle; passive ones are only shown.
bool IsActiveWatchType(const QString& watchType);

bool IsFlagType(const QString& watchType);        // "flag", "flag button"
bool IsValueWatchType(const QString& watchType);  // "ram value", "e2prom value"

}  // namespace orvane
