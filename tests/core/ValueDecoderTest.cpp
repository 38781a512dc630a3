/*
 * Tests for turning watch bytes into display text and numbers: per-format decoding and byte order,
 * circular arrays whose start comes from a pointer variable, reading an array as one integer,
 * formatting formula results, unit conversion in formulas and labels, raw timestamps, value
 * descriptions and value colours. Watches are built with MakeWatch, and decoding is driven through
 * a TCodecContext. That context may carry a formula variable source and a message callback, and an
 * empty context means neither is used. Several expectations check side effects on the watch
 * (screenOutput, ResultOutput, ErrorStr) as well as the returned text.
 */
#include "TestWatches.h"
#include "watches/DisplayUnits.h"
#include "watches/Formula.h"
#include "watches/RawTimestamp.h"
#include "watches/ValueDecoder.h"
#include "watches/ValueDescription.h"
#include "watches/WatchReference.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::MakeWatch;

struct TDecodeCase {
    const char* type;
    int format;
    bool highByteFirst;
    std::vector<std::uint8_t> bytes;
    const char* text;
    // Expected screenOutput after decoding. The test presets -99, so -99 here means decoding left
    // it untouched.
    double screenOutput;
};

// Lets GoogleTest print a readable name when a parameterised case fails.
void PrintTo(const TDecodeCase& c, std::ostream* out) {
    *out << c.type << " format " << c.format << (c.highByteFirst ? " high first" : " low first")
         << " -> \"" << c.text << '"';
}

class BufToStrCase : public testing::TestWithParam<TDecodeCase> {};

TEST_P(BufToStrCase, DecodesBytesToDisplayText) {
    const TDecodeCase& c = GetParam();
    TWatchModel watch = MakeWatch(QString::fromLatin1(c.type), c.format,
                                  static_cast<int>(c.bytes.size()), c.highByteFirst);
    watch.DataRecord.Address = 10;  // bit 2 for flags
    watch.screenOutput = -99;
    EXPECT_EQ(BufToStr(c.bytes, watch, {}), QString::fromUtf8(c.text));
    EXPECT_EQ(watch.screenOutput, c.screenOutput);
}

INSTANTIATE_TEST_SUITE_P(
    Codec, BufToStrCase,
    testing::Values(TDecodeCase{"ram value", 2, true, {0x3C}, " 60", 60},
                    TDecodeCase{"ram value", 0, true, {0x3C}, " 3C", 60},
                    TDecodeCase{"ram value", 0, false, {0x3C}, " C3", 60},
                    TDecodeCase{"ram value", 1, true, {0x05}, " 00000101", 5},
                    TDecodeCase{"ram value", 1, false, {0x05}, " 10100000", 5},
                    TDecodeCase{"e2prom value", 2, true, {1, 2}, " 1 2", 0},
                    TDecodeCase{"e2prom value", 2, false, {1, 2}, " 2 1", 0},
                    TDecodeCase{"ram value", 2, true, {0, 9, 10, 99, 100, 255}, " 0 9 10 99 100 255", 0},
                    TDecodeCase{"ram value", 0, false, {0xAB, 0x01}, " 01 AB", 0},
                    TDecodeCase{"ram value", 1, true, {1, 0x80}, " 00000001 10000000", 0},
                    TDecodeCase{"ram value", 3, true, {'H', 'i', 0}, " Hi", -99},
                    TDecodeCase{"value image", 3, true, {0xE9}, " é", -99},
                    TDecodeCase{"ram value", 4, true, {7}, " ", -99},
                    TDecodeCase{"flag", 2, true, {0x04}, " 1", 1},
                    TDecodeCase{"flag button", 2, true, {0xFB}, " 0", 0},
                    TDecodeCase{"gauge", 2, true, {200}, " 200", 0},
                    TDecodeCase{"shape", 2, true, {200}, " ", -99}));

TEST(BufToStr, SingleDecimalByteSetsResultOutput) {
    TWatchModel watch = MakeWatch();
    const std::uint8_t byte = 0x3C;
    BufToStr({&byte, 1}, watch, {});
    EXPECT_EQ(watch.ResultOutput, 60);
}

// A length of zero, a negative length, a length beyond the 4-byte buffer, or a huge length must
// all yield the error texts without reading past the buffer.
TEST(BufToStr, UnusableArrayLengthIsAnErrorNotAnOverrun) {
    const std::vector<std::uint8_t> buffer(4, 1);
    for (int length : {0, -3, 5, 100000}) {
        TWatchModel watch = MakeWatch(WatchType::RamValue, 2, length);
        EXPECT_EQ(BufToStr(buffer, watch, {}), QStringLiteral("Error")) << length;
        EXPECT_EQ(ArrayToNumberText(buffer, watch), QStringLiteral("invalid")) << length;
    }
}

