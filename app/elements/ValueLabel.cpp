/*
 * Draws one text through the style's drawItemText and keeps the widget exactly as large as
 * TTextMeasure reports. The measure's font follows the widget's font on each font change.
 */
#include "elements/ValueLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace orvane {

TValueLabel::TValueLabel(QWidget* parent) : QWidget(parent) {
    measure_.SetFont(font());
}

void TValueLabel::SetText(const QString& text, Qt::Alignment alignment) {
    const QSize size = measure_.Size(text, alignment);
    // The size is set before the unchanged-text check, so a size set from elsewhere goes back to
    // the text's size even when the text is the same.
    if (size != this->size())
        resize(size);
    if (text == text_ && alignment == alignment_)
        return;
    text_ = text;
    alignment_ = alignment;
    update();
    if (QAccessible::isActive())
        setAccessibleName(text_);
}

void TValueLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    measure_.SetFont(font());
    // A new font changes the measured size of the current text, so that text is measured again.
    resize(measure_.Size(text_, alignment_));
}

void TValueLabel::paintEvent(QPaintEvent* event) {
    (void)event;
    const Qt::LayoutDirection direction = text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, alignment_) | Qt::TextExpandTabs |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), flags, palette(), isEnabled(), text_, foregroundRole());
}

}  // namespace orvane
