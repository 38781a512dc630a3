/*
 * Implements the project screen as a scroll area whose one child, the canvas, paints the form
 * colour, logo, editor grid and border, and also parents one widget per element. The element host
 * callbacks drive the widgets. ElementCreated asks the factory for a widget, records it in the
 * element-to-widget hash and places it. ElementChanged places it again, and ElementDeleting drops
 * it from the hash before deleting it. Presses on the canvas or on any element widget pass through
 * the event filter, which picks the element from the active and passive lists and sends the press
 * on to that element's widget.
 */
#include "ui/ProjectScreen.h"

#include "mainwindow/ShellInput.h"
#include "watches/ElementRules.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <cmath>

namespace orvane {

namespace {

const QColor kBorderColour(0x00, 0x80, 0x00);

// Builds one candidate per element, in list order, so that a picked index maps back to the list
// position. An element without a widget gets an empty rectangle and counts as not visible. A null
// list yields no candidates.
std::vector<TPickCandidate> Candidates(const TWatchList* list, const TProjectScreen& screen) {
    std::vector<TPickCandidate> candidates;
    if (list == nullptr)
        return candidates;
    for (const TWatchModel* element : *list) {
        const QWidget* widget = screen.WidgetOf(*element);
        candidates.push_back({widget ? widget->geometry() : QRect(),
                              widget != nullptr && widget->isVisibleTo(widget->parentWidget())});
    }
    return candidates;
}

// Only left presses, left double clicks and right single presses are redirected; a right double
// click or any other event passes through untouched.
bool IsHookedPress(const QEvent& event) {
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    return mouse.button() == Qt::LeftButton ||
           (mouse.button() == Qt::RightButton && event.type() == QEvent::MouseButtonPress);
}

}  // namespace

// The surface the elements live on: background, grid, border and logo.
class TScreenCanvas : public QWidget {
public:
    // The canvas is created as a child of the screen and is moved into the scroll area's viewport
    // by setWidget in the screen's constructor.
    explicit TScreenCanvas(TProjectScreen& screen) : QWidget(&screen), screen_(screen) {
        setObjectName(QStringLiteral("ProjectCanvas"));
    }
    QImage Logo;

protected:
    // The grid and border are painted after the logo, so they lie over it, and both appear only in
    // editor mode.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const TProjectScreen::TLook& look = screen_.Look();
        painter.fillRect(rect(), look.FormColor);
        PaintLogo(painter);
        if (look.EditorMode && look.ShowGrid)
            painter.drawTiledPixmap(rect(), GridTile(std::max(look.GridSize, 1)));
        if (look.EditorMode)
            PaintBorder(painter);
    }

private:
    // One grid cell; tiling it draws the dots. Rebuilt when the spacing changes.
    const QPixmap& GridTile(int spacing) {
        // The tile is cached per spacing. For example, a spacing of 20 gives a 20x20 transparent
        // tile with one black pixel at (0,0), so tiling puts a dot every 20 px from the canvas
        // origin.
        if (gridSpacing_ != spacing) {
            gridSpacing_ = spacing;
            QImage tile(spacing, spacing, QImage::Format_ARGB32_Premultiplied);
            tile.fill(Qt::transparent);
            tile.setPixelColor(0, 0, Qt::black);
            grid_ = QPixmap::fromImage(tile);
        }
        return grid_;
    }

    void PaintBorder(QPainter& painter) {
        const TScrollExtents& extents = screen_.Extents();
        // An XRes of 0 means no set width, so no border is drawn.
        if (extents.XRes <= 0)
            return;
        painter.setPen(kBorderColour);
        // With unlimited height only the right edge is drawn, at x = XRes over the whole canvas
        // height. Otherwise the right and bottom edges are drawn inside the size; for 800x600
        // these are lines at x = 799 and y = 599.
        if (screen_.InfinityY()) {
            painter.drawLine(extents.XRes, 0, extents.XRes, height());
            return;
        }
        painter.drawLine(extents.XRes - 1, 0, extents.XRes - 1, extents.YRes - 1);
        painter.drawLine(0, extents.YRes - 1, extents.XRes - 1, extents.YRes - 1);
    }

