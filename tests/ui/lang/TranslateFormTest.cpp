/*
 * Checks that TranslateForm takes a window's texts from the language file section named after the
 * window's object name. The fixture window holds one named component of each kind the file
 * reaches, plus a label marked as run-time text. The section and key names in the file match even
 * when their letter case differs. The tests cover which entries replace, keep or empty a text, and
 * show that nothing is ever added. The last test checks every key in the shipped English UserForm
 * section against a real UserForm, then installs a small file with SetLanguageFile and sees it
 * applied when the form is shown.
 */
#include "lang/TranslateForm.h"

#include "LanguageFileInForce.h"
#include "UiApplication.h"
#include "lang/LanguageText.h"
#include "project/UserForm.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Only the object name is set here. Each widget already gets its parent in the calls below, and
// the tab page is reparented by addTab.
template <typename T>
T* Named(QWidget& parent, const char* name, T* widget) {
    widget->setObjectName(QString::fromLatin1(name));
    (void)parent;
    return widget;
}

// A window with one component of each kind the language file reaches.
struct TFixtureWindow {
    TFixtureWindow() {
        // This object name selects the file section. The "Built-in" title lets the tests see
        // whether the Caption key was applied.
        window.setObjectName(QStringLiteral("HistoryForm"));
        window.setWindowTitle(QStringLiteral("Built-in"));
        label = Named(window, "LabelInfo", new QLabel(QStringLiteral("Info"), &window));
        button = Named(window, "ButtonGo", new QPushButton(QStringLiteral("Go"), &window));
        memo = Named(window, "MemoNotes", new QPlainTextEdit(QStringLiteral("one\ntwo\nthree"), &window));
        list = Named(window, "ComboBoxKind", new QComboBox(&window));
        list->addItems({"a", "b", "c"});
        // Index 2 is selected so the test can confirm that translating the items leaves the
        // selection where it was.
        list->setCurrentIndex(2);
        group = Named(window, "RadioGroupMode", new QGroupBox(QStringLiteral("Mode"), &window));
        new QRadioButton(QStringLiteral("fast"), group);
        new QRadioButton(QStringLiteral("slow"), group);
        // The tab widget itself stays unnamed. The key uses the page's name, and its caption
        // becomes the tab text.
        tabs = new QTabWidget(&window);
        tabs->addTab(Named(window, "TabSheetFirst", new QWidget), QStringLiteral("First"));
        action = Named(window, "ActionSave", new QAction(QStringLiteral("Save"), &window));
        message = Named(window, "LabelMessage", new QLabel(QStringLiteral("run-time text"), &window));
        // Marking the label makes translation skip it, so the file's LabelMessage.Caption must not
        // apply.
        MarkRuntimeText(*message);
    }
    // The texts come back in creation order, which the test relies on when it expects "fast"
    // before "slow".
    QStringList RadioTexts() const {
        QStringList texts;
        for (QRadioButton* radio : group->findChildren<QRadioButton*>())
            texts << radio->text();
        return texts;
    }

    QWidget window;
    QLabel* label;
    QPushButton* button;
    QPlainTextEdit* memo;
    QComboBox* list;
    QGroupBox* group;
    QTabWidget* tabs;
    QAction* action;
    QLabel* message;
};

