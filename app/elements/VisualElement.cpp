/*
 * Implements the base element. Mouse events feed Press, Move and Release, which edit the host's
 * shared selection list, drag elements on the grid and record one undo group per drag. Press
 * stores the press point and, in the editor, the rectangle before the drag and the resize mode.
 * Move reshapes or moves from those, and Release compares the geometry with the stored rectangle
 * to choose a resize or move undo. A child TSelectionFrame, raised above the inner controls, draws
 * the frame and handles.
 */
#include "elements/VisualElement.h"

#include "elements/PopupMenus.h"
#include "lang/LanguageText.h"
#include "polling/WatchTooltip.h"
#include "watches/WatchTypes.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace orvane {

namespace {

// The side of a handle square in pixels; a square at width − kHandle ends on the element's last
// column.
constexpr int kHandle = 6;

// Move, and any value not listed, gives the four-way cursor.
Qt::CursorShape CursorShapeOf(TEditCursor cursor) {
    switch (cursor) {
        case TEditCursor::DiagonalNwSe:
            return Qt::SizeFDiagCursor;
        case TEditCursor::DiagonalNeSw:
            return Qt::SizeBDiagCursor;
        case TEditCursor::Vertical:
            return Qt::SizeVerCursor;
        case TEditCursor::Horizontal:
            return Qt::SizeHorCursor;
        case TEditCursor::Move:
            break;
    }
    return Qt::SizeAllCursor;
}

}  // namespace

// A see-through layer over the element's inner controls that draws the selection.
class TSelectionFrame : public QWidget {
public:
    explicit TSelectionFrame(TKSVisualElement& element) : QWidget(&element), element_(element) {
        // The frame never takes the mouse and paints no background, so only its lines cover the
        // inner controls.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The frame stays hidden until SetBorder(true).
        hide();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        (void)event;
        QPainter painter(this);
        element_.PaintSelection(painter);
    }

private:
    TKSVisualElement& element_;
};

void DeselectAllElements(TVisualElementHost& host) {
    QList<TKSVisualElement*>& selected = host.SelectedElements();
    // The list is copied and cleared first, so it is already empty while each border is turned
    // off.
    const QList<TKSVisualElement*> previous = selected;
    selected.clear();
    for (TKSVisualElement* element : previous) element->SetBorder(false);
}