// The pointer of a circular array comes from a bound watch.
class FixedPointer : public TFormulaVariableSource {
public:
    // An empty value stands for a failed read of the pointer watch.
    explicit FixedPointer(std::optional<double> value) : value_(value) {}
    std::optional<double> GetValueFormula(const TWatchModel&, const QString& kind,
                                          const QString&) override {
        // Decoding must ask only for the pointer variable.
        EXPECT_EQ(kind, QStringLiteral("Pointer"));
        return value_;
    }

private:
    std::optional<double> value_;
};

TEST(BufToStr, CircularArrayStartsAtThePointerAndRunsBackwards) {
    struct {
        std::optional<double> pointer;
        const char* formula;
        const char* text;
    } cases[] = {
        {1, "x", " 66 65 68 67"},
        {5, "x", " 66 65 68 67"},  // any pointer is taken modulo the length
        {-1, "x", " 68 67 66 65"},
        {3, "x-2", " 66 65 68 67"},
        {std::nullopt, "x", " 65 66 67 68"},  // a failed read leaves the bytes in order
    };
    const std::vector<std::uint8_t> bytes{'A', 'B', 'C', 'D'};
    for (const auto& c : cases) {
        TWatchModel watch = MakeWatch(WatchType::RamValue, 2, 4);
        watch.DataRecord.ArrayPointer = MakeWatchReference(QStringLiteral("Ptr"), 3);
        watch.DataRecord.ArrayFormula = QString::fromLatin1(c.formula);
        FixedPointer source(c.pointer);
        TCodecContext context;
        context.Variables = &source;
        EXPECT_EQ(BufToStr(bytes, watch, context), QString::fromLatin1(c.text));
        // ErrorStr is set exactly when the pointer could not be read.
        EXPECT_EQ(watch.ErrorStr.isEmpty(), c.pointer.has_value());
    }
}

