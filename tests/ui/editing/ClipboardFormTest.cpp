// Delete, Cut, Copy and Paste in the main window offscreen over the fake bus library, and
// the format painter with its options dialog.
#include "ClipboardRig.h"
#include "UiApplication.h"

#include "elements/VisualElement.h"
#include "ui/FormatPainterOptionsForm.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormClipboard.h"
#include "ui/MainFormEditing.h"
#include "watches/WatchTypes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace orvane::testing {
namespace {

using C = TCommand;

// Copies two watches and pastes them. The paste selects only the two new copies, which get their
// own WatchID. Cutting one copy leaves three watches, clears the selection, and each remaining
// watch still has its widget.
TEST(ClipboardForm, CopiedWatchesPasteSelectedAndDeletingOneLeavesTheOthersLive) {
    TClipboardRig rig;
    test::TScriptedMessageBoxes boxes;
    TWatchModel& a = rig.Add(WatchType::RamValue, QStringLiteral("FLOW"), 10);
    TWatchModel& b = rig.Add(WatchType::RamValue, QStringLiteral("RETURN"), 200);
    rig.Select({&a, &b});
    EXPECT_TRUE(rig.form->Command(C::Copy).isEnabled());

    rig.form->Command(C::Copy).trigger();
    // Copy puts the clipboard mime type on the clipboard, which is what enables Paste.
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(kClipboardMimeType));
    EXPECT_TRUE(rig.form->Command(C::Paste).isEnabled());
    rig.form->Command(C::Paste).trigger();

    ASSERT_EQ(rig.form->ActiveElements().size(), 4);
    const TWatchList pasted = rig.Selected();
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_FALSE(pasted.contains(&a) || pasted.contains(&b));
    rig.Select({pasted[0]});
    rig.form->Command(C::Cut).trigger();

    ASSERT_EQ(rig.form->ActiveElements().size(), 3);
    EXPECT_TRUE(rig.Selected().isEmpty());
    for (TWatchModel* left : rig.form->ActiveElements())
        EXPECT_NE(rig.form->Elements().Widgets().Find(*left), nullptr);
    EXPECT_TRUE(rig.form->ActiveElements().contains(pasted[1]));
    EXPECT_NE(pasted[1]->DataRecord.WatchID, a.DataRecord.WatchID);
    rig.form->UpdateWatches();  // a run after the deletion touches nothing that is gone
}

// A paste is one undo step, and what it brings is stacked like the rest: outside the Move
// tool a pasted label lets clicks through to what lies under it, and a pasted shape lies
// behind the value watches.
TEST(ClipboardForm, APasteIsOneUndoStepAndWhatItBringsIsStacked) {
    TClipboardRig rig;
    test::TScriptedMessageBoxes boxes;
    TWatchModel& value = rig.Add(WatchType::RamValue, QStringLiteral("FLOW"), 10);
    TWatchModel& shape = rig.Add(WatchType::Shape, QString(), 200);
    TWatchModel& label = rig.Add(WatchType::StaticText, QString(), 400);
    // Unchecking MoveWatches leaves the Move tool, and the passive elements are sent to the
    // background before the copy, so the originals are already stacked.
    rig.form->Command(C::MoveWatches).setChecked(false);
    rig.form->Editing().MoveAllPassiveElementsToBackground();
    rig.Select({&shape, &label});
    rig.form->Command(C::Copy).trigger();
    rig.form->Command(C::Paste).trigger();
    ASSERT_EQ(rig.form->PassiveElements().size(), 4);
    const auto depth = [&](const TWatchModel& model) {
        const QWidget& widget = rig.Widget(model);
        // Stacking is read from the order of the widget among its parent's children.
        return widget.parentWidget()->children().indexOf(&widget);  // later is in front
    };
    const auto expectStacked = [&] {
        for (TWatchModel* passive : rig.form->PassiveElements()) {
            const bool isShape = passive->DataRecord.WatchType == WatchType::Shape;
            EXPECT_TRUE(rig.Widget(*passive).testAttribute(Qt::WA_TransparentForMouseEvents));
            if (isShape) {
                EXPECT_LT(depth(*passive), depth(value));
            }
        }
    };
    expectStacked();

    // UpdateCommands refreshes the enabled state; a disabled QAction ignores trigger, so without
    // it Undo or Redo could do nothing.
    rig.form->UpdateCommands();
    rig.form->Command(C::Undo).trigger();
    // One Undo takes away both pasted elements, and one Redo brings them back with the same
    // stacking and mouse transparency.
    EXPECT_EQ(rig.form->PassiveElements().size(), 2);
    rig.form->UpdateCommands();
    rig.form->Command(C::Redo).trigger();
    ASSERT_EQ(rig.form->PassiveElements().size(), 4);
    expectStacked();
}

