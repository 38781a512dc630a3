#include "ui/WidgetMessageBoxes.h"

#include "UiApplication.h"

#include <gtest/gtest.h>
#include <QMessageBox>
#include <QPushButton>

using namespace orvane;
using orvane::testing::OnNextModal;
using orvane::testing::UiApplication;

TEST(WidgetMessageBoxes, CaptionTextsSplitAtCommasAndEndAtTheHash) {
    struct Row {
        const char* captions;
        QStringList expected;
    };
    // The last row shows that at most three captions are kept.
    const Row rows[] = {
        {"", {}},
        {"Save,Discard,Cancel#", {"Save", "Discard", "Cancel"}},
        {"Keep,Drop#ignored", {"Keep", "Drop"}},
        {"A,B,C,D#", {"A", "B", "C"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SplitButtonCaptions(QString::fromLatin1(row.captions)), row.expected) << row.captions;
}

TEST(WidgetMessageBoxes, ModalReturnsThePressedButtonAndDropsASecondBox) {
    UiApplication();
    TWidgetMessageBoxes boxes;
    int nested = 0;
    OnNextModal([&](QWidget* modal) {
        // Opening a second box from inside the first returns mrBoxBusy at once instead of showing
        // it.
        nested = boxes.ShowMessageModal(QStringLiteral("second"), mtWarning, mbOK);
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(boxes.ShowMessageModal(QStringLiteral("Stop communication?"), mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(nested, mrBoxBusy);
    EXPECT_FALSE(boxes.IsShowing());
}

TEST(WidgetMessageBoxes, CustomCaptionsRenameTheButtonsInOrder) {
    UiApplication();
    TWidgetMessageBoxes boxes;
    QStringList texts;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        box->button(QMessageBox::Yes)->click();
    });
    // The captions replace the Yes and No texts in order, and the result is still reported as
    // mrYes.
    EXPECT_EQ(boxes.ShowMessageCustom(QStringLiteral("Write?"), mtConfirmation, mbYes | mbNo,
                                      QStringLiteral("Write,Skip#")),
              mrYes);
    EXPECT_TRUE(texts.contains(QStringLiteral("Write")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Skip")));
}
