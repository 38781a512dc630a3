// The main window offscreen over the fake bus library: the gating applied to menus and
// tool bar, the project flows (open, save, switch, refuse) with scripted boxes and file
// dialogs, the screen's size, dropped files, F1 … F8, the mouse hook, and a screenshot.
#include "UiApplication.h"
#include "bus/SessionFixture.h"
#include "devices/DeviceTestHost.h"

#include "maintenance/TestModeForm.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/PlacementStore.h"
#include "platform/ProgramFolders.h"
#include "platform/RestartLauncher.h"
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "mainwindow/PrintLayout.h"
#include "ui/MainFormEditing.h"
#include "ui/MainFormWindows.h"
#include "ui/WatchesListForm.h"
#include "watches/WatchTypes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

namespace orvane::testing {
namespace {

using C = TCommand;

// File dialogs answering from a script; every request is kept.
class TDialogScript : public TFileDialogs {
public:
    // Installs itself as the program's file dialogs on construction and restores the previous ones
    // on destruction, so the script lasts exactly as long as its scope.
    TDialogScript() : previous_(SetFileDialogs(this)) {}
    ~TDialogScript() override { SetFileDialogs(previous_); }
    // Opening takes the next scripted answer without recording the request.
    std::optional<QString> OpenFile(const TFileDialogRequest& request) override { return Answer(request); }
    // Saving records the dialog title, which the untitled-save test compares, and then takes the
    // next answer.
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
        saves.append(request.Title);
        return Answer(request);
    }
    // Answers are used from the front, and once they run out every dialog returns no path.
    std::deque<std::optional<QString>> answers;
    QStringList saves;

private:
    // The request is ignored, so answers go strictly by call order, whichever dialog asks.
    std::optional<QString> Answer(const TFileDialogRequest&) {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    TFileDialogs* previous_;
};

// Builds a watch record of the given type whose description repeats its reference, placed and
// sized by the rectangle.
TSetData Watch(const QString& type, const QString& reference, QRect place) {
    TSetData record;
    record.WatchType = type;
    record.Reference = reference;
    record.Description = reference;
    record.Left = place.x();
    record.Top = place.y();
    record.Width = place.width();
    record.Height = place.height();
    return record;
}

// Holds what WriteProject puts into a project: the level it needs, the screen resolution and the
// watches. The defaults give an empty 1024x768 project at level 0.
struct TProjectFile {
    int Level = 0;
    QString Resolution = QStringLiteral("1024x768");
    std::vector<TSetData> Watches;
};

// Writes a project as the program saves it (valid key).
void WriteProject(const QString& path, const TProjectFile& file) {
    // The host gets User 4 and the file's level, and each record becomes an element on it before
    // the XML project saves them all. A failed save is reported as a test failure.
    TStandaloneProjectHost host;
    host.User = 4;
    host.Level = file.Level;
    host.ScreenResolution = file.Resolution;
    for (const TSetData& record : file.Watches)
        host.CreateElement(record);
    TXMLProject project(host);
    ASSERT_TRUE(project.SaveProjectFiles(path)) << path.toStdString();
}

// Reads the whole file, or returns an empty array when the file cannot be opened.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TMainWindowRig {
    // Creates the application, a temporary data folder with a Projects folder inside, and the main
    // form over the fake library on the bus. The session runs on the manual clock and timers, with
    // a waiter bound to that clock.
    TMainWindowRig() {
        UiApplication();
        projectDir = QDir(data.path()).filePath(QStringLiteral("Projects"));
        QDir().mkpath(projectDir);
        TSessionSeams seams{&clock, timers.Factory(), std::make_unique<TVirtualWaiter>(clock)};
        form = std::make_unique<TMainForm>(
            TMainFormOptions{{QString(), data.path()}, std::make_unique<TFakeLibrarySource>(bus), std::move(seams)});
        form->resize(1000, 700);
    }
    // The form is released first, while the bus, clock, timers and data folder it was built over
    // still exist.
    ~TMainWindowRig() { form.reset(); }

    // Writes the project into the Projects folder under the given name and returns its path.
    QString Project(const QString& name, const TProjectFile& file = {}) {
        const QString path = QDir(projectDir).filePath(name);
        WriteProject(path, file);
        return path;
    }
    // Sets an editor user at the given level, then re-applies editor mode and the tool bar gating
    // for that user.
    void BecomeEditor(int level = 4) {
        form->Life().User = TCurrentUser{QStringLiteral("Editor"), level, true};
        form->UpdateEditorMode();
        form->UpdateToolBars();
    }
    // Every project below the data folder in the selector (editor mode lists them all);
    // the first one loads through the load timer.
    void FillSelector() {
        form->GetProjectFiles();
        // QTRY_VERIFY keeps processing events until the load timer has stopped, and fails after
        // its default timeout.
        QTRY_VERIFY(!form->LoadProjectTimer().isActive());
    }
    QAction& Command(TCommand command) { return form->Command(command); }
    QMenu* Menu(const char* name) { return form->findChild<QMenu*>(QString::fromLatin1(name)); }