TEST(ClipboardForm, ForeignBytesUnderOurTypeCreateNothing) {
    TClipboardRig rig;
    test::TScriptedMessageBoxes boxes;
    auto* data = new QMimeData;
    // The bytes sit under the form's own mime type but do not parse as a copied watch list.
    data->setData(kClipboardMimeType, QByteArray("2\0r\0a\0m\0", 8));
    QApplication::clipboard()->setMimeData(data);
    // The queued mrOk answers the read error box that the paste has to show.
    boxes.Answer(mrOk);
    rig.form->Command(C::Paste).trigger();
    EXPECT_TRUE(rig.form->ActiveElements().isEmpty());
    EXPECT_EQ(boxes.Shown, QStringList{"Msg_ClipBoard_Error_Read"});  // no language file loaded
}

TEST(ClipboardForm, FormatPainterPaintsTheSelectedPatternUntilReleased) {
    TClipboardRig rig;
    TWatchModel& pattern = rig.Add(WatchType::RamValue, QStringLiteral("A"), 10);
    TWatchModel& target = rig.Add(WatchType::E2promValue, QStringLiteral("B"), 200);
    // The pattern's Format 4 is what the painter has to carry to the target, which is a watch of
    // another type.
    pattern.DataRecord.Format = 4;
    rig.Select({&pattern});
    TPainterOptions offeredSeen;
    // The hook replaces the options dialog; returning the offered set accepts every option
    // offered, and the test keeps that set so it can check it.
    rig.form->Clipboard().AskPainterOptions = [&](const TPainterOptions& offered) {
        offeredSeen = offered;
        return std::optional<TPainterOptions>(offered);
    };
    // Checking the action asks for the options and starts painting; for a RAM value the offer
    // includes the chart axis.
    rig.form->Command(C::FormatPainter).setChecked(true);
    EXPECT_TRUE(rig.form->Clipboard().Painter().Painting());
    EXPECT_TRUE(Has(offeredSeen, TPainterOption::ChartAxis));

    rig.form->Elements().ApplyFormatPainter(rig.Widget(target));
    EXPECT_EQ(target.DataRecord.Format, 4);
    rig.form->Command(C::FormatPainter).setChecked(false);
    EXPECT_FALSE(rig.form->Clipboard().Painter().Painting());

    // Cancel in the dialog releases the button.
    rig.form->Clipboard().AskPainterOptions = [](const TPainterOptions&) { return std::nullopt; };
    // A hook returning nullopt acts like Cancel: the action is unchecked again and no painting
    // starts.
    rig.form->Command(C::FormatPainter).setChecked(true);
    EXPECT_FALSE(rig.form->Command(C::FormatPainter).isChecked());
}

TEST(ClipboardForm, OptionsDialogOffersByTypeAndReturnsTheChecks) {
    UiApplication();
    // The offered options decide which boxes are enabled: for a shape, Line is enabled and Font is
    // not.
    TFormatPainterOptionsForm shape(OfferedPainterOptions(WatchType::Shape));
    EXPECT_TRUE(shape.findChild<QCheckBox*>(QStringLiteral("CheckBoxLine"))->isEnabled());
    EXPECT_FALSE(shape.findChild<QCheckBox*>(QStringLiteral("CheckBoxFont"))->isEnabled());
    shape.findChild<QCheckBox*>(QStringLiteral("CheckBoxBrush"))->setChecked(false);
    // Checked reports the enabled boxes that are ticked, so the unticked Brush and the disabled
    // font name are both left out.
    const TPainterOptions checked = shape.Checked();
    EXPECT_TRUE(Has(checked, TPainterOption::Line));
    EXPECT_FALSE(Has(checked, TPainterOption::Brush));
    EXPECT_FALSE(Has(checked, TPainterOption::FontName));

    // For a RAM value the font options button is enabled and Shadow is not.
    TFormatPainterOptionsForm value(OfferedPainterOptions(WatchType::RamValue));
    EXPECT_TRUE(value.findChild<QToolButton*>(QStringLiteral("ButtonFontOptions"))->isEnabled());
    EXPECT_FALSE(value.findChild<QCheckBox*>(QStringLiteral("CheckBoxShadow"))->isEnabled());
    SaveScreenshot(value, QStringLiteral("format-painter-options"));
}

}  // namespace
}  // namespace orvane::testing
