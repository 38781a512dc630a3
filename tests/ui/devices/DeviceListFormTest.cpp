/*
 * Tests the device list editor: its grid, its buttons and the child forms it opens, at host level
 * 0 (read only) and level 4 (editing). The fixture sets the level, builds a new form and reaches
 * the grid through it. Grid rows are bus addresses, so row 1 is the boiler and row 100 the room
 * unit, and the column indexes come from TDeviceListEditorModel. Clicks land in the viewport,
 * either at the centre of a cell or at the delegate's button rect within it; typing goes through
 * the cell editor; keys are sent with the row made current first. File dialogs and message boxes
 * are scripted, so every path runs without a user.
 */
#include "DemoDevices.h"
#include "UiApplication.h"
#include "devices/CommandFramesForm.h"
#include "devices/DeviceListForm.h"
#include "devices/DeviceListGridView.h"
#include "devices/WriteSettingsForm.h"
#include "platform/FileDialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace orvane {
namespace {

using Editor = TDeviceListEditorModel;
using test::Child;
using test::OpenWindow;

// Answers every file dialog with one path and remembers what was asked.
struct TScriptedFileDialogs : TFileDialogs {
    // The constructor installs this object as the file dialogs and keeps the one it replaced; the
    // destructor puts that one back, so later tests do not reach a destroyed object.
    TScriptedFileDialogs() : previous(SetFileDialogs(this)) {}
    ~TScriptedFileDialogs() override { SetFileDialogs(previous); }
    // An unset answer returns nullopt for any request; each title is recorded, so a test can tell
    // whether a dialog was asked for at all.
    std::optional<QString> OpenFile(const TFileDialogRequest& request) override {
        asked << request.Title;
        return answer;
    }
    // Save dialogs share the same script and record.
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
        return OpenFile(request);
    }
    std::optional<QString> answer;
    QStringList asked;
    TFileDialogs* previous;
};

class DeviceListFormTest : public test::TDemoBusTest {
protected:
    // The level goes into the host before the form is built. grid points into the form and is
    // valid only as long as form is.
    void Open(int level) {
        host.Level = level;
        form = std::make_unique<TDeviceListForm>(host);
        form->show();
        grid = &form->Grid();
    }