TKSVisualElement::TKSVisualElement(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : QWidget(parent), model_(model), host_(host), selectionFrame_(new TSelectionFrame(*this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    const TSetData& record = model.DataRecord;
    setGeometry(record.Left, record.Top, record.Width, record.Height);
}

void TKSVisualElement::AddInnerControl(QWidget& control) {
    control.setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TKSVisualElement::AddFillingControl(QWidget& control, int margin) {
    AddInnerControl(control);
    filling_ = &control;
    fillingMargin_ = margin;
    // The control is placed now, and resizeEvent keeps it at this inset.
    control.setGeometry(rect().adjusted(margin, margin, -margin, -margin));
}

void TKSVisualElement::ShowState() {
    setVisible(model_.Visible);
    // `false` makes value kinds redraw only when their value changed.
    UpdateValue(false);
}

void TKSVisualElement::ReDraw() {
    // A hidden element does not repaint. A visible one also repaints its parent under its
    // rectangle, because the element paints no background of its own.
    if (!isVisible())
        return;
    update();
    selectionFrame_->update();
    if (parentWidget() != nullptr)
        parentWidget()->update(geometry());
}

void TKSVisualElement::SetBorder(bool border) {
    // Setting the same state again does nothing, not even a redraw.
    if (border == border_)
        return;
    border_ = border;
    selectionFrame_->setVisible(border);
    if (border)
        selectionFrame_->raise();
    ReDraw();
}

void TKSVisualElement::StoreGeometry() {
    TSetData& record = model_.DataRecord;
    record.Left = x();
    record.Top = y();
    record.Width = width();
    record.Height = height();
}

void TKSVisualElement::SetGeometryAndRecord(const QRect& rect) {
    setGeometry(rect);
    StoreGeometry();
}

void TKSVisualElement::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The frame always covers the whole element.
    selectionFrame_->setGeometry(rect());
    if (filling_ != nullptr)
        filling_->setGeometry(
            rect().adjusted(fillingMargin_, fillingMargin_, -fillingMargin_, -fillingMargin_));
    if (border_)
        selectionFrame_->raise();
}

void TKSVisualElement::PaintSelection(QPainter& painter) {
    painter.setPen(palette().color(QPalette::Dark));
    // Shrinking by one keeps the right and bottom lines inside the widget, because a 1-pixel
    // outline of width w spans w + 1 pixels.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    PaintHandles(painter);
}

void TKSVisualElement::PaintHandles(QPainter& painter) {
    // Outside the editor only the frame is drawn, without handles.
    if (!host_.EditOn())
        return;
    const int w = width();
    const int h = height();
    // With two or more elements selected, the handles are grey and only the four corners are
    // drawn.
    const bool several = host_.SelectedElements().size() >= 2;
    painter.setPen(several ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // Each square includes its first corner and excludes its second.
    const auto square = [&painter](int left, int top) {
        // With kHandle 6 this is drawRect(left, top, 5, 5), which covers pixels left to left + 5,
        // so 6 pixels.
        painter.drawRect(left, top, kHandle - 1, kHandle - 1);
    };
    square(0, 0);
    square(w - kHandle, 0);
    square(0, h - kHandle);
    square(w - kHandle, h - kHandle);
    if (several)
        return;
    // Middle handles appear only on sides longer than 75 pixels. For w = 100, w / 2 − 3 = 47
    // places the square over 47 to 52, centred on the side.
    if (w > 75) {
        square(w / 2 - 3, 0);
        square(w / 2 - 3, h - kHandle);
    }
    if (h > 75) {
        square(0, h / 2 - 3);
        square(w - kHandle, h / 2 - 3);
    }
}

bool TKSVisualElement::event(QEvent* event) {
    // Only active watch types show the watch tooltip; every other event goes to QWidget.
    if (event->type() == QEvent::ToolTip && IsActiveWatchType(Record().WatchType)) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           WatchTooltip(model_, host_.Addressing(), host_.NowMs()), this);
        return true;
    }
    return QWidget::event(event);
}

void TKSVisualElement::mousePressEvent(QMouseEvent* event) {
    Press(event->button(), event->modifiers(), event->position().toPoint(),
          event->globalPosition().toPoint());
}

void TKSVisualElement::mouseMoveEvent(QMouseEvent* event) {
    Move(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TKSVisualElement::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release ends a drag; other buttons are ignored here.
    if (event->button() == Qt::LeftButton)
        Release();
}

void TKSVisualElement::mouseDoubleClickEvent(QMouseEvent* event) {
    (void)event;
    if (host_.EditOn())  // in the editor a double click edits the element
        host_.PopupMenuCommand(TPopupMenuKind::Object, QStringLiteral("Edit Object"), false, *this);
    else
        StartValueEntry();
}

bool TKSVisualElement::LeftOfOrAboveOrigin() {
    const TScreenBounds bounds = host_.ScreenBounds();
    return x() < bounds.MinLeft || y() < bounds.MinTop;
}

void TKSVisualElement::RedeliverPressAfterScroll(QPoint globalPos) {
    // The press goes to whatever now lies under the mouse, inside the program only.
    QWidget* target = QApplication::widgetAt(globalPos);
    // Nothing is replayed when no widget lies under the mouse, or when this element is still there
    // and still off-origin, because a replayed press would scroll again.
    if (target == nullptr || (target == this && LeftOfOrAboveOrigin()))
        return;
    const QPointF local = target->mapFromGlobal(QPointF(globalPos));
    // A press and then a release are posted as a left click at the same screen point.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            target, new QMouseEvent(type, local, QPointF(globalPos), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                     : Qt::NoButton,
                                    Qt::NoModifier));
    }
}

