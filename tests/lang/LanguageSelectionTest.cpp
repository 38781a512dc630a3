/*
 * Tests choosing languages: the .plf files listed for the menu, which folder supplies them, the
 * language selected at start with its English fallback, and the change at run time. TRecordingHost
 * notes each call made to the main window, in order. TRecordingBoxes installs itself as the
 * message box sink for its lifetime, keeps every text shown, and puts back the previous sink when
 * it goes. The fixture writes small language files into a temporary folder, and TearDown clears
 * the language file in force, so no test's texts reach the next.
 */
#include "lang/LanguageSelection.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Records what the main window is asked to do; anything else (project, undo, login,
// connection) it could be asked is not part of the interface at all.
struct TRecordingHost : TLanguageHost {
    void CheckLanguageEntry(const QString& name) override { calls << QStringLiteral("check ") + name; }
    void ReprocessElements() override { calls << QStringLiteral("elements"); }
    void TranslateMainWindow() override { calls << QStringLiteral("translate"); }
    QStringList calls;
};

struct TRecordingBoxes : TMessageBoxes {
    // Each box is shown only in `shown`, and the previous sink is restored on destruction.
    TRecordingBoxes() : previous(SetMessageBoxes(this)) {}
    ~TRecordingBoxes() override { SetMessageBoxes(previous); }
    void ShowMessage(const QString& text, int, int) override { shown << text; }
    int ShowMessageModal(const QString& text, int, int) override {
        shown << text;
        // Always answers OK, so flows that wait for a modal answer go on.
        return mrOk;
    }
    int ShowMessageCustom(const QString& text, int, int, const QString&) override { return ShowMessageModal(text, 0, 0); }
    TMessageBoxes* previous;
    QStringList shown;
};

class LanguageSelectionTest : public ::testing::Test {
protected:
    void TearDown() override { SetLanguageFile(nullptr); }