    // scrollTo brings far rows such as 100 into the viewport, so visualRect gives a point that can
    // be clicked.
    QModelIndex Cell(int row, int column) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        return index;
    }
    void Click(const QPoint& where) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, where);
    }
    void ClickCell(int row, int column) { Click(grid->visualRect(Cell(row, column)).center()); }
    // ButtonRect places the button the delegate draws inside a cell, for example the list file
    // chooser or the command frames opener.
    void ClickButtonIn(int row, int column) {
        Click(TDeviceListCellDelegate::ButtonRect(column, grid->visualRect(Cell(row, column)))
                  .center());
    }
    void ClickButton(const char* name) { Child<QPushButton>(*form, name)->click(); }
    // edit opens the cell's editor, and indexWidget returns it. ASSERT_NE ends only this helper,
    // and Return commits the typed text to the model.
    void TypeInto(int row, int column, const QString& text) {
        const QModelIndex index = Cell(row, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The key goes to the grid with the row's name cell current, so row shortcuts such as Ctrl+C
    // and Ctrl+V act on that row.
    void PressOnRow(int row, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        grid->setCurrentIndex(Cell(row, Editor::colDeviceName));
        QTest::keyClick(grid, key, modifiers);
    }
    QString Text(int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }
    bool Marked(int row, int column) {
        return grid->model()->index(row, column).data(TDeviceListGridModel::kMarkRole).toBool();
    }

    test::TScriptedMessageBoxes boxes;
    // Members are destroyed in reverse order, so form goes before the scripted dialogs and boxes
    // are removed.
    TScriptedFileDialogs dialogs;
    std::unique_ptr<TDeviceListForm> form;
    TDeviceListGridView* grid = nullptr;
};

TEST_F(DeviceListFormTest, BelowLevelFourNothingCanBeChanged) {
    Open(0);
    testing::SaveScreenshot(*form, QStringLiteral("devices-editor-readonly"));
    // At level 0 every editing button is disabled and only Cancel stays usable.
    for (const char* button : {"DeleteRowButton", "ClearAllRowsButton", "DeselectAllDevicesButton",
                               "SaveCloseButton", "RescanAllProjectsButton", "WriteSettingsButton"})
        EXPECT_FALSE(Child<QPushButton>(*form, button)->isEnabled()) << button;
    EXPECT_TRUE(Child<QPushButton>(*form, "CancelChangesButton")->isEnabled());
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(grid->model()->flags(Cell(1, Editor::colDeviceName)) & Qt::ItemIsSelectable);

    // Each way of editing is tried in turn: a mark click, the list file button, the command frames
    // button, a key and a paste. The clipboard is filled directly, so the paste has content even
    // if copying is refused.
    ClickCell(1, Editor::colActive);
    ClickButtonIn(1, Editor::colListFile);
    ClickButtonIn(100, Editor::colCmdFrame);
    PressOnRow(1, Qt::Key_X);
    QApplication::clipboard()->setText(form->Model().CopyRow(1));
    PressOnRow(2, Qt::Key_V, Qt::ControlModifier);

    // Afterwards nothing has changed: the boiler is still active, row 2 is still empty, no editor,
    // file dialog or command frames window was opened.
    EXPECT_TRUE(Marked(1, Editor::colActive));
    EXPECT_EQ(Text(1, Editor::colDeviceName), "Demo boiler");
    EXPECT_EQ(Text(2, Editor::colDeviceName), "");
    EXPECT_EQ(grid->indexWidget(Cell(1, Editor::colDeviceName)), nullptr);  // no cell editor
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(OpenWindow<TCommandFramesForm>("CommandFramesForm"), nullptr);
}

TEST_F(DeviceListFormTest, LevelFourEditsTheRowsAndSavesThem) {
    Open(4);
    EXPECT_EQ(Text(1, Editor::colDeviceName), "Demo boiler");
    // The checksum column shows the low 16 bits in hex: 0x5E1A3C4D & 0xFFFF is 0x3C4D.
    EXPECT_EQ(Text(1, Editor::colChecksum), "3C4D");
    EXPECT_EQ(Text(100, Editor::colListFile), "7C2E91B5.lst");
    EXPECT_TRUE(Marked(1, Editor::colMemUnlock));

    // Row 7 is empty, and marking it settable also marks it active.
    ClickCell(7, Editor::colSetableDevAddr);  // marks Active too
    EXPECT_TRUE(Marked(7, Editor::colSetableDevAddr));
    EXPECT_TRUE(Marked(7, Editor::colActive));
    ClickCell(100, Editor::colMemUnlock);
    EXPECT_TRUE(Marked(100, Editor::colMemUnlock));

    TypeInto(2, Editor::colDeviceName, QStringLiteral("Demo pump"));
    TypeInto(2, Editor::colChecksum, QStringLiteral("12AB"));
    dialogs.answer = QStringLiteral("/opt/orvane/ListFiles/Demo_pump/lst/00C312AB.lst");
    ClickButtonIn(2, Editor::colListFile);
    // Marking row 2 active is what makes the new pump an active project device after the save.
    ClickCell(2, Editor::colActive);
    // The title holds the untranslated key, since no language file is loaded.
    EXPECT_EQ(dialogs.asked, QStringList{"Msg_Choose_ListFile for device 2"});
    EXPECT_EQ(Text(2, Editor::colListFile), *dialogs.answer);

    ClickButtonIn(100, Editor::colCmdFrame);
    auto* frames = OpenWindow<TCommandFramesForm>("CommandFramesForm");
    ASSERT_NE(frames, nullptr);
    Child<QCheckBox>(*frames, "CmdFrameBox1")->click();  // 0x10 - Go to idle
    Child<QPushButton>(*frames, "OkButton")->click();
    // OK in the child form writes straight into the host's device list, before the editor itself
    // is saved.
    EXPECT_TRUE(host.DeviceList()[100].CMDFrameSupport_GoToIdle);

    grid->scrollToTop();
    grid->setCurrentIndex(Cell(2, Editor::colDeviceName));
    testing::SaveScreenshot(*form, QStringLiteral("devices-editor"));
    ClickButton("SaveCloseButton");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    const TDeviceRecord& pump = host.DeviceList()[2];
    EXPECT_TRUE(pump.ProjectActive);
    EXPECT_EQ(pump.DeviceName, "Demo pump");
    // The typed hex "12AB" is stored as the number 0x12AB.
    EXPECT_EQ(pump.MyListFile.ListFileChecksum, 0x12ABu);
    EXPECT_TRUE(host.DeviceList()[100].AllowMemUnlock);
    EXPECT_EQ(host.projectSettingsWrites, 1);
    const QString saved = data.Read(QStringLiteral("devicelist.ini"));
    // The ini is written with CRLF line ends: a [Device_2] section with DeviceName followed by
    // ListFile.
    EXPECT_TRUE(saved.contains("[Device_2]\r\nDeviceName=Demo pump\r\nListFile=" + *dialogs.answer))
        << saved.toStdString();
}

TEST_F(DeviceListFormTest, AFailedSaveKeepsTheEditorOpenWithItsEdits) {
    QDir().mkpath(data.Path(QStringLiteral("devicelist.ini")));  // cannot be written
    Open(4);
    TypeInto(2, Editor::colDeviceName, QStringLiteral("Pump"));
    grid->setCurrentIndex(Cell(1, Editor::colDeviceName));
    // Write settings opens for the current row, the boiler.
    ClickButton("WriteSettingsButton");
    QPointer<TWriteSettingsForm> writeSettings =
        OpenWindow<TWriteSettingsForm>("WriteSettingsForm");
    ASSERT_TRUE(writeSettings);

    boxes.Answer(mrOk);
    ClickButton("SaveCloseButton");
    // The failed save shows exactly one error box, and the editor stays open and unaccepted with
    // its edit still in the grid.
    EXPECT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(Text(2, Editor::colDeviceName), "Pump");
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    EXPECT_TRUE(!writeSettings || !writeSettings->isVisible());  // closed before the save
}

TEST_F(DeviceListFormTest, RowsAreCopiedPastedDeletedAndCleared) {
    Open(4);
    PressOnRow(1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), form->Model().CopyRow(1));
    // Pasting into the empty row 12 brings the name, the list file and both marks; the paste also
    // leaves row 12 current, which is the row Delete then clears.
    PressOnRow(12, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(12, Editor::colDeviceName), "Demo boiler");
    EXPECT_EQ(Text(12, Editor::colListFile), "5E1A3C4D.lst");
    EXPECT_TRUE(Marked(12, Editor::colActive));
    EXPECT_TRUE(Marked(12, Editor::colMemUnlock));

    ClickButton("DeleteRowButton");  // the current row, 12
    EXPECT_EQ(Text(12, Editor::colDeviceName), "");
    // Deselect clears Active on every row.
    ClickButton("DeselectAllDevicesButton");
    EXPECT_FALSE(Marked(1, Editor::colActive));
    EXPECT_FALSE(Marked(100, Editor::colActive));

    // mrCancel to the clear-all question leaves the rows alone; mrYes clears them.
    boxes.Answer(mrCancel);
    ClickButton("ClearAllRowsButton");
    EXPECT_EQ(Text(100, Editor::colDeviceName), "Demo room unit");
    boxes.Answer(mrYes);
    ClickButton("ClearAllRowsButton");
    EXPECT_EQ(Text(100, Editor::colDeviceName), "");
    EXPECT_EQ(boxes.Shown.back(), Editor::ClearAllQuestion());

    // Cancel rejects the editor and also closes the command frames form it opened; the clearing
    // and deselecting done before never reach the host's lists.
    ClickButtonIn(100, Editor::colCmdFrame);
    ASSERT_NE(OpenWindow<TCommandFramesForm>("CommandFramesForm"), nullptr);
    ClickButton("CancelChangesButton");  // nothing reaches the lists
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(OpenWindow<TCommandFramesForm>("CommandFramesForm"), nullptr);
    EXPECT_EQ(host.GlobalDeviceList()[100].DeviceName, "Demo room unit");
    EXPECT_TRUE(host.DeviceList()[1].ProjectActive);
}

