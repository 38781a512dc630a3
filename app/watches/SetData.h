// The watch record: everything on a project screen is described by one TSetData. The
// fields stand in their fixed order; project files, the watch line, the undo list and the
// clipboard store them field by field. Pen, brush and font are plain values here, so a
// copy of a record always owns its own; the value description list is shared or owned as
// TDescriptionListLink decides.
#pragma once

#include "watches/ValueDescriptionList.h"

#include <QString>
#include <cstdint>

namespace orvane {

using TColor = std::uint32_t;  // 0x00BBGGRR
using TAlignment = int;        // 0 left, 1 right, 2 centre
using TFontStyles = int;       // bits: 1 bold, 2 italic, 4 underline, 8 strike-out

inline constexpr TColor kColorBlack = 0x000000;
inline constexpr TColor kColorWhite = 0xFFFFFF;
inline constexpr TColor kColorGrey = 0x808080;

struct TPenData {
    TColor Color = kColorBlack;
    int Width = 1;
    int Style = 0;  // solid
    bool operator==(const TPenData&) const = default;
};

struct TBrushData {
    TColor Color = kColorWhite;
    int Style = 0;  // solid
    bool operator==(const TBrushData&) const = default;
};

struct TFontData {
    QString Name = QStringLiteral("Tahoma");
    int Height = -11;
    int Size = 8;
    TColor Color = kColorBlack;
    TFontStyles Style = 0;
    bool operator==(const TFontData&) const = default;
};

// Sentinels of the record.
inline const QString kNoReference = QStringLiteral("-");
inline const QString kIdentityFormula = QStringLiteral("x");
inline constexpr int kNoLimit = -32768;
inline constexpr int kNoRawValue = -32768;

struct TSetData {
    bool Found = false;
    QString WatchType = QStringLiteral("ram value");
    QString Reference = QStringLiteral("Unknown");
    QString Description;
    int WatchID = -1;
    std::uint32_t Address = 0;
    int AddressType = 0;
    bool HideWatchWithoutReference = false;
    bool HideWatchDeviceNotOnBus = false;
    bool HideWatchWhenNotOnBus = false;
    std::uint8_t HideWatchForUserLevelLessThan = 0;
    bool GrayOutWatchOnValue = false;
    int GrayOutWatchValue = -1;
    std::uint32_t BusAddress = 0;
    std::uint32_t SettableDeviceAddr = 0;
    int ArrayLength = 1;
    QString ArrayFormula = kIdentityFormula;
    QString ArrayPointer = kNoReference;
    bool XRamTable = false;
    int Format = 2;
    int ChartYAxis = 1;
    QString FormulaOffset = kIdentityFormula;
    QString OffsetXRef = kNoReference, OffsetXResult = kNoReference;
    int OffsetXByteNr = -1;
    QString OffsetYRef = kNoReference, OffsetYResult = kNoReference;
    int OffsetYByteNr = -1;
    QString OffsetZRef = kNoReference, OffsetZResult = kNoReference;
    int OffsetZByteNr = -1;
    bool InterpretArrAsNr = false;
    int rawValue = kNoRawValue;
    int Precision = 0;
    double LimitMin = kNoLimit;
    double LimitMax = kNoLimit;
    double Increment = 1.0;
    bool DisplayLBF = true;
    bool AlterValue = false;
    int UserLevel = 0;
    bool Log = false;
    bool Locked = false;
    TAlignment Alignment = 0;
    QString FormulaInput = kIdentityFormula;
    QString InputXRef = kNoReference, InputXResult = kNoReference;
    int InputXByteNr = -1;
    QString InputYRef = kNoReference, InputYResult = kNoReference;
    int InputYByteNr = -1;
    QString InputZRef = kNoReference, InputZResult = kNoReference;
    int InputZByteNr = -1;
    bool InputAsTimestamp = false;
    std::uint16_t InputAsTimeStampSince = 2000;
    bool limitEditingEnabled = false;
    QString limitEditingWatch = kNoReference;
    int limitEditingFirstCondition = -1;
    int limitEditingFirstValue = -1;
    int limitEditingSecondCondition = -1;
    int limitEditingSecondValue = -1;
    QString FormulaOutput = kIdentityFormula;
    QString OutputXRef = kNoReference, OutputXResult = kNoReference;
    int OutputXByteNr = -1;
    QString OutputYRef = kNoReference, OutputYResult = kNoReference;
    int OutputYByteNr = -1;
    QString OutputZRef = kNoReference, OutputZResult = kNoReference;
    int OutputZByteNr = -1;
    bool OutputIsTimestamp = false;
    std::uint16_t TimeStampSince = 2000;
    bool Timestamp24hourFormat = true;
    bool TimestampToLocalTime = false;
    int Left = 0, Top = 0, Width = 100, Height = 100;
    int OriginalLeft = 0, OriginalTop = 0;
    std::uint32_t OriginalWidth = 0, OriginalHeight = 0;
    TPenData Pen;
    TBrushData Brush;
    TFontData Font;
    QString OriginalFontName;
    int OriginalFontHeight = 0;
    int OriginalFontSize = 0;
    TFontStyles OriginalFontStyle = 0;
    int ValueDescriptionId = -1;
    TDescriptionListLink GeneralValueDescriptionList;
    bool InformUserDeviceReboot = false;
    bool VerticalViewOfMultipleBytes = false;
    bool TextBox_WordWrap = true;
    TColor TextBox_Color = kColorWhite;
    bool CopiedForRelatedReference = false;
    int UnitParentID = -1;
    int UnitID = -1;
    bool isTestModeOutputBit = false;
    int TestModeOutputBitNr = 0;
};

// Every default of a new watch; the default value description list is emptied.
// Found, rawValue, Left, Top, the Original... fields, CopiedForRelatedReference and the
// record's list are left as they are. TextBox_Color takes the screen's background.
void SetDefaultWatch(TSetData& record, TColor screenBackground,
                     TValueDescriptionList& defaultValueDescriptionList);

// A copied watch loses its hiding and grey-out settings; everything else stays.
void SetDefaultWatchForCopyWatch(TSetData& record);

// Names of the fields that differ, each followed by ", " (some by "," alone), in lower
// case; empty when nothing changed. Labels undo entries.
QString CompareRecord(const TSetData& oldRecord, const TSetData& newRecord);

// Copies from `source` every field whose CompareRecord name occurs anywhere in `names`
// (any case, so "BusAddress" brings Address along). Left and Top are left to the caller
// (they depend on the scroll position), the value description list too.
void CopyNamedFields(TSetData& target, const TSetData& source, const QString& names);

}  // namespace orvane
