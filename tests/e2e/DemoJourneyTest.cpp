// The whole journey on the simulator's demo bus, offscreen, through the real libbuslink.so:
// the device search, the demo project from resources/demo, every watch good with changing
// values, then values entered through the input dialog and the buttons, each confirmed by
// the controller (or refused) and checked in the simulator's memory; the project's
// read-error-log button showing the boiler's records in the viewer; the boiler's clock
// following the PC's; a lost port and its return.
#include "devices/DeviceTestHost.h"
#include "e2e/DemoProgram.h"
#include "e2e/DemoProject.h"
#include "ui/UiApplication.h"

#include "devices/SymbolLookup.h"
#include "elements/InputForm.h"
#include "elements/VisualElement.h"
#include "lang/LanguageText.h"
#include "platform/DataFolders.h"
#include "polling/WatchStatus.h"
#include "ui/MainElementHost.h"
#include "project/ProjectRecords.h"
#include "ui/MainForm.h"
#include "ui/ReadyScreenshot.h"
#include "watches/ElementRules.h"
#include "watches/WatchForm.h"
#include "watches/WatchLocation.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace orvane::testing {
namespace {

inline constexpr TMonotonicMs kAnnouncedMs = 60'000;

// One bus and one program for every row: the search, the demo project, live values.
class DemoJourney : public DemoProgramSuite {
protected:
    static void SetUpTestSuite() {
        DemoProgramSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        // Writes are taken once the boiler knows the PC's address: the announcement comes
        // 3 s after the project opened and again every 20 s (the first one may be lost
        // while the requests are cleared).
        std::uint32_t pcAddress = 0;
        ASSERT_EQ(GetAddressFromListFile(form_->Session().Data().DeviceList, QStringLiteral("RL_PC_ADDR"), kBoiler,
                                         kMemoryRam, pcAddress),
                  TSymbolLookup::Found);
        const QString peek = QStringLiteral("peek 1 ram %1 1").arg(pcAddress);
        ASSERT_TRUE(WaitUntil([&] { return bus_->Control(peek) == "ok 0E"; }, kAnnouncedMs)) << bus_->Control(peek).toStdString();
    }
    void SetUp() override {
        ASSERT_NE(form_, nullptr);
        bus_->Control(QStringLiteral("clear-faults 1"));
        ASSERT_TRUE(WaitUntil([] { return TReadyScreenshot::WatchesNotGood(*form_).isEmpty(); }, kConfirmMs))
            << TReadyScreenshot::WatchesNotGood(*form_).join(", ").toStdString();
    }