TEST(BufToStr, FailingArrayFormulaShowsItsMessageWhileInputIsEnabled) {
    TWatchModel watch = MakeWatch(WatchType::RamValue, 2, 2);
    watch.DataRecord.ArrayPointer = MakeWatchReference(QStringLiteral("Ptr"), 3);
    // "foo" cannot be evaluated, so the array keeps its stored order and the formula error key is
    // handed to ShowMessage once.
    watch.DataRecord.ArrayFormula = QStringLiteral("foo");
    FixedPointer source(1);
    QStringList shown;
    TCodecContext context;
    context.Variables = &source;
    context.ShowMessage = [&](const QString& key) { shown << key; };
    const std::vector<std::uint8_t> bytes{1, 2};
    EXPECT_EQ(BufToStr(bytes, watch, context), QStringLiteral(" 1 2"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Msg_Error_Array_Formula")});
}

// Bytes combine in the chosen order: {1,2} is 0x0102 = 258 high-first and 0x0201 = 513 low-first.
// Three bytes stay unsigned, while four are read as a signed 32-bit value, so 0xFFFFFFFF is -1.
// Five bytes are also expected to give -1.
TEST(ArrayToNumber, ReadsTheArrayAsOneNumber) {
    struct {
        std::vector<std::uint8_t> bytes;
        bool highByteFirst;
        std::int64_t value;
    } cases[] = {
        {{1, 2}, true, 258},
        {{1, 2}, false, 513},
        {{0xFF, 0xFF, 0xFF}, true, 16777215},
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, -1},
        {{0x80, 0, 0, 0}, true, -2147483648LL},
        {{1, 2, 3, 4, 5}, true, -1},
    };
    for (const auto& c : cases) {
        TWatchModel watch =
            MakeWatch(WatchType::E2promValue, 2, static_cast<int>(c.bytes.size()), c.highByteFirst);
        EXPECT_EQ(ArrayToNumberText(c.bytes, watch), QString::number(c.value));
        EXPECT_EQ(watch.ResultOutput, static_cast<double>(c.value));
    }
    TWatchModel gauge = MakeWatch(WatchType::Gauge);
    const std::uint8_t byte = 1;
    // Gauges produce no number text.
    EXPECT_EQ(ArrayToNumberText({&byte, 1}, gauge), QString());
}

TEST(FormatFormulaResult, RoundsHalvesToEvenAndWritesTheDecimalComma) {
    struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {15, 1, "15,0"},
        {59, 1, "59,0"},
        {-32768, 0, "--"},
        {-32768, 1, "-32768,0"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.125, 2, "0,12"},
        {-0.04, 1, "0,0"},
        {1.0 / 3, 8, "0,33333333"},
        {123456789.123456, 8, "123456789,12300000"},
        {2e12, 0, "2000000000000"},
        // 12 significant digits, then zeros: no trace of the binary fraction
        {987654321.0 / 10, 8, "98765432,10000000"},
        {500000000.7, 7, "500000000,7000000"},
        {5000000000.3, 6, "5000000000,300000"},
        {-98765432.1, 8, "-98765432,10000000"},
        // the same rule from 1e12 on
        {1234567890123.45, 2, "1234567890120,00"},
        {1e12, 2, "1000000000000,00"},
        {-1e15, 1, "-1000000000000000,0"},
        {999999999999.5, 0, "1000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFormulaResult(c.value, c.precision), QString::fromLatin1(c.text))
            << c.value;
}

// Temperature converts the whole result: (50/2)-10 = 15 °C gives 15*1.8+32 = 59. A delta uses only
// the factor, so 10 gives 18. Pressure and flow scale x itself, which is why exp(x*0) stays 1 and
// x = 2 becomes 0,528 before the xor.
TEST(OutputFormula, UnitKeywordsApplyTheDisplayUnits) {
    struct {
        const char* formula;
        TDisplayUnits units;
        double x;
        double value;
    } cases[] = {
        {"(x/2)-10  temperature", {0, 0, 0}, 50, 15},
        {"(x/2)-10  temperature", {1, 0, 0}, 50, 59},
        {"x Temperature Delta", {1, 0, 0}, 10, 18},
        {"x/10 pressure", {0, 1, 0}, 10, 14.5037738},
        {"x flow", {0, 0, 1}, 100, 26.4172},
        {"exp(x*0) pressure", {0, 1, 0}, 10, 1},  // "exp" keeps its x
        {"(x xor 1) flow", {0, 0, 1}, 2, 1},      // "xor" keeps its x: 0,528 xor 1
    };
    for (const auto& c : cases) {
        const QString prepared = PrepareOutputFormula(QString::fromLatin1(c.formula), c.units);
        const TFormulaResult result = EvaluateFormulaText(prepared, c.x);
        ASSERT_TRUE(result.value) << c.formula << " -> " << prepared.toStdString();
        EXPECT_NEAR(*result.value, c.value, 1e-6) << c.formula;
    }
}

TEST(ConvertUnitTexts, SwitchesUnitSymbolsBothWays) {
    const QString damaged(QChar(0xFFFD));
    struct {
        QString text;
        TDisplayUnits units;
        QString converted;
    } cases[] = {
        {QStringLiteral("Flow °C"), {1, 0, 0}, QStringLiteral("Flow °F")},
        {QStringLiteral("T [\\u2103C]"),
         {1, 0, 0},
         QStringLiteral("T [") + damaged + damaged + QStringLiteral("F]")},
        {QStringLiteral("T ºF deg F"), {0, 0, 0}, QStringLiteral("T ºC deg C")},
        {QStringLiteral("P 1,5bar"), {0, 1, 0}, QStringLiteral("P 1,5psi")},
        {QStringLiteral("P psi"), {0, 0, 0}, QStringLiteral("P bar")},
        {QStringLiteral("Barrier bar"), {0, 1, 0}, QStringLiteral("Barrier psi")},
        {QStringLiteral("Q l/min"), {0, 0, 1}, QStringLiteral("Q gal/min")},
        {QStringLiteral("Q gal/min"), {0, 0, 1}, QStringLiteral("Q gal/min")},
        {QStringLiteral("Q gal/min"), {0, 0, 0}, QStringLiteral("Q l/min")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertUnitTexts(c.text, c.units), c.converted) << c.text.toStdString();
}

// Each year has twelve months of 31 days: 2678400 is 31*86400 seconds, and 32140800 is 12 such
// months. The last row is Feb 31 of 2001, which lands on 3 March.
TEST(RawTimestamp, TwelveMonthsOfThirtyOneDays) {
    struct {
        std::uint32_t raw;
        int year;
        QDateTime moment;
    } cases[] = {
        {0, 2000, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)},
        {2678400, 2000, QDateTime(QDate(2000, 2, 1), QTime(0, 0), Qt::UTC)},
        {32140800, 2000, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)},
        {32140800 + 2 * 2678400 + 3 * 86400 + 3661, 2010,
         QDateTime(QDate(2011, 3, 4), QTime(1, 1, 1), Qt::UTC)},
        // the 31st day of a short month runs into the next month
        {30 * 86400 + 2678400, 2001, QDateTime(QDate(2001, 3, 3), QTime(0, 0), Qt::UTC)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RawTimestampToDateTime(c.raw, c.year), c.moment) << c.raw;
    }
    // A base year of 0 gives no result.
    EXPECT_FALSE(RawTimestampToDateTime(5, 0).has_value());
    EXPECT_EQ(CurrentRawTimestamp(2010, QDateTime(QDate(2011, 3, 4), QTime(1, 1, 1), Qt::UTC)),
              32140800u + 2 * 2678400 + 3 * 86400 + 3661);
}

TEST(RawTimestamp, DisplayTextOfATimestampWatch) {
    TSetData record;
    struct {
        const char* text;
        bool twentyFour;
        const char* shown;
    } cases[] = {
        {" 2678400", true, "01/02/2000"},
        {"2682061", true, "01/02/2000 01:01:01"},
        {"2682061", false, "2/1/2000 1:01:01 AM"},
        {"2725200", false, "2/1/2000 1:00:00 PM"},
        {"12 AB", true, "Invalid raw timestamp"},
        {"1,5", true, "Timestamp error"},
        {"", true, "Timestamp error"},
        {"-1", true, "18/08/2133 06:28:15"},
    };
    for (const auto& c : cases) {
        record.Timestamp24hourFormat = c.twentyFour;
        EXPECT_EQ(TimestampDisplayText(QString::fromLatin1(c.text), record),
                  QString::fromLatin1(c.shown))
            << c.text;
    }
}

TEST(DescribeValue, FirstMatchingLineDecides) {
    TWatchModel watch = MakeWatch();
    watch.DataRecord.GeneralValueDescriptionList->ValueList = {
        QStringLiteral("-=-"),
        QStringLiteral("21=Warm"),
        QStringLiteral("7=-32768"),
        QStringLiteral("25=Quarter"),
        QStringLiteral("<10=Low"),
        QStringLiteral(">100=High"),
        QStringLiteral("5=Never, Low came first"),
        QStringLiteral("nodelimiter")};
    struct {
        const char* value;
        const char* described;
    } cases[] = {
        {"21", " Warm"},   {"21,0", " Warm"}, {"21,00", " Warm"},          {"21,05", " 21,05"},
        {"2,105", " Low"}, {"2,05", " Low"},  {"25,0", " Quarter"},        {"5", " Low"},
        {"200", " High"},  {"50", " 50"},     {"  50   200 ", " 50 High"}, {"x", " x"},
        {"7", " --"},      {"", ""},      {"21\t 5\r\n7", " Warm Low --"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeValue(watch, QString::fromLatin1(c.value)),
                  QString::fromLatin1(c.described))
            << c.value;
    }
}

TEST(LookupValueColor, LastMatchingLineWins) {
    TWatchModel watch = MakeWatch();
    // Colours are written as RRGGBB and returned as 0x00BBGGRR, so FF0000 comes back as 0x0000FF.
    // When no line matches, Found is false.
    auto& colors = watch.DataRecord.GeneralValueDescriptionList->ColorList;
    colors = {QStringLiteral("=0 FF0000"), QStringLiteral(">0 00FF00")};
    watch.screenOutput = 3;
    EXPECT_EQ(LookupValueColor(watch, 0x123456).Color, 0x00FF00u);
    watch.screenOutput = 0;
    const TValueColor red = LookupValueColor(watch, 0x123456);
    EXPECT_EQ(red.Color, 0x0000FFu);  // 0x00BBGGRR
    EXPECT_TRUE(red.Found);
    watch.screenOutput = -1;
    EXPECT_FALSE(LookupValueColor(watch, 0x123456).Found);
    colors.append(QStringLiteral("?broken"));
    // A line that cannot be parsed, or a locked watch, gives grey.
    EXPECT_EQ(LookupValueColor(watch, 0x123456).Color, kColorGrey);
    watch.DataRecord.Locked = true;
    EXPECT_EQ(LookupValueColor(watch, 0x123456).Color, kColorGrey);
}

}  // namespace
}  // namespace orvane
