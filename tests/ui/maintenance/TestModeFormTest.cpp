// The test-mode window over a recorded link: enable, output frames from the repeat timer
// with the enable command after each, the bits field, toggleBit, and 0x41 at closing.
#include "UiApplication.h"
#include "maintenance/TestModeForm.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace orvane {
namespace {

using testing::SaveScreenshot;
using testing::UiApplication;

TEST(TestModeForm, EnableRepeatToggleAndRevertAtClose) {
    UiApplication();
    QStringList sent;
    // Both senders log what they receive in hex, commands as two digits and frames as
    // space-separated bytes, and report success.
    TTestModeForm form({[&](int device, std::uint8_t command) {
                            sent << QStringLiteral("%1 cmd %2").arg(device).arg(command, 2, 16, QLatin1Char('0'));
                            return true;
                        },
                        [&](int device, const QByteArray& data) {
                            sent << QStringLiteral("%1 frame %2").arg(device).arg(QString::fromLatin1(data.toHex(' ')));
                            return true;
                        }});
    // This is device 100 with input data at 0x200, and the frames below begin with that address as
    // 02 00.
    form.setupGui(100, {true, 0x200, 100}, "0x0200 - RLTAG_TestModeInputData");
    form.show();
    form.findChild<QSpinBox*>("sbOverrideTimeOut")->setValue(500);
    auto* outputs = form.findChild<QLineEdit*>("leOutputBytes");
    outputs->clear();
    QTest::keyClicks(outputs, "1x0!1");  // only 0, 1 and blanks are taken
    EXPECT_EQ(outputs->text(), "101");
    // Setting bit 12 widens the field to two bytes padded with zeros. The result has ones at
    // positions 0, 2 and 12 of sixteen bits, shown in groups of four.
    form.toggleBit(12, true);
    EXPECT_EQ(form.findChild<QSpinBox*>("sbNrOfBytes")->value(), 2);
    EXPECT_EQ(outputs->text(), "1010 0000 0001 0000");

    QTest::mouseClick(form.findChild<QPushButton*>("ButtonEnable"), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QPushButton*>("ButtonSchedule"), Qt::LeftButton);
    EXPECT_TRUE(form.isTestModeActive());
    EXPECT_EQ(form.findChild<QLabel*>("labelSequence")->text(), "0x55");
    // The wait runs in real time, for at most 5 s, until the repeat timer has produced four sends.
    QElapsedTimer waited;
    waited.start();
    while (sent.size() < 4 && waited.elapsed() < 5'000) QTest::qWait(10);
    SaveScreenshot(form, "test-mode");
    form.close();
    // Enable sends command 40. Each frame carries the address, a sequence byte that alternates
    // between aa and 55, and the bits 1010 0000 0001 0000 as a0 10. Closing adds command 41.
    EXPECT_EQ(sent, (QStringList{"100 cmd 40", "100 frame 02 00 aa a0 10", "100 frame 02 00 55 a0 10",
                                 "100 cmd 40", "100 cmd 41"}));
    EXPECT_FALSE(form.isTestModeActive());
}

}  // namespace
}  // namespace orvane
