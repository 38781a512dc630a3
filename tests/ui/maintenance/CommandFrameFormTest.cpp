// The command-frame window: the devices it offers and preselects, its device field's
// corrections, and the frame queued on "Schedule Frame".
#include "UiApplication.h"
#include "maintenance/CommandFrameForm.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane {
namespace {

using testing::SaveScreenshot;
using testing::UiApplication;

// Builds the presence check that ShowFor receives: it answers true for each bus number in the
// list, which the lambda holds as its own copy.
std::function<bool(int)> Listed(std::vector<int> addresses) {
    addresses.push_back(0);  // never offered, as 256 is never asked
    return [addresses](int bus) {
        return std::find(addresses.begin(), addresses.end(), bus) != addresses.end();
    };
}

// Each row gives the present devices, the entries expected in order and the one preselected: 100
// when it is present, otherwise the first entry offered, and empty text when no device is present.
TEST(CommandFrameForm, DevicesOfferedAndPreselected) {
    UiApplication();
    const struct {
        std::vector<int> listed;
        QStringList offered;
        QString preselected;
    } rows[] = {{{5, 100, 120}, {"5", "100", "120"}, "100"},
                {{5, 120}, {"5", "120"}, "5"},
                {{}, {}, ""}};
    for (const auto& row : rows) {
        // The send callback accepts everything, because this test reads only the device drop-down.
        TCommandFrameForm form([](int, std::uint8_t) { return true; });
        form.ShowFor(Listed(row.listed));
        auto* device = form.findChild<QComboBox*>("cbDevice");
        QStringList offered;
        for (int i = 0; i < device->count(); ++i) offered << device->itemText(i);
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(device->currentText(), row.preselected);
    }
}

TEST(CommandFrameForm, DeviceFieldAndSchedule) {
    UiApplication();
    std::vector<std::pair<int, int>> sent;
    // Records every (device, code) pair the form sends and reports success, so the result label
    // below shows the scheduled text.
    TCommandFrameForm form([&](int device, std::uint8_t code) {
        sent.emplace_back(device, code);
        return true;
    });
    form.ShowFor(Listed({5, 100, 120}));
    auto* device = form.findChild<QComboBox*>("cbDevice");
    auto* command = form.findChild<QComboBox*>("cbCommand");
    auto* result = form.findChild<QLabel*>("LabelResult");
    EXPECT_EQ(result->text(), "Select a device and command frame type, then press schedule frame.");
    EXPECT_EQ(command->itemText(7), "0x5A - Unlock Memory ");

    const struct {
        const char* typed;
        const char* shown;
    } fields[] = {{"300", "255"}, {"abc", "5"}, {"42", "42"}};
    for (const auto& field : fields) {
        // Clearing first makes each row's text stand alone rather than add to the previous one.
        device->lineEdit()->clear();
        QTest::keyClicks(device->lineEdit(), field.typed);
        EXPECT_EQ(device->currentText(), field.shown) << field.typed;
    }
    // Index 9 is the entry that sends frame type 0xF0, as both the label and the recorded pair
    // confirm.
    command->setCurrentIndex(9);
    QTest::mouseClick(form.findChild<QPushButton*>("ButtonSend"), Qt::LeftButton);
    EXPECT_EQ(result->text(), "Frame type 0xF0 for device 42 scheduled succesfully.");
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{42, 0xF0}}));
    SaveScreenshot(form, "command-frame");
}

}  // namespace
}  // namespace orvane
