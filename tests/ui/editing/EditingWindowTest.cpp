// The screen editor in the real main window: two selected elements moved with an arrow
// key, taken back with Ctrl+Z and done again with Ctrl+Y; the histories and the undo
// window as the user sees them.
#include "FakeBusMainWindow.h"
#include "devices/DeviceTestHost.h"

#include "editing/Geometry.h"
#include "editing/UndoForm.h"
#include "editing/UndoHistoryList.h"
#include "elements/VisualElement.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"
#include "watches/WatchTypes.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::testing {
namespace {

using C = TCommand;

// Builds the record for a new watch from one text and one rectangle. The text serves as both
// Reference and Description, so the element shows the text and can also be found by it.
TSetData Watch(const QString& type, const QString& description, QRect place) {
    TSetData record;
    record.WatchType = type;
    record.Reference = description;
    record.Description = description;
    record.Left = place.x();
    record.Top = place.y();
    record.Width = place.width();
    record.Height = place.height();
    return record;
}

// The histories show the language's texts.
void CopyEnglishLanguageFile(TFakeBusMainWindow& window) {
    // QFile::copy does not create missing folders, so the Language folder is made in the window's
    // data folder before the English file is copied into it.
    QDir().mkpath(QDir(window.data.path()).filePath("Language"));
    QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/resources/Language/English.plf"),
                QDir(window.data.path()).filePath("Language/English.plf"));
}

struct EditingWindowTest : ::testing::Test, TFakeBusMainWindow {
    // The base receives the copy step as a callback taking the window. English is selected a few
    // lines below, so its file must already be in the data folder by then.
    EditingWindowTest() : TFakeBusMainWindow(CopyEnglishLanguageFile) {
        form->resize(1000, 700);
        // The level-4 user is set before UpdateEditorMode, so the refresh of the editor mode sees
        // this user rather than whoever the window started with.
        form->Life().User = TCurrentUser{QStringLiteral("Editor"), 4, true};
        form->Languages().SelectLanguage(QStringLiteral("English"));
        form->UpdateEditorMode();
        // Look() gives a copy, so the grid flag is set on that copy and written back whole with
        // SetLook. The other look settings stay as they were.
        TProjectScreen::TLook look = form->Screen().Look();
        look.ShowGrid = true;
        form->Screen().SetLook(look);
        form->UpdateToolBars();
        // Every test starts with the move tool down. The decorations test unchecks it to show what
        // changes when the tool is up.
        form->Command(C::MoveWatches).setChecked(true);
        form->show();
        form->activateWindow();
        // Keyboard clicks go to the active window, so the constructor waits until the form is
        // active. The EXPECT only reports a failure and does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Passing -1 as the group adds the element with no undo step. The first test checks this: Undo
    // is still disabled after three adds. The creation test instead passes a group from
    // BeginGroup.
    TWatchModel* Add(const QString& type, const QString& text, QRect place) {
        return form->Projects().Elements().CreateObject(Watch(type, text, place), -1);
    }
    // Dereferences the widget found for the model, so the model must already have a widget on the
    // screen.
    QWidget& Widget(TWatchModel& model) { return *form->Elements().Widgets().Find(model); }
    // Sends one press and release of the key, with its modifiers, to the main form.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form.get(), static_cast<Qt::Key>(key), modifiers);
    }

};