    // Declared first, so it is built before everything else in the rig and destroyed after it.
    TTraceRecorder trace;
    QTemporaryDir data;
    QString projectDir;
    TFakeBus bus;
    TManualClock clock;
    TManualTimers timers;
    std::unique_ptr<TMainForm> form;
};

TEST(MainWindow, MenusAndToolBarFollowTheGating) {
    TMainWindowRig rig;
    // Run mode, nothing open: editor entries and menus hidden, Save has no target, the
    // chart window opens, the screen capture is there.
    EXPECT_FALSE(rig.Command(C::New).isVisible());
    EXPECT_FALSE(rig.Menu("MenuAdvanced")->menuAction()->isVisible());
    EXPECT_FALSE(rig.Menu("MenuEdit")->menuAction()->isVisible());
    EXPECT_FALSE(rig.Command(C::Save).isEnabled());
    EXPECT_TRUE(rig.Command(C::ShowHideChart).isEnabled());
    EXPECT_TRUE(rig.Command(C::Screenshot).isVisible());
    EXPECT_TRUE(rig.Command(C::Screenshot).isEnabled());
    EXPECT_TRUE(rig.Command(C::Celsius).isChecked());
    // In run mode the coordinate panel is hidden, and so is the tool action named OpenToolAction.
    EXPECT_FALSE(rig.form->CoordinatePanel().isVisibleTo(rig.form.get()));
    EXPECT_FALSE(rig.form->findChild<QAction*>(QStringLiteral("OpenToolAction"))->isVisible());

    rig.BecomeEditor();
    EXPECT_TRUE(rig.Command(C::New).isVisible());
    EXPECT_TRUE(rig.Menu("MenuAdvanced")->menuAction()->isVisible());
    EXPECT_TRUE(rig.Command(C::Save).isEnabled());  // the editor saves as
    EXPECT_TRUE(rig.Command(C::Undo).isVisible());
    // Undo is shown to the editor but stays disabled while there is nothing to undo.
    EXPECT_FALSE(rig.Command(C::Undo).isEnabled());
    EXPECT_TRUE(rig.form->CoordinatePanel().isVisibleTo(rig.form.get()));

    // A device that supports reset lockout shows the command once a menu opens.
    rig.form->Program().Devices().DeviceList()[1].CMDFrameSupport_ResetLockout = true;
    // The flag is set on device 1 only, and the command stays hidden until the device menu's
    // aboutToShow re-evaluates it.
    EXPECT_FALSE(rig.Command(C::ResetLockout).isVisible());
    emit rig.Menu("MenuDevice")->aboutToShow();
    EXPECT_TRUE(rig.Command(C::ResetLockout).isVisible());

    // Connected with the screen update held: the note shows.
    rig.form->SetStartStopEnabled(false);
    // Start is off and Stop is on. Enabling the update timer hides the note again.
    EXPECT_FALSE(rig.Command(C::Start).isEnabled());
    EXPECT_TRUE(rig.Command(C::Stop).isEnabled());
    EXPECT_TRUE(rig.form->PausedNote().isVisibleTo(rig.form.get()));
    rig.form->SetUpdateTimerEnabled(true);
    EXPECT_FALSE(rig.form->PausedNote().isVisibleTo(rig.form.get()));
    rig.form->SetUpdateTimerEnabled(false);
    // Once start/stop is enabled again, the note stays hidden even with the timer off.
    rig.form->SetStartStopEnabled(true);
    EXPECT_FALSE(rig.form->PausedNote().isVisibleTo(rig.form.get()));

    // Fahrenheit and Celsius act as one exclusive choice.
    rig.Command(C::Fahrenheit).trigger();
    EXPECT_TRUE(rig.Command(C::Fahrenheit).isChecked());
    EXPECT_FALSE(rig.Command(C::Celsius).isChecked());
    SaveScreenshot(*rig.form, QStringLiteral("main-window-editor-empty"));
}

TEST(MainWindow, ALegacyProjectOpensModifiedAndSavesAsXml) {
    TMainWindowRig rig;
    // A saved XML project in the same folder, checked at the end to show that saving the legacy
    // project leaves it alone.
    const QString xml = rig.Project(QStringLiteral("Source.xml"), {0, QStringLiteral("1024x768"),
                                                                   {Watch(WatchType::StaticText, "Hello", {10, 10, 80, 20})}});
    // The legacy file: a settings header and one static text line, written by the reader's
    // own counterpart.
    const QString ppf = QDir(rig.projectDir).filePath(QStringLiteral("Old.ppf"));
    {
        QFile file(ppf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ProjectSettings]\r\n# Version=2.1\r\n# NumberOfObjects=0\r\n# Resolution=1024x768\r\n");
    }
    test::TScriptedMessageBoxes boxes;
    TDialogScript dialogs;
    // The one scripted answer makes Open pick the legacy file, which then opens counted as
    // modified.
    dialogs.answers = {ppf};
    rig.Command(C::Open).trigger();
    EXPECT_EQ(rig.form->Projects().ProjectFile, ppf);
    EXPECT_TRUE(rig.form->Projects().Modified());

    // Save writes Old.xml beside the legacy file, takes it as the project file and clears the
    // modified state.
    rig.Command(C::Save).trigger();
    const QString saved = QDir(rig.projectDir).filePath(QStringLiteral("Old.xml"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(QFile::exists(ppf));  // the legacy file stays as it is
    EXPECT_EQ(rig.form->Projects().ProjectFile, saved);
    EXPECT_FALSE(rig.form->Projects().Modified());
    EXPECT_TRUE(QFile::exists(xml));
}

TEST(MainWindow, UntitledAsksForANameAndSavingWhileLoadingDoesNothing) {
    TMainWindowRig rig;
    rig.BecomeEditor();
    test::TScriptedMessageBoxes boxes;
    TDialogScript dialogs;
    OnNextModal([](QWidget* preferences) { preferences->close(); });  // New opens Preferences
    rig.Command(C::New).trigger();
    EXPECT_EQ(rig.form->Projects().ProjectFile, QStringLiteral("Untitled"));

    const QString chosen = QDir(rig.projectDir).filePath(QStringLiteral("Fresh.xml"));
    // Saving Untitled asks once for a name through the save dialog, then writes the project to the
    // chosen path and switches to it.
    dialogs.answers = {chosen};
    rig.Command(C::Save).trigger();
    EXPECT_EQ(dialogs.saves, QStringList{QStringLiteral("Msg_Save_Project")});
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(rig.form->Projects().ProjectFile, chosen);

    // SaveProject refuses while a project is being worked on. The flag is reset afterwards so the
    // rig's teardown starts from the normal state.
    rig.form->Projects().WorkingOnProject = true;
    EXPECT_FALSE(rig.form->Projects().SaveProject(chosen));
    rig.form->Projects().WorkingOnProject = false;
}

TEST(MainWindow, ARefusedLevelLeavesNothingToSave) {
    TMainWindowRig rig;
    // The project needs level 3 while the rig stays in run mode, so opening it is refused with
    // exactly one box.
    const QString path = rig.Project(QStringLiteral("Service.xml"),
                                     {3, QStringLiteral("1024x768"), {Watch(WatchType::StaticText, "Secret", {5, 5, 50, 20})}});
    const QByteArray before = Bytes(path);
    test::TScriptedMessageBoxes boxes;
    TDialogScript dialogs;
    dialogs.answers = {path};
    boxes.Answer(mrOk);
    rig.Command(C::Open).trigger();
    EXPECT_EQ(boxes.Shown, QStringList{QStringLiteral("Msg_Error_Project_Not_Allowed")});
    // After the refusal nothing is loaded, Save is off, SaveProject fails and the file keeps its
    // bytes.
    EXPECT_TRUE(rig.form->Projects().ProjectFile.isEmpty());
    EXPECT_TRUE(rig.form->ActiveElements().isEmpty());
    EXPECT_TRUE(rig.form->PassiveElements().isEmpty());
    EXPECT_FALSE(rig.Command(C::Save).isEnabled());
    EXPECT_FALSE(rig.form->Projects().SaveProject());
    EXPECT_EQ(Bytes(path), before);
}

TEST(MainWindow, CancelAtTheChangedQuestionKeepsTheProjectAndTheSelector) {
    TMainWindowRig rig;
    const QString first = rig.Project(QStringLiteral("A.xml"));
    const QString second = rig.Project(QStringLiteral("B.xml"));
    rig.BecomeEditor();
    rig.FillSelector();
    // Both projects are listed and the first is loaded. Entries are named by function key and base
    // name, as in "F1 - A".
    ASSERT_EQ(rig.form->ProjectSelector().count(), 2);
    ASSERT_EQ(rig.form->Projects().ProjectFile, first);
    EXPECT_EQ(rig.form->ProjectSelector().itemText(0), QStringLiteral("F1 - A"));

    rig.form->ProjectModified();
    test::TScriptedMessageBoxes boxes;
    // F2 asks because the project is modified. Cancel keeps A loaded and modified with the
    // selector on entry 0, and No at the next F2 then loads B without saving A.
    boxes.Answer(mrCancel);
    QTest::keyClick(rig.form.get(), Qt::Key_F2);
    QTRY_VERIFY(!rig.form->LoadProjectTimer().isActive());
    EXPECT_EQ(boxes.Shown, QStringList{QStringLiteral("Msg_Project_Changed")});
    EXPECT_EQ(rig.form->Projects().ProjectFile, first);
    EXPECT_TRUE(rig.form->Projects().Modified());
    EXPECT_EQ(rig.form->ProjectSelector().currentIndex(), 0);

    boxes.Answer(mrNo);
    QTest::keyClick(rig.form.get(), Qt::Key_F2);
    QTRY_COMPARE(rig.form->Projects().ProjectFile, second);
    EXPECT_EQ(rig.form->ProjectSelector().currentIndex(), 1);
}

TEST(MainWindow, FunctionKeysLoadExistingEntriesOnly) {
    TMainWindowRig rig;
    rig.Project(QStringLiteral("A.xml"));
    const QString second = rig.Project(QStringLiteral("B.xml"));
    rig.BecomeEditor();
    rig.FillSelector();
    QTest::keyClick(rig.form.get(), Qt::Key_F3);  // only two entries: nothing
    EXPECT_FALSE(rig.form->LoadProjectTimer().isActive());
    EXPECT_EQ(rig.form->ProjectSelector().currentIndex(), 0);
    QTest::keyClick(rig.form.get(), Qt::Key_F2);
    QTRY_COMPARE(rig.form->Projects().ProjectFile, second);
    // The entry shown loads again when chosen.
    QTest::keyClick(rig.form.get(), Qt::Key_F2);
    // Choosing the entry already shown starts the load timer again and reloads the same project.
    EXPECT_TRUE(rig.form->LoadProjectTimer().isActive());
    QTRY_VERIFY(!rig.form->LoadProjectTimer().isActive());
    EXPECT_EQ(rig.form->Projects().ProjectFile, second);
}

TEST(MainWindow, AnUnlimitedHeightFollowsTheLowestElement) {
    TMainWindowRig rig;
    const QString path = rig.Project(QStringLiteral("Tall.xml"),
                                     {0, QStringLiteral("1024xInfinity"),
                                      {Watch(WatchType::StaticText, "Top", {10, 10, 100, 20}),
                                       Watch(WatchType::Shape, "Bottom", {10, 860, 100, 40})}});
    test::TScriptedMessageBoxes boxes;
    ASSERT_TRUE(rig.form->Projects().OpenProject(path));
    EXPECT_TRUE(rig.form->Screen().InfinityY());
    EXPECT_EQ(rig.form->Screen().Extents().XRes, 1024);
    // The expected heights are 920 in run mode, which is 20 past the lowest bottom at 860 + 40 =
    // 900. In editor mode the expected height is 1220.
    EXPECT_EQ(rig.form->Screen().Extents().YRes, 920);
    rig.BecomeEditor();
    rig.form->RepaintObjects();
    EXPECT_EQ(rig.form->Screen().Extents().YRes, 1220);
}

TEST(MainWindow, ElementsOutsideTheSizeMoveOnlyForLevelFourOnYes) {
    TMainWindowRig rig;
    // At 800x600 the second text runs from 780 to 880, past the width, while the first text ends
    // inside it.
    const QString path = rig.Project(QStringLiteral("Wide.xml"),
                                     {0, QStringLiteral("800x600"),
                                      {Watch(WatchType::StaticText, "Inside", {600, 10, 100, 20}),
                                       Watch(WatchType::StaticText, "Outside", {780, 40, 100, 20})}});
    test::TScriptedMessageBoxes boxes;
    ASSERT_TRUE(rig.form->Projects().OpenProject(path));  // level 0: not asked
    TWatchModel& outside = *rig.form->PassiveElements().at(1);
    EXPECT_EQ(outside.DataRecord.Left, 780);

    rig.BecomeEditor(4);
    // At level 4 the check asks once, and Yes moves the outside element.
    boxes.Answer(mrYes);
    rig.form->CheckButtonLevels(4);
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(boxes.Shown.first().startsWith(QStringLiteral("Some watches exceed the screen resolution")));
    // Moved 5 pixels right of the rightmost element inside (a static text takes its text's width).
    const TSetData& inside = rig.form->PassiveElements().at(0)->DataRecord;
    const QPoint fitted(inside.Left + inside.Width + 5, 5);
    EXPECT_EQ(QPoint(outside.DataRecord.Left, outside.DataRecord.Top), fitted);
    // The element's widget moves with its record.
    EXPECT_EQ(rig.form->Screen().WidgetOf(outside)->pos(), fitted);
}

TEST(MainWindow, ButtonsOfEveryKindAreGatedByLevel) {
    TMainWindowRig rig;
    test::TScriptedMessageBoxes boxes;
    // A read-error-log button that needs level 2 is disabled at level 1 and enabled at level 2.
    TSetData button = Watch(WatchType::ReadErrorLogButton, "Log", {10, 10, 80, 25});
    button.UserLevel = 2;
    TWatchModel* element = rig.form->Projects().Elements().CreateObject(button, -1);
    ASSERT_NE(element, nullptr);
    rig.form->CheckButtonLevels(1);
    EXPECT_FALSE(rig.form->Screen().WidgetOf(*element)->isEnabled());
    rig.form->CheckButtonLevels(2);
    EXPECT_TRUE(rig.form->Screen().WidgetOf(*element)->isEnabled());
}

TEST(MainWindow, OnlyTheFirstDroppedFileOpensAndOnlyWhenItIsCsv) {
    TMainWindowRig rig;
    test::TScriptedMessageBoxes boxes;
    QStringList opened;
    // Dropped CSV files go to this recorder instead of the chart.
    rig.form->OpenLogFileInChart = [&opened](const QString& file) { opened.append(file); };
    // Of three CSV files only the first one opens.
    rig.form->FilesDropped({QStringLiteral("/l/one.csv"), QStringLiteral("/l/two.csv"), QStringLiteral("/l/three.csv")});
    EXPECT_EQ(opened, QStringList{QStringLiteral("/l/one.csv")});
    // A drop whose first file is not CSV opens nothing and shows one message, even though its
    // second file is CSV.
    rig.form->FilesDropped({QStringLiteral("/l/p.xml"), QStringLiteral("/l/two.csv")});
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(boxes.Shown, QStringList{QStringLiteral("Allowed only the CSV files")});
}

// Records the presses it receives.
class TPressRecorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<QPoint> presses;

protected:
    // Positions are kept in the widget's own coordinates.
    void mousePressEvent(QMouseEvent* event) override { presses.append(event->position().toPoint()); }
};

TEST(MainWindow, APressGoesToTheVisibleElementItBelongsTo) {
    TMainWindowRig rig;
    // Every element widget becomes a press recorder, so each one reports the presses it receives.
    rig.form->Screen().SetElementFactory(
        [](TWatchModel&, QWidget* parent) -> QWidget* { return new TPressRecorder(parent); });
    TWatchElements& elements = rig.form->Projects().Elements();
    TWatchModel* shape = elements.CreateObject(Watch(WatchType::Shape, "Frame", {0, 0, 300, 200}), -1);
    TWatchModel* button = elements.CreateObject(Watch(WatchType::RamButton, "Go", {20, 20, 60, 30}), -1);
    TWatchModel* hidden = elements.CreateObject(Watch(WatchType::RamValue, "Hidden", {20, 20, 60, 30}), -1);
    rig.form->show();
    TProjectScreen& screen = rig.form->Screen();
    screen.WidgetOf(*hidden)->hide();
    screen.WidgetOf(*shape)->raise();  // the shape lies on top of the button
    auto& shapeWidget = static_cast<TPressRecorder&>(*screen.WidgetOf(*shape));
    auto& buttonWidget = static_cast<TPressRecorder&>(*screen.WidgetOf(*button));

    // The press at (30, 25) on the top shape lands on the button at (20, 20) below it and arrives
    // there as (10, 5). The hidden value at the same place is passed over. The press at (200, 150)
    // hits no button, so the shape keeps it.
    QTest::mousePress(&shapeWidget, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(buttonWidget.presses, QList<QPoint>{QPoint(10, 5)});
    EXPECT_TRUE(shapeWidget.presses.isEmpty());
    QTest::mousePress(&shapeWidget, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(shapeWidget.presses, QList<QPoint>{QPoint(200, 150)});
}

// Records the restart instead of starting a program.
class TLaunchRecorder : public TRestartLauncher {
public:
    // Installed as the restart launcher for its scope, and the previous launcher is restored on
    // destruction.
    TLaunchRecorder() : previous_(SetRestartLauncher(this)) {}
    ~TLaunchRecorder() override { SetRestartLauncher(previous_); }
    bool Launch(const QString& program, const QStringList& arguments) override {
        // Each launch is stored as the program and its arguments joined by '|', and is reported as
        // started.
        launches.append(program + QLatin1Char('|') + arguments.join(QLatin1Char('|')));
        return true;
    }
    QStringList launches;

private:
    TRestartLauncher* previous_;
};

// The program with its life cycle over the fake library, shown.
std::unique_ptr<TMainForm> LifeCycleProgram(const QString& dataDir, TFakeBus& bus, TManualClock& clock,
                                            TManualTimers& timers, const TStartUpEnvironment& environment) {
    // Builds the main form with the given start-up environment over the fake library and shows it.
    // Unlike the rig, here the caller starts and ends the program.
    TSessionSeams seams{&clock, timers.Factory(), std::make_unique<TVirtualWaiter>(clock)};
    auto form = std::make_unique<TMainForm>(
        TMainFormOptions{{QString(), dataDir}, std::make_unique<TFakeLibrarySource>(bus), std::move(seams)},
        environment);
    form->show();
    return form;
}

TEST(MainWindow, RestartClosesAndStartsTheProgramWithItsArgumentsAndSkipInteraction) {
    UiApplication();
    QTemporaryDir data;
    TFakeBus bus;
    TManualClock clock;
    TManualTimers timers;
    // Placement is stored in a file inside the temporary folder.
    TPlacementStore placement(QDir(data.path()).filePath(QStringLiteral("placement.conf")));
    TStartUpEnvironment environment;
    environment.Folders = ProgramFoldersFor(data.path());
    environment.ProgramFile = QStringLiteral("/opt/orvane/orvane");
    // An argument with a blank and a semicolon, which the launch passes on as one argument.
    environment.Arguments = {QStringLiteral("--data-dir"), data.path(), QStringLiteral("a b;c")};
    environment.Placement = &placement;
    TLaunchRecorder launcher;
    test::TScriptedMessageBoxes boxes;
    {
        const std::unique_ptr<TMainForm> program = LifeCycleProgram(data.path(), bus, clock, timers, environment);
        TMainForm& form = *program;
        boxes.Answer(mrOk);  // no language files in this data folder
        form.Start();
        EXPECT_EQ(boxes.Shown, QStringList{QStringLiteral("Language error")});
        EXPECT_TRUE(QFile::exists(environment.Folders.IniFileName));  // the first start writes it
        // An editor sees the change log once per version.
        const QString version = QApplication::applicationVersion();
        // With this version set, becoming editor opens the change log. After it is deleted, a
        // second update opens none, and the version is then restored.
        QApplication::setApplicationVersion(QStringLiteral("9.8.7.6"));
        form.Life().User = TCurrentUser{QStringLiteral("Editor"), 4, true};
        form.UpdateEditorMode();
        EXPECT_NE(form.findChild<QWidget*>(QStringLiteral("ChangeLogForm")), nullptr);
        delete form.findChild<QWidget*>(QStringLiteral("ChangeLogForm"));
        form.UpdateEditorMode();
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("ChangeLogForm")), nullptr);
        QApplication::setApplicationVersion(version);
        // Restart hides the form, and ProgramEnd finishes the program before the form is destroyed
        // at the end of the block.
        form.Command(C::RestartOrvane).trigger();
        EXPECT_FALSE(form.isVisible());
        form.ProgramEnd();
    }
    // The launch repeats the program and each start argument in order, then adds two arguments of
    // its own.
    EXPECT_EQ(launcher.launches,
              QStringList{QStringLiteral("/opt/orvane/orvane|--data-dir|") + data.path() +
                          QStringLiteral("|a b;c|\\q7mv4|\\skip_interaction")});  // editor mode
}

// A restart while logging: the restarted program gets "\resume_logging" and, in the first
// project it opens, logs on into the same file; its chart window, open at the restart,
// opens again.
TEST(MainWindow, ARestartWhileLoggingContinuesTheLogAndReopensTheChart) {
    UiApplication();
    QTemporaryDir data;
    TFakeBus bus;
    TManualClock clock;
    TManualTimers timers;
    TStartUpEnvironment environment;
    environment.Folders = ProgramFoldersFor(data.path());
    environment.ProgramFile = QStringLiteral("/opt/orvane/orvane");
    TLaunchRecorder launcher;
    test::TScriptedMessageBoxes boxes;
    // The log file, and a project whose single value watch is logged.
    const QString logFile = QDir(data.path()).filePath(QStringLiteral("night_001.csv"));
    TSetData logged = Watch(WatchType::RamValue, QStringLiteral("T_FLOW"), {10, 10, 80, 20});
    logged.Log = true;
    const QString project = QDir(data.path()).filePath(QStringLiteral("Night.xml"));
    WriteProject(project, {0, QStringLiteral("1024x768"), {logged}});
    // Runs one program life: start with the given arguments, open the project, do the work,
    // restart and end. Each call adds one launch, and an ASSERT inside leaves only this lambda.
    const auto run = [&](const QStringList& arguments, const std::function<void(TMainForm&)>& work) {
        environment.Arguments = arguments;
        const std::unique_ptr<TMainForm> program = LifeCycleProgram(data.path(), bus, clock, timers, environment);
        TMainForm& form = *program;
        boxes.Answer(mrOk);  // no language files in this data folder
        form.Start();
        ASSERT_TRUE(form.Projects().OpenProject(project));
        work(form);
        form.Command(C::RestartOrvane).trigger();
        form.ProgramEnd();
    };
    // The first life creates the log, starts logging and opens the chart, so both are active at
    // the restart.
    run({}, [&](TMainForm& form) {
        ASSERT_TRUE(form.Windows().DataLog().CreateLogFile(logFile, QStringLiteral("night")));
        form.Windows().DataLog().StartLogging();
        form.Command(C::ShowHideChart).trigger();
    });
    ASSERT_EQ(launcher.launches.size(), 1);
    EXPECT_TRUE(launcher.launches[0].endsWith(QStringLiteral("|\\resume_logging|\\skip_interaction")))
        << launcher.launches[0].toStdString();
    // The second life starts with the flag the first launch passed. The project it opens logs on
    // into the same file and shows the chart again.
    run({QStringLiteral("\\resume_logging")}, [&](TMainForm& form) {
        EXPECT_TRUE(form.Windows().ChartVisible());
        EXPECT_TRUE(form.Windows().LoggingOn());
        EXPECT_EQ(form.Projects().Host().LogSettings().LogFile, logFile);
        form.Windows().DataLog().StopLogging();
        ASSERT_TRUE(form.Projects().OpenProject(project));  // the switch is spent
        EXPECT_FALSE(form.Windows().LoggingOn());
    });
    // Logging was stopped before the second restart, so that launch no longer asks to resume.
    EXPECT_FALSE(launcher.launches[1].contains(QStringLiteral("resume_logging")));
}

// The chart (F12) shows and hides, the Language menu stands before Help (hidden with one
// language file), and a maintenance command while the bus is stopped says so and does
// nothing.
TEST(MainWindow, ChartLanguageAndMaintenanceCommandsReachTheirWindows) {
    TMainWindowRig rig;
    // The command toggles the chart on and then off.
    rig.Command(C::ShowHideChart).trigger();
    EXPECT_TRUE(rig.form->Windows().ChartVisible());
    rig.Command(C::ShowHideChart).trigger();
    EXPECT_FALSE(rig.form->Windows().ChartVisible());

    QMenu* language = rig.Menu("LanguageMenu");
    ASSERT_NE(language, nullptr);
    // The language menu stands directly before Help in the menu bar.
    const QList<QAction*> menus = rig.form->menuBar()->actions();
    EXPECT_EQ(menus.indexOf(language->menuAction()) + 1,
              menus.indexOf(rig.Menu("MenuHelp")->menuAction()));

    test::TScriptedMessageBoxes boxes;
    boxes.Answer(mrOk);
    // Read parameter set with the bus stopped shows one box, answered Ok.
    rig.Command(C::ReadParameterset).trigger();
    ASSERT_EQ(boxes.Shown.size(), 1);

    // The test-mode window opens for the selected device; a written output-bit watch sets
    // its bit there.
    rig.Command(C::TestmodeOutputBytes).trigger();
    auto* testMode = rig.form->findChild<TTestModeForm*>();
    ASSERT_NE(testMode, nullptr);
    EXPECT_TRUE(testMode->isVisible());
    EXPECT_FALSE(rig.form->Windows().TestModeActive());
    rig.form->Windows().ToggleTestModeBit(12, true);
    // Blanks are removed from the field before its bit characters are read.
    EXPECT_EQ(testMode->findChild<QLineEdit*>(QStringLiteral("leOutputBytes"))->text().remove(' ').mid(11, 1), "1");
    testMode->close();
}

TEST(MainWindow, ScreenshotOfASmallProject) {
    TMainWindowRig rig;
    // Seven elements of different kinds on a page of unlimited height.
    const QString path = rig.Project(
        QStringLiteral("Boiler.xml"),
        {0, QStringLiteral("1024xInfinity"),
         {Watch(WatchType::StaticText, "Boiler 1", {20, 15, 200, 24}),
          Watch(WatchType::RamValue, "Flow temperature", {20, 50, 160, 24}),
          Watch(WatchType::RamValue, "Return temperature", {20, 80, 160, 24}),
          Watch(WatchType::Flag, "Burner on", {200, 50, 120, 24}),
          Watch(WatchType::Gauge, "Fan speed", {360, 50, 140, 140}),
          Watch(WatchType::RamButton, "Set point", {200, 80, 120, 24}),
          Watch(WatchType::Shape, "Pump", {20, 120, 300, 70})}});
    rig.BecomeEditor();
    // The selector loads this single project, and its seven elements are split between the active
    // and passive lists.
    rig.FillSelector();
    EXPECT_EQ(rig.form->Projects().ProjectFile, path);
    EXPECT_EQ(rig.form->ActiveElements().size() + rig.form->PassiveElements().size(), 7);
    TProjectScreen::TLook look = rig.form->Screen().Look();
    // The grid is turned on at 10 pixels and the window sized to 1280x640 for the screenshot.
    look.ShowGrid = true;
    look.GridSize = 10;
    rig.form->Screen().SetLook(look);
    rig.form->resize(1280, 640);
    SaveScreenshot(*rig.form, QStringLiteral("main-window"));
}

// Clearing the screen (New, Open) deletes the element whose value is being entered and
// whose value waits to be written: the dialog closes and the value is dropped.
TEST(MainWindow, ClearingTheScreenEndsTheEntryAndDropsThePendingValue) {
    TMainWindowRig rig;
    // An editable E2prom value on bus 1, so the value dialog can open and a new value can wait to
    // be written.
    TSetData setPoint = Watch(WatchType::E2promValue, "P_CH_SETPOINT", {10, 10, 200, 22});
    setPoint.BusAddress = 1;
    setPoint.AlterValue = true;
    const QString path = rig.Project(QStringLiteral("Entry.xml"), {0, QStringLiteral("1024x768"), {setPoint}});
    test::TScriptedMessageBoxes boxes;
    ASSERT_TRUE(rig.form->Projects().OpenProject(path));
    TWatchModel& element = *rig.form->ActiveElements().first();
    TMainElementHost& elements = rig.form->Elements();
    ASSERT_NE(elements.Widgets().Find(element), nullptr);

    elements.OpenValueInput(element);
    ASSERT_TRUE(elements.InputForm().isVisible());
    // 55 is accepted as the value waiting for this element.
    ASSERT_TRUE(rig.form->Cycle().SetNewValue(element, QStringLiteral("55")));
    // Clearing the elements closes the dialog, drops its element, and empties the waiting value
    // and its visual.
    rig.form->Projects().Elements().Clear();
    EXPECT_FALSE(elements.InputForm().isVisible());
    EXPECT_EQ(elements.InputForm().Element(), nullptr);
    EXPECT_TRUE(rig.form->Cycle().NewValue().isEmpty());
    EXPECT_EQ(rig.form->Cycle().NewVisual(), nullptr);
    rig.form->UpdateWatches();  // a run after the clearing touches nothing that is gone
}

}  // namespace
}  // namespace orvane::testing

