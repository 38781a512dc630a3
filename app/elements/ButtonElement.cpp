/*
 * Wraps a push button, inset 2 pixels on each side, inside a visual element. Outside the editor a
 * click goes to the host. In the editor, and for right presses, the button's mouse events are
 * filtered off and fed to the element's own press, move and release handling. A hidden label with
 * the same font and caption sets the smallest size the element may shrink to, and
 * ProcessNewSettings applies the record's font, caption and user-level enabling.
 */
#include "elements/ButtonElement.h"

#include "elements/ElementDrawing.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace orvane {

TKSButton::TKSButton(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent),
      button_(new QPushButton(this)),
      testLabel_(new QLabel(this)) {
    button_->setObjectName(QStringLiteral("Button"));
    button_->setCursor(Qt::PointingHandCursor);
    button_->setMouseTracking(true);
    button_->installEventFilter(this);
    testLabel_->hide();
    QObject::connect(button_, &QPushButton::clicked, this, [this] { Clicked(); });
}

void TKSButton::resizeEvent(QResizeEvent* event) {
    TKSVisualElement::resizeEvent(event);
    // The least size is the label's hint plus the 2-pixel border on each side. A smaller size is
    // grown to it and written back to the record, and this call returns without placing the
    // button.
    const QSize least = testLabel_->sizeHint() + QSize(4, 4);
    if (width() < least.width() || height() < least.height()) {
        SetGeometryAndRecord(QRect(pos(), size().expandedTo(least)));
        return;
    }
    button_->setGeometry(2, 2, width() - 4, height() - 4);
}

void TKSButton::ProcessNewSettings() {
    const TSetData& record = Record();
    const QFont font = DrawnFont(record.Font);
    button_->setFont(font);
    testLabel_->setFont(font);
    button_->setText(record.Description);
    testLabel_->setText(record.Description);
    button_->setEnabled(ButtonEnabled(Host().UserLevel(), record));
    button_->setGeometry(2, 2, width() - 4, height() - 4);
}

bool TKSButton::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != button_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                               type != QEvent::MouseButtonRelease))
        return false;
    const bool editing = Host().EditOn();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
        case QEvent::MouseButtonPress:
            if (!ButtonPressGoesToElement(editing, mouse->button() == Qt::RightButton))
                return false;
            // The button sits 2 pixels in, so its coordinates are shifted by (2, 2) to become the
            // element's.
            Press(mouse->button(), mouse->modifiers(), mouse->position().toPoint() + QPoint(2, 2),
                  mouse->globalPosition().toPoint());
            return true;
        case QEvent::MouseMove:
            // Outside the editor a move only sets the cursor to show whether the button can be
            // clicked, and the event goes on to the button.
            if (!editing) {
                button_->setCursor(ButtonEnabled(Host().UserLevel(), Record())
                                       ? Qt::PointingHandCursor
                                       : Qt::ArrowCursor);
                return false;
            }
            button_->setCursor(Qt::SizeAllCursor);
            Move(mouse->buttons(), mouse->modifiers(), mouse->position().toPoint() + QPoint(2, 2));
            return true;
        case QEvent::MouseButtonRelease:
            if (!editing)
                return false;
            if (mouse->button() == Qt::LeftButton)
                Release();
            return true;
        default:
            return false;
    }
}

void TKSButton::Clicked() {
    // Hidden buttons and clicks made while editing do nothing.
    if (!isVisible() || Host().EditOn())
        return;
    Host().ButtonClicked(Model());
}

}  // namespace orvane