TEST_F(EditingWindowTest, ArrowMovesTheSelectionAndCtrlZCtrlYTakeItBackAndForth) {
    TWatchModel* text = Add(WatchType::StaticText, "Supply:", {40, 40, 120, 22});
    TWatchModel* shape = Add(WatchType::Shape, "Frame", {40, 80, 200, 60});
    Add(WatchType::StaticText, "Unselected", {300, 40, 120, 22});
    // All three adds used group -1, so there is nothing to take back yet.
    ASSERT_FALSE(form->Command(C::Undo).isEnabled());

    // The two widgets are appended straight to the selection list, without drawing their borders.
    // The arrow keys act on whatever is in this list.
    form->Elements().SelectedElements() << form->Elements().Widgets().Find(*text)
                                        << form->Elements().Widgets().Find(*shape);
    // Each arrow press moves both selected elements by one pixel and is one undo step. Right then
    // Down takes (40, 40) to (41, 41), and the shape's size of 200 × 60 is kept.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Widget(*text).pos(), QPoint(41, 41));  // a text takes its label's size
    EXPECT_EQ(Widget(*shape).geometry(), QRect(41, 81, 200, 60));
    EXPECT_EQ(form->findChild<QLineEdit*>("EditLeft")->text(), QStringLiteral("41"));
    // QTRY_VERIFY polls until its timeout, because the Undo command may become enabled after the
    // key event has returned.
    QTRY_VERIFY(form->Command(C::Undo).isEnabled());

    // The first Ctrl+Z takes back only the Down step. The text keeps the Right step's x of 41 and
    // goes back to y 40.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Widget(*text).pos(), QPoint(41, 40));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Widget(*shape).geometry(), QRect(40, 80, 200, 60));
    // After both steps are taken back, Undo is disabled and Redo is enabled.
    QTRY_VERIFY(!form->Command(C::Undo).isEnabled());
    EXPECT_TRUE(form->Command(C::Redo).isEnabled());

    // Ctrl+Y redoes only the older Right step. The shape goes to (41, 80), not (41, 81), and the
    // text's record holds Left 41.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text->DataRecord.Left, 41);
    EXPECT_EQ(Widget(*shape).geometry(), QRect(41, 80, 200, 60));
    EXPECT_TRUE(form->Projects().Modified());
}

