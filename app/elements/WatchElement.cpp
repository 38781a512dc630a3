/*
 * The value watch shows its caption and value in one label placed at (2, 2) inside the element,
 * and sizes the element to fit that label. ProcessNewSettings applies visibility, font and the
 * base font colour, then forces UpdateValue. UpdateValue builds the shown text and colours from
 * the model. It recolours the label only when the colours differ, and it resizes only when the
 * label's size plus the margins changed. StartValueEntryChecked runs the value-entry checks, shows
 * any message and asks the host to open the input dialog.
 */
#include "elements/WatchElement.h"

#include "elements/ElementDrawing.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

#include <QEvent>


namespace orvane {

// The checks use the model, the host's input state, the user level and whether a value is pending.
// A check may carry both a message and a start, so the message is shown before the dialog opens.
bool StartValueEntryChecked(TVisualElementHost& host, TWatchModel& model) {
    const TValueEntryCheck check =
        CheckValueEntry(model, host.InputState(), host.UserLevel(), host.ValuePending());
    // An empty key means there is no message. Modal chooses a blocking error box over an ordinary
    // error message with an OK button.
    if (!check.MessageKey.isEmpty()) {
        const QString text = GetLanguageText(check.MessageKey);
        if (check.Modal)
            ShowErrorModal(text);
        else
            MessageBoxes().ShowMessage(text, mtError, mbOK);
    }
    if (check.Start)
        host.OpenValueInput(model);
    return check.Start;
}

TKSWatch::TKSWatch(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent),
      label_(new TValueLabel(this)) {
    label_->setObjectName(QStringLiteral("Label1"));
    // The 2-pixel offset pairs with the 4-pixel margin that UpdateValue adds to the label's size,
    // giving 2 pixels on every side.
    label_->move(2, 2);
    AddInnerControl(*label_);
}

void TKSWatch::resizeEvent(QResizeEvent* event) {
    TKSVisualElement::resizeEvent(event);
    // The base resize may move inner controls, so the label is put back at (2, 2) after every
    // resize.
    label_->move(2, 2);
}

void TKSWatch::changeEvent(QEvent* event) {
    TKSVisualElement::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        labelColors_.reset();  // system colours may have changed
}

void TKSWatch::ShowColors(const TValueWatchText& shown, bool forced) {
    const auto colors = std::make_pair(shown.Color, shown.Background);
    // The text colour and the optional background are compared together. After a palette change
    // labelColors_ is empty, so the next call always applies the colours.
    if (!forced && labelColors_ == colors)
        return;
    labelColors_ = colors;
    SetLabelColors(*label_, ElementColor(shown.Color, *this),
                   shown.Background ? std::optional(ElementColor(*shown.Background, *this)) : std::nullopt);
}

void TKSWatch::ProcessNewSettings() {
    TWatchModel& model = Model();
    setVisible(ElementShown(model, Host().UserLevel()));
    model.ForceCustomFontColor = false;
    const QFont font = DrawnFont(Record().Font);
    label_->setFont(font);
    originalFontColor_ = ValueFontColor(model, Host().UserLevel());
    UpdateValue(true);
}

void TKSWatch::UpdateValue(bool forced) {
    TWatchModel& model = Model();
    // With no value yet there is nothing to show unless forced. ProcessNewSettings forces the
    // update, so the caption appears even before a value arrives.
    if (model.ActualValue.isEmpty() && !forced)
        return;
    const TValueWatchText shown = ValueWatchText(model, originalFontColor_, caption_.Caption(Record(), Host().Units()),
                                                 Host().WorkingOnProject());
    ShowColors(shown, forced);
    // changed is computed against the previous background before shownBackground_ is updated
    // below. shownValue_ is recorded even when nothing is relabelled.
    const bool changed = label_->text() != shown.Text || shownBackground_ != shown.Background;
    shownValue_ = model.ActualValue;
    if (!changed && !forced)
        return;
    // The background is remembered only when the label is redrawn, so a background change alone
    // still counts as a change.
    shownBackground_ = shown.Background;
    // The label takes its text's size (plain text, so the alignment never changes it); the
    // element shrinks or grows to it.
    label_->SetText(shown.Text, Record().VerticalViewOfMultipleBytes
                                    ? Qt::Alignment(Record().Alignment == 1   ? Qt::AlignRight
                                                    : Record().Alignment == 2 ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft)
                                    : Qt::AlignLeft);
    // Example: a 60×13 label gives 64×17. A 4×4 label gives 8×8, which expands to the 10×10
    // minimum.
    const QSize wanted = (label_->size() + QSize(4, 4)).expandedTo(QSize(10, 10));
    // Only a changed size moves the element and its record. An unchanged size still has its
    // current geometry stored.
    if (wanted != size())
        SetGeometryAndRecord(QRect(pos(), wanted));
    else
        StoreGeometry();
}

void TKSWatch::StartValueEntry() {
    StartValueEntryChecked(Host(), Model());
}

}  // namespace orvane
