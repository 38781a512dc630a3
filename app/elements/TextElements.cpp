/*
 * Builds the two text elements on a plain-text label placed at (2, 2) inside the element. The
 * static text takes its size from its text: each new setting fits the label to the text and the
 * element to the label plus 4 by 5, stored in the record. The text box keeps its own size and
 * stretches the label over it less a 2-pixel margin, except while SetInitialSize fits the box to
 * its text.
 */
#include "elements/TextElements.h"

#include "elements/ElementContent.h"
#include "elements/ElementDrawing.h"

#include <QLabel>

namespace orvane {

namespace {

QLabel* NewPlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label1"));
    label->setTextFormat(Qt::PlainText);
    label->move(2, 2);
    return label;
}

}  // namespace

TKSText::TKSText(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent), label_(NewPlainLabel(this)) {
    AddInnerControl(*label_);
}

void TKSText::ProcessNewSettings() {
    const TSetData& record = Record();
    label_->setFont(DrawnFont(record.Font));
    SetLabelColors(*label_, ElementColor(record.Font.Color, *this), std::nullopt);
    label_->setText(StaticTextForUnits(record.Description, Host().Units()));
    label_->adjustSize();
    // For example, a label fitted to 40 by 13 gives a 44 by 18 element at the element's current
    // position.
    SetGeometryAndRecord(QRect(pos(), label_->size() + QSize(4, 5)));
}

TKSTextBox::TKSTextBox(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent), label_(NewPlainLabel(this)) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AddInnerControl(*label_);
    label_->setGeometry(2, 2, width() - 4, height() - 4);
}

void TKSTextBox::resizeEvent(QResizeEvent* event) {
    TKSVisualElement::resizeEvent(event);
    // This is skipped while SetInitialSize sizes the element from the label, so the label's fitted
    // size is not overwritten by the element's size less the margins.
    if (!skip_myOnResize_)
        label_->setGeometry(2, 2, width() - 4, height() - 4);
}

void TKSTextBox::ProcessNewSettings() {
    const TSetData& record = Record();
    label_->setFont(DrawnFont(record.Font));
    label_->setText(ConvertUnitTexts(record.Description, Host().Units()));
    label_->setWordWrap(record.TextBox_WordWrap);
    SetLabelColors(*label_, ElementColor(record.Font.Color, *this),
                   ElementColor(record.TextBox_Color, *this));
    // The label fills the element less the margins; the element keeps its size.
    label_->setGeometry(2, 2, width() - 4, height() - 4);
}

void TKSTextBox::SetInitialSize() {
    skip_myOnResize_ = true;
    // The label is shrunk before adjustSize, so the new size comes from the text and not from the
    // box the label filled.
    label_->resize(3, 3);
    label_->adjustSize();
    SetGeometryAndRecord(QRect(pos(), label_->size() + QSize(4, 5)));
    skip_myOnResize_ = false;
}

}  // namespace orvane