TEST_F(EditingWindowTest, SelectAllAndTheHistoriesAsTheUserSeesThem) {
    TWatchModel* a = Add(WatchType::StaticText, "Flow temperature:", {40, 40, 160, 22});
    Add(WatchType::StaticText, "Return:", {40, 70, 160, 22});
    TWatchModel* panel = Add(WatchType::Shape, "Panel", {20, 20, 260, 90});
    // SelectAll also takes in the panel that lies under the two texts, so three elements are
    // selected.
    form->Command(C::SelectAll).trigger();
    ASSERT_EQ(form->Elements().SelectedElements().size(), 3);
    // These three lines make three history entries: the plain Right, the Shift+Right, and the lock
    // of a.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    form->Editing().Editor().ChangeLock({a}, TLockChange::Lock);
    SaveScreenshot(*form, QStringLiteral("editor-multi-selection"));

    TMainFormEditing& editing = form->Editing();
    // The signal is emitted without opening the menu. This runs what the button's arrow would run,
    // and the history list becomes visible.
    emit form->findChild<QMenu*>("PopupMenuUndo")->aboutToShow();  // the button's arrow
    TUndoHistoryList& history = editing.ListBoxUndo();
    ASSERT_TRUE(history.isVisible());
    EXPECT_EQ(history.count(), 3);
    // visualItemRect is in viewport coordinates. The hover therefore goes to the viewport, with
    // the same point mapped to global coordinates. sendEvent delivers it before it returns.
    const QPoint second = history.visualItemRect(history.item(1)).center();
    QMouseEvent hover(QEvent::MouseMove, second, history.viewport()->mapToGlobal(second), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(history.viewport(), &hover);
    // Hovering over row index 1 marks it (OldMenuIndex) as the last row that a click would take
    // back.
    EXPECT_EQ(history.OldMenuIndex, 1);
    SaveScreenshot(*form, QStringLiteral("editor-undo-history"));

    // The second row takes the two newest actions back.
    QTest::mouseClick(history.viewport(), Qt::LeftButton, {}, history.visualItemRect(history.item(1)).center());
    // The click closes the list. The lock and the Shift+Right are undone: the panel is back at its
    // created width of 260. The a element keeps the first Right's Left of 41.
    EXPECT_FALSE(history.isVisible());
    EXPECT_FALSE(a->DataRecord.Locked);
    EXPECT_EQ(panel->DataRecord.Width, 260);
    EXPECT_EQ(a->DataRecord.Left, 41);
    // History(true) now holds the two steps the click took back.
    EXPECT_EQ(editing.Undo().History(true).size(), 2);

    editing.ToggleUndoForm();
    TFormUndo& window = editing.FormUndo();
    ASSERT_TRUE(window.isVisible());
    auto* records = window.findChild<QListWidget*>("ListBoxUndoRecords");
    // The undo window lists every record of the three remaining steps.
    EXPECT_EQ(records->count(), 5 * 3);
    SaveScreenshot(window, QStringLiteral("undo-form"));
}

TEST_F(EditingWindowTest, RubberBandSelectsWhatLiesInsideInAnyDirection) {
    TWatchModel* a = Add(WatchType::Shape, "A", {40, 40, 100, 30});
    TWatchModel* b = Add(WatchType::Shape, "B", {60, 100, 60, 30});
    Add(WatchType::Shape, "Outside", {400, 40, 60, 30});
    QWidget& canvas = form->Screen().Canvas();
    // Presses, moves with the left button held, and releases on the canvas. The modifiers go with
    // the press, the move and the release.
    const auto drag = [&](QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(&canvas, Qt::LeftButton, modifiers, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&canvas, &move);
        QTest::mouseRelease(&canvas, Qt::LeftButton, modifiers, to);
    };
    // The band spans 20..300 × 20..200 whichever corner it starts from. It holds A (40..140 ×
    // 40..70) and B (60..120 × 100..130), but not Outside, which starts at x 400.
    drag({300, 200}, {20, 20});  // up and left
    EXPECT_EQ(form->Elements().SelectedElements().size(), 2);
    // A band of zero width selects nothing and still empties the previous selection.
    drag({30, 20}, {30, 300});  // no horizontal movement: nothing
    EXPECT_TRUE(form->Elements().SelectedElements().isEmpty());
    // The band 30..150 × 30..80 holds all of A but none of B, which starts at y 100.
    drag({30, 30}, {150, 80});
    // With Shift, B (inside 50..130 × 90..140) is added after A. The selection keeps the order of
    // selecting, so A is at the front and B at the back.
    drag({50, 90}, {130, 140}, Qt::ShiftModifier);  // Shift adds
    ASSERT_EQ(form->Elements().SelectedElements().size(), 2);
    EXPECT_EQ(&form->Elements().SelectedElements().front()->Model(), a);
    EXPECT_EQ(&form->Elements().SelectedElements().back()->Model(), b);
}

// A right click on the background empties the selection, places the next element at the
// snapped click and offers only "Add object" and (with elements on the clipboard) "Paste".
TEST_F(EditingWindowTest, TheBackgroundMenuPlacesTheNextElementAndOffersAddObject) {
    TWatchModel* a = Add(WatchType::Shape, "A", {40, 40, 100, 30});
    form->Elements().SelectedElements() << form->Elements().Widgets().Find(*a);
    // The grid settings are changed before the press, because the position of the next element is
    // snapped at the press itself.
    form->Life().Settings.GridSize = 8;
    form->Life().Settings.SnapGrid = true;
    QWidget& canvas = form->Screen().Canvas();
    QTest::mousePress(&canvas, Qt::RightButton, {}, {303, 207});
    EXPECT_TRUE(form->Elements().SelectedElements().isEmpty());
    const TSetData& work = form->Projects().Host().Work;
    // The press point is compared with SnapToGrid's own result, so the test does not depend on how
    // the snapping rounds.
    EXPECT_EQ(QPoint(work.Left, work.Top), QPoint(SnapToGrid(303, 8, true), SnapToGrid(207, 8, true)));
    auto* menu = canvas.findChild<QMenu*>(QStringLiteral("BackgroundPopupMenu"));
    ASSERT_NE(menu, nullptr);
    // Menu entries are found by object name. A name that is not found gives nullptr, and the next
    // line dereferences it.
    const auto entry = [&](const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
    EXPECT_TRUE(entry("Add object")->isEnabled());
    // Paste follows the form's Paste command, whatever the clipboard holds when the test runs.
    EXPECT_EQ(entry("Paste")->isEnabled(), form->Command(C::Paste).isEnabled());
    for (const char* disabled : {"Edit Object", "Cut", "Copy", "Delete"})
        EXPECT_FALSE(entry(disabled)->isEnabled()) << disabled;
    bool editorOpened = false;
    // The editor's dialog is modal and would block trigger(). The hook is therefore set first, and
    // it rejects the dialog so trigger() can return.
    OnNextModal([&](QWidget* modal) {
        editorOpened = true;
        static_cast<QDialog*>(modal)->reject();
    });
    entry("Add object")->trigger();
    EXPECT_TRUE(editorOpened);
    menu->close();
}

TEST_F(EditingWindowTest, OutsideTheMoveToolDecorationsPassClicksAndButtonsStayPressable) {
    TWatchModel* label = Add(WatchType::StaticText, "Label", {40, 40, 100, 30});
    TWatchModel* button = Add(WatchType::RamButton, "Go", {40, 40, 100, 30});
    // With the move tool up, static texts let mouse presses through to what lies below. A button
    // still takes its own clicks and stays enabled.
    form->Command(C::MoveWatches).setChecked(false);
    EXPECT_TRUE(Widget(*label).testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(Widget(*button).testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(Widget(*button).isEnabled());
    form->Command(C::MoveWatches).setChecked(true);
    EXPECT_FALSE(Widget(*label).testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(EditingWindowTest, UndoingACreationTakesTheElementOutOfTheSelection) {
    TMainFormEditing& editing = form->Editing();
    TWatchModel* made = form->Projects().Elements().CreateObject(
        Watch(WatchType::Shape, "New", {40, 40, 80, 30}), editing.Undo().BeginGroup());
    form->Elements().SetActiveControl(form->Elements().Widgets().Find(*made));
    form->Command(C::SelectAll).trigger();
    ASSERT_EQ(form->Elements().SelectedElements().size(), 1);
    editing.UndoClick();
    // Undoing the creation removes the element from the selection, the active control and
    // PassiveElements, and empties the coordinate fields. No pointer to the removed widget is left
    // behind.
    EXPECT_TRUE(form->Elements().SelectedElements().isEmpty());
    EXPECT_EQ(form->Elements().ActiveControl(), nullptr);
    EXPECT_TRUE(form->PassiveElements().isEmpty());
    EXPECT_TRUE(form->findChild<QLineEdit*>("EditLeft")->text().isEmpty());
    editing.RedoClick();
    ASSERT_EQ(form->PassiveElements().size(), 1);
    // The redone element is checked through PassiveElements, at the geometry it was created with.
    EXPECT_EQ(Widget(*form->PassiveElements().front()).geometry(), QRect(40, 40, 80, 30));
}

TEST_F(EditingWindowTest, CoordinateFieldsSetTheSelectionOrSayWhatIsWrong) {
    // The scripted boxes collect the text of each message box into Shown, so the test can read the
    // messages.
    test::TScriptedMessageBoxes boxes;
    TWatchModel* a = Add(WatchType::Shape, "A", {40, 40, 100, 30});
    TWatchModel* b = Add(WatchType::Shape, "B", {60, 100, 60, 30});
    form->Command(C::SelectAll).trigger();
    auto& width = *form->findChild<QLineEdit*>("EditWidth");
    // With a (width 100) and b (width 60) both selected, the Width field shows 100.
    EXPECT_EQ(width.text(), QStringLiteral("100"));
    // Return in the field applies the typed text to the whole selection.
    const auto enter = [&](QLineEdit& field, const QString& text) {
        field.setText(text);
        QTest::keyClick(&field, Qt::Key_Return);
    };
    enter(width, "3");
    // A width of 3 is refused with a message, and neither element changes.
    EXPECT_EQ(boxes.Shown, QStringList{"Bad value of coordinate (width): 3"});
    enter(width, "70");
    // 70 is applied to both selected elements at once.
    EXPECT_EQ(a->DataRecord.Width, 70);
    EXPECT_EQ(b->DataRecord.Width, 70);
    enter(*form->findChild<QLineEdit*>("EditTop"), "x1");
    EXPECT_EQ(boxes.Shown.last(), QStringLiteral("Bad value of coordinate (top): x1"));
    // One UndoClick restores both widths, each to its own old value. The setting of the width is
    // therefore a single step, and the refused entries added none.
    form->Editing().UndoClick();
    EXPECT_EQ(a->DataRecord.Width, 100);
    EXPECT_EQ(b->DataRecord.Width, 60);
}

TEST_F(EditingWindowTest, AMouseDragIsOneUndoStep) {
    TWatchModel* a = Add(WatchType::Shape, "A", {40, 40, 100, 30});
    QWidget& widget = Widget(*a);
    const auto send = [&](QEvent::Type type, QPoint pos) {
        // On a move, the event's own button is NoButton while LeftButton is held. On a release,
        // nothing is held any more.
        QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    };
    send(QEvent::MouseButtonPress, {50, 15});
    // The mouse moves by (30, 30) inside the widget, so the element goes from (40, 40) to (70, 70)
    // in one drag.
    send(QEvent::MouseMove, {80, 45});
    send(QEvent::MouseButtonRelease, {80, 45});
    ASSERT_EQ(a->DataRecord.Left, 70);
    // A single undo takes back the whole drag, and a single redo repeats it.
    form->Editing().UndoClick();
    EXPECT_EQ(widget.pos(), QPoint(40, 40));
    form->Editing().RedoClick();
    EXPECT_EQ(widget.pos(), QPoint(70, 70));
}

TEST_F(EditingWindowTest, ObjectMenuArrangesAndCtrlLLocksAsOneStepEach) {
    TWatchModel* a = Add(WatchType::Shape, "A", {40, 40, 100, 30});
    TWatchModel* b = Add(WatchType::Shape, "B", {75, 90, 60, 30});
    form->Command(C::SelectAll).trigger();
    TKSVisualElement& pressed = *form->Elements().Widgets().Find(*b);
    // Align right: b's right edge moves to a's right edge at 40 + 100 = 140. That gives b a Left
    // of 140 − 60 = 80, while a stays at 40.
    form->Elements().PopupMenuCommand(TPopupMenuKind::Object, "Align to/Right", false, pressed);
    EXPECT_EQ(a->DataRecord.Left, 40);
    EXPECT_EQ(b->DataRecord.Left, 80);
    // Pack vertically puts b directly under a: 40 + 30 = 70.
    form->Elements().PopupMenuCommand(TPopupMenuKind::Object, "Pack together/Vertical", false, pressed);
    EXPECT_EQ(b->DataRecord.Top, 70);
    form->Elements().PopupMenuCommand(TPopupMenuKind::Object, "Move to foreground", false, pressed);
    Key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(a->DataRecord.Locked && b->DataRecord.Locked);
    // Only three entries, newest first. Align and pack each made one Move, Ctrl+L made Lock, and
    // Move to foreground added no entry.
    EXPECT_EQ(form->Editing().Undo().History(false), (QStringList{"Lock", "Move", "Move"}));

    // With the entry checked, a gets Log set and b's ChartYAxis becomes 2.
    form->Elements().PopupMenuCommand(TPopupMenuKind::Object, "Y-Axis-R", true, pressed);
    EXPECT_TRUE(a->DataRecord.Log);
    EXPECT_EQ(b->DataRecord.ChartYAxis, 2);

    // Four groups take back, in turn, the axis change, the lock, the pack and the align. This
    // brings b back to (75, 90).
    form->Editing().Undo().UndoGroups(4);
    EXPECT_FALSE(a->DataRecord.Log);
    EXPECT_EQ(b->DataRecord.ChartYAxis, 1);
    EXPECT_FALSE(a->DataRecord.Locked);
    EXPECT_EQ(b->DataRecord.Left, 75);
    EXPECT_EQ(b->DataRecord.Top, 90);
}

}  // namespace
}  // namespace orvane::testing