// The file covers each case. An empty Caption keeps the built-in text. An empty Lines entry
// empties that line. An empty Items entry keeps the item. Indexes past the end are ignored. Keys
// under another section such as [Misc] do not apply.
TEST(TranslateForm, ReplacesPresentTextsOnlyAndNeverAdds) {
    testing::UiApplication();
    TFixtureWindow fixture;
    testing::TLanguageFileInForce file(
        "[historyform]\r\nCaption=Verlauf\r\nLabelInfo.Caption=\r\nlabelinfo.hint=Tipp\r\n"
        "ButtonGo.Caption=Los\r\nMemoNotes.Lines[1]=\r\nMemoNotes.Lines[2]=drei\r\nMemoNotes.Lines[5]=never\r\n"
        "ComboBoxKind.Items[0]=A\r\nComboBoxKind.Items[1]=\r\nComboBoxKind.Items[3]=D\r\n"
        "RadioGroupMode.Caption=Modus\r\nRadioGroupMode.Items[1]=langsam\r\n"
        "TabSheetFirst.Caption=Erste\r\nActionSave.Caption=Sichern\r\nActionSave.Hint=Projekt sichern\r\n"
        "LabelMessage.Caption=from the file\r\n[Misc]\r\nButtonGo.Caption=wrong section\r\n");
    // The lowercase section and key names in the file must still match the HistoryForm window and
    // its LabelInfo label.
    TranslateForm(fixture.window);

    EXPECT_EQ(fixture.window.windowTitle(), QStringLiteral("Verlauf"));
    EXPECT_EQ(fixture.label->text(), QStringLiteral("Info"));  // an empty caption keeps the built-in one
    EXPECT_EQ(fixture.label->toolTip(), QStringLiteral("Tipp"));
    EXPECT_EQ(fixture.button->text(), QStringLiteral("Los"));
    // Lines[1] empties "two", Lines[2] turns "three" into "drei", and Lines[5] lies past the three
    // lines, so it adds nothing.
    EXPECT_EQ(fixture.memo->toPlainText(), QStringLiteral("one\n\ndrei"));  // present and empty empties
    EXPECT_EQ(fixture.list->count(), 3);
    EXPECT_EQ(fixture.list->itemText(0), QStringLiteral("A"));
    // The empty Items[1] leaves "b", and Items[3] lies past the three items, so the count stays 3.
    EXPECT_EQ(fixture.list->itemText(1), QStringLiteral("b"));
    EXPECT_EQ(fixture.list->currentIndex(), 2);
    EXPECT_EQ(fixture.group->title(), QStringLiteral("Modus"));
    // Items[1] of the radio group renames the second radio button in creation order.
    EXPECT_EQ(fixture.RadioTexts(), (QStringList{"fast", "langsam"}));
    EXPECT_EQ(fixture.tabs->tabText(0), QStringLiteral("Erste"));
    EXPECT_EQ(fixture.action->text(), QStringLiteral("Sichern"));
    EXPECT_EQ(fixture.action->toolTip(), QStringLiteral("Projekt sichern"));
    EXPECT_EQ(fixture.message->text(), QStringLiteral("run-time text"));
}

TEST(TranslateForm, WithoutAFileOrSectionTheBuiltInTextsStay) {
    testing::UiApplication();
    TFixtureWindow fixture;
    // No language file is in force yet, so this call must change nothing.
    TranslateForm(fixture.window);
    // This file has only a UserForm section, which does not match the HistoryForm window.
    testing::TLanguageFileInForce file("[UserForm]\r\nButtonGo.Caption=Los\r\n");
    TranslateForm(fixture.window);
    EXPECT_EQ(fixture.window.windowTitle(), QStringLiteral("Built-in"));
    EXPECT_EQ(fixture.button->text(), QStringLiteral("Go"));
}

// Every window section of the shipped English file names components of that window.
TEST(TranslateForm, TheEnglishWindowSectionsNameRealComponentsAndApplyOnShow) {
    testing::UiApplication();
    // The file is read from the source tree through the ORVANE_SOURCE_DIR macro rather than from
    // an installed copy.
    QFile english(QStringLiteral(ORVANE_SOURCE_DIR "/resources/Language/English.plf"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    auto file = std::make_shared<const TLanguageFile>(TLanguageFile::FromBytes(english.readAll()));
    QTemporaryDir dir;
    // The form's settings file lies in the temporary directory, which is removed together with
    // dir.
    UserForm users(dir.filePath(QStringLiteral("orvane.ini")));
    // Caption names the window title rather than a component, so it is skipped. For the other
    // keys, the part before the first dot is the component name, for example "ButtonAdd.Caption"
    // gives "ButtonAdd".
    for (const QString& key : file->Keys(QStringLiteral("UserForm"))) {
        if (key == QLatin1String("Caption"))
            continue;
        const QString name = key.section(QLatin1Char('.'), 0, 0);
        EXPECT_NE(users.findChild<QObject*>(name), nullptr) << key.toStdString();
    }
    SetLanguageFile(std::make_shared<const TLanguageFile>(
        TLanguageFile::FromBytes("[UserForm]\r\nCaption=Benutzer\r\nButtonAdd.Caption=Neu\r\n")));
    // The texts appear only once the form is shown, since that is when translation is applied.
    users.show();
    EXPECT_EQ(users.windowTitle(), QStringLiteral("Benutzer"));
    EXPECT_EQ(users.findChild<QPushButton*>(QStringLiteral("ButtonAdd"))->text(), QStringLiteral("Neu"));
    users.hide();
    // This clears the global language file so that later tests start without one.
    SetLanguageFile(nullptr);
}

}  // namespace
}  // namespace orvane