void TKSVisualElement::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos,
                             QPoint globalPos) {
    host_.SetActiveControl(this);
    // A press on an element left of or above the screen origin clears the selection, scrolls, and
    // replays the click on whatever now lies there; the rest of this press does not run.
    if (LeftOfOrAboveOrigin()) {
        DeselectAllElements(host_);
        host_.ScrollToOrigin();
        host_.UpdateSelectedObjectCoordInfo();
        RedeliverPressAfterScroll(globalPos);
        return;
    }
    // The press point is in element coordinates; DragSelection maps it to the parent on each move.
    movePoint_ = pos;
    // User levels up to 3 get run-time behaviour; higher levels get the editor.
    if (host_.UserLevel() <= 3)
        RunPress(button, globalPos);
    else
        EditorPress(button, modifiers, globalPos);
}

void TKSVisualElement::RunPress(Qt::MouseButton button, QPoint globalPos) {
    if (button == Qt::RightButton) {
        QList<TKSVisualElement*>& selected = host_.SelectedElements();
        // A right click outside a multiple selection makes this element the only one selected. A
        // right click inside a multiple selection keeps it.
        if (selected.size() <= 1 || !selected.contains(this)) {
            DeselectAllElements(host_);
            selected.append(this);  // no frame outside the editor
        }
        if (HasRunMenu(Record().WatchType))
            OpenPopupMenu(PreparePopupMenuItems(Record(), host_.UserLevel()), globalPos);
    }
    host_.UpdateSelectedObjectCoordInfo();
}

void TKSVisualElement::OpenMenuForLevel(QPoint globalPos) {
    OpenPopupMenu(PreparePopupMenuItems(Record(), host_.UserLevel()), globalPos);
}

void TKSVisualElement::ToggleSelection() {
    QList<TKSVisualElement*>& selected = host_.SelectedElements();
    if (!selected.contains(this)) {
        selected.append(this);
        SetBorder(true);
        // When the selection becomes multiple, every member redraws to switch to grey corner-only
        // handles.
        if (selected.size() > 1)
            for (TKSVisualElement* element : selected) element->ReDraw();
        return;
    }
    ReDraw();
    selected.removeAll(this);
    SetBorder(false);
    // A single element left selected redraws to get its full set of handles back.
    if (selected.size() == 1)
        selected.first()->ReDraw();
}

void TKSVisualElement::SelectAlone() {
    DeselectAllElements(host_);
    host_.SelectedElements().append(this);
    SetBorder(true);
}

void TKSVisualElement::EditorPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                   QPoint globalPos) {
    QList<TKSVisualElement*>& selected = host_.SelectedElements();
    // Shift with the left button toggles this element. Any other press on an unselected element
    // makes it the only one selected and, while format painting, applies the painter to it.
    if (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier)) {
        ToggleSelection();
    } else if (!selected.contains(this)) {
        SelectAlone();
        if (host_.FormatPainting())
            host_.ApplyFormatPainter(*this);
    }
    if (button == Qt::LeftButton) {
        // A single element takes its resize mode from the zone pressed. With several selected the
        // drag always moves them, and each element remembers its own starting rectangle.
        if (selected.size() < 2) {
            resizeMode_ = PressZone(movePoint_.x(), movePoint_.y(), width(), height());
            oldRect_ = geometry();
            hasOldRect_ = true;
        } else {
            resizeMode_ = rmMove;
            for (TKSVisualElement* element : selected) {
                element->oldRect_ = element->geometry();
                element->hasOldRect_ = true;
            }
        }
    } else if (button == Qt::RightButton) {
        if (selected.size() < 2)
            SelectAlone();
        host_.UpdateSelectedObjectCoordInfo();
        host_.UpdateWatchesList_SelectObject(model_);
        // The menu depends on how many elements are selected.
        OpenPopupMenu(ObjectMenuForPress(Record(), static_cast<int>(selected.size())), globalPos);
    }
    host_.UpdateSelectedObjectCoordInfo();
    host_.UpdateWatchesList_SelectObject(model_);
}

void TKSVisualElement::OpenPopupMenu(const TPopupMenuItems& items, QPoint globalPos) {
    ShowElementPopupMenu(items, globalPos, host_, *this);
}

