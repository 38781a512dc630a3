/*
 * Tests the Symm96 hex cipher, the project key built with it, and the reading and writing of
 * level, ID and key in a project file. SymmEncrypt96 turns each code unit into two hex digits, and
 * SymmDecrypt96 reverses this. MakeProjectEncryptKey enciphers level, ID and file name between
 * random one-character ends. CheckProjectEncryptKey accepts a key only when it matches the given
 * path, level and ID. ReadProjectLevelInfo and WriteProjectLevelInfo work on the ProjectSettings
 * of an existing Project document.
 */
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

TEST(Symm96, RoundTripsWindows1252AndReducesTheRest) {
    struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("UserName"), QStringLiteral("UserName")},
        {QStringLiteral("Kessel Süd"), QStringLiteral("Kessel Süd")},
        {QStringLiteral("5 €"), QStringLiteral("5 ¬")},  // only the low byte of U+20AC travels
        {QStringLiteral("A\tB"), QStringLiteral("A\tB")},
        // Outside the code page each code unit keeps its low byte.
        {QString::fromUtf8("\u0152\u6C34"), Symm96Reduce(QString::fromUtf8("\u0152\u6C34"))},
    };
    // Each code unit gives two hex digits, so a cipher is twice the text's length; an empty text
    // gives an empty cipher.
    for (const auto& c : cases) {
        const QString cipher = SymmEncrypt96(c.text);
        EXPECT_EQ(cipher.size(), c.text.size() * 2);
        EXPECT_EQ(SymmDecrypt96(cipher), c.expected) << c.text.toStdString();
    }
    // Symm96CanCarry tells whether a text comes back unchanged: ü passes, while € and U+6C34 do
    // not, matching the round-trip cases above.
    EXPECT_TRUE(Symm96CanCarry(QStringLiteral("Kessel Süd")));
    EXPECT_FALSE(Symm96CanCarry(QStringLiteral("5 €")));
    EXPECT_FALSE(Symm96CanCarry(QString::fromUtf8("\u6C34")));
    // The cipher is fixed: the same text always gives the same key text.
    EXPECT_EQ(SymmEncrypt96(QStringLiteral("MAC")), SymmEncrypt96(QStringLiteral("MAC")));
    // The cipher of "MAC" does not begin with 4D, the plain hex of 'M', so the digits are not the
    // text's own codes.
    EXPECT_NE(SymmEncrypt96(QStringLiteral("MAC")).left(2), QStringLiteral("4D"));
}

TEST(Symm96, MalformedCipherTextGivesEmptyText) {
    // A non-hex digit such as G makes the whole result empty.
    EXPECT_EQ(SymmDecrypt96(QStringLiteral("4G12")), QString());
    EXPECT_EQ(SymmDecrypt96(QStringLiteral("Z")), QString());  // a single digit is ignored
    const QString cipher = SymmEncrypt96(QStringLiteral("ab"));
    // An odd trailing digit is dropped, and lowercase hex digits are accepted.
    EXPECT_EQ(SymmDecrypt96(cipher + QLatin1Char('7')), QStringLiteral("ab"));
    EXPECT_EQ(SymmDecrypt96(cipher.toLower()), QStringLiteral("ab"));
}

TEST(ProjectKey, DeciphersToFiveTabSeparatedFields) {
    const QString key = MakeProjectEncryptKey(QStringLiteral("/data/Projects/Boiler.xml"), 2, 7);
    // The fields are a one-character random end, the level, the ID, the file's base name without
    // directory or extension, and another one-character end.
    const QStringList fields = SymmDecrypt96(key).split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields.mid(1, 3), (QStringList{"2", "7", "Boiler"}));
    EXPECT_EQ(fields[0].size(), 1);
    EXPECT_EQ(fields[4].size(), 1);
    // Fresh random ends: two keys of the same project differ but both check.
    const QString again = MakeProjectEncryptKey(QStringLiteral("Boiler.xml"), 2, 7);
    // The check ignores the directory: a key made from a bare name checks against a path in
    // another folder.
    EXPECT_TRUE(CheckProjectEncryptKey(QStringLiteral("/other/Boiler.xml"), again, 2, 7));
}

