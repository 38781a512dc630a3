// The small rules of the watch editor's fields: the address pair, the limit texts, the
// unit switches of the output, value list numbering, the test-mode bit and the RAM type
// a picked label implies.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// "dec" and "hex" follow each other: the value a field's text stands for (empty or
// unreadable 0, above 0xFFFF 65535, below -1 0) and both texts for it.
struct TAddressTexts {
    int Value = 0;
    QString Dec;
    QString Hex;
};
TAddressTexts AddressFromDec(const QString& text);
TAddressTexts AddressFromHex(const QString& text);
TAddressTexts AddressTexts(int value);

// A limit as shown: "inf" for no limit, else the decimal number. Reading gives the
// number, -32768 for "inf", nothing for text that is no number.
QString LimitText(double limit);
std::optional<double> LimitFromText(const QString& text);

// The three unit switches of the output and their keywords.
enum class TUnitSwitch { Temperature, Pressure, Flow };
struct TUnitTexts {
    QString Description;
    QString FormulaOutput;
};
// Ticking a switch marks the description's colons with the unit and appends the keyword
// to the formula; unticking removes the keyword from the formula.
void ApplyUnitSwitch(TUnitSwitch unit, bool ticked, TUnitTexts& texts);
// A switch is ticked exactly when the output formula holds its keyword.
bool UnitSwitchTicked(TUnitSwitch unit, const QString& formulaOutput);

// "Set Numbers": empty lines deleted, every line but "-=-" renumbered 0, 1, 2, ...
QStringList SetNumbers(const QStringList& lines);

// The test-mode bit of the page: byte 0-31 and bit 0-7, or nothing (-1) for a number
// outside 1-256, which then stays as it was.
struct TTestModeBit {
    int Byte = -1;
    int Bit = -1;
    bool Shown() const { return Byte >= 0 && Bit >= 0; }
};
TTestModeBit TestModeBitOf(int number);
int TestModeNumber(const TTestModeBit& bit, int previousNumber);
// "This watch represends bit n from RLTAG_TestModeInputData." and its digit pattern.
QString TestModeCaption(int number);
QString TestModePattern(int number);

// After a label is picked: 1 ("X Ram") for a tagged reference, else 0 ("Ram").
int RamTypeForReference(const QString& reference);

}  // namespace orvane

namespace orvane {

// "Browse": the dialog's title key, filter and default extension, and the file name a
// chosen path gives: only a file directly in the project folder (the folder compared as
// a path); nothing otherwise ("Msg_Error_Image"). Names came from Windows, so the
// filter's patterns take the usual spellings of both extensions.
inline const QString kImageFilter = QStringLiteral(
    "Image files (*.Bmp;*.Jpg)|*.Bmp;*.Jpg;*.bmp;*.jpg;*.BMP;*.JPG|All files (*.*)|*.*");
std::optional<QString> ImageFileInProject(const QString& chosenPath, const QString& projectDir);
// The picture scaled to fit 265 x 265 with its proportions, never enlarged.
struct TPreviewSize {
    int Width = 0;
    int Height = 0;
};
TPreviewSize PreviewSize(int width, int height);

}  // namespace orvane
