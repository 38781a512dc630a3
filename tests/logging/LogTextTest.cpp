// The texts of a data log: value fields, numbered names, quoting and the header.
#include "logging/LogCsv.h"
#include "logging/LogFileNames.h"
#include "logging/LogHeader.h"
#include "logging/LogValueText.h"
#include "settings/SettingsTestSupport.h"

#include <QFile>

namespace orvane {
namespace {

// Each case gives a format number, a formula, an array length, the displayed text, whether the
// value is good, and the expected field.
struct TValueCase {
    int format;
    const char* formula;
    int arrayLength;
    const char* text;
    bool good;
    const char* field;
};

// Format 0 reads hex: "1F" gives 31, while " FFFFFFFF " and the nine-digit "123456789" both give
// -1. Format 1 reads binary digits, format 2 writes a decimal comma, and format 6 accepts whole
// numbers only. An empty formula acts like "x". Any other formula, or an array, keeps the
// displayed text, and a value that is not good gives an empty field.
TEST(LogValueText, FieldByFormatFormulaAndStatus) {
    const TValueCase cases[] = {
        {0, "x", 1, "1F", true, "31"},
        {0, "", 1, " FFFFFFFF ", true, "-1"},
        {0, "x", 1, "123456789", true, "-1"},
        {1, "x", 1, "0101", true, "5"},
        {1, "x", 1, "0121", true, "-1"},
        {2, "x", 1, "21.5", true, "21,5"},
        {2, "x", 1, "21,5", true, "21,5"},
        {2, "x", 1, "255", true, "255"},
        {2, "x", 1, "", true, "-1"},
        {6, "x", 1, "-12", true, "-12"},
        {6, "x", 1, "1.5", true, "-1"},
        {3, "x", 1, "A", true, "-1"},                    // character format
        {2, "x*2", 1, "43 \xB0""C", true, "43 \xB0""C"},  // through a formula: as displayed
        {2, "x", 4, "1 2 3 4", true, "1 2 3 4"},         // an array
        {2, "x", 1, "21.5", false, ""},                  // not good: a gap, no frozen value
    };
    for (const TValueCase& c : cases) {
        const TLogValueInput input{c.format, QString::fromLatin1(c.formula), c.arrayLength,
                                   QString::fromLatin1(c.text), c.good};
        // The texts are converted from Latin-1 because one case carries the single byte \xB0.
        EXPECT_EQ(LogValueText(input), QString::fromLatin1(c.field)) << c.format << " " << c.text;
    }
}

// A number is found only after an underscore. The cases reject "data100", the two-digit "data_10",
// "x_12a" and "_001.txt", and they accept .csv in any case.
TEST(LogFileNames, NumberOnlyAfterUnderscore) {
    const std::pair<const char*, int> cases[] = {
        {"/l/boiler_001.csv", 1}, {"/l/boiler_002.CSV", 2}, {"/l/data100.csv", -1},
        {"/l/data_10.csv", -1},   {"/l/boiler.csv", -1},    {"/l/x_999.Csv", 999},
        {"/l/x_12a.csv", -1},     {"_001.txt", -1},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(LogFileNumber(QString::fromLatin1(name)), number) << name;
    // Naming adds _001 and, if missing, .csv. A name that already has a number, such as
    // boiler_007.CSV, is kept unchanged.
    EXPECT_EQ(NumberedLogName("/l/boiler.csv"), "/l/boiler_001.csv");
    EXPECT_EQ(NumberedLogName("/l/data100.csv"), "/l/data100_001.csv");
    EXPECT_EQ(NumberedLogName("/l/boiler_007.CSV"), "/l/boiler_007.CSV");
    EXPECT_EQ(NumberedLogName("/l/boiler"), "/l/boiler_001.csv");
}

// With three files the names go 002, 003, then wrap to 001. With the third argument true, the step
// after 003 returns no name.
TEST(LogFileNames, RolloverWrapsOrStops) {
    QString name = "/l/b_001.CSV";
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        name = NextLogFileName(name, 3, false).value();
        seen << name;
    }
    EXPECT_EQ(seen, QStringList({"/l/b_002.CSV", "/l/b_003.CSV", "/l/b_001.CSV", "/l/b_002.CSV"}));
    EXPECT_FALSE(NextLogFileName("/l/b_003.csv", 3, true));
    EXPECT_EQ(NextLogFileName("/l/data100.csv", 3, true), "/l/data100_001.csv");
    // A stored count beyond three digits stays at 999.
    EXPECT_EQ(NextLogFileName("/l/b_999.csv", 5000, false), "/l/b_001.csv");
}

// Doubled quotes become one. Stray quotes inside a quoted field are kept, as older files wrote
// them. An unclosed quote ends at the end of the line, and an empty line gives a single empty
// field.
TEST(LogCsv, QuotingRoundTripsThroughTheSplitter) {
    struct TCase {
        const char* line;
        std::vector<std::string> fields;
    };
    const TCase cases[] = {
        {R"("a";"b;c";"say ""hi""")", {"a", "b;c", "say \"hi\""}},
        {R"("old "quote" kept";"x")", {"old \"quote\" kept", "x"}},  // older files
        {R"(plain;;"")", {"plain", "", ""}},
        {R"("open)", {"open"}},
        {"", {""}},
    };
    TFieldSplitter splitter;
    for (const TCase& c : cases) {
        const auto& fields = splitter.Split(c.line);
        ASSERT_EQ(fields.size(), c.fields.size()) << c.line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(std::string(fields[i]), c.fields[i]) << c.line;
    }
    // Each CR and LF becomes a blank, so "\r\n" leaves two blanks, and the quote is doubled.
    // ExportField adds quotes only when the text holds a ";" or a quote.
    EXPECT_EQ(LogQuoted(u"a\"b\r\nc"), "\"a\"\"b  c\"");
    EXPECT_EQ(ExportField(u"21,5"), "21,5");
    EXPECT_EQ(ExportField(u"a;b \"x\""), "\"a;b \"\"x\"\"\"");
}

TEST(LogHeader, GoldenBytes) {
    TLogHeaderInfo info;
    info.Created = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3));
    info.IntervalOn = true;
    info.IntervalSeconds = 10;
    info.Comment = "night \"test\"; boiler";
    info.Version = "1.2.0.0";
    info.Devices = {{1, "Boiler", 0xABCDEF01, false}, {7, "", 0x12, false}, {253, "", 1, true}};
    info.Watches = {{"T_flow", "Flow \xB0""C", "ram value", 1, 0x120, 0, 2, 1},
                    {"Burner", "Burner; on", "flag", 1, 0x30, 0, 1, 2}};
    // Replaced with Latin-1 because the initializer above turns the narrow literal, \xB0 included,
    // into a QString by UTF-8 rules.
    info.Watches[0].Description = QString::fromLatin1("Flow \xB0""C");
    QFile golden(QStringLiteral(LOGGING_TEST_DATA "/golden_header.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    // The data line is stamped 09:05:04.005 and holds "21,5" and an empty field.
    const QByteArray actual = LogBytes(LogHeaderLines(info)) +
                              LogBytes({LogDataLine(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4, 5)), {"21,5", ""})});
    EXPECT_EQ(actual, expected) << actual.toStdString();
    const QByteArray edited = WithLogComment(actual, "new");
    EXPECT_TRUE(edited.contains("\r\n\"Comments:\";\"new\"\r\n\"Version\""));
    // The old comment has 20 characters and its two quotes are doubled in the file, so it takes 22
    // bytes; "new" takes 3. That gives size − 20 − 2 + 3.
    EXPECT_EQ(edited.size(), actual.size() - info.Comment.size() - 2 + 3);
}

}  // namespace
}  // namespace orvane
