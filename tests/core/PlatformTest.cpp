/*
 * Unit tests for the platform helpers: parsing and formatting numbers with a decimal comma, dates
 * as day counts, Windows-1252 and UTF-8 text files, finding files by name in any letter case, the
 * debug trace receiver and language texts. Each test runs on its own and needs no device. Files
 * are made in a QTemporaryDir that is removed when the test ends. The trace receiver and the
 * language file are global state, so the last test clears both before it returns.
 */
#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/FileLookup.h"
#include "platform/FileSearch.h"
#include "platform/NumberFormat.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Either '.' or ',' is accepted as the decimal separator, but a text holding both, like "1.000,5",
// is rejected. Surrounding spaces are ignored and an exponent needs digits. Overflow ("1e999")
// fails, while underflow reads as zero. Hex is not accepted here.
TEST(NumberFormat, ReadsEitherSeparatorAndWritesTheComma) {
    struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" -2,25 ", -2.25},
        {"+3", 3},
        {"1e3", 1000},
        {"1,5E-2", 0.015},
        {",5", 0.5},
        {"7.", 7},
        {"1.000,5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},
        {"1e-400", 0},  // underflow reads as zero
        {"-1,5e-400", 0},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryTextToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
    // Output always uses the comma. Very large and very small magnitudes switch to E notation with
    // no '+' and no leading exponent zeros.
    EXPECT_EQ(FloatToText(15.5), QStringLiteral("15,5"));
    EXPECT_EQ(FloatToText(-0.125), QStringLiteral("-0,125"));
    EXPECT_EQ(FloatToText(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToText(1e-5), QStringLiteral("1E-5"));
    EXPECT_EQ(FloatToFixedText(2, 2), QStringLiteral("2,00"));
}

// "$" and "0x" (in any case) mark hex. A sign after "$" is rejected, and so are hex digits without
// a prefix ("12AB") and fractions.
TEST(NumberFormat, IntegersInDecimalAndHexadecimal) {
    struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"256", 256},           {" -5 ", -5},       {"$0100", 256},
        {"0x0100", 256},        {"0XfF", 255},      {"$-1", std::nullopt},
        {"12AB", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Day zero is 30/12/1899: 01/01/1900 is two days later, and noon adds half a day, giving 2.5.
// Before day zero the fraction adds to the magnitude: 29/12/1899 06:00 is day -1 plus a quarter,
// giving -1.25 rather than -0.75.
TEST(NumberFormat, DatesAsDaysSince1899) {
    const QDateTime noon(QDate(1900, 1, 1), QTime(12, 0));
    EXPECT_EQ(ToDateTime(noon), 2.5);
    EXPECT_EQ(FromDateTime(2.5), noon);
    EXPECT_EQ(ToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(FromDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // Text is day/month/year. The time is dropped at exactly midnight.
    EXPECT_EQ(DateTimeToText(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1))),
              QStringLiteral("07/03/2024 09:05:01"));
    EXPECT_EQ(DateTimeToText(QDateTime(QDate(2024, 3, 7), QTime(0, 0))),
              QStringLiteral("07/03/2024"));
    // Parsing accepts unpadded day, month and hour, and rejects dates that do not exist.
    EXPECT_EQ(TextToDateTime(u"7/3/2024 9:05:01"), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)));
    EXPECT_FALSE(TextToDate(u"31/02/2024").has_value());
}

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, and the same mirrored for negatives).
// Other values round to nearest.
TEST(NumberFormat, RoundHalfEven) {
    const std::pair<double, double> cases[] = {{2.5, 2},   {3.5, 4},    {-2.5, -2},
                                               {-3.5, -4}, {2.4999, 2}, {-0.6, -1}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(TextFile, Windows1252RoundTripKeepsEveryByte) {
    QByteArray all;
    // Byte 0 is left out, so byte b sits at index b-1 in the decoded text.
    for (int b = 1; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text.at(0x80 - 1), QChar(0x20AC));  // euro sign
    EXPECT_EQ(text.at(0xB0 - 1), QChar(0x00B0));  // degree sign
    // Unassigned bytes decode to the same code point, which is what lets every byte survive the
    // round trip.
    EXPECT_EQ(text.at(0x81 - 1), QChar(0x0081));  // undefined in the code page
    EXPECT_EQ(EncodeWindows1252(text), all);
    // A character outside the code page is written as '?'.
    EXPECT_EQ(EncodeWindows1252(u"a\u4E00b"), QByteArray("a?b"));
}

TEST(TextFile, ByteOrderMarkLineEndsAndAtomicWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "\xEF\xBB\xBF"
        "T \xC2\xB0"
        "C\nnext");
    file.close();
    auto content = ReadTextFile(path);
    ASSERT_TRUE(content);
    // The BOM is recorded rather than left in the text. The content also remembers that lines end
    // in LF only and that the last line has no terminator, so writing it back keeps those choices.
    EXPECT_EQ(content->encoding, TTextEncoding::Utf8WithBom);
    EXPECT_FALSE(content->crlf);
    EXPECT_FALSE(content->finalLineEnd);
    EXPECT_EQ(SplitLines(content->text),
              (QStringList{QStringLiteral("T °C"), QStringLiteral("next")}));
    content->text += QStringLiteral(" €");
    ASSERT_TRUE(WriteTextFile(path, *content));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "T \xC2\xB0"
                                         "C\nnext \xE2\x82\xAC"));
    // Only the target file remains after the write, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.txt"});
    // CRLF, a lone CR and a lone LF each end a line. An empty middle line stays as an empty entry,
    // and a final terminator adds no extra entry.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\rc\n\nd\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(),
                           QStringLiteral("d")}));
    EXPECT_FALSE(ReadTextFile(dir.filePath("missing")).has_value());
}

