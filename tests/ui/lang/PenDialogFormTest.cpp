/*
 * Drives the pen dialog offscreen and checks what it stores. The first two tests set SamplePen,
 * register a callback with OnNextModal that edits and closes the modal dialog, and then check
 * Execute's return value and the pen left in SamplePen. The colour chooser is swapped for a
 * lambda, so clicking the colour panel yields a fixed colour without opening a real colour dialog.
 * The last test checks PenExampleLines' columns and then the pixels the example area actually
 * paints.
 */
#include "ui/PenDialogForm.h"

#include "UiApplication.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace orvane {
namespace {

using testing::OnNextModal;

// The example check below expects this value to paint exactly as Qt::red.
constexpr TColor kRed = 0x0000FF;  // 0x00BBGGRR

// These are the four ways of closing the dialog, which End performs on an open dialog.
enum class TEnd { OkButton, Enter, CancelButton, Escape };

void End(QWidget& dialog, TEnd end) {
    switch (end) {
    case TEnd::OkButton:
        // The buttons are found by object name, so a renamed button makes findChild return null
        // and the test crash here.
        dialog.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        break;
    case TEnd::CancelButton:
        dialog.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
        break;
    case TEnd::Enter:
        // The key clicks go to the dialog widget rather than to a button, so these rows test the
        // keyboard handling of the dialog as a whole.
        QTest::keyClick(&dialog, Qt::Key_Return);
        break;
    case TEnd::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    }
}

// Table-driven: result 1 is expected for both accepting ends and 2 for both rejecting ones, and
// stored says whether the edits must reach SamplePen.
TEST(PenDialogForm, OkAndEnterStoreTheChangesCancelAndEscapeDoNot) {
    testing::UiApplication();
    const struct {
        TEnd end;
        int result;
        bool stored;
    } rows[] = {
        {TEnd::OkButton, 1, true},
        {TEnd::Enter, 1, true},
        {TEnd::CancelButton, 2, false},
        {TEnd::Escape, 2, false},
    };
    for (const auto& row : rows) {
        // A new dialog for each row keeps one row's stored pen from becoming the next row's
        // starting pen.
        TPenDialogForm dialog;
        dialog.SamplePen = TPenData{kColorBlack, 1, 0};
        // The chooser also checks that it is handed the current pen colour, black, before it
        // answers red.
        dialog.SetColorChooser([](TColor current, QWidget*) {
            EXPECT_EQ(current, kColorBlack);
            return std::optional<TColor>(kRed);
        });
        // This must be registered before Execute, because Execute blocks in the modal loop and the
        // callback runs inside it.
        OnNextModal([&](QWidget* modal) {
            // Clicking Panel1 invokes the replaced chooser, which returns kRed.
            QTest::mouseClick(modal->findChild<QWidget*>(QStringLiteral("Panel1")), Qt::LeftButton);
            modal->findChild<QComboBox*>(QStringLiteral("ComboBoxPenStyle"))->setCurrentIndex(2);
            modal->findChild<QSpinBox*>(QStringLiteral("SpinEditPenWidth"))->setValue(4);
            End(*modal, row.end);
        });
        EXPECT_EQ(dialog.Execute(), row.result);
        // The edits made above were colour kRed, style index 2 and width 4, so a stored pen reads
        // {kRed, 4, 2}; otherwise the starting pen stays.
        const TPenData expected = row.stored ? TPenData{kRed, 4, 2} : TPenData{kColorBlack, 1, 0};
        EXPECT_EQ(dialog.SamplePen, expected) << int(row.end);
    }
}

// Style 7 has no entry in the style list, so the combo box shows no selection (-1), and accepting
// without touching it must keep 7.
TEST(PenDialogForm, AStoredStyleOutsideTheListIsKeptUnlessChanged) {
    testing::UiApplication();
    TPenDialogForm dialog;
    dialog.SamplePen = TPenData{kRed, 3, 7};
    OnNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->findChild<QComboBox*>(QStringLiteral("ComboBoxPenStyle"))->currentIndex(), -1);
        End(*modal, TEnd::OkButton);
    });
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(dialog.SamplePen, (TPenData{kRed, 3, 7}));
}

TEST(PenDialogForm, TheExampleDrawsOneLinePerPixelOfWidthLeftOfTheMiddle) {
    testing::UiApplication();
    // The lines run leftward from the middle, one per pixel of pen width. For width 121 the middle
    // is lround(60.5) = 61, giving 61, 60, 59; for 120 it is 60.
    EXPECT_EQ(PenExampleLines(121, 3), (std::vector<int>{61, 60, 59}));
    EXPECT_EQ(PenExampleLines(120, 1), (std::vector<int>{60}));

    TPenDialogForm dialog;
    dialog.SamplePen = TPenData{kRed, 3, 0};
    dialog.show();
    QWidget* area = dialog.findChild<QWidget*>(QStringLiteral("PaintBoxExample"));
    const QImage image = area->grab().toImage();
    // The middle is computed the same way the example does, by rounding half the width.
    const int middle = static_cast<int>(std::lround(image.width() / 2.0));
    const QColor background = dialog.findChild<QGroupBox*>()->palette().color(QPalette::Window);
    // Only the three columns middle-2 through middle may be red for a 3-pixel pen; the columns
    // just outside on both sides must show the group box background.
    for (int x = middle - 4; x <= middle + 2; ++x) {
        const bool drawn = x <= middle && x > middle - 3;
        EXPECT_EQ(image.pixelColor(x, image.height() / 2), drawn ? QColor(Qt::red) : background) << x;
    }
    testing::SaveScreenshot(dialog, QStringLiteral("lang-pen-dialog"));
}

}  // namespace
}  // namespace orvane