namespace orvane::testing {
namespace {

// An element hidden from the user's level stays hidden when it is placed again, and a
// level change shows and hides it at once.
TEST(MainWindow, AnElementHiddenFromTheLevelStaysHiddenWhenPlacedUntilTheLevelAllows) {
    TMainWindowRig rig;
    TSetData record = Watch(WatchType::StaticText, "Service note", {10, 10, 120, 20});
    // Hidden below level 3, and expected hidden at the rig's starting level.
    record.HideWatchForUserLevelLessThan = 3;
    TWatchModel* element = rig.form->Projects().Elements().CreateObject(record, -1);
    ASSERT_NE(element, nullptr);
    QWidget* widget = rig.form->Screen().WidgetOf(*element);
    EXPECT_FALSE(widget->isVisibleTo(&rig.form->Screen()));
    // Placing the element again after a settings change keeps it hidden.
    rig.form->Projects().Elements().SettingsChanged(*element);
    EXPECT_FALSE(widget->isVisibleTo(&rig.form->Screen()));
    // Levels 3, 2 and 4 show, hide and show the element again. Each change takes effect at
    // UpdateWatchesColors without placing it anew.
    for (const int level : {3, 2, 4}) {
        rig.form->Life().User.UserLevel = level;
        rig.form->UpdateWatchesColors();
        EXPECT_EQ(widget->isVisibleTo(&rig.form->Screen()), level >= 3) << level;
    }
}

// The watches list: opened by its command, a row per active watch with the mark of one
// outside the screen's size; choosing a row selects the element on the screen, and the
// screen's one selected element selects its row.
TEST(MainWindow, TheWatchesListShowsTheActiveWatchesAndSelectsOnTheScreen) {
    TMainWindowRig rig;
    // Burner reaches 590 + 24 = 614, past the height of 600, so it lies outside the screen.
    const QString path = rig.Project(QStringLiteral("List.xml"),
                                     {0, QStringLiteral("800x600"),
                                      {Watch(WatchType::StaticText, "Title", {10, 10, 100, 20}),
                                       Watch(WatchType::RamValue, "Flow", {20, 50, 160, 24}),
                                       Watch(WatchType::Flag, "Burner", {20, 590, 160, 24})}});
    test::TScriptedMessageBoxes boxes;
    rig.BecomeEditor();
    boxes.Answer(mrNo);  // the burner lies outside: not moved
    ASSERT_TRUE(rig.form->Projects().OpenProject(path));
    rig.form->show();
    rig.Command(C::ShowWatchesList).trigger();
    TWatchesListForm& window = rig.form->WatchesList();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(rig.Command(C::ShowWatchesList).isChecked());
    QTableWidget& list = window.List();
    // There are two rows, because the static title is not listed. Only Burner carries the outside
    // mark in its id column.
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.item(0, kListWatch)->text(), "Flow[ram value]");
    EXPECT_TRUE(list.item(0, kListId)->icon().isNull());
    EXPECT_FALSE(list.item(1, kListId)->icon().isNull());  // outside 800x600

