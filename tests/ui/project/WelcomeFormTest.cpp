// The first start's welcome, offscreen: its three ways to begin, each answering with its
// choice; closing the window starts the program as usual.
#include "project/WelcomeForm.h"
#include "UiApplication.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace orvane {
namespace {

// Each case builds a fresh form, since a click is expected to end the dialog as Accepted; captions
// are compared as UTF-8 text.
TEST(WelcomeForm, EachButtonAnswersWithItsChoiceAndClosingMeansAnAdapter) {
    testing::UiApplication();
    const struct {
        const char* button;
        const char* caption;
        TWelcomeChoice choice;
    } cases[] = {
        {"ButtonConnectAdapter", "Connect a USB adapter", TWelcomeChoice::ConnectAdapter},
        {"ButtonOpenProject", "Open a project", TWelcomeChoice::OpenProject},
        {"ButtonTrySimulatedBus", "Try the simulated bus", TWelcomeChoice::TrySimulatedBus},
    };
    for (const auto& c : cases) {
        WelcomeForm form;
        form.show();
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.button;
        EXPECT_EQ(form.Choice(), c.choice) << c.button;
    }
    // Closing without a choice is expected to leave ConnectAdapter, the same as clicking its
    // button.
    WelcomeForm closed;
    closed.show();
    testing::SaveScreenshot(closed, QStringLiteral("first-run"));
    closed.reject();
    EXPECT_EQ(closed.Choice(), TWelcomeChoice::ConnectAdapter);
}

}  // namespace
}  // namespace orvane
