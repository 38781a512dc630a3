/*
 * Tests the message form installed over a main window as the application's message boxes. Button
 * captions come from the language file or from a custom caption list, and the result comes from
 * the button pressed, from Escape or from closing the window. Plain messages queue behind the one
 * shown, a modal question takes its place for a while, and nested questions wait their turn. The
 * tests also cover the close timer, sounds, long text and Ctrl+C, centring, and what remains once
 * the main window is gone. Modal calls are answered through OnNextModal callbacks, which receive
 * the open box and press its buttons.
 */
#include "ui/MessageForm.h"

#include "UiApplication.h"
#include "lang/LanguageText.h"
#include "platform/SystemSounds.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace orvane {
namespace {

using testing::OnNextModal;
using testing::SaveScreenshot;

// Slots 1 to 3 map to the object names "_Button1" to "_Button3".
QPushButton* Button(QWidget& box, int slot) {
    return box.findChild<QPushButton*>(QStringLiteral("_Button%1").arg(slot));
}

QStringList ShownCaptions(QWidget& box) {
    QStringList captions;
    for (int slot = 1; slot <= 3; ++slot)
        captions << (Button(box, slot)->isHidden() ? QStringLiteral("-") : Button(box, slot)->text());
    return captions;
}

void PressEscape(QWidget& box) {
    // Sent directly, so the box handles Escape before the call returns.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
}

class MessageFormTest : public ::testing::Test {
protected:
    // The comma expression calls UiApplication for its side effect and then stores nullptr;
    // because this member is declared before mainWindow, the call runs first.
    MessageFormTest() : application((testing::UiApplication(), nullptr)) {}
    void SetUp() override {
        mainWindow.resize(800, 600);
        mainWindow.show();
        form = InstallMessageForm(&mainWindow);
    }
    void TearDown() override { SetLanguageFile(nullptr); }