    // Choosing row 1 selects Burner alone on the screen with its border, and the top field shows
    // its 590.
    list.selectRow(1);
    TWatchModel& burner = *rig.form->ActiveElements().at(1);
    ASSERT_EQ(rig.form->Elements().SelectedElements().size(), 1);
    EXPECT_EQ(&rig.form->Elements().SelectedElements().first()->Model(), &burner);
    EXPECT_TRUE(rig.form->Elements().SelectedElements().first()->Border());
    EXPECT_EQ(rig.form->findChild<QLineEdit*>(QStringLiteral("EditTop"))->text(), "590");

    // Selecting every element leaves no list row selected. With the selection cleared, choosing
    // row 0 keeps that row selected.
    rig.form->Editing().SelectAllElements();
    EXPECT_TRUE(list.selectedItems().isEmpty());
    rig.form->Editing().DeselectAllElements();
    list.selectRow(0);
    EXPECT_EQ(list.selectedItems().first()->row(), 0);
    // ShowRow writes the value and state columns of the row for that element.
    window.ShowRow(*rig.form->ActiveElements().at(0), QStringLiteral("42.5"), QStringLiteral("good"));
    EXPECT_EQ(list.item(0, kListValue)->text(), "42.5");
    EXPECT_EQ(list.item(0, kListState)->text(), "good");
    SaveScreenshot(window, QStringLiteral("watches-list"));

