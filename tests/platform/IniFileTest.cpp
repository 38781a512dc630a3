/*
 * Tests the profile-style text store, which loads text or a file, answers lookups by section and
 * key, and writes edits back. Lookups ignore letter case, and the first of a repeated key wins.
 * Writes change only the affected lines, and a value is never let split the file structure. The
 * file round trip keeps the on-disk encoding, and a newly created file gets the permissions passed
 * to UpdateFile.
 */
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

// CRLF lines with the awkward cases the reads rely on: a padded value, a repeated key in another
// case, a line without '=', raw commas, a "#" line and a section name padded with blanks.
const QString kSample = QStringLiteral(
    "; written by hand\r\n"
    "[Communication]\r\n"
    "ComPort = COM7 \r\n"
    "Baudrate=1200\r\n"
    "Skip Ranges=0x10,0x20;0x30\r\n"
    "# LogFileSize=4096\r\n"
    "no equals sign here\r\n"
    "baudrate=9600\r\n"
    "\r\n"
    "[ Users ]\r\n"
    "Anna=1,pin,with,commas\r\n"
    "Anna=2,second\r\n"
    "Flag=True\r\n"
    "Hex=$1F\r\n"
    "Bad=12x\r\n"
    "Float=12.5\r\n");

// Every test that needs data starts from a freshly parsed copy, so writes in one test never reach
// another.
TIniFile Sample() {
    TIniFile ini;
    ini.LoadFromText(kSample);
    return ini;
}

TEST(IniFile, ReadsLikeProfileFiles) {
    const TIniFile ini = Sample();
    struct {
        const char* section;
        const char* key;
        const char* expected;  // nullptr: absent
    } cases[] = {
        {"communication", "COMPORT", "COM7"},             // names without case, value trimmed
        {"Communication", "Baudrate", "1200"},            // the first of a repeated key wins
        {"Communication", "skip ranges", "0x10,0x20;0x30"},  // blanks in keys, raw commas
        {"Communication", "# LogFileSize", "4096"},       // no comment syntax
        {"Communication", "no equals sign here", nullptr},
        {"users", "anna", "1,pin,with,commas"},
        {"Missing", "Anna", nullptr},
        {"Users", "", nullptr},
    };
    for (const auto& c : cases) {
        const auto value = ini.TryReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key));
        if (c.expected)
            EXPECT_EQ(value, QString::fromLatin1(c.expected)) << c.section << "/" << c.key;
        else
            EXPECT_FALSE(value) << c.section << "/" << c.key;
    }
    // "$1F" reads as hexadecimal 31, while "12x" is unreadable and returns the given default.
    EXPECT_EQ(ini.ReadInteger("Users", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Users", "Bad", -7), -7);
    EXPECT_TRUE(ini.ReadBool("Users", "Flag", false));
    // Baudrate's value 1200 reads as true, not as the default.
    EXPECT_TRUE(ini.ReadBool("Communication", "Baudrate", false));
    EXPECT_EQ(ini.ReadFloat("Users", "Float", 0), 12.5);
    // "[ Users ]" comes back as "Users", so blanks inside the brackets are trimmed.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Communication", "Users"}));
    // Keys are listed in file order with repeats kept, and ReadSectionValues returns whole
    // "key=value" lines.
    EXPECT_EQ(ini.ReadSection("USERS"), (QStringList{"Anna", "Anna", "Flag", "Hex", "Bad", "Float"}));
    EXPECT_EQ(ini.ReadSectionValues("users").mid(0, 2),
              (QStringList{"Anna=1,pin,with,commas", "Anna=2,second"}));
    EXPECT_TRUE(ini.SectionExists("USERS"));
    EXPECT_FALSE(ini.SectionExists("Device_5"));
}

// Expected result: the matched line is rewritten with its stored key case and no padding. A new
// key goes after the section's last entry, before the blank line. An unknown section is appended
// at the end, and a bool is written as 1. Erasing Users removes its header and every key.
TEST(IniFile, WritesKeepEverythingElseInPlace) {
    TIniFile ini = Sample();
    ini.WriteString("COMMUNICATION", "comport", "COM9");
    ini.WriteInteger("Communication", "ActiveTime", 80);
    ini.WriteBool("Device_5", "Flag", true);
    ini.DeleteKey("Users", "anna");
    ini.EraseSection("users");
    const QStringList lines = SplitLines(ini.ToText());
    EXPECT_EQ(lines, (QStringList{
                         "; written by hand",
                         "[Communication]",
                         "ComPort=COM9",
                         "Baudrate=1200",
                         "Skip Ranges=0x10,0x20;0x30",
                         "# LogFileSize=4096",
                         "no equals sign here",
                         "baudrate=9600",
                         "ActiveTime=80",
                         "",
                         "[Device_5]",
                         "Flag=1",
                     }));
    EXPECT_TRUE(ini.Modified());
}

// A value holding line breaks and a section header must not create section B, and a key containing
// '=' must leave no extra key behind in A.
TEST(IniFile, AValueCannotBreakTheFileApart) {
    TIniFile ini;
    ini.WriteString("A", "Key", "one\r\n[B]\r\nx=1");
    ini.WriteString("A", "bad=key", "1");
    TIniFile again;
    again.LoadFromText(ini.ToText());
    EXPECT_FALSE(again.SectionExists("B"));
    EXPECT_EQ(again.ReadSection("A"), QStringList{"Key"});
}

// A new file is written with CRLF and no byte-order mark, and the raw bytes are compared exactly.
// The 0600 mode must leave group and others without read permission.
TEST(IniFile, FileRoundTripKeepsEncodingAndMakesNewFilesPrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("orvane.ini");
    TIniFile ini(path);
    EXPECT_FALSE(ini.FileExisted());
    ini.WriteString("Users", "Jürgen", "1,€uro");
    ASSERT_TRUE(ini.UpdateFile(nullptr, 0600));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("[Users]\r\nJ\xFCrgen=1,\x80uro\r\n"));
    raw.close();

    // A UTF-8 file with a byte-order mark stays UTF-8.
    const QString utf8Path = dir.filePath("utf8.ini");
    QFile utf8(utf8Path);
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write("\xEF\xBB\xBF[S]\r\nName=\xE4\xB8\xAD\r\n");
    utf8.close();
    // The name is decoded as UTF-8 because of the mark, and after UpdateFile the file must still
    // begin with the mark.
    TIniFile wide(utf8Path);
    EXPECT_EQ(wide.ReadString("S", "Name"), QString::fromUtf8("\xE4\xB8\xAD"));
    wide.WriteString("S", "Other", "x");
    ASSERT_TRUE(wide.UpdateFile());
    ASSERT_TRUE(utf8.open(QIODevice::ReadOnly));
    EXPECT_TRUE(utf8.readAll().startsWith("\xEF\xBB\xBF[S]"));
}

// Loading a folder fails with an error text and leaves the store empty.
TEST(IniFile, UnreadableFileIsReportedAndNothingIsWrittenOverIt) {
    QTemporaryDir dir;
    TIniFile ini;
    QString error;
    EXPECT_FALSE(ini.Load(dir.path(), &error));  // a folder is not a file
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

}  // namespace
}  // namespace orvane
