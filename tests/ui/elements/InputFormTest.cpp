// The value input dialog: preselection of the description list, format switching, a
// pick written in "Dec", refusals that keep the dialog open, Esc and the reused window.
#include "ElementTestHost.h"
#include "UiApplication.h"
#include "elements/InputForm.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Records what would be shown instead of showing it.
class TRecordingBoxes : public TMessageBoxes {
public:
    // Each override records the text instead of showing a box, so a test can count the refusals
    // the dialog reports.
    void ShowMessage(const QString& text, int, int) override { shown << text; }
    // Answers mrOk as if the user confirmed, so no modal call waits for input.
    int ShowMessageModal(const QString& text, int, int) override {
        shown << text;
        return mrOk;
    }
    int ShowMessageCustom(const QString& text, int, int, const QString&) override {
        shown << text;
        return mrOk;
    }
    QStringList shown;
};

struct InputFormTest : testing::TWithApplication, ::testing::Test {
    InputFormTest() {
        // Installed for the fixture's lifetime and restored in the destructor, so a refused value
        // lands in boxes.shown.
        previous = SetMessageBoxes(&boxes);
        watch.DataRecord.Description = QStringLiteral("Set point");
        watch.DataRecord.WatchID = 4;
        watch.AddressLoaded = true;
    }
    ~InputFormTest() override { SetMessageBoxes(previous); }
    template <typename T>
    T* Child(const char* name) {
        return form.findChild<T*>(QLatin1String(name));
    }
    // The dialog open on a value with limits.
    void Open(const QString& value, double minimum, double maximum) {
        watch.ActualValue = value;
        watch.DataRecord.LimitMin = minimum;
        watch.DataRecord.LimitMax = maximum;
        form.StartEntry(watch, {});
    }
    void UseList(QStringList lines) {
        // Fills the description list and switches input to it, so the dialog shows the list
        // instead of the default panel.
        watch.DataRecord.GeneralValueDescriptionList->ValueList = std::move(lines);
        watch.DataRecord.GeneralValueDescriptionList->UseDescriptionAsInputList = true;
    }

    TRecordingBoxes boxes;
    TMessageBoxes* previous = nullptr;
    TWatchModel watch;
    // Stays nullptr until the form's write callback runs, so a nullptr check proves that nothing
    // was written.
    TWatchModel* written = nullptr;
    QString rawValue;
    // Declared last, so boxes, watch, written and rawValue exist before the callbacks can reach
    // them, and the form is destroyed before they are.
    TInputForm form{[] { return TCodecContext{}; },
                    [this](TWatchModel& element, const QString& raw) {
                        written = &element;
                        rawValue = raw;
                    }};
};

TEST_F(InputFormTest, DescriptionListPreselectsAndAPickWritesItsKeyInDec) {
    // The test expects only the two "key=text" lines to become list entries; the "<5=Low" line
    // yields none.
    UseList({"0=Off", "1=On", "<5=Low"});
    watch.DataRecord.Format = 0;  // shown in hex, written in Dec
    // The value " 1" matches key 1, which is why row 1 is expected to be preselected.
    watch.ActualValue = QStringLiteral(" 1");
    form.StartEntry(watch, {});
    auto* list = Child<QListWidget>("ListBoxDescriptions");
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(Child<QWidget>("PanelDefault")->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(form.windowTitle(), "Set point");
    testing::SaveScreenshot(form, QStringLiteral("input-dialog-list"));

    list->setCurrentRow(0);
    Child<QPushButton>("ButtonOk")->click();
    EXPECT_EQ(written, &watch);
    EXPECT_EQ(rawValue, "0");
    EXPECT_EQ(form.Input().Format, 2);
    // An accepted pick sets buttonWasClicked and hides the dialog.
    EXPECT_TRUE(form.buttonWasClicked);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(InputFormTest, FormatSwitchDecHexBin) {
    Open(QStringLiteral(" 255"), 0, 255);
    auto* format = Child<QComboBox>("ComboBoxFormat");
    auto* value = Child<QLineEdit>("EditValue");
    EXPECT_EQ(value->text(), "255");
    // The whole text is selected after opening, so typing replaces the value; the leading blank of
    // " 255" is gone from the edit.
    EXPECT_EQ(value->selectedText(), "255");
    EXPECT_EQ(format->currentText(), "Dec");
    EXPECT_EQ(Child<QLabel>("LabelMin")->text(), "0");
    EXPECT_EQ(Child<QLabel>("LabelMax")->text(), "255");
    testing::SaveScreenshot(form, QStringLiteral("input-dialog"));

    struct TCase {
        const char* format;
        const char* shown;
    } const steps[] = {{"Hex", "FF"}, {"Bin", "11111111"}, {"Char", "11111111"}, {"Dec", "255"}};
    for (const TCase& step : steps) {
        const int index = format->findText(QLatin1String(step.format));
        format->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // test emits it to run the form's format switch.
        emit format->activated(index);
        EXPECT_EQ(value->text(), QLatin1String(step.shown)) << step.format;
    }
    EXPECT_EQ(format->currentText(), "Dec");  // "Char" could not be chosen
}

TEST_F(InputFormTest, RefusedValueStaysOpenAndCancelLeavesNothing) {
    Open(QStringLiteral(" 5"), 0, 10);
    auto* value = Child<QLineEdit>("EditValue");
    // 11 lies above LimitMax 10, so Return must be refused: nothing is written, the dialog stays
    // open and one message is recorded.
    value->setText("11");
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(written, nullptr);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.shown.size(), 1);
    // 7 lies within 0..10 and is written as typed.
    value->setText("7");
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(rawValue, "7");

    // Reset so the Esc path below can show that it writes nothing.
    written = nullptr;
    form.StartEntry(watch, {});
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Esc also drops the element being edited.
    EXPECT_EQ(form.Element(), nullptr);
    EXPECT_EQ(written, nullptr);
}

TEST_F(InputFormTest, MultiByteRefusalLeavesNothingPending) {
    watch.DataRecord.ArrayLength = 2;
    watch.ActualValue = QStringLiteral(" 1 2");
    form.StartEntry(watch, {});
    auto* value = Child<QLineEdit>("EditValue");
    value->setText("1 300");  // the second byte cannot hold 300
    Child<QPushButton>("ButtonOk")->click();
    EXPECT_EQ(written, nullptr);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(InputFormTest, DeletedElementEndsTheEntry) {
    watch.ActualValue = QStringLiteral(" 5");
    form.StartEntry(watch, {});
    TWatchModel other;
    // Removing an element other than the one being edited leaves the entry open; removing the
    // edited one closes it without writing.
    form.ElementRemoved(other);
    EXPECT_TRUE(form.isVisible());
    form.ElementRemoved(watch);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Element(), nullptr);
    EXPECT_EQ(written, nullptr);
}

}  // namespace
}  // namespace orvane