    void WriteLanguage(const QString& fileName, const QByteArray& greeting) {
        QFile file(QDir(dir.path()).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file with a Misc section holding only Msg_Hello, with CRLF line ends.
        file.write("[Misc]\r\nMsg_Hello=" + greeting + "\r\n");
    }
    QString Hello() const { return GetLanguageText(QStringLiteral("Msg_Hello")); }

    QTemporaryDir dir;
    TRecordingHost host;
    TRecordingBoxes boxes;
};

TEST_F(LanguageSelectionTest, MenuEntriesAreTheFilesSortedAndShownFromTwoOn) {
    const struct {
        QStringList files;
        QStringList names;
    } rows[] = {
        {{}, {}},
        {{"English.plf"}, {"English"}},
        {{"nederlands.PLF", "English.plf", "Deutsch.plf", "notes.txt", ".plf"},
         {"Deutsch", "English", "nederlands"}},
    };
    // The extension is matched without regard to letter case, notes.txt is skipped, and ".plf"
    // with no name gives no entry; the menu shows only when there are two or more names.
    for (const auto& row : rows) {
        QTemporaryDir folder;
        for (const QString& name : row.files) {
            QFile file(QDir(folder.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(LanguageFileNames(folder.path()), row.names);
        EXPECT_EQ(LanguageMenuVisible(row.names), row.names.size() >= 2);
    }
}

TEST_F(LanguageSelectionTest, TheDataFolderWithoutLanguagesUsesTheProgramsOwn) {
    QTemporaryDir program;
    // An empty data folder falls back to the program folder; once it holds a .plf file, the data
    // folder is chosen.
    EXPECT_EQ(ChooseLanguageDir(dir.path(), program.path()), program.path());
    WriteLanguage(QStringLiteral("Deutsch.plf"), "Hallo");
    EXPECT_EQ(ChooseLanguageDir(dir.path(), program.path()), dir.path());
}

// Without a program folder the language files are the data folder's only, whatever the
// working folder holds (window tests run so, from any folder).
TEST_F(LanguageSelectionTest, WithoutAProgramFolderTheWorkingFoldersLanguagesAreNotUsed) {
    QTemporaryDir working, data;
    ASSERT_TRUE(QDir(working.path()).mkdir(QStringLiteral("Language")));
    QFile english(working.filePath(QStringLiteral("Language/English.plf")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.close();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    // With an empty program folder, the data folder's Language subfolder is chosen even though the
    // working folder holds Language/English.plf.
    const QString chosen = LanguageDirFor(data.path(), QString());
    // The working folder is restored before the checks, so later tests run from the same folder as
    // before.
    QDir::setCurrent(previous);
    EXPECT_EQ(chosen, data.filePath(QStringLiteral("Language")));
    EXPECT_EQ(LanguageDirFor(data.path(), working.path()), working.filePath(QStringLiteral("Language")));
}

TEST_F(LanguageSelectionTest, TheSettingsLanguageOrEnglishIsSelectedAndTheSettingKept) {
    WriteLanguage(QStringLiteral("English.plf"), "Hello");
    WriteLanguage(QStringLiteral("Deutsch.plf"), "Hallo");
    const struct {
        const char* setting;
        const char* inForce;
        const char* hello;
    } rows[] = {
        {"Deutsch", "Deutsch", "Hallo"},
        {"deutsch", "deutsch", "Hallo"},
        {"Klingon", "English", "Hello"},
        {"../Language/Deutsch", "English", "Hello"},
    };
    // "deutsch" finds Deutsch.plf, yet the name in force stays as written; an unknown name or one
    // with a path falls back to English, while LanguageName keeps the setting as given. The help
    // file is Serial_ plus the language in force, in the same folder.
    for (const auto& row : rows) {
        TLanguageSelection selection(dir.path(), host);
        selection.SelectLanguage(QString::fromLatin1(row.setting));
        EXPECT_EQ(selection.LanguageName(), QString::fromLatin1(row.setting));
        EXPECT_EQ(selection.LanguageInForce(), QString::fromLatin1(row.inForce)) << row.setting;
        EXPECT_EQ(Hello(), QString::fromLatin1(row.hello)) << row.setting;
        EXPECT_EQ(selection.HelpFile(),
                  QDir(dir.path()).filePath(QStringLiteral("Serial_%1.hlp").arg(QString::fromLatin1(row.inForce))));
    }
    // Falling back to English shows no message.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LanguageSelectionTest, WithoutAnyFileKeysShowAndTheErrorIsPlain) {
    TLanguageSelection selection(dir.path(), host);
    // With no files at all there is one plain error, no language is in force, the key comes back
    // as its own text, and the host is not called.
    selection.SelectLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Language error")});
    EXPECT_EQ(selection.LanguageName(), QStringLiteral("Deutsch"));
    EXPECT_TRUE(selection.LanguageInForce().isEmpty());
    EXPECT_EQ(Hello(), QStringLiteral("Msg_Hello"));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(LanguageSelectionTest, AChangeAppliesTheLanguageOnlyAndAMissingFileChangesNothing) {
    WriteLanguage(QStringLiteral("English.plf"), "Hello");
    WriteLanguage(QStringLiteral("Deutsch.plf"), "Hallo");
    // The header and greeting push this file past kMaxLanguageFileBytes, so it must be refused.
    WriteLanguage(QStringLiteral("Huge.plf"), QByteArray(kMaxLanguageFileBytes, 'x'));
    TLanguageSelection selection(dir.path(), host);
    selection.SelectLanguage(QStringLiteral("English"));
    // Clearing here leaves only the calls that the change makes.
    host.calls.clear();

    EXPECT_TRUE(selection.ChangeLanguage(QStringLiteral("Deutsch")));
    // The change ticks the menu entry first, then reprocesses the elements, then translates the
    // window.
    EXPECT_EQ(host.calls, (QStringList{"check Deutsch", "elements", "translate"}));
    EXPECT_EQ(selection.LanguageName(), QStringLiteral("Deutsch"));
    EXPECT_EQ(Hello(), QStringLiteral("Hallo"));

    host.calls.clear();
    // An unknown name, the oversized file and a name with a folder are each refused with one
    // error, and Deutsch stays in force.
    for (const char* missing : {"Klingon", "Huge", "sub/Deutsch"}) {
        EXPECT_FALSE(selection.ChangeLanguage(QString::fromLatin1(missing))) << missing;
        EXPECT_EQ(selection.LanguageName(), QStringLiteral("Deutsch"));
        EXPECT_EQ(selection.LanguageInForce(), QStringLiteral("Deutsch"));
        EXPECT_EQ(Hello(), QStringLiteral("Hallo"));
    }
    EXPECT_EQ(boxes.shown, QStringList(3, QStringLiteral("Language error")));
    EXPECT_TRUE(host.calls.isEmpty());
}

}  // namespace
}  // namespace orvane