    // 90 % of the smaller side of the visible area, centred in it.
    void PaintLogo(QPainter& painter) {
        if (Logo.isNull())
            return;
        const QWidget* viewport = screen_.viewport();
        // For a 1000x500 viewport the side is 450. Adding the scroll position keeps the square
        // centred in the visible part, at scroll + (275, 25), however far the canvas is scrolled.
        const int side = int(std::lround(0.9 * std::min(viewport->width(), viewport->height())));
        const QPoint origin(screen_.horizontalScrollBar()->value(), screen_.verticalScrollBar()->value());
        const QRect square(origin.x() + (viewport->width() - side) / 2,
                           origin.y() + (viewport->height() - side) / 2, side, side);
        painter.drawImage(square, Logo.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    TProjectScreen& screen_;
    QPixmap grid_;
    int gridSpacing_ = 0;
};

TProjectScreen::TProjectScreen(QWidget* parent) : QScrollArea(parent), canvas_(new TScreenCanvas(*this)) {
    setObjectName(QStringLiteral("ScrollBox"));
    // The canvas size comes from SetExtents, not from the scroll area.
    setWidgetResizable(false);
    setWidget(canvas_);
    // With the filter on the canvas, presses on empty canvas also reach the hook.
    canvas_->installEventFilter(this);
    factory_ = CreatePlaceholderElement;
}

TProjectScreen::~TProjectScreen() = default;

QWidget& TProjectScreen::Canvas() {
    return *canvas_;
}

// Does a linear search over the hash. A widget the factory did not make, such as the canvas, gives
// nullptr.
TWatchModel* TProjectScreen::ElementOf(const QWidget* widget) const {
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
        if (it.value() == widget)
            return const_cast<TWatchModel*>(it.key());
    return nullptr;
}

void TProjectScreen::SetLook(const TLook& look) {
    look_ = look;
    canvas_->update();
}

void TProjectScreen::SetLogo(const QImage& logo) {
    canvas_->Logo = logo;
    canvas_->update();
}

void TProjectScreen::SetExtents(const TScrollExtents& extents, bool infinityY) {
    extents_ = extents;
    infinityY_ = infinityY;
    // The canvas never shrinks below the viewport. For example, extents of 800x0 in a 1000x700
    // viewport give a 1000x700 canvas.
    canvas_->resize(std::max(extents.XRes, viewport()->width()), std::max(extents.YRes, viewport()->height()));
}

// The canvas fills at least the visible area; the logo follows the area's size.
void TProjectScreen::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    SetExtents(extents_, infinityY_);
}

void TProjectScreen::RepaintObjects(const std::vector<QRect>& elements) {
    // With unlimited height, YRes is recomputed from the element rectangles. Resizing the canvas
    // changes the scroll bars' ranges and can move their values, so both are restored with updates
    // off to keep the view still.
    if (infinityY_) {
        const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        setUpdatesEnabled(false);
        extents_.YRes = UnlimitedScreenHeight(elements, 0, look_.EditorMode);
        SetExtents(extents_, true);
        horizontalScrollBar()->setValue(scroll.x());
        verticalScrollBar()->setValue(scroll.y());
        setUpdatesEnabled(true);
    }
    canvas_->update();
}

void TProjectScreen::ScrollToOrigin() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

TScrollPosition TProjectScreen::Scroll() {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TProjectScreen::PlaceWidget(TWatchModel& element, QWidget& widget) {
    const TSetData& record = element.DataRecord;
    const TScrollPosition scroll = Scroll();
    // The record's position is offset by the current scroll. With the view scrolled by (0, 100),
    // an element at Top 50 lands at canvas y 150.
    widget.setGeometry(record.Left + scroll.X, record.Top + scroll.Y, record.Width, record.Height);
    // Without a UserLevel callback, only the element's own Visible flag decides.
    widget.setVisible(UserLevel ? ElementShown(element, UserLevel()) : element.Visible);
}

void TProjectScreen::ElementCreated(TWatchModel& element) {
    // If there is no factory, or the factory returns null, the element gets no widget: WidgetOf
    // returns nullptr for it and picking treats it as not visible.
    QWidget* widget = factory_ ? factory_(element, canvas_) : nullptr;
    if (widget == nullptr)
        return;
    widgets_.insert(&element, widget);
    // The filter makes presses on the element's own widget reach the hook too.
    widget->installEventFilter(this);
    PlaceWidget(element, *widget);
}

void TProjectScreen::ElementChanged(TWatchModel& element, bool imageFileChanged) {
    if (OnElementChanged)
        OnElementChanged(element, imageFileChanged);
    if (QWidget* widget = widgets_.value(&element)) {
        PlaceWidget(element, *widget);
        widget->update();
    }
}

void TProjectScreen::ElementDeleting(TWatchModel& element) {
    // The widget leaves the hash first, so WidgetOf already returns nullptr inside the handler. If
    // the handler deletes the widget, the QPointer turns null and the delete below does nothing.
    const QPointer<QWidget> widget = widgets_.take(&element);
    if (OnElementDeleting)
        OnElementDeleting(element);
    delete widget.data();
}

void TProjectScreen::MarkModified() {
    if (OnModified)
        OnModified();
}

void TProjectScreen::RebuildRequests() {
    if (OnRebuildRequests)
        OnRebuildRequests();
}

QWidget* TProjectScreen::PickWidget(QPoint canvasPoint) const {
    const std::vector<TPickCandidate> active = Candidates(active_, *this);
    // The index counts the active candidates first and the passive ones after them. With 3 active
    // elements, index 4 is passive_[1].
    const std::optional<std::size_t> index = PickElement(active, Candidates(passive_, *this), canvasPoint);
    if (!index)
        return nullptr;
    const TWatchModel* element =
        *index < active.size() ? active_->at(qsizetype(*index)) : passive_->at(qsizetype(*index - active.size()));
    return widgets_.value(element);
}

bool TProjectScreen::eventFilter(QObject* watched, QEvent* event) {
    auto* receiver = qobject_cast<QWidget*>(watched);
    // While redirecting_ is set, the re-sent copy passing through this filter on its target is not
    // redirected a second time.
    if (receiver != nullptr && !redirecting_ && IsHookedPress(*event))
        return RedirectPress(*receiver, *event);
    return QScrollArea::eventFilter(watched, event);
}

// The press goes to the element it belongs to, in that element's coordinates.
bool TProjectScreen::RedirectPress(QWidget& receiver, QEvent& event) {
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    // The press is mapped into canvas coordinates. For example, (5,5) on a widget at (100,40)
    // becomes (105,45).
    const QPoint canvasPoint = receiver.mapTo(canvas_, mouse.position().toPoint());
    QWidget* target = PickWidget(canvasPoint);
    // A press on nothing, or already on the picked widget, goes on as usual.
    if (target == nullptr || target == &receiver)
        return false;
    const QPointF local = target->mapFrom(canvas_, canvasPoint);
    QMouseEvent copy(mouse.type(), local, target->mapToGlobal(local), mouse.button(), mouse.buttons(),
                     mouse.modifiers());
    // sendEvent delivers the copy synchronously, so the flag covers exactly its delivery.
    // Returning true swallows the original press.
    redirecting_ = true;
    QCoreApplication::sendEvent(target, &copy);
    redirecting_ = false;
    return true;
}

QWidget* CreatePlaceholderElement(TWatchModel& element, QWidget* parent) {
    const TSetData& record = element.DataRecord;
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Element%1").arg(record.WatchID));
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // With no description the reference is shown. Reference "T1" and type "Value" give
    // "T1\n[Value]".
    const QString name = record.Description.isEmpty() ? record.Reference : record.Description;
    label->setText(name + QStringLiteral("\n[") + record.WatchType + QLatin1Char(']'));
    label->setAutoFillBackground(true);
    return label;
}

}  // namespace orvane
