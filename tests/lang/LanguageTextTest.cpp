/*
 * Checks how language texts reach the screen in three layers. ExpandLanguageText turns a stored
 * one-line text into its shown form, and GetLanguageText looks a message key up in the language
 * file in force, falling back to the key itself. TLanguageFile::FromBytes decodes raw file bytes
 * and keeps only the sections it knows.
 */
#include "lang/LanguageFile.h"
#include "lang/LanguageText.h"
#include "platform/TextFile.h"

#include "LanguageFileInForce.h"

#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// Each bar becomes CRLF, except inside a quoted piece that holds a bar: that piece loses its
// quotes and keeps the bar, so "a|b" followed by |c shows as a|b, a break, c. Quotes around text
// without a bar stay as written, and so does an unclosed quote.
TEST(LanguageText, StoredTextsShowWithLineBreaksAndQuotedPieces) {
    const struct {
        const char* stored;
        const char* shown;
    } rows[] = {
        {"plain", "plain"},
        {"one|two", "one\r\ntwo"},
        {"one||three", "one\r\n\r\nthree"},
        {"ends with a break|", "ends with a break\r\n"},
        {"|", "\r\n"},
        {"\"a|b\"|c", "a|b\r\nc"},
        {"first|'x|y'", "first\r\nx|y"},
        {"'Start' pressed|next", "'Start' pressed\r\nnext"},
        {"'unclosed|rest", "'unclosed\r\nrest"},
        {"\"quoted without a break\"", "\"quoted without a break\""},
        {"\"|\"", "|"},
        {"Watch \"WATCHNAME\" stops|Formula", "Watch \"WATCHNAME\" stops\r\nFormula"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExpandLanguageText(QString::fromUtf8(row.stored)), QString::fromUtf8(row.shown)) << row.stored;
}

TEST(LanguageText, KeysStandForTextsTheFileLacks) {
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_Error_Create_Watch")), QStringLiteral("Msg_Error_Create_Watch"));
    // Only the misc section answers message keys. Msg_Elsewhere sits under LoginForm and so still
    // shows as its key, while msg_ok, written in lower case with a trailing blank, answers Msg_Ok.
    testing::TLanguageFileInForce file(
        "[misc]\r\nmsg_ok = Fine \r\nMsg_Empty=\r\nMsg_Lines=a|b\r\n[LoginForm]\r\nMsg_Elsewhere=x\r\n");
    const struct {
        const char* key;
        const char* shown;
    } rows[] = {
        {"Msg_Ok", "Fine"},  // names ignore case, blanks around the value dropped
        {"Msg_Empty", ""},
        {"Msg_Lines", "a\r\nb"},
        {"Msg_Absent", "Msg_Absent"},
        {"Msg_Elsewhere", "Msg_Elsewhere"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetLanguageText(QString::fromLatin1(row.key)), QString::fromUtf8(row.shown)) << row.key;
}

TEST(LanguageFile, ByteOrderMarksChooseTheEncodingAndOnlyKnownSectionsAreRead) {
    const QString text = QStringLiteral("[Misc]\r\nMsg_Degree=20 \u00b0C\r\n[LoginForm]\r\nCaption=Anmelden\r\n"
                                        "[OtherForm]\r\nCaption=never read\r\n");
    // Each encoding is written and decoded again. The three marked ones are told apart by their
    // byte order mark, and bytes with no mark come back as Windows1252; the degree sign checks
    // that a non-ASCII character survives each one.
    const TTextEncoding encodings[] = {TTextEncoding::Windows1252, TTextEncoding::Utf8WithBom,
                                       TTextEncoding::Utf16LeWithBom, TTextEncoding::Utf16BeWithBom};
    for (TTextEncoding encoding : encodings) {
        TTextFileContent content;
        content.text = text;
        content.encoding = encoding;
        const QByteArray bytes = EncodeTextFile(content);
        EXPECT_EQ(DecodeTextFile(bytes).encoding, encoding);
        const TLanguageFile file = TLanguageFile::FromBytes(bytes);
        // Section and key names match regardless of case: MISC finds [Misc] and msg_degree finds
        // Msg_Degree.
        EXPECT_EQ(file.Value(QStringLiteral("MISC"), QStringLiteral("msg_degree")), QStringLiteral("20 \u00b0C"))
            << int(encoding);
        EXPECT_EQ(file.Value(QStringLiteral("LoginForm"), QStringLiteral("Caption")), QStringLiteral("Anmelden"));
        // OtherForm is in the text but is not a section the file reads, so it yields neither a
        // value nor any keys.
        EXPECT_EQ(file.Value(QStringLiteral("OtherForm"), QStringLiteral("Caption")), std::nullopt);
        EXPECT_TRUE(file.Keys(QStringLiteral("OtherForm")).isEmpty());
    }
    // A UTF-16 file cut in the middle of a character loses only that byte.
    EXPECT_EQ(DecodeTextFile(QByteArray("\xFF\xFE" "A\0B", 5)).text, QStringLiteral("A"));
}

}  // namespace
}  // namespace orvane
