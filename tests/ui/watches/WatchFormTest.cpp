// The watch editor dialog offscreen: pages per type, picking a label by typing, a failing
// check showing its page and field, "Ok" creating the watch, Enter and Esc, and a
// picture of every page.
#include "devices/DeviceTestHost.h"
#include "ui/UiApplication.h"
#include "ui/lang/WindowTexts.h"

#include "lang/LanguageText.h"
#include "watches/WatchForm.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {
using testing::SaveScreenshot;
using testing::UiApplication;

// Creating and updating both point the single Element at the new record, so EditedElement always
// returns the latest data; Created and Updates keep what the form asked for.
class TRecordingHost : public TWatchFormHost {
public:
    TValueDescriptionLists Lists;
    TWatchModel Element;
    QList<TSetData> Created;
    int Updates = 0;
    int LastUndoGroup() override { return 0; }
    TWatchModel* EditedElement() override { return &Element; }
    TWatchModel* CreateObject(const TSetData& record, int) override {
        Created.append(record);
        Element.DataRecord = record;
        return &Element;
    }
    bool UpdateObject(TWatchModel&, const TSetData& record, int, const QString&,
                      const TSetData&) override {
        ++Updates;
        Element.DataRecord = record;
        return true;
    }
    TValueDescriptionLists& SharedLists() override { return Lists; }
};