    std::nullptr_t application;  // the application exists before any widget
    QWidget mainWindow;
    TMessageForm* form = nullptr;
};

TEST_F(MessageFormTest, AnswersAreTheButtonsResultsAndEscapeNeedsCancel) {
    // Msg_Yes translates to "Ja", keys with no entry such as Msg_Ok show as the key itself, and
    // the empty Msg_New shows as "Button2", as the custom-caption row expects.
    SetLanguageFile(std::make_shared<const TLanguageFile>(TLanguageFile::FromBytes(
        "[Misc]\r\nMsg_Yes=Ja\r\nMsg_Overwrite=Overwrite\r\nMsg_New=\r\n[MessageForm]\r\nCaption=Frage\r\n"
        "_LabelText.Caption=from the file\r\n_Button1.Caption=from the file\r\n")));
    // Escape answers mrCancel only when a Cancel button is shown; with Yes and No alone it ends
    // with mrBoxBusy, as closing the window does.
    const struct {
        int buttons;
        const char* captions;
        int press;  // slot, 0 = Escape, -1 = close
        QStringList shown;
        int result;
    } rows[] = {
        {mbOK, "", 1, {"Msg_Ok", "-", "-"}, mrOk},
        {mbYes | mbNo, "", 2, {"Ja", "Msg_No", "-"}, mrNo},
        {mbYes | mbNo | mbCancel, "", 0, {"Ja", "Msg_No", "Msg_Cancel"}, mrCancel},
        {mbYes | mbNo, "", 0, {"Ja", "Msg_No", "-"}, mrBoxBusy},
        {mbYes | mbNo, "", -1, {"Ja", "Msg_No", "-"}, mrBoxBusy},
        {mbCancel, "", 2, {"-", "Msg_Cancel", "-"}, mrCancel},
        {mbYes | mbNo | mbCancel, "Msg_Overwrite,Msg_New,Keep both#", 3, {"Overwrite", "Button2", "Keep both"}, mrCancel},
        {mbOK | mbHelp, "", 1, {"Msg_Ok", "-", "Msg_Help"}, mrOk},
    };
    // Each row runs one modal call. In the custom-caption row, slot 3 carries "Keep both" but
    // still answers mrCancel.
    for (const auto& row : rows) {
        QStringList shown;
        QString caption, label;
        OnNextModal([&](QWidget* modal) {
            shown = ShownCaptions(*modal);
            caption = modal->windowTitle();
            label = modal->findChild<QLabel*>(QStringLiteral("_LabelText"))->text();
            if (row.buttons & mbHelp)
                Button(*modal, 3)->click();  // Help only shows
            if (row.press > 0)
                Button(*modal, row.press)->click();
            else if (row.press == 0)
                PressEscape(*modal);
            else
                modal->close();
        });
        const int result = form->ShowMessageCustom(QStringLiteral("Save <b>C:\\a.prj</b>?"), mtConfirmation,
                                                   row.buttons, QString::fromLatin1(row.captions));
        EXPECT_EQ(result, row.result) << row.buttons << " " << row.captions;
        EXPECT_EQ(shown, row.shown) << row.buttons;
        EXPECT_EQ(caption, QStringLiteral("Frage"));
        // The label holds the message exactly as passed, markup and backslash included, rather
        // than the file's _LabelText.Caption.
        EXPECT_EQ(label, QStringLiteral("Save <b>C:\\a.prj</b>?"));
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(MessageFormTest, LaterMessagesWaitTheirTurnAndARepeatWaitsOnce) {
    form->ShowMessage(QStringLiteral("first"), mtInformation, mbOK);
    form->ShowMessage(QStringLiteral("second"), mtWarning, mbOK);
    // A repeat of the message already waiting is not queued again, so the count stays 1.
    form->ShowMessage(QStringLiteral("second"), mtWarning, mbOK);
    EXPECT_EQ(form->ShownText(), QStringLiteral("first"));
    EXPECT_EQ(form->WaitingCount(), 1);
    Button(*form, 1)->click();
    EXPECT_EQ(form->ShownText(), QStringLiteral("second"));
    Button(*form, 1)->click();
    EXPECT_FALSE(form->IsShowing());
}

TEST_F(MessageFormTest, AQuestionReplacesAMessageWhichComesBackUnlessItClosesItself) {
    // The 60000 ms timer is long enough not to fire during the test, so only the form's own
    // handling removes the message.
    for (bool selfClosing : {false, true}) {
        if (selfClosing)
            form->ShowMessageClosingAfter(QStringLiteral("Msg_New_Value_Send_OK"), mtInformation, mbOK, 60000);
        else
            form->ShowMessage(QStringLiteral("Communication stopped"), mtWarning, mbOK);
        OnNextModal([&](QWidget* modal) {
            EXPECT_EQ(form->ShownText(), QStringLiteral("Value not written. Retry?"));
            Button(*modal, 1)->click();
        });
        EXPECT_EQ(form->ShowMessageModal(QStringLiteral("Value not written. Retry?"), mtError, mbYes | mbNo), mrYes);
        // Once the question is answered, the plain message is shown again and the self-closing one
        // is gone.
        EXPECT_EQ(form->IsShowing(), !selfClosing);
        if (!selfClosing) {
            EXPECT_EQ(form->ShownText(), QStringLiteral("Communication stopped"));
            Button(*form, 1)->click();
        }
    }
}

TEST_F(MessageFormTest, ANestedQuestionShowsAfterTheFirstWithItsOwnAnswer) {
    int nested = 0;
    QString secondText;
    // The inner handler is registered before the nested call so that it answers the second
    // question once it shows.
    OnNextModal([&](QWidget*) {
        // A timer asks while the first question is open.
        OnNextModal([&](QWidget* modal) {
            secondText = form->ShownText();
            Button(*modal, 1)->click();  // Yes to the second
        });
        // The zero-delay timer fires inside the nested wait and presses No on the first question,
        // which is still the one shown.
        QTimer::singleShot(0, form, [&] { Button(*form, 2)->click(); });  // No to the first
        nested = form->ShowMessageModal(QStringLiteral("second"), mtConfirmation, mbYes | mbNo);
    });
    EXPECT_EQ(form->ShowMessageModal(QStringLiteral("first"), mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(nested, mrYes);
    EXPECT_EQ(secondText, QStringLiteral("second"));
    EXPECT_FALSE(form->IsShowing());
}

TEST_F(MessageFormTest, TheCloseTimerEndsOnlyTheShowingItWasStartedFor) {
    // This showing is clicked away before its 20 ms run out, so the timer later finds a different
    // message on screen.
    form->ShowMessageClosingAfter(QStringLiteral("sent"), mtInformation, mbOK, 20);
    Button(*form, 1)->click();
    form->ShowMessage(QStringLiteral("read me"), mtError, mbOK);
    bool later = false;
    QTimer::singleShot(100, [&] { later = true; });
    // qWaitFor processes events while it waits, which lets the old close timer fire before the
    // check below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    EXPECT_EQ(form->ShownText(), QStringLiteral("read me"));
    Button(*form, 1)->click();

    form->ShowMessageClosingAfter(QStringLiteral("sent"), mtInformation, mbOK, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->IsShowing(); }, 5000));
}

TEST_F(MessageFormTest, SoundsOnlyWhenEnabled) {
    std::vector<TSystemSound> played;
    // The recorder replaces the real player and the previous player is put back at the end.
    const TSystemSoundPlayer previous = SetSystemSoundPlayer([&](TSystemSound sound) { played.push_back(sound); });
    form->SetSoundEnabled(false);
    form->ShowMessage(QStringLiteral("quiet"), mtError, mbOK);
    Button(*form, 1)->click();
    EXPECT_TRUE(played.empty());
    form->SetSoundEnabled(true);
    form->ShowMessage(QStringLiteral("loud"), mtError, mbOK);
    Button(*form, 1)->click();
    // An error message plays the Hand sound once.
    EXPECT_EQ(played, std::vector<TSystemSound>{TSystemSound::Hand});
    SetSystemSoundPlayer(previous);
}

TEST_F(MessageFormTest, ATextWithBreaksShowsWhole) {
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Line %1 of a message with several lines").arg(i);
    // Twelve lines joined with CRLF come out as 11 '\n' in the label, and the label is at least 12
    // font lines high.
    form->ShowMessage(lines.join(QStringLiteral("\r\n")), mtWarning, mbOK);
    auto* label = form->findChild<QLabel*>(QStringLiteral("_LabelText"));
    EXPECT_GE(label->height(), 12 * label->fontMetrics().height());
    EXPECT_EQ(label->text().count(QLatin1Char('\n')), 11);
    // Ctrl+C copies caption and text.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(form, &copy);
    // The copy starts with the box title "Orvane", then a blank line, then the text.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Orvane\n\nLine 1")));
    Button(*form, 1)->click();
}

TEST_F(MessageFormTest, CentredOnTheMainWindow) {
    mainWindow.setGeometry(100, 80, 900, 700);
    form->ShowMessage(QStringLiteral("centred"), mtInformation, mbOK);
    // The centres may differ by up to 40 pixels, counted as the sum of the x and y distances.
    EXPECT_LE((form->geometry().center() - mainWindow.frameGeometry().center()).manhattanLength(), 40);
    Button(*form, 1)->click();
}

TEST(MessageFormOwner, DestroyingTheMainWindowTakesTheBoxOutOfUse) {
    testing::UiApplication();
    // Created on the heap so the test can delete it while the form is still installed.
    auto* mainWindow = new QWidget;
    TMessageForm* form = InstallMessageForm(mainWindow);
    EXPECT_EQ(&MessageBoxes(), form);
    delete mainWindow;
    EXPECT_NE(&MessageBoxes(), static_cast<TMessageBoxes*>(nullptr));
    // After the window is deleted, MessageBoxes still returns an object, and its modal call
    // answers mrBoxBusy without showing anything.
    EXPECT_EQ(MessageBoxes().ShowMessageModal(QStringLiteral("after"), mtError, mbOK), mrBoxBusy);
}

TEST_F(MessageFormTest, Screenshots) {
    QFile english(QStringLiteral(ORVANE_SOURCE_DIR "/resources/Language/English.plf"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    SetLanguageFile(std::make_shared<const TLanguageFile>(TLanguageFile::FromBytes(english.readAll())));
    // mbOK is cast to int so that all three tuples have the same type as mbYes | mbNo | mbCancel,
    // which is already an int.
    for (const auto& [type, buttons, captions, text, name] : {
             std::tuple{mtError, int(mbOK), "", "The project file could not be written: /home/tech/Projects/boiler.prj",
                        "lang-message-error"},
             std::tuple{mtConfirmation, mbYes | mbNo | mbCancel, "Overwrite,Keep both,Cancel#",
                        "The log file already exists. Overwrite it?", "lang-message-custom"},
             std::tuple{mtWarning, int(mbOK), "",
                        "The variable was not found in the list file:\r\n\r\n/home/tech/ListFiles/HC 12.lst\r\n\r\n"
                        "Reference=T_Boiler_Flow_Setpoint\r\nWatchID=17\r\n\r\nCheck the parameter configuration. "
                        "The element keeps its last value until the list file is corrected and reloaded.",
                        "lang-message-long"},
         }) {
        // The structured binding is copied through an init-capture, because C++17 lambdas cannot
        // capture structured bindings directly.
        OnNextModal([name = name](QWidget* modal) {
            SaveScreenshot(*modal, QString::fromLatin1(name));
            PressEscape(*modal);
        });
        form->ShowMessageCustom(QString::fromLatin1(text), type, buttons, QString::fromLatin1(captions));
    }
}

}  // namespace
}  // namespace orvane
