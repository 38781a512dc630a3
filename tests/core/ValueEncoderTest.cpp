/*
 * Parameterized cases check that EncodeEnteredValue turns text typed into a watch, read in a given
 * format, into raw value text or refuses it with a message key. Each accepted case also feeds the
 * raw text through IntToByteArray and compares the bytes the watch would store. A TWatchShape
 * describes the watch, and Shaped turns it into a RAM value watch before each run. The cases are
 * grouped by path: one byte without formula, several bytes without formula, and a formula output
 * or an array read as one number. Separate tests cover IntToByteArray's length checks and
 * LimitToDisplayUnits.
 */
#include "TestWatches.h"
#include "watches/ValueEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::MakeWatch;

// Passed as minLimit or maxLimit when a case sets no limit of its own.
constexpr double kNone = kNoLimit;

// Aggregate initialization fills fields in declaration order, so kTwoBytes{2} changes only the
// length and keeps the other defaults.
struct TWatchShape {
    int length = 1;
    bool highByteFirst = true;
    const char* outputFormula = "x";
    const char* inputFormula = "x";
    bool arrayAsNumber = false;
};

// Only the shape fields vary between cases; the other MakeWatch arguments are the same for every
// case.
TWatchModel Shaped(const TWatchShape& shape) {
    TWatchModel watch = MakeWatch(WatchType::RamValue, 2, shape.length, shape.highByteFirst);
    watch.DataRecord.FormulaOutput = QString::fromLatin1(shape.outputFormula);
    watch.DataRecord.FormulaInput = QString::fromLatin1(shape.inputFormula);
    watch.DataRecord.InterpretArrAsNr = shape.arrayAsNumber;
    return watch;
}

// One row of the table; bytes is only compared when the case expects acceptance. In these rows
// format 0 reads hexadecimal ("FF" gives 255), 1 binary ("101" gives 5), 2 decimal, and 3
// characters ("A" gives 65).
struct TEncodeCase {
    TWatchShape shape;
    const char* entered;
    int format;
    double minLimit, maxLimit;
    TDisplayUnits units;
    const char* rawOrMessage;  // raw value text, or the message key of the refusal
    std::vector<std::uint8_t> bytes;
};

// gtest calls this to name a failing parameter, instead of dumping the struct's bytes.
void PrintTo(const TEncodeCase& c, std::ostream* out) {
    *out << '"' << c.entered << "\" format " << c.format << " length " << c.shape.length << " -> "
         << c.rawOrMessage;
}

class EnteredValue : public testing::TestWithParam<TEncodeCase> {};

TEST_P(EnteredValue, BecomesRawTextAndBytesOrIsRefused) {
    const TEncodeCase& c = GetParam();
    const TWatchModel watch = Shaped(c.shape);
    TCodecContext context;
    context.Units = c.units;
    const TEncodeResult result = EncodeEnteredValue(watch, QString::fromUtf8(c.entered), c.format,
                                                    c.minLimit, c.maxLimit, context);
    const QString expected = QString::fromLatin1(c.rawOrMessage);
    // An empty expected key is also a refusal: format 4 rejects silently with no message key.
    if (expected.startsWith(QLatin1String("Msg_")) || expected.isEmpty()) {
        EXPECT_FALSE(result.Accepted) << c.entered;
        EXPECT_EQ(result.MessageKey, expected) << c.entered;
        return;
    }
    // ASSERT rather than EXPECT, so that a wrongly refused entry stops before its empty raw text
    // reaches IntToByteArray.
    ASSERT_TRUE(result.Accepted) << c.entered << " refused with "
                                 << result.MessageKey.toStdString();
    EXPECT_EQ(result.RawValueText, expected) << c.entered;
    // The bytes come from the encoder's raw text, not from the entered text. For example, "1 2 "
    // on a low-byte-first watch becomes {2, 1}.
    const TByteResult bytes = IntToByteArray(watch, result.RawValueText);
    ASSERT_TRUE(bytes.Accepted);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.Bytes.begin(), bytes.Bytes.end()), c.bytes)
        << c.entered;
}

const TWatchShape kByte{};
const TWatchShape kTwoBytes{2};
const TWatchShape kTwoBytesLowFirst{2, false};
// The output formula sends the watch down the single-number path, so "258" (0x0102) is split
// across both bytes as {1, 2}.
const TWatchShape kWordNumber{2, true, "x/10"};
const TWatchShape kWordNumberLowFirst{2, false, "x/10"};
// Four bytes read as one number, with identity formulas.
const TWatchShape kLongNumber{4, true, "x", "x", true};
// The input formula doubles the entry. With Fahrenheit selected, 68 is first taken back to 20 and
// then stored as 40.
const TWatchShape kTemperature{1, true, "x/2 temperature", "x*2 temperature"};
// 14.5037738 entered with pressure units switched is 1 in the watch's units, and x*10 stores 10.
const TWatchShape kPressure{1, true, "x/10 pressure", "x*10 pressure"};