class WatchFormTest : public ::testing::Test {
protected:
    // Device 1, named Boiler, is active and has three RAM labels written as name=hex address. The
    // environment holds pointers into the fixture, whose members outlive every form a test body
    // opens.
    void SetUp() override {
        UiApplication();
        devices[1].DeviceName = "Boiler";
        devices[1].ProjectActive = true;
        devices[1].RamList = QStringList{"FLOW_T_SET=0x0110", "FLOW_T=0x0100", "RLTAG_MODE=0x0200"};
        env.Context.Devices = &devices;
        env.Context.SharedLists = &host.Lists;
        env.Context.MakersDomain = true;
        env.Active = &active;
        env.Passive = &passive;
        env.Host = &host;
    }
    // ExistingElement is set on the shared environment before each form is built, which the
    // type-fixed test relies on.
    std::unique_ptr<TWatchForm> Open(const TSetData& work, bool existing = false) {
        env.Context.ExistingElement = existing;
        auto form = std::make_unique<TWatchForm>(work, env, nullptr);
        form->show();
        return form;
    }
    // Unlike Control, a missing child is reported as a failed expectation naming it, not as an
    // exception.
    template <typename T>
    static T* Child(TWatchForm& form, const char* name) {
        T* child = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QStringList Tabs(TWatchForm& form) {
        QStringList tabs;
        for (int i = 0; i < form.Pages().count(); ++i) tabs << form.Pages().tabText(i);
        return tabs;
    }

    TDeviceTable devices;
    TWatchList active, passive;
    TRecordingHost host;
    TWatchFormEnvironment env;
    test::TScriptedMessageBoxes boxes;
};

// Every text the editor shows before it runs has its key in the English file.
TEST_F(WatchFormTest, EveryTextHasItsKeyInTheEnglishFile) {
    TSetData work;
    work.WatchID = 7;
    auto form = Open(work);
    form->setWindowTitle(QString());  // made at run time, with the ID
    const QStringList problems = testing::WindowTextProblems(*form);
    EXPECT_TRUE(problems.isEmpty()) << ("[WatchForm]\n" + problems.join('\n')).toStdString();
}

// Typing "flow_t" selects the FLOW_T label although the case differs. Return in the reference
// field takes the label and fills address and description, and Return in the description field
// runs OK, which creates the watch on the host. FLOW_T's address 0x0100 shows as 256 and 100, and
// bus address 1 comes from the device at index 1.
TEST_F(WatchFormTest, TypingAnExactLabelPicksItAndOkCreatesTheWatch) {
    TSetData work;
    work.WatchID = 7;
    auto form = Open(work);
    EXPECT_EQ(form->windowTitle(), "Watch property editor ( ID 7 )");
    auto* reference = Child<QLineEdit>(*form, "EditReference");
    reference->clear();
    reference->setFocus();
    QTest::keyClicks(reference, "flow_t");
    EXPECT_EQ(Child<QListView>(*form, "ListLabels")->currentIndex().row(), 1);
    QTest::keyClick(reference, Qt::Key_Return);  // takes the label, does not close
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(reference->text(), "FLOW_T");
    EXPECT_EQ(Child<QLineEdit>(*form, "EditDec")->text(), "256");
    EXPECT_EQ(Child<QLineEdit>(*form, "EditHex")->text(), "100");
    EXPECT_EQ(Child<QLineEdit>(*form, "EditDescription")->text(), "FLOW_T :");
    Child<QLineEdit>(*form, "EditDescription")->setFocus();
    QTest::keyClick(Child<QLineEdit>(*form, "EditDescription"), Qt::Key_Return);
    ASSERT_EQ(host.Created.size(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(host.Created[0].Reference, "FLOW_T");
    EXPECT_EQ(host.Created[0].Address, 0x100u);
    EXPECT_EQ(host.Created[0].BusAddress, 1u);
    EXPECT_EQ(host.Created[0].WatchID, 7);
}

// "Add to list" and "Edit name" ask for the list's name in a box of their own; Cancel
// there changes nothing.
TEST_F(WatchFormTest, AddToListAndEditNameAskForTheListsName) {
    TSetData work;
    work.WatchID = 7;
    auto form = Open(work);
    form->ShowPage(TWatchFormPage::Names);
    auto* lists = Child<QComboBox>(*form, "ComboGeneralList");
    // Queues a handler for the next modal: it must be a QInputDialog with the list-name prompt,
    // and it gets the given text and is accepted or rejected.
    const auto answer = [](const QString& text, bool accept) {
        testing::OnNextModal([text, accept](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->labelText(), "Enter name description list");
            box->setTextValue(text);
            accept ? box->accept() : box->reject();
        });
    };
    answer("Switch", true);
    QTest::mouseClick(Child<QPushButton>(*form, "ButtonAddToList"), Qt::LeftButton);
    // The new list gets id 1; Edit name renames it and keeps the id, and a cancelled box leaves
    // "Toggle".
    EXPECT_EQ(lists->currentText(), "Switch  id = 1");
    answer("Toggle", true);
    QTest::mouseClick(Child<QPushButton>(*form, "ButtonEditName"), Qt::LeftButton);
    EXPECT_EQ(lists->currentText(), "Toggle  id = 1");
    answer("Other", false);
    QTest::mouseClick(Child<QPushButton>(*form, "ButtonEditName"), Qt::LeftButton);
    EXPECT_EQ(lists->currentText(), "Toggle  id = 1");
}

// A new watch offers seven pages, and picking Shape leaves three and fixes the reference to
// "shape". An existing gauge cannot change type and shows its Gauge page.
TEST_F(WatchFormTest, PagesFollowTheTypeAndTheTypeIsFixedWhenEditing) {
    TSetData work;
    auto form = Open(work);
    EXPECT_EQ(Tabs(*form), QStringList({"General", "Format", "Input", "Output", "Appearance",
                                        "Names && Colors", "Test mode"}));
    auto* type = Child<QComboBox>(*form, "ComboWatchType");
    EXPECT_TRUE(type->isEnabled());
    // setCurrentIndex does not emit activated, so the test emits it itself.
    type->setCurrentIndex(5);
    emit type->activated(5);  // "Shape"
    EXPECT_EQ(Tabs(*form), QStringList({"General", "Shape", "Test mode"}));
    EXPECT_EQ(Child<QLineEdit>(*form, "EditReference")->text(), "shape");
    EXPECT_FALSE(Child<QLineEdit>(*form, "EditReference")->isEnabled());

    work.WatchType = "gauge";
    auto edited = Open(work, true);
    EXPECT_FALSE(Child<QComboBox>(*edited, "ComboWatchType")->isEnabled());
    EXPECT_TRUE(Tabs(*edited).contains("Gauge"));
}

TEST_F(WatchFormTest, AFailingCheckShowsItsPageAndField) {
    TSetData work;
    work.Reference = "FLOW_T";
    auto form = Open(work);
    Child<QLineEdit>(*form, "EditIncrement")->setText("0");
    // setText does not emit textEdited, so the edit is signalled by hand.
    emit Child<QLineEdit>(*form, "EditIncrement")->textEdited("0");
    // Answers the error box that OK is expected to show.
    boxes.Answer(mrOk);
    QTest::mouseClick(Child<QPushButton>(*form, "ButtonOk"), Qt::LeftButton);
    // The message is the language text for Msg_Error_Value followed by the field's name.
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText("Msg_Error_Value") + " : Increment"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Pages().tabText(form->Pages().currentIndex()), "Input");
    EXPECT_EQ(form->focusWidget(), Child<QWidget>(*form, "EditIncrement"));
    EXPECT_TRUE(host.Created.isEmpty());
    // Escape closes the form and still creates nothing.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(host.Created.isEmpty());
}

// Checks the output page after a preset, then pictures every page of four watch types.
TEST_F(WatchFormTest, OutputPresetAndEveryPagePictured) {
    TSetData work;
    work.Reference = "FLOW_T";
    work.Description = "Flow:";
    work.WatchID = 3;
    work.BusAddress = 1;
    work.GeneralValueDescriptionList->ValueList = QStringList{"0=Off", "1=On"};
    work.isTestModeOutputBit = true;
    work.TestModeOutputBitNr = 10;
    auto form = Open(work);
    form->resize(720, 760);
    form->ChoosePreset(true, 1);
    form->ShowPage(TWatchFormPage::Output);  // the switch also defaults output x to itself
    EXPECT_EQ(Child<QLineEdit>(*form, "EditFormulaOutput")->text(), "(x/2)-10  temperature");
    EXPECT_EQ(Child<QComboBox>(*form, "ComboOutputXRef")->currentText(), "FLOW_T   id = 3");
    EXPECT_EQ(Child<QComboBox>(*form, "ComboOutputXResult")->currentText(), "Buffer");
    const char* names[] = {"general", "format", "input", "output", "appearance",
                           "names",   "shape",  "image", "gauge",  "test-mode"};
    for (const QString& type :
         {QString("ram value"), QString("shape"), QString("image"), QString("gauge")}) {
        work.WatchType = type;
        auto shown = Open(work);
        shown->resize(720, 760);
        for (int i = 0; i < shown->Pages().count(); ++i) {
            shown->Pages().setCurrentIndex(i);
            // The page number is read from the page's object name after its first four characters,
            // and it picks the picture's name from names.
            const int page = shown->Pages().currentWidget()->objectName().mid(4).toInt();
            // The ram value type pictures all its pages; the other types picture only pages from
            // index 6 on, the ones named shape, image, gauge and test-mode.
            if (type == "ram value" || page >= 6)
                SaveScreenshot(*shown, QStringLiteral("watch-editor-") + names[page]);
        }
    }
}

}  // namespace
}  // namespace orvane