    static TWatchModel& Watch(const QString& type, const QString& reference) {
        for (TWatchList* list : {&form_->ActiveElements(), &form_->PassiveElements()})
            for (TWatchModel* watch : *list)
                if (watch->DataRecord.WatchType == type && watch->DataRecord.Reference == reference)
                    return *watch;
        ADD_FAILURE() << "no watch " << reference.toStdString();
        return *form_->ActiveElements().first();
    }
    static TKSVisualElement& Widget(TWatchModel& watch) {
        TKSVisualElement* widget = form_->Elements().Widgets().Find(watch);
        EXPECT_NE(widget, nullptr);
        return *widget;
    }
    // The controller's byte at the watch's EEPROM address, as two hex digits.
    static QString EepromByte(const TWatchModel& watch) {
        const QString reply =
            bus_->Control(QStringLiteral("peek 1 eeprom %1 1").arg(watch.DataRecord.Address));
        return reply.startsWith(QStringLiteral("ok ")) ? reply.mid(3) : reply;
    }
    // No write waits or runs: the clock synchronisation writes now and then, and an entry
    // is refused meanwhile. A click right after this is sure to find it so.
    static void WaitForIdle() {
        EXPECT_TRUE(WaitUntil([] { return !form_->Elements().ValuePending(); }, 15'000));
    }
    // Double-clicks the value element: the input dialog opens for it.
    static TInputForm& OpenInput(TWatchModel& watch) {
        TKSVisualElement& widget = Widget(watch);
        WaitForIdle();
        QTest::mouseDClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        TInputForm& input = form_->Elements().InputForm();
        EXPECT_TRUE(WaitUntil([&] { return input.isVisible() && input.Element() == &watch; }, 2'000));
        return input;
    }
    // The main window with the dialog drawn beside the element it edits (a top-level
    // window is not part of the main window's picture).
    static void SaveWithDialog(QWidget& element, QWidget& dialog, const QString& name) {
        const QByteArray dir = qgetenv("ORVANE_SCREENSHOTS_DIR");
        if (dir.isEmpty())
            return;
        QPixmap picture = form_->grab();
        QPainter painter(&picture);
        const QPoint at = element.mapTo(form_, QPoint(element.width() + 12, 0));
        painter.drawPixmap(at, dialog.grab());
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawRect(QRect(at, dialog.size()).adjusted(-1, -1, 0, 0));
        painter.end();
        picture.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    static void Press(TInputForm& input, const char* button) {
        WaitForIdle();
        QTest::mouseClick(input.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // Waits until the write is over: nothing pending, nothing in flight.
    static bool WriteDone() {
        return WaitUntil([] { return form_->Cycle().NewValue().isEmpty() && !form_->Cycle().WriteInFlight(); },
                         15'000);
    }

    // Communication started again after a stop: the search confirms the devices anew and
    // rebuilds the project list; this window's selector lists no project (no life cycle),
    // so the list's load timer closes the demo, which opens again as at the start.
    static void StartAgain() {
        form_->StartClick();
        ASSERT_TRUE(WaitUntil([] { return !form_->SearchForm().Search().searching && TReadyScreenshot::Ready(*form_); },
                              kSearchMs));
        ASSERT_TRUE(WaitUntil([] { return !form_->LoadProjectTimer().isActive(); }, kConfirmMs));
        if (!form_->Projects().ProjectOpen()) {
            ASSERT_TRUE(form_->Projects().OpenProject(CopyDemoProject(bus_->Files() + QStringLiteral("/Projects"))));
        }
    }

    test::TScriptedMessageBoxes boxes;
};

TEST_F(DemoJourney, EveryWatchIsGoodAndTheValuesChange) {
    const TWatchModel& flow = Watch(QStringLiteral("ram value"), QStringLiteral("T_FLOW"));
    const TWatchModel& fan = Watch(QStringLiteral("ram value"), QStringLiteral("FAN_SPEED"));
    const QString flowBefore = flow.ActualValue;
    const QString fanBefore = fan.ActualValue;
    EXPECT_TRUE(WaitUntil([&] { return flow.ActualValue != flowBefore || fan.ActualValue != fanBefore; }, 20'000))
        << flowBefore.toStdString();
    for (const TWatchModel* watch : form_->ActiveElements())
        EXPECT_NE(watch->ActualValue, QStringLiteral("--")) << watch->DataRecord.Reference.toStdString();
    SaveScreenshot(*form_, QStringLiteral("main-window-demo"));
}

TEST_F(DemoJourney, TheSetPointEnteredInTheDialogIsStoredByTheController) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    TInputForm& input = OpenInput(setPoint);
    input.findChild<QLineEdit*>(QStringLiteral("EditValue"))->setText(QStringLiteral("55"));
    SaveWithDialog(Widget(setPoint), input, QStringLiteral("input-dialog-demo"));
    Press(input, "ButtonOk");
    EXPECT_FALSE(input.isVisible());
    ASSERT_TRUE(WriteDone());
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_New_Value_Send_OK"))});
    EXPECT_EQ(EepromByte(setPoint), "37");
    // The program writes the RAM mirror of the parameter itself (the boiler does not).
    EXPECT_EQ(bus_->Control(QStringLiteral("peek 1 ram %1 1").arg(0x200 + setPoint.DataRecord.Address)), "ok 37");
}

TEST_F(DemoJourney, AValueOutsideTheLimitsIsRefusedAndNothingIsWritten) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    const QString before = EepromByte(setPoint);
    TInputForm& input = OpenInput(setPoint);
    input.findChild<QLineEdit*>(QStringLiteral("EditValue"))->setText(QStringLiteral("95"));
    boxes.Answer(mrOk);
    Press(input, "ButtonOk");
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_Error_Range"))});
    EXPECT_TRUE(input.isVisible());  // the refusal keeps the dialog for a correction
    EXPECT_TRUE(form_->Cycle().NewValue().isEmpty());
    Press(input, "ButtonCancel");
    EXPECT_FALSE(input.isVisible());
    EXPECT_EQ(EepromByte(setPoint), before);
}

TEST_F(DemoJourney, ADescriptionPickWritesItsKey) {
    TWatchModel& boilerType = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_BOILERTYPE"));
    TInputForm& input = OpenInput(boilerType);
    auto* list = input.findChild<QListWidget*>(QStringLiteral("ListBoxDescriptions"));
    const QList<QListWidgetItem*> system = list->findItems(QStringLiteral("System"), Qt::MatchContains);
    ASSERT_EQ(system.size(), 1);
    list->setCurrentItem(system.first());
    Press(input, "ButtonOk");
    ASSERT_TRUE(WriteDone());
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_New_Value_Send_OK"))});
    EXPECT_EQ(EepromByte(boilerType), "01");
}

// The boiler matrix: a boiler type written while S_VARIANT is 3 is copied into its XRAM
// working copy; under another variant the copy is left alone.
TEST_F(DemoJourney, TheMatrixCopiesTheBoilerTypeOnlyUnderItsVariant) {
    TMatrixRecord& entry = form_->Projects().Host().MatrixList()[0];
    entry = {kBoiler, QStringLiteral("P_BOILERTYPE"), QStringLiteral("x_BoilerType"), QStringLiteral("S_VARIANT"), 3};
    const TDeviceTable& devices = form_->Session().Data().DeviceList;
    std::uint32_t variant = 0, shadow = 0;
    ASSERT_EQ(GetAddressFromListFile(devices, QStringLiteral("S_VARIANT"), kBoiler, kMemoryRam, variant),
              TSymbolLookup::Found);
    ASSERT_EQ(GetAddressFromListFile(devices, QStringLiteral("x_BoilerType"), kBoiler, 2, shadow),
              TSymbolLookup::Found);
    const QString peekShadow = QStringLiteral("peek 1 xram %1 1").arg(shadow);
    TWatchModel& boilerType = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_BOILERTYPE"));
    const auto pick = [&](int row) {
        TInputForm& input = OpenInput(boilerType);
        input.findChild<QListWidget*>(QStringLiteral("ListBoxDescriptions"))->setCurrentRow(row);
        Press(input, "ButtonOk");
        EXPECT_TRUE(WriteDone());
        boxes.Shown.clear();
    };
    const struct {
        const char* variant;
        int row;
        const char* shadowAfter;
    } rows[] = {{"02", 1, "00"}, {"03", 1, nullptr}, {"02", 0, nullptr}};
    ASSERT_EQ(bus_->Control(QStringLiteral("poke 1 xram %1 00").arg(shadow)), "ok");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variant);
        ASSERT_EQ(bus_->Control(QStringLiteral("poke 1 ram %1 %2").arg(variant).arg(row.variant)), "ok");
        // The selection byte stays requested after its first use: let the cache see the poke.
        EXPECT_TRUE(WaitUntil(
            [&] {
                std::uint8_t byte = 0;
                return form_->Session().Cache().ksCacheRead(kMemoryRam, kBoiler, int(variant), 1, &byte) == 0 ||
                       byte == QString(row.variant).toUInt();
            },
            5'000));
        const QString shadowBefore = bus_->Control(peekShadow);
        pick(row.row);
        const QString expected = row.shadowAfter ? QStringLiteral("ok ") + row.shadowAfter
                                 : QString(row.variant) == "03" ? QStringLiteral("ok ") + EepromByte(boilerType)
                                                                : shadowBefore;
        EXPECT_TRUE(WaitUntil([&] { return bus_->Control(peekShadow) == expected; }, 5'000))
            << bus_->Control(peekShadow).toStdString() << " expected " << expected.toStdString();
    }
    entry = TMatrixRecord{};
}

// The demo project's clock watches bring the boiler's clock to the PC's UTC time, one field
// per update run: a year and an hour set wrong in the controller are written back.
TEST_F(DemoJourney, TheBoilersClockFollowsThePcsUtcTime) {
    const char* fields[] = {"RtcSetUtcYear", "RtcSetUtcMonth", "RtcSetUtcDom", "RtcSetUtcHour", "RtcSetUtcMinute"};
    QStringList peeks;
    for (const char* field : fields) {
        std::uint32_t address = 0;
        ASSERT_EQ(GetAddressFromListFile(form_->Session().Data().DeviceList, QLatin1String(field), kBoiler,
                                         kMemoryRam, address),
                  TSymbolLookup::Found)
            << field;
        peeks << QStringLiteral("peek 1 ram %1 1").arg(address);
        if (peeks.size() == 1 || peeks.size() == 4) {
            ASSERT_TRUE(bus_->Control(QStringLiteral("poke 1 ram %1 02").arg(address)).startsWith("ok"));
        }
    }
    const auto byte = [](int value) {
        return QStringLiteral("ok ") + QString::number(value, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    };
    QStringList held, expected;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QDateTime utc = QDateTime::currentDateTimeUtc();
            expected = QStringList{byte(utc.date().year() - 2000), byte(utc.date().month()), byte(utc.date().day()),
                                   byte(utc.time().hour()), byte(utc.time().minute())};
            held.clear();
            for (const QString& peek : peeks) held << bus_->Control(peek);
            return held == expected;
        },
        30'000))
        << held.join(' ').toStdString() << " expected " << expected.join(' ').toStdString();
}

TEST_F(DemoJourney, TheFlagButtonSetsThePumpBit) {
    auto* button = Widget(Watch(QStringLiteral("flag button"), QStringLiteral("b_Pump"))).findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    WaitForIdle();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(WriteDone());
    // The read-back confirmed the byte with the pump's bit set.
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_New_Value_Send_OK"))});
}

TEST_F(DemoJourney, AWriteTheControllerRefusesIsReportedAsAnError) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    const QString before = EepromByte(setPoint);
    TInputForm& input = OpenInput(setPoint);
    input.findChild<QLineEdit*>(QStringLiteral("EditValue"))->setText(before == "28" ? "41" : "40");
    ASSERT_EQ(bus_->Control(QStringLiteral("fault 1 nack any 0 always")).left(2), "ok");
    boxes.Answer(mrOk);
    Press(input, "ButtonOk");
    ASSERT_TRUE(WriteDone());
    bus_->Control(QStringLiteral("clear-faults 1"));
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_New_Value_Send_Error"))});
    EXPECT_EQ(EepromByte(setPoint), before);
}

// The watch editor on the live bus: a watch added on a label of the boiler's list file
// shows the byte the controller holds and follows a poke; the temperature preset then
// shows it as a temperature, undone and redone.
TEST_F(DemoJourney, AWatchAddedInTheEditorShowsTheControllersByte) {
    std::uint32_t address = 0;
    ASSERT_EQ(GetAddressFromListFile(form_->Session().Data().DeviceList, QStringLiteral("S_VARIANT"), kBoiler,
                                     kMemoryRam, address),
              TSymbolLookup::Found);
    const QString poke = QStringLiteral("poke 1 ram %1 ").arg(address);
    ASSERT_EQ(bus_->Control(poke + "2A"), "ok");
    form_->Life().User.EditorMode = true;
    form_->Projects().Host().Work.Left = 620;
    OnNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<TWatchForm*>(modal);
        ASSERT_NE(editor, nullptr);
        auto* device = editor->findChild<QComboBox*>(QStringLiteral("ComboDevice"));
        const int boiler = device->findText(QStringLiteral("1:"), Qt::MatchStartsWith);
        ASSERT_GE(boiler, 0);
        device->setCurrentIndex(boiler);
        emit device->activated(boiler);
        auto* reference = editor->findChild<QLineEdit*>(QStringLiteral("EditReference"));
        reference->clear();
        reference->setFocus();
        QTest::keyClicks(reference, QStringLiteral("s_variant"));
        QTest::keyClick(reference, Qt::Key_Return);
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    });
    form_->Elements().WatchEditor().AddObject(false);
    TWatchModel& added = *form_->ActiveElements().last();
    EXPECT_EQ(added.DataRecord.Reference, "S_VARIANT");
    EXPECT_EQ(added.DataRecord.BusAddress, std::uint32_t(kBoiler));
    EXPECT_TRUE(WaitUntil([&] { return added.ActualValue.trimmed() == "42"; }, kConfirmMs))
        << added.ActualValue.toStdString();
    ASSERT_EQ(bus_->Control(poke + "64"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return added.ActualValue.trimmed() == "100"; }, kConfirmMs))
        << added.ActualValue.toStdString();

    OnNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<TWatchForm*>(modal);
        ASSERT_NE(editor, nullptr);
        editor->ChoosePreset(true, 1);  // "Temperature  (x/2)-10"
        editor->ShowPage(TWatchFormPage::Output);
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    });
    form_->Elements().WatchEditor().EditObject(added);
    EXPECT_EQ(added.DataRecord.FormulaOutput, "(x/2)-10  temperature");
    EXPECT_TRUE(WaitUntil([&] { return added.ActualValue.trimmed().startsWith("40"); }, kConfirmMs))
        << added.ActualValue.toStdString();

    // Ctrl+Z takes the preset back, Ctrl+Y brings it again; the value follows live.
    form_->UpdateEditorMode();
    const auto shown = [&] { return form_->ActiveElements().last(); };
    for (const auto& [command, formula, value] :
         {std::tuple{TCommand::Undo, "x", "100"}, std::tuple{TCommand::Redo, "(x/2)-10  temperature", "40"}}) {
        form_->UpdateCommands();
        ASSERT_TRUE(form_->Command(command).isEnabled());
        form_->Command(command).trigger();
        EXPECT_EQ(shown()->DataRecord.Reference, "S_VARIANT");
        EXPECT_EQ(shown()->DataRecord.FormulaOutput, formula);
        EXPECT_TRUE(WaitUntil([&] { return shown()->ActualValue.trimmed().startsWith(value); }, kConfirmMs))
            << shown()->ActualValue.toStdString();
    }
    form_->Life().User.EditorMode = false;
    form_->UpdateEditorMode();
}

TEST_F(DemoJourney, TheReadErrorLogButtonShowsTheBoilersRecordsInTheViewer) {
    TKSCommunication& comm = form_->Session().Comm();
    const int selected = comm.SetDeviceAddr;
    comm.SetDeviceAddr = kBoiler;
    const QString temporary = form_->Life().Folders().LogFileDir + QStringLiteral("/TempErrorLog.csv");
    int rows = -1;
    bool deleted = false;
    OnNextModal([&](QWidget* modal) {
        if (auto* grid = modal->findChild<QTableWidget*>(QStringLiteral("StringGridLog")))
            rows = grid->rowCount();
        deleted = !QFile::exists(temporary);
        static_cast<QDialog*>(modal)->accept();
    });
    form_->Elements().ReadErrorLog(Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT")));
    EXPECT_TRUE(form_->MemoryReadoutOpen());
    EXPECT_TRUE(WaitUntil([&] { return rows >= 0; }, 60'000));
    comm.SetDeviceAddr = selected;
    EXPECT_EQ(rows, 37);  // the demo boiler's error records
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(form_->MemoryReadoutOpen());
    EXPECT_TRUE(boxes.Shown.isEmpty()) << boxes.Shown.join(" | ").toStdString();
}

// A watch the boiler's list file does not know, made on the open project's screen.
TWatchModel& AddUnknownWatch(TMainForm& form, const QString& type, const QString& reference, int left, int top) {
    TSetData record = DemoRecord({type, reference, reference, kDemoBoiler, left, top});
    record.HideWatchWithoutReference = false;
    record.FormulaInput = QStringLiteral("1");
    TWatchModel* watch = nullptr;
    [&] { ASSERT_NE(watch = form.Projects().Elements().CreateObject(record, -1), nullptr); }();
    return *watch;
}

bool Shows(const test::TScriptedMessageBoxes& boxes, const QString& text) {
    return boxes.Shown.contains(GetLanguageText(text));
}

TColor LabelColor(TKSVisualElement& element) {
    const QColor colour = element.findChild<QWidget*>(QStringLiteral("Label1"))->palette().color(QPalette::WindowText);
    return TColor(colour.red() | colour.green() << 8 | colour.blue() << 16);
}

// While one value waits to be written no other entry starts; a watch without an address
// disables input for every entry; a button without an address writes nothing.
TEST_F(DemoJourney, EntriesAreRefusedWhileAValueIsPendingOrAWatchLacksAnAddress) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    TWatchModel& boilerType = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_BOILERTYPE"));
    {
        SCOPED_TRACE("pending");
        TInputForm& input = OpenInput(setPoint);
        input.findChild<QLineEdit*>(QStringLiteral("EditValue"))->setText(EepromByte(setPoint) == "2F" ? "48" : "47");
        Press(input, "ButtonOk");
        TKSVisualElement& other = Widget(boilerType);
        QTest::mouseDClick(&other, Qt::LeftButton, {}, other.rect().center());
        EXPECT_FALSE(input.isVisible());
        EXPECT_TRUE(Shows(boxes, QStringLiteral("In pending of previous request. Please try later...")))
            << boxes.Shown.join(" | ").toStdString();
        ASSERT_TRUE(WriteDone());
        EXPECT_TRUE(Shows(boxes, QStringLiteral("Msg_New_Value_Send_OK")));
        boxes.Shown.clear();
    }
    TWatchModel& unknown = AddUnknownWatch(*form_, WatchType::RamValue, QStringLiteral("NO_SUCH_VALUE"), 620, 180);
    {
        SCOPED_TRACE("input disabled");
        ASSERT_TRUE(WaitUntil([&] { return unknown.Status == WatchStatus::NoAddress && !form_->Cycle().InputEnabled(); },
                              kConfirmMs));
        TKSVisualElement& widget = Widget(setPoint);
        QTest::mouseDClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        EXPECT_FALSE(form_->Elements().InputForm().isVisible());
        EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_Error_Input_Disabled"))});
        boxes.Shown.clear();
        ASSERT_TRUE(form_->Projects().Elements().DeleteObject(unknown, -1));
        ASSERT_TRUE(WaitUntil([] { return form_->Cycle().InputEnabled(); }, kConfirmMs));
    }
    {
        SCOPED_TRACE("no address");
        const QString before = bus_->Control(QStringLiteral("peek 1 ram 0 2"));
        TWatchModel& button = AddUnknownWatch(*form_, WatchType::RamButton, QStringLiteral("NO_SUCH_BUTTON"), 620, 220);
        auto* pressed = Widget(button).findChild<QPushButton*>();
        ASSERT_NE(pressed, nullptr);
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        ASSERT_TRUE(WriteDone());
        EXPECT_EQ(boxes.Shown,
                  QStringList{GetLanguageText(QStringLiteral("This watch does not have an address yet. Please try later..."))});
        EXPECT_EQ(bus_->Control(QStringLiteral("peek 1 ram 0 2")), before);
        ASSERT_TRUE(form_->Projects().Elements().DeleteObject(button, -1));
    }
}

// Logging in or out recolours and gates the elements at once: a set point above the
// user's level turns black and opens no dialog, a watch hidden from the level goes.
TEST_F(DemoJourney, AUserLevelChangeRecoloursAndHidesTheElementsAtOnce) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    TWatchModel& fan = Watch(QStringLiteral("ram value"), QStringLiteral("FAN_SPEED"));
    int& level = form_->Life().User.UserLevel;
    const int levelBefore = level;
    setPoint.DataRecord.UserLevel = 2;
    fan.DataRecord.HideWatchForUserLevelLessThan = 2;
    const struct {
        int level;
        TColor setPointColor;
        bool fanShown;
    } rows[] = {{2, kColorBlue, true}, {1, kColorBlack, false}, {4, kColorBlue, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        level = row.level;
        form_->UpdateWatchesColors();
        EXPECT_EQ(LabelColor(Widget(setPoint)), row.setPointColor);
        // Hiding is at once; showing again waits for the update cycle's verdict.
        if (!row.fanShown) {
            EXPECT_FALSE(Widget(fan).isVisible());
        }
        EXPECT_TRUE(WaitUntil([&] { return Widget(fan).isVisible() == row.fanShown; }, kConfirmMs));
    }
    level = 1;
    form_->UpdateWatchesColors();
    TKSVisualElement& widget = Widget(setPoint);
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    EXPECT_FALSE(form_->Elements().InputForm().isVisible());
    EXPECT_TRUE(boxes.Shown.isEmpty()) << boxes.Shown.join(" | ").toStdString();
    setPoint.DataRecord.UserLevel = 0;
    fan.DataRecord.HideWatchForUserLevelLessThan = 0;
    level = levelBefore;
    form_->UpdateWatchesColors();
}

// A project opened while its devices are confirmed resolves its watches at once (no new
// search), and a gauge first in the list neither stops communication nor shows another
// watch's text.
TEST_F(DemoJourney, SwitchingWhileTheDevicesAreConfirmedResolvesAGaugeFirstProject) {
    const QString demo = form_->Projects().ProjectFile;
    // The demo saved with its gauge moved to the top of the list.
    TWatchList& active = form_->ActiveElements();
    const qsizetype gaugeAt = active.indexOf(&Watch(QStringLiteral("gauge"), QStringLiteral("MODULATION")));
    ASSERT_GT(gaugeAt, 0);
    active.move(gaugeAt, 0);
    const QString gaugeFirst = QFileInfo(demo).dir().filePath(QStringLiteral("GaugeFirst.xml"));
    ASSERT_TRUE(form_->Projects().SaveProject(gaugeFirst));
    active.move(0, gaugeAt);
    ASSERT_TRUE(form_->Projects().SwitchTo(gaugeFirst).Loaded);
    ASSERT_EQ(form_->ActiveElements().first()->DataRecord.WatchType, QStringLiteral("gauge"));
    EXPECT_TRUE(WaitUntil([] { return TReadyScreenshot::WatchesNotGood(*form_).isEmpty(); }, kConfirmMs))
        << TReadyScreenshot::WatchesNotGood(*form_).join(", ").toStdString();
    const TWatchModel& gauge = *form_->ActiveElements().first();
    const TWatchModel& flow = Watch(QStringLiteral("ram value"), QStringLiteral("T_FLOW"));
    const QString flowBefore = flow.ActualValue;
    EXPECT_TRUE(WaitUntil([&] { return flow.ActualValue != flowBefore; }, 20'000));
    EXPECT_TRUE(form_->Session().Comm().Connected);
    EXPECT_NE(gauge.ActualValue, flow.ActualValue);
    EXPECT_TRUE(boxes.Shown.isEmpty()) << boxes.Shown.join(" | ").toStdString();
    form_->Projects().Host().Modified = false;
    ASSERT_TRUE(form_->Projects().SwitchTo(demo).Loaded);
}

// The boiler reboots into a firmware no list file describes and the user refuses the debug
// list file: communication stops, and nothing is written to the addresses the old firmware
// had. The boiler is back within the library's loss time, with no bus reset on the line:
// its missed answers, or its token search after the cold start, make the library ask for
// its checksum again.
TEST_F(DemoJourney, AfterARebootIntoUnknownFirmwareNothingIsWrittenToTheOldAddress) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    TWatchModel& lockout = Watch(QStringLiteral("ram button"), QStringLiteral("LockoutErrorNumber"));
    const QString peekLockout = QStringLiteral("peek 1 ram %1 1").arg(lockout.DataRecord.Address);
    ASSERT_EQ(bus_->Control(QStringLiteral("poke 1 ram %1 07").arg(lockout.DataRecord.Address)), "ok");
    const QString setPointBefore = EepromByte(setPoint);

    boxes.Answer(mrNo);  // "use the debug list file?"
    ASSERT_EQ(bus_->Control(QStringLiteral("reboot 1 0x0BADF00D")), "ok");
    // The boiler is silent for 2 s, starts cold, and is then asked for its identity anew.
    ASSERT_TRUE(WaitUntil([] { return !form_->Session().Comm().Connected; }, kSearchMs))
        << boxes.Shown.join(" | ").toStdString();
    EXPECT_TRUE(boxes.Shown.first().startsWith(GetLanguageText(QStringLiteral("Msg_Checksum_Not_Found"))));
    boxes.Shown.clear();

    boxes.Answer(mrOk);
    boxes.Answer(mrOk);
    TKSVisualElement& widget = Widget(setPoint);
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    EXPECT_FALSE(form_->Elements().InputForm().isVisible());
    auto* button = Widget(lockout).findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(WriteDone());
    const QString stopped = GetLanguageText(QStringLiteral("Msg_NA_Com_Stopped"));
    EXPECT_EQ(boxes.Shown, QStringList({stopped, stopped}));
    EXPECT_EQ(bus_->Control(peekLockout), "ok 07");
    EXPECT_EQ(EepromByte(setPoint), setPointBefore);

    ASSERT_EQ(bus_->Control(QStringLiteral("reboot 1 0x5E1A3C4D")), "ok");
    StartAgain();
}

// The boiler reboots into another firmware of its product whose list file is there, and
// back: each time it is confirmed with that firmware's list file, and the project that was
// open shows live values again without a click or a question.
TEST_F(DemoJourney, AfterARebootIntoKnownFirmwareTheOpenProjectIsLiveAgain) {
    const QString lists = bus_->Files() + QStringLiteral("/ListFiles/Demo_boiler/lst/");
    QFile first(lists + QStringLiteral("5E1A3C4D.lst"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    QByteArray other = first.readAll();
    ASSERT_TRUE(other.contains("PROCESSOR CHECKSUM = 3C4D"));
    other.replace("PROCESSOR CHECKSUM = 3C4D", "PROCESSOR CHECKSUM = 7A21");
    QFile second(lists + QStringLiteral("5E1B7A21.lst"));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write(other);
    second.close();
    const QString project = form_->Projects().ProjectFile;
    const TDeviceRecord& boiler = form_->Session().Data().DeviceList[kBoiler];

    for (const std::uint32_t firmware : {0x5E1B7A21u, 0x5E1A3C4Du}) {
        SCOPED_TRACE(QString::number(firmware, 16).toStdString());
        ASSERT_EQ(bus_->Control(QStringLiteral("reboot 1 0x%1").arg(firmware, 0, 16)), "ok");
        EXPECT_TRUE(WaitUntil(
            [&] {
                return boiler.ChecksumChecked && boiler.DeviceCheckedChecksum == firmware &&
                       TReadyScreenshot::WatchesNotGood(*form_).isEmpty();
            },
            kSearchMs))
            << TReadyScreenshot::WatchesNotGood(*form_).join(", ").toStdString();
        EXPECT_TRUE(form_->Projects().ProjectOpen());
        EXPECT_EQ(form_->Projects().ProjectFile, project);
    }
    EXPECT_TRUE(boxes.Shown.isEmpty()) << boxes.Shown.join(" | ").toStdString();
}

// The port is lost: within seconds no watch is good (no old value shown as fresh), and
// none turns good while it stays lost. Once it is back the values are fresh again, the
// set point poked meanwhile among them, in the project that was open.
TEST_F(DemoJourney, AfterALostPortReturnsTheValuesAreFreshAgain) {
    const QString project = form_->Projects().ProjectFile;
    const auto anyGood = [] {
        return std::any_of(form_->ActiveElements().begin(), form_->ActiveElements().end(),
                           [](const TWatchModel* watch) { return watch->Status == WatchStatus::Good; });
    };
    ASSERT_EQ(bus_->Control(QStringLiteral("lose-port COM7")), "ok");
    ASSERT_TRUE(WaitUntil([&] { return !anyGood(); }, 10'000));
    EXPECT_FALSE(WaitUntil(anyGood, 5'000));
    const TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    const int poked = setPoint.ActualValue.trimmed() == QStringLiteral("57") ? 58 : 57;
    ASSERT_EQ(bus_->Control(QStringLiteral("poke 1 eeprom %1 %2").arg(setPoint.DataRecord.Address).arg(poked, 2, 16)),
              "ok");

    ASSERT_EQ(bus_->Control(QStringLiteral("return-port COM7")), "ok");
    EXPECT_TRUE(WaitUntil(
        [&] {
            return setPoint.Status == WatchStatus::Good && setPoint.ActualValue.trimmed() == QString::number(poked) &&
                   TReadyScreenshot::WatchesNotGood(*form_).isEmpty();
        },
        kConfirmMs))
        << TReadyScreenshot::WatchesNotGood(*form_).join(", ").toStdString();
    EXPECT_EQ(form_->Projects().ProjectFile, project);
}

TEST_F(DemoJourney, NoEntryWhileTheCommunicationIsStopped) {
    TWatchModel& setPoint = Watch(QStringLiteral("e2prom value"), QStringLiteral("P_CH_SETPOINT"));
    form_->StopClick();
    boxes.Answer(mrOk);
    TKSVisualElement& widget = Widget(setPoint);
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    EXPECT_FALSE(form_->Elements().InputForm().isVisible());
    EXPECT_EQ(boxes.Shown, QStringList{GetLanguageText(QStringLiteral("Msg_NA_Com_Stopped"))});
    StartAgain();
}

}  // namespace
}  // namespace orvane::testing
