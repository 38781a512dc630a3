// What the watch editor's controls hold, as one value: the record the plain controls
// edit in place, the texts that are read as numbers only on "Ok", and the pages whose
// controls stand for other record fields (shape, gauge, image, value lists, test mode).
// Opening fills it from the work record; reading turns it back into a record.
#pragma once

#include "devices/DeviceTable.h"
#include "watches/SetData.h"
#include "watches/WatchFormFields.h"
#include "watches/WatchFormPages.h"
#include "watches/WatchModel.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace orvane {

// The nine x, y, z bindings of the offset, input and output formulas.
enum class TBinding {
    OffsetX,
    OffsetY,
    OffsetZ,
    InputX,
    InputY,
    InputZ,
    OutputX,
    OutputY,
    OutputZ
};
inline constexpr int kBindingCount = 9;
QString& BindingRef(TSetData& record, TBinding binding);
QString& BindingResult(TSetData& record, TBinding binding);
int& BindingByteNr(TSetData& record, TBinding binding);
const QString& BindingRef(const TSetData& record, TBinding binding);

struct TShapePage {
    int Kind = 0;  // "Rectangle" ... "Circle"
    TPenData Pen;
    TBrushData Brush;
    TColor ShadowColor = kColorBlack;
    int ShadowWidth = 0;
};

struct TGaugePage {
    int Kind = 0;  // "Text", "Horizontal bar", "Vertical bar", "Pie", "Needle"
    TColor BarColor = kColorBlack;
    bool ShowText = true;
    bool Border = false;
};

struct TNamesPage {
    QStringList ListEntries;  // " - ", then "name  id = ID" from the highest ID
    int ListIndex = 0;
    QStringList ValueLines;
    QStringList ColorLines;
    bool UseDescriptionAsInputList = false;
    bool UseRawValueInsteadOutputValue = false;
};

struct TWatchFormState {
    TSetData Record;  // the plain controls edit these fields directly
    bool ExistingElement = false;

    QStringList DeviceEntries;
    int DeviceIndex = 0;
    bool DeviceEnabled = true;
    bool Echo = false;
    int SelectedDeviceAddr = 0;

    QString DecText, HexText;
    QString LimitMinText, LimitMaxText, IncrementText;
    QString GrayOutValueText;
    QString FirstValueText, SecondValueText;  // the edit conditions' values
    std::array<QString, kBindingCount> ByteNrText;
    std::array<bool, kBindingCount> ByteNrLocked{};

    bool Temperature = false, Pressure = false, Flow = false;  // unit switches
    TShapePage Shape;
    TGaugePage Gauge;
    QString ImageFile;
    TNamesPage Names;
    TTestModeBit TestBit;

    QString OldReference;       // the reference when its field was last left
    QString PreviousReference;  // the reference when shown or the self reference was set
    QString LastTyped;          // the reference last typed (more than 2 characters)
};

// What opening needs from the program.
struct TWatchFormContext {
    const TDeviceTable* Devices = nullptr;
    TValueDescriptionLists* SharedLists = nullptr;  // "Add to list" adds to them at once
    bool EditorMode = true;
    bool EchoProtocol = false;
    bool MakersDomain = false;
    bool ExistingElement = false;
};

// The form as opened on `work`: the type's forced values and the ticked unit switches
// applied, every text filled.
TWatchFormState OpenWatchForm(const TSetData& work, const TWatchFormContext& context);

// The device selector: every named and enabled device, then 256 "Internal variables";
// an edited watch's own address is listed even when it is not among them, so "Ok" does
// not move it. Under the echo protocol only "echo".
QStringList DeviceEntries(const TDeviceTable& devices, std::optional<std::uint32_t> own, bool echo);
// The number before ":" of an entry; -1 when there is none.
int DeviceAddressOf(const QString& entry);

// The shared list selector: " - ", then every shared list from the highest ID down.
QStringList GeneralListEntries(const TValueDescriptionLists& lists);
// The ID an entry names ("...  id = 7"); -1 for " - " and for text without an ID.
int GeneralListIdOf(const QString& entry);
QString GeneralListNameOf(const QString& entry);

// A field that could not be read: nothing is saved.
struct TReadResult {
    bool Ok = true;
    TWatchFormPage Page = TWatchFormPage::General;
    QString Field;  // the control's object name
};

// Reads the form into `record`, which starts as a copy of the work record.
TReadResult ReadWatchForm(const TWatchFormState& state, TSetData& record);

}  // namespace orvane
