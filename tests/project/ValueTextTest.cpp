/*
 * Checks the text conversions used in project files for decimals, bus addresses, integers,
 * booleans and colours. Each table pairs an input text with the value it must give, or with none
 * when the text must be rejected. Decimals read with either separator and are written with a
 * comma. Colours are names or a dollar sign with eight hex digits. DrawnColor maps a stored colour
 * onto a QPalette. The element reader for decimals must match the general float reader bit for
 * bit.
 */
#include "project/ColorNames.h"
#include "project/ProjectValueText.h"
#include "project/XmlNodes.h"

#include <gtest/gtest.h>
#include <bit>
#include <cstdint>

namespace orvane {
namespace {

// Surrounding spaces are trimmed, and an exponent may follow a comma. Texts with two separators,
// with letters or with nothing in them must give no value.
TEST(ValueText, FloatsReadEitherSeparatorAndWriteTheComma) {
    struct {
        const char* text;
        std::optional<double> value;
    } reads[] = {{"12.5", 12.5}, {"12,5", 12.5}, {"-32768", -32768}, {"1,25E-5", 0.0000125},
                 {" 3 ", 3},     {"1.2.3", {}},  {"abc", {}},      {"", {}}};
    for (const auto& r : reads)
        EXPECT_EQ(ParseFloat(QString::fromLatin1(r.text)), r.value) << r.text;
    // Whole numbers are written with no separator ("-32768", "1"). 0.0000125 comes out in exponent
    // form, again with the comma.
    struct {
        double value;
        const char* text;
    } writes[] = {{12.5, "12,5"}, {-32768, "-32768"}, {0.5, "0,5"}, {0.0000125, "1,25E-5"}, {1, "1"}};
    for (const auto& w : writes)
        EXPECT_EQ(FloatText(w.value), QString::fromLatin1(w.text)) << w.value;
}

// An element's decimal read from its UTF-8 text is the general reader's, bit for bit (the
// sign of a zero included).
TEST(ValueText, ElementDecimalsReadAsTheGeneralForm) {
    // "-0" and "-0,0" test the sign of zero. "9007199254740993" lies past the range where a double
    // holds every integer, so both readers must round it the same way.
    for (const char* text : {"0", "-0", "007", "-32768", "12,5", "-0,0", "123456789012345678",
                             "9007199254740993", "1,25E-5"}) {
        // ParseFloat accepts every text in this list, so its optional is dereferenced without a
        // check.
        const double general = *ParseFloat(QString::fromLatin1(text));
        // Comparing the raw 64-bit patterns tells -0.0 from 0.0, which compare equal as doubles.
        // "LimitMin" is the element name handed to the element reader.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(xmlvalue::Float(text, "LimitMin")),
                  std::bit_cast<std::uint64_t>(general))
            << text;
    }
}

TEST(ValueText, BusAddressesBothWays) {
    struct {
        const char* text;
        std::uint32_t value;
    } reads[] = {
        {"00C8", 200},       {"c8", 200},          {" 0001 ", 1},         {"-1", kNoBusAddress},
        {"", kNoBusAddress}, {"123456789", kNoBusAddress},  // nine characters
        {"XYZ", kNoBusAddress}, {"FFFFFFFF", 0xFFFFFFFF}, {"0x12", kNoBusAddress}, {"1-2", kNoBusAddress},
    };
    // Reading is hexadecimal, case-insensitive and trims spaces, with at most eight digits. A
    // sign, a "0x" prefix, a ninth digit or a non-hex letter gives kNoBusAddress.
    for (const auto& r : reads)
        EXPECT_EQ(ParseBusAddress(QString::fromLatin1(r.text)), r.value) << r.text;
    // At least four upper-case hex digits are written, zero-padded on the left. Longer values keep
    // all their digits, so 0x12345 gives "12345".
    EXPECT_EQ(BusAddressText(200), QStringLiteral("00C8"));
    EXPECT_EQ(BusAddressText(0x12345), QStringLiteral("12345"));
    EXPECT_EQ(BusAddressText(0), QStringLiteral("0000"));
    EXPECT_EQ(ParseBusAddress(BusAddressText(kNoBusAddress)), kNoBusAddress);
}

TEST(ValueText, IntegersAndBooleans) {
    // A "$" prefix marks hex, so "$1F" is 31. "2147483648" is one past the largest int32, so it is
    // rejected rather than wrapped.
    EXPECT_EQ(ParseInt32(QStringLiteral("$1F")), 31);
    EXPECT_EQ(ParseInt32(QStringLiteral("-17")), -17);
    EXPECT_EQ(ParseInt32(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(ParseInt32(QStringLiteral("12x")), std::nullopt);
    struct {
        const char* text;
        std::optional<bool> value;
    } booleans[] = {{"True", true}, {"FALSE", false}, {"-1", true}, {"0", false},
                    {"7", true},    {"yes", {}},      {"", {}}};
    // Boolean words match in any case. Among numbers, 0 is false and any other number (-1, 7) is
    // true. Other words and the empty text give no value.
    for (const auto& b : booleans)
        EXPECT_EQ(ParseBoolean(QString::fromLatin1(b.text)), b.value) << b.text;
    // There are two writers: one gives the word "True", the other the number "-1" or "0".
    EXPECT_EQ(BooleanWordText(true), QStringLiteral("True"));
    EXPECT_EQ(BooleanNumberText(true), QStringLiteral("-1"));
    EXPECT_EQ(BooleanNumberText(false), QStringLiteral("0"));
}

TEST(ColorNames, NamesOrEightHexadecimalDigits) {
    struct {
        TColor color;
        const char* text;
    } rows[] = {
        {0x000000, "clBlack"},        {0x0000FF, "clRed"},          {0xF0CAA6, "clSkyBlue"},
        {kColorNone, "clNone"},       {kColorDefault, "clDefault"}, {kColorBtnFace, "clBtnFace"},
        {0xFF00001E, "clMenuBar"},    {0x123456, "$00123456"},      {0xFF000019, "$FF000019"},
    };
    // Each row is checked both ways. Colours are 0x00BBGGRR, so clRed is 0x0000FF. A colour with
    // no name is written as "$" plus eight hex digits.
    for (const auto& r : rows) {
        EXPECT_EQ(ColorToText(r.color), QString::fromLatin1(r.text));
        EXPECT_EQ(ParseColorText(QString::fromLatin1(r.text)), r.color) << r.text;
    }
    // Names match in any case, and plain decimal numbers are also read. As a signed 32-bit value,
    // "-16777201" has the same bits as kColorBtnFace.
    EXPECT_EQ(ParseColorText(QStringLiteral("CLBTNFACE")), kColorBtnFace);
    EXPECT_EQ(ParseColorText(QStringLiteral("clwhite")), 0xFFFFFFu);
    EXPECT_EQ(ParseColorText(QStringLiteral("255")), 0xFFu);
    EXPECT_EQ(ParseColorText(QStringLiteral("-16777201")), kColorBtnFace);  // a signed colour value
    EXPECT_EQ(ParseColorText(QStringLiteral("clPink")), std::nullopt);
}

TEST(ColorNames, SystemColoursDrawInThePalettesColours) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Window, QColor(4, 5, 6));
    // System colours take their colour from the palette: the button face uses Button. An offset
    // from kSystemColorBase with no role of its own, and clNone, fall back to Window.
    EXPECT_EQ(DrawnColor(kColorBtnFace, palette), QColor(1, 2, 3));
    EXPECT_EQ(DrawnColor(kSystemColorBase + 99, palette), QColor(4, 5, 6));
    EXPECT_EQ(DrawnColor(kColorNone, palette), QColor(4, 5, 6));
    EXPECT_EQ(DrawnColor(0x0000FF, palette), QColor(255, 0, 0));  // 0x00BBGGRR
    // ColorFromDrawn packs red 0x12, green 0x34 and blue 0x56 back into 0x00BBGGRR, which gives
    // 0x563412.
    EXPECT_EQ(ColorFromDrawn(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

}  // namespace
}  // namespace orvane