// Long binary entries (33 digits and more).
constexpr char kZerosThen101[] = "0000000000000000000000000000000000000000101";
// 33 digits: one more leading zero than 32 bits, yet the value is 1.
constexpr char kZerosThenOne[] = "000000000000000000000000000000001";
constexpr char kZerosThenOneAndTwo[] = "000000000000000000000000000000001 10";
// The largest value four bytes hold, 2^32 − 1.
constexpr char k32Ones[] = "11111111111111111111111111111111";
// 2^32: one past what four bytes hold, so it is refused.
constexpr char k2To32[] = "100000000000000000000000000000000";
// 64 ones is a value far too large for the watch.
constexpr char k64Ones[] = "1111111111111111111111111111111111111111111111111111111111111111";

// These rows imply the following rules. A single byte takes -128 to 255, with -1 stored as 0xFF.
// Decimal halves round to even, and a comma counts as the decimal point. A negative hexadecimal
// entry fails conversion. The multi-byte path needs one number per byte, separated by single
// spaces, and a short character entry is padded with 0. A word number takes -32768 to 65535.
// Hexadecimal "FFFFFFFF" yields raw text "-1", while 32 binary ones yield "4294967295"; both give
// the same four bytes.
INSTANTIATE_TEST_SUITE_P(
    Codec, EnteredValue,
    testing::Values(
        // one byte without formula (case B)
        TEncodeCase{kByte, "60", 2, kNone, kNone, {}, "60", {60}},
        TEncodeCase{kByte, "2.5", 2, kNone, kNone, {}, "2", {2}},  // halves to even
        TEncodeCase{kByte, "3,5", 2, kNone, kNone, {}, "4", {4}},
        TEncodeCase{kByte, "-1", 2, kNone, kNone, {}, "-1", {0xFF}},
        TEncodeCase{kByte, "FF", 0, kNone, kNone, {}, "255", {0xFF}},
        TEncodeCase{kByte, "101", 1, kNone, kNone, {}, "5", {5}},
        TEncodeCase{kByte, "A", 3, kNone, kNone, {}, "65", {65}},
        TEncodeCase{kByte, "7", 5, kNone, kNone, {}, "7", {7}},
        TEncodeCase{kByte, "300", 2, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kByte, "-129", 2, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kByte, "300", 2, kNone, 255, {}, "Msg_Error_Range", {}},
        TEncodeCase{kByte, "5", 2, 10, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kByte, "-1", 0, kNone, kNone, {}, "Msg_Error_Conversion", {}},
        TEncodeCase{kByte, "", 2, kNone, kNone, {}, "Msg_Error_Number", {}},
        TEncodeCase{kByte, "abc", 2, kNone, kNone, {}, "Msg_Error_Number", {}},
        TEncodeCase{kByte, "1.5", 5, kNone, kNone, {}, "Msg_Error_Number", {}},
        TEncodeCase{kByte, "1", 4, kNone, kNone, {}, "", {}},  // "State": a beep only
        TEncodeCase{kByte, "€", 3, kNone, kNone, {}, "Msg_Error_Range", {}},
        // several bytes without formula (case C)
        TEncodeCase{kTwoBytes, "1 2", 2, kNone, kNone, {}, "1 2 ", {1, 2}},
        TEncodeCase{kTwoBytesLowFirst, "1 2", 2, kNone, kNone, {}, "1 2 ", {2, 1}},
        TEncodeCase{kTwoBytes, "0A FF", 0, kNone, kNone, {}, "10 255 ", {10, 255}},
        TEncodeCase{kTwoBytes, "H", 3, kNone, kNone, {}, "72 0 ", {72, 0}},
        TEncodeCase{kTwoBytes, "1 -128", 2, kNone, kNone, {}, "1 -128 ", {1, 0x80}},
        TEncodeCase{kTwoBytes, "1 256", 2, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kTwoBytes, "1 50", 2, kNone, 20, {}, "Msg_Error_Range", {}},
        TEncodeCase{kTwoBytes, "1 -1", 0, kNone, kNone, {}, "Msg_Error_Conversion", {}},
        TEncodeCase{kTwoBytes, "1", 2, kNone, kNone, {}, "Msg_Error_Number", {}},
        TEncodeCase{kTwoBytes, "1  2", 2, kNone, kNone, {}, "Msg_Error_Number", {}},
        // a formula output or an array read as a number (case A)
        TEncodeCase{kWordNumber, "258", 2, kNone, kNone, {}, "258", {1, 2}},
        TEncodeCase{kWordNumberLowFirst, "258", 2, kNone, kNone, {}, "258", {2, 1}},
        TEncodeCase{kWordNumber, "-1", 2, kNone, kNone, {}, "-1", {0xFF, 0xFF}},
        TEncodeCase{kWordNumber, "65535", 2, kNone, kNone, {}, "65535", {0xFF, 0xFF}},
        TEncodeCase{kWordNumber, "65536", 2, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kWordNumber, "-32769", 2, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{TWatchShape{4, true, "x", "x", true},
                    "-2",
                    2,
                    kNone,
                    kNone,
                    {},
                    "-2",
                    {0xFF, 0xFF, 0xFF, 0xFE}},
        TEncodeCase{TWatchShape{1, true, "x", "x*10", true},
                    "30",
                    2,
                    kNone,
                    kNone,
                    {},
                    "Msg_Error_Range",
                    {}},
        TEncodeCase{TWatchShape{1, true, "x", "foo", true},
                    "3",
                    2,
                    kNone,
                    kNone,
                    {},
                    "Msg_Error_Conversion",
                    {}},
        // binary and hexadecimal entries: leading zeros carry no value, a value too large
        // for the watch is refused, and no failed reading ever becomes all bits set
        TEncodeCase{kByte, kZerosThen101, 1, kNone, kNone, {}, "5", {5}},
        TEncodeCase{kTwoBytes, kZerosThenOneAndTwo, 1, kNone, kNone, {}, "1 2 ", {1, 2}},
        TEncodeCase{kLongNumber, kZerosThenOne, 1, kNone, kNone, {}, "1", {0, 0, 0, 1}},
        TEncodeCase{kWordNumber, kZerosThenOne, 1, kNone, kNone, {}, "1", {0, 1}},
        TEncodeCase{
            kLongNumber, k32Ones, 1, kNone, kNone, {}, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        TEncodeCase{kLongNumber, k2To32, 1, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kLongNumber, k64Ones, 1, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kWordNumber, "000000001", 0, kNone, kNone, {}, "1", {0, 1}},
        TEncodeCase{kLongNumber, "FFFFFFFF", 0, kNone, kNone, {}, "-1", {0xFF, 0xFF, 0xFF, 0xFF}},
        TEncodeCase{kLongNumber, "1FFFFFFFF", 0, kNone, kNone, {}, "Msg_Error_Range", {}},
        TEncodeCase{kWordNumber, "xyz", 0, kNone, kNone, {}, "Msg_Error_Conversion", {}},
        TEncodeCase{kWordNumber, "-1", 0, kNone, kNone, {}, "Msg_Error_Conversion", {}},
        // input formulas with units switched
        TEncodeCase{kTemperature, "20", 2, kNone, kNone, {0, 0, 0}, "40", {40}},
        TEncodeCase{kTemperature, "68", 2, kNone, kNone, {1, 0, 0}, "40", {40}},
        TEncodeCase{kTemperature, "1000", 2, kNone, kNone, {1, 0, 0}, "Msg_Error_Range", {}},
        TEncodeCase{kPressure, "14.5037738", 2, kNone, kNone, {0, 1, 0}, "10", {10}},
        TEncodeCase{TWatchShape{1, true, "x", "x*10 pressure"},
                    "14.5037738",
                    2,
                    kNone,
                    kNone,
                    {0, 1, 0},
                    "10",
                    {10}}));

// Each of these lengths is refused with Msg_Error_Range, even for the plain raw text "1".
TEST(IntToByteArray, RefusesLengthsTheBufferCannotHold) {
    for (int length : {0, -1, 4098}) {
        TWatchModel watch = Shaped(TWatchShape{length});
        const TByteResult result = IntToByteArray(watch, QStringLiteral("1"));
        EXPECT_FALSE(result.Accepted) << length;
        EXPECT_EQ(result.MessageKey, QStringLiteral("Msg_Error_Range"));
    }
}

// The keyword in the input formula selects the conversion, and the first and second unit flags
// switch temperature and pressure. kNoLimit passes through unchanged. 100 °C becomes 212 °F. A
// "temperature delta" is only scaled, so 10 becomes 18. A limit of 1 with pressure switched
// compares equal to exactly 14.5. With every unit flag off, the limit is returned as given.
TEST(LimitToDisplayUnits, ConvertsLimitsByTheInputKeyword) {
    EXPECT_EQ(LimitToDisplayUnits(kNoLimit, QStringLiteral("x temperature"), {1, 0, 0}), kNoLimit);
    EXPECT_EQ(LimitToDisplayUnits(100, QStringLiteral("x temperature"), {1, 0, 0}), 212);
    EXPECT_EQ(LimitToDisplayUnits(10, QStringLiteral("x temperature delta"), {1, 0, 0}), 18);
    EXPECT_EQ(LimitToDisplayUnits(1, QStringLiteral("x pressure"), {0, 1, 0}), 14.5);
    EXPECT_EQ(LimitToDisplayUnits(100, QStringLiteral("x temperature"), {0, 0, 0}), 100);
}

}  // namespace
}  // namespace orvane