TEST_F(DeviceListFormTest, RescanAddsTheProjectsDevicesToTheGrid) {
    host.ProjectListFolder = data.Path(QStringLiteral("Projects"));
    data.Write(QStringLiteral("Projects/Heating.xml"), "");
    // The fake host answers a rescan of Heating.xml with the valve at address 8; the file only has
    // to exist in the project folder.
    host.projectDevices["Heating.xml"] = {{8, "Demo valve", "valve.lst"}};
    Open(4);
    boxes.Answer(mrYes);
    ClickButton("RescanAllProjectsButton");
    EXPECT_EQ(boxes.Shown, QStringList{Editor::RescanQuestion()});
    EXPECT_EQ(Text(8, Editor::colDeviceName), "Demo valve");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
}

TEST_F(DeviceListFormTest, TheListFileColumnTakesTheRemainingWidth) {
    Open(4);
    // Sums the widths of every column except the list file column.
    const auto others = [&] {
        int width = 0;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (column != Editor::colListFile)
                width += grid->columnWidth(column);
        return width;
    };
    form->resize(1500, 500);
    // processEvents lets the resize and layout run before the widths are read.
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(Editor::colListFile), grid->viewport()->width() - others());
    EXPECT_GT(grid->columnWidth(Editor::colListFile), 175);
    form->resize(form->minimumSizeHint().width(), 500);
    QApplication::processEvents();
    // At the smallest width the remaining space can be less than 175, and the column then keeps
    // 175.
    EXPECT_EQ(grid->columnWidth(Editor::colListFile),
              std::max(175, grid->viewport()->width() - others()));
}

}  // namespace
}  // namespace orvane
