/*
 * Tests the language menu built from the .plf files in a temporary directory, with a real language
 * selection behind it. The menu stays hidden while only one file exists and lists the files in
 * sorted order once there are two, with the language in force checked. Choosing an entry loads
 * that file, and an entry whose file has gone shows the language error and keeps both the previous
 * texts and the check mark. TMenuHost passes the selection's check requests back to the menu, and
 * TErrorBoxes catches the error message.
 */
#include "lang/LanguageMenu.h"

#include "UiApplication.h"
#include "lang/LanguageSelection.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

namespace orvane {
namespace {

struct TMenuHost : TLanguageHost {
    // Forwards only after a test links the menu; until then the request is dropped.
    void CheckLanguageEntry(const QString& name) override {
        if (menu != nullptr)
            menu->Check(name);
    }
    void ReprocessElements() override {}
    void TranslateMainWindow() override {}
    TLanguageMenu* menu = nullptr;
};

struct TErrorBoxes : TMessageBoxes {
    // Installs itself on construction and puts the previous boxes back on destruction.
    TErrorBoxes() : previous(SetMessageBoxes(this)) {}
    ~TErrorBoxes() override { SetMessageBoxes(previous); }
    void ShowMessage(const QString& text, int, int) override { shown << text; }
    int ShowMessageModal(const QString& text, int, int) override {
        shown << text;
        return mrOk;
    }
    int ShowMessageCustom(const QString& text, int, int, const QString&) override {
        // Routed through the modal overload, so every kind of message ends up in shown.
        return ShowMessageModal(text, 0, 0);
    }
    TMessageBoxes* previous;
    QStringList shown;
};

class LanguageMenuTest : public ::testing::Test {
protected:
    // Clears the global language file, so texts loaded here do not leak into later tests.
    ~LanguageMenuTest() override { SetLanguageFile(nullptr); }

    void WriteLanguage(const QString& name, const QByteArray& greeting) {
        QFile file(QDir(dir.path()).filePath(name + ".plf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A minimal file with one [Misc] entry; the greeting returned by GetLanguageText shows
        // which file is in force.
        file.write("[Misc]\r\nMsg_Hello=" + greeting + "\r\n");
    }
    QStringList Entries() const {
        QStringList names;
        for (const QAction* entry : menu->actions())
            names << entry->text() + (entry->isChecked() ? "*" : "");
        return names;
    }

    // Members initialise in declaration order, so the application exists before the window and
    // menu are built.
    QApplication& application = testing::UiApplication();
    QTemporaryDir dir;
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Language"));
    TMenuHost host;
    TErrorBoxes boxes;
    // Declared after dir and host because it is built from both.
    TLanguageSelection languages{dir.path(), host};
};

TEST_F(LanguageMenuTest, ShowsTheFilesSortedFromTwoOnWithTheLanguageInForceChecked) {
    WriteLanguage("English", "Hello");
    TLanguageMenu single(*menu, languages, dir.path());
    EXPECT_FALSE(menu->menuAction()->isVisible());

    WriteLanguage("nederlands", "Hallo");
    WriteLanguage("Deutsch", "Guten Tag");
    languages.SelectLanguage(QStringLiteral("English"));
    // Refresh reads the directory again; the entries come out sorted whatever order the files were
    // written in.
    single.Refresh();
    EXPECT_TRUE(menu->menuAction()->isVisible());
    EXPECT_EQ(Entries(), (QStringList{"Deutsch", "English*", "nederlands"}));
}

TEST_F(LanguageMenuTest, ChoosingAnEntryChangesTheLanguageAndAMissingFileKeepsThePrevious) {
    WriteLanguage("English", "Hello");
    WriteLanguage("nederlands", "Hallo");
    TLanguageMenu languageMenu(*menu, languages, dir.path());
    // With the link set, the check mark follows each change of language.
    host.menu = &languageMenu;
    languages.SelectLanguage(QStringLiteral("English"));

    menu->actions().at(1)->trigger();
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_Hello")), "Hallo");
    EXPECT_EQ(Entries(), (QStringList{"English", "nederlands*"}));
    window.resize(260, 120);
    window.show();
    menu->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
    testing::SaveScreenshot(*menu, QStringLiteral("language-menu"));
    menu->hide();

    // The file disappears after the menu was built, so its entry is still there to trigger.
    QFile::remove(QDir(dir.path()).filePath("English.plf"));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(boxes.shown, QStringList{QString::fromLatin1(kLanguageError)});
    EXPECT_EQ(GetLanguageText(QStringLiteral("Msg_Hello")), "Hallo");
    EXPECT_EQ(Entries(), (QStringList{"English", "nederlands*"}));
}

}  // namespace
}  // namespace orvane