TEST(FileLookup, FindsNamesInAnyLetterCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Customer/ListFiles"));
    QFile file(dir.filePath("Customer/ListFiles/Boiler.LST"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Backslashes work as separators and every path component matches regardless of case. The
    // result is the path as it is spelled on disk.
    EXPECT_EQ(FindPathIgnoringCase(dir.path() + "\\customer\\listfiles\\boiler.lst"),
              file.fileName());
    EXPECT_TRUE(FindPathIgnoringCase(dir.path() + "/customer/missing.lst").isEmpty());

    const TMyFile byPath = SearchFile(dir.path() + "/CUSTOMER/listfiles/boiler.lst", dir.path());
    EXPECT_TRUE(byPath.Found);
    // A file found through its full path gets "main".
    EXPECT_EQ(byPath.ParentDirName, QStringLiteral("main"));
    // When the path does not exist, only the file name is searched for below the program folder.
    // The directory part "C:\Firmware" plays no role.
    const TMyFile byName = SearchFile(QStringLiteral("C:\\Firmware\\BOILER.lst"), dir.path());
    ASSERT_TRUE(byName.Found);
    EXPECT_EQ(byName.Path, file.fileName());
    EXPECT_EQ(byName.FileName, QStringLiteral("Boiler.LST"));
    EXPECT_EQ(byName.ParentDirName, QStringLiteral("Customer"));
    EXPECT_FALSE(SearchFile(QStringLiteral("nothing.lst"), dir.path()).Found);
}

TEST(FileSearch, MatchesNamesLiterallyAndNamesTheFolderWhoseDeviceListApplies) {
    QTemporaryDir dir;
    // A name with brackets and a plain name that differs only by them live side by side, to show
    // that brackets are not a character class.
    for (const char* name : {"sub/FW[1].LST", "sub/fw1.lst", "top.lst", "a/b/deep.lst"}) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct {
        const char* name;
        const char* found;  // path below the program folder; empty: not found
        const char* parentDirName;
    } cases[] = {
        {"C:\\Firmware\\fw[1].lst", "sub/FW[1].LST", "main"},
        {"fw1.lst", "sub/fw1.lst", "main"},
        {"fw?.lst", "", ""},
        {"*.lst", "", ""},
        {"top.lst", "top.lst", "main"},  // right in the program folder: its own device list
        {"deep.lst", "a/b/deep.lst", "a"},
    };
    for (const auto& c : cases) {
        const TMyFile file = SearchFile(QString::fromLatin1(c.name), dir.path());
        EXPECT_EQ(file.Found, *c.found != 0) << c.name;
        if (!file.Found)
            continue;
        EXPECT_EQ(file.Path, dir.filePath(QString::fromLatin1(c.found))) << c.name;
        EXPECT_EQ(file.ParentDirName, QString::fromLatin1(c.parentDirName)) << c.name;
        if (file.ParentDirName == QLatin1String("main")) {
            EXPECT_EQ(QDir(file.ParentDir), QDir(dir.path())) << c.name;
        }
    }
}

TEST(DebugTraceAndLanguage, TraceGoesToTheReceiverAndKeysStandForTexts) {
    // With no receiver set, trace lines are dropped.
    DebugTrace(QStringLiteral("discarded"));
    QStringList lines;
    SetDebugTraceReceiver([&](const QString& line) { lines << line; });
    DebugTrace(QStringLiteral("seen"));
    // An empty function removes the receiver again.
    SetDebugTraceReceiver({});
    DebugTrace(QStringLiteral("discarded again"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("seen")});

    // Without a language file, a key stands for itself.
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_Error_Range")),
              QStringLiteral("Msg_Error_Range"));
    SetLanguageFile(std::make_shared<const TLanguageFile>(
        TLanguageFile::FromBytes("[Misc]\r\nMsg_A=one|two\r\nMsg_Empty=\r\n")));
    // '|' in a value becomes CRLF. An empty value is returned as empty rather than as the key,
    // while an unknown key still returns the key.
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_A")), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_Empty")), QString());
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_B")), QStringLiteral("Msg_B"));
    // Clears the global language file so other tests see none.
    SetLanguageFile(nullptr);
}

}  // namespace
}  // namespace orvane