Qt::CursorShape TKSVisualElement::RunCursor() {
    const TSetData& record = Record();
    const bool memoryButton = record.WatchType == WatchType::RamButton ||
                              record.WatchType == WatchType::E2promButton ||
                              record.WatchType == WatchType::FlagButton;
    // The hand cursor shows only for alterable values that are not memory buttons, and only when
    // the user's level is at least the record's.
    if (record.AlterValue && !memoryButton && host_.UserLevel() >= record.UserLevel)
        return Qt::PointingHandCursor;
    return Qt::ArrowCursor;
}

void TKSVisualElement::Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                            QPoint pos) {
    if (host_.FormatPainting()) {
        setCursor(host_.FormatPainterCursor());
        return;
    }
    if (!host_.EditOn()) {
        setCursor(RunCursor());
        return;
    }
    const int g = GridStep(host_.GridSize(), host_.SnapGrid(), modifiers & Qt::AltModifier);
    const int selectedCount = static_cast<int>(host_.SelectedElements().size());
    // The cursor follows the zone under the mouse even when no drag is under way.
    setCursor(CursorShapeOf(CursorZone(pos.x(), pos.y(), width(), height(), selectedCount)));
    // Dragging needs the left button held and a press that stored a starting rectangle.
    if (!(buttons & Qt::LeftButton) || !hasOldRect_)
        return;
    DragSelection(pos, g);
    host_.UpdateSelectedObjectCoordInfo();
}

void TKSVisualElement::DragSelection(QPoint pos, int g) {
    const QPoint mouse = mapToParent(pos);
    const QPoint snapped(Snap(mouse.x(), g), Snap(mouse.y(), g));
    // Resizing reshapes only this element, to the snapped mouse point.
    if (resizeMode_ != rmMove) {
        SetGeometryAndRecord(ResizeRect(geometry(), resizeMode_, snapped));
        return;
    }
    // Both points are in parent coordinates. The press point moves with the element, so each
    // offset is measured from the current position, not from the drag's start.
    const QPoint offset = MoveOffset(mapToParent(movePoint_), snapped, g);
    if (offset.isNull())
        return;
    const TScreenBounds bounds = host_.ScreenBounds();
    // The list is a copy with this element added if it was missing. Each element moves by the same
    // offset and is kept on screen.
    QList<TKSVisualElement*> selected = host_.SelectedElements();
    if (!selected.contains(this))
        selected.append(this);
    for (TKSVisualElement* element : selected)
        element->SetGeometryAndRecord(
            KeepOnScreen(element->geometry().translated(offset), bounds, g));
}

void TKSVisualElement::RecordDrag(int group, const char* descriptionKey, const QString& changed) {
    QList<TKSVisualElement*> selected = host_.SelectedElements();
    if (!selected.contains(this))
        selected.append(this);
    const QString description = GetLanguageText(QLatin1String(descriptionKey));
    for (TKSVisualElement* element : selected) {
        // The undo record holds the element as it was before the drag.
        const QRect now = element->geometry();
        // The starting rectangle is put back for a moment, so the undo record holds the pre-drag
        // values; the new geometry is restored right after.
        element->SetGeometryAndRecord(element->hasOldRect_ ? element->oldRect_ : now);
        host_.AddUndoRecord(group, description, element->Model(), changed, element->Record());
        element->SetGeometryAndRecord(now);
    }
    ReDraw();
}

void TKSVisualElement::Release() {
    if (!hasOldRect_)
        return;
    // All elements of one drag share the next undo group number.
    const int group = host_.GetLastUndoGroup() + 1;
    // A change of size counts as a resize even when the position also changed. If neither size nor
    // position changed, nothing is recorded or marked as modified.
    if (width() != oldRect_.width() || height() != oldRect_.height()) {
        RecordDrag(group, "Msg_Undo_Resize_Objects", QStringLiteral("Left, Top, Width, Height"));
    } else if (x() != oldRect_.x() || y() != oldRect_.y()) {
        RecordDrag(group, "Msg_Undo_Move_Objects", QStringLiteral("Left, Top"));
    } else {
        return;
    }
    host_.MarkModified();
    host_.RepaintObjects();
}

}  // namespace orvane