    window.close();
    // After the window closes, updating the commands unchecks its command.
    rig.form->UpdateCommands();
    EXPECT_FALSE(rig.Command(C::ShowWatchesList).isChecked());
}

// Print: the project image scaled to the page width over as many PDF pages as it needs.
TEST(MainWindow, PrintingPutsTheProjectImageOnAsManyPagesAsItNeeds) {
    TMainWindowRig rig;
    QTemporaryDir folder;
    // A short and a tall image, both 400 wide. Only the 3000-high one needs more than one page at
    // the printer's page width.
    for (const int height : {200, 3000}) {
        SCOPED_TRACE(height);
        QImage image(400, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        rig.form->ProjectImage = [&] { return image; };
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = folder.filePath(QStringLiteral("print-%1.pdf").arg(height));
        printer.setOutputFileName(file);
        // The expected page count comes from PrintSlices over the image and page sizes. Pages in
        // the PDF are counted by "/Type /Page" followed by a newline, which does not match "/Type
        // /Pages".
        const std::size_t pages = PrintSlices(image.size(), QSize(printer.width(), printer.height())).size();
        ASSERT_TRUE(PrintProjectImage(rig.form->ProjectImageToPrint(), printer));
        const QByteArray pdf = Bytes(file);
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pdf.count("/Type /Page\n"), static_cast<qsizetype>(pages));
        EXPECT_EQ(pages > 1, height == 3000);
    }
    QPrinter nowhere;
    // An empty image sent to a default printer is not printed.
    EXPECT_FALSE(PrintProjectImage(QImage(), nowhere));
}

}  // namespace
}  // namespace orvane::testing