TEST(ProjectKey, ChecksLevelNumberAndName) {
    const QString boiler = QStringLiteral("/p/Boiler.xml");
    const QString key = MakeProjectEncryptKey(boiler, 2, 7);
    const QString cjk = QString::fromUtf8("/p/\u6C34\u6696 Kessel.xml");
    const QString cjkKey = MakeProjectEncryptKey(cjk, 1, 3);
    const QString tabbed = QStringLiteral("/p/A\tB.xml");
    // A path with blanks around Boiler passes with Boiler.xml's key, so blanks at the ends of the
    // base name are ignored. Level 5 fails even with a key made for it. A tab inside the name does
    // not break the tab-separated fields. An empty, non-hex or shortened key fails.
    struct {
        const char* what;
        QString path;
        QString key;
        int level;
        int id;
        bool valid;
    } cases[] = {
        {"as made", boiler, key, 2, 7, true},
        {"renamed file", QStringLiteral("/p/Boiler2.xml"), key, 2, 7, false},
        {"tampered level", boiler, key, 4, 7, false},
        {"other number", boiler, key, 2, 8, false},
        {"level out of range", boiler, MakeProjectEncryptKey(boiler, 5, 7), 5, 7, false},
        {"blanks around the name", QStringLiteral("/p/ Boiler .xml"), key, 2, 7, true},
        {"non-Latin-1 name", cjk, cjkKey, 1, 3, true},
        {"euro sign in the name", QStringLiteral("/p/Heizung €.xml"),
         MakeProjectEncryptKey(QStringLiteral("Heizung €.xml"), 3, 4), 3, 4, true},
        {"tab in the name", tabbed, MakeProjectEncryptKey(tabbed, 0, 1), 0, 1, true},
        {"empty key", boiler, QString(), 2, 7, false},
        {"not hexadecimal", boiler, QStringLiteral("XYZ"), 2, 7, false},
        {"cut short", boiler, key.left(10), 2, 7, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckProjectEncryptKey(c.path, c.key, c.level, c.id), c.valid) << c.what;
}

class ProjectLevelFileTest : public ::testing::Test {
protected:
    // QFile closes when the function returns, so the bytes are on disk before the caller uses the
    // path.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Gives an empty array for a file that cannot be opened.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

TEST_F(ProjectLevelFileTest, ReadsTheThreeValues) {
    // Out-of-range values do not fail the read: level 7 and ID -4 both come back as 0. A level
    // that is not a number gives Read false, level -1 and the element's name. A root other than
    // Project, or text that does not parse, gives IsProject false and names Project or Unknown.
    struct {
        const char* what;
        QByteArray xml;
        bool isProject;
        bool read;
        int level;
        int id;
        const char* key;
        const char* failed;
    } cases[] = {
        {"all three",
         "<Project><ProjectSettings><ProjectLevel>3</ProjectLevel><ProjectID>12</ProjectID>"
         "<ProjectEncryptKey>AB</ProjectEncryptKey></ProjectSettings></Project>",
         true, true, 3, 12, "AB", ""},
        {"absent values", "<Project/>", true, true, 0, 0, "", ""},
        {"level 7 and a negative number",
         "<Project><ProjectSettings><ProjectLevel>7</ProjectLevel><ProjectID>-4</ProjectID>"
         "</ProjectSettings></Project>",
         true, true, 0, 0, "", ""},
        {"bad level", "<Project><ProjectSettings><ProjectLevel>x</ProjectLevel></ProjectSettings></Project>",
         true, false, -1, 0, "", "ProjectLevel"},
        {"foreign XML", "<Settings><ProjectLevel>1</ProjectLevel></Settings>", false, false, -1, 0, "",
         "Project"},
        {"not XML", "<Project>", false, false, -1, 0, "", "Unknown"},
    };
    for (const auto& c : cases) {
        // Every case overwrites p.xml.
        const TProjectLevelRead result = ReadProjectLevelInfo(Write("p.xml", c.xml));
        EXPECT_EQ(result.IsProject, c.isProject) << c.what;
        EXPECT_EQ(result.Read, c.read) << c.what;
        EXPECT_EQ(result.Info.ProjectLevel, c.level) << c.what;
        EXPECT_EQ(result.Info.ProjectID, c.id) << c.what;
        EXPECT_EQ(result.Info.EncryptKey, QString::fromLatin1(c.key)) << c.what;
        EXPECT_EQ(result.FailedElement, QString::fromLatin1(c.failed)) << c.what;
    }
    EXPECT_FALSE(ReadProjectLevelInfo(dir_.filePath("missing.xml")).Read);
}

TEST_F(ProjectLevelFileTest, WritesOnlyIntoExistingProjectFiles) {
    const QString project = Write("Boiler.xml",
                                  "<Project><ProjectSettings><Version>1.0.0.0</Version>"
                                  "<ProjectLevel>1</ProjectLevel></ProjectSettings>"
                                  "<WatchSection><Watch><Reference>T1</Reference></Watch>"
                                  "</WatchSection></Project>");
    const QString key = MakeProjectEncryptKey(project, 2, 9);
    // Writes level 2, ID 9 and the key into the existing settings and keeps the rest of the
    // document, such as Version and the watch.
    ASSERT_TRUE(WriteProjectLevelInfo(project, 2, key, 9));
    const TProjectLevelRead read = ReadProjectLevelInfo(project);
    EXPECT_EQ(read.Info.ProjectLevel, 2);
    EXPECT_EQ(read.Info.ProjectID, 9);
    EXPECT_TRUE(CheckProjectEncryptKey(project, read.Info.EncryptKey, 2, 9));
    EXPECT_TRUE(Read(project).contains("<Reference>T1</Reference>"));
    EXPECT_TRUE(Read(project).contains("<Version>1.0.0.0</Version>"));

    ASSERT_TRUE(WriteProjectLevelInfo(project, -3, key, 9));  // a negative level is stored as 0
    EXPECT_EQ(ReadProjectLevelInfo(project).Info.ProjectLevel, 0);

    const QByteArray foreign = "<Settings><A>1</A></Settings>";
    const QString other = Write("other.xml", foreign);
    // A document whose root is not Project is refused and left byte for byte.
    EXPECT_FALSE(WriteProjectLevelInfo(other, 1, key, 5));
    EXPECT_EQ(Read(other), foreign);
    // A missing file is refused and not created.
    EXPECT_FALSE(WriteProjectLevelInfo(dir_.filePath("missing.xml"), 1, key, 5));
    EXPECT_FALSE(QFile::exists(dir_.filePath("missing.xml")));

    // A writer that fails at the end leaves the file as it was.
    const QByteArray before = Read(project);
    // The sixth argument replaces the committer; this one fails every write.
    const auto failing = [](const QString&, const QByteArray&, QString*) { return false; };
    EXPECT_FALSE(WriteProjectLevelInfo(project, 4, key, 1, nullptr, failing));
    EXPECT_EQ(Read(project), before);
}

}  // namespace
}  // namespace orvane
