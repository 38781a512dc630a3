// The project screen: a scroll box holding the canvas on which the elements live. The
// canvas paints the background, the editor's grid and the green border of the project's
// size, and the logo centred in the visible area. Element widgets come from a factory the
// element kinds provide; until one is set a plain placeholder stands in. A press on the
// screen goes to the element it belongs to (the main window's mouse hook).
#pragma once

#include "mainwindow/ScreenLayout.h"
#include "watches/WatchElements.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QScrollArea>
#include <functional>

namespace orvane {

class TScreenCanvas;

// Makes the widget that draws `element` on `parent` (the canvas owns it).
using TElementWidgetFactory = std::function<QWidget*(TWatchModel& element, QWidget* parent)>;

class TProjectScreen : public QScrollArea, public TElementHost {
    Q_OBJECT
public:
    explicit TProjectScreen(QWidget* parent = nullptr);
    ~TProjectScreen() override;

    void SetElementFactory(TElementWidgetFactory factory) { factory_ = std::move(factory); }
    // The element's widget, or nullptr.
    QWidget* WidgetOf(const TWatchModel& element) const { return widgets_.value(&element); }
    TWatchModel* ElementOf(const QWidget* widget) const;
    QWidget& Canvas();

    struct TLook {
        QColor FormColor = QColor(0xF0, 0xF0, 0xF0);
        bool EditorMode = false;
        bool ShowGrid = false;
        int GridSize = 20;
    };
    void SetLook(const TLook& look);
    const TLook& Look() const { return look_; }
    void SetLogo(const QImage& logo);

    // The scroll extents of the project's size; 0: as far as the elements reach.
    void SetExtents(const TScrollExtents& extents, bool infinityY);
    const TScrollExtents& Extents() const { return extents_; }
    bool InfinityY() const { return infinityY_; }
    // RepaintObjects: an unlimited height follows the lowest element.
    void RepaintObjects(const std::vector<QRect>& elements);
    void ScrollToOrigin();

    // Called back by the element operations.
    // Before the widget goes; a handler may delete the widget itself.
    std::function<void(TWatchModel&)> OnElementDeleting;
    // The record changed, before the widget is placed again.
    std::function<void(TWatchModel&, bool imageFileChanged)> OnElementChanged;
    std::function<void()> OnModified;
    std::function<void()> OnRebuildRequests;
    // The user's level now: an element hidden from it stays hidden when placed.
    std::function<int()> UserLevel;

    // TElementHost
    TScrollPosition Scroll() override;
    void ElementCreated(TWatchModel& element) override;
    void ElementChanged(TWatchModel& element, bool imageFileChanged) override;
    void ElementDeleting(TWatchModel& element) override;
    void MarkModified() override;
    void RebuildRequests() override;

    // The element lists the mouse hook picks from (active first).
    void SetPickLists(const TWatchList* active, const TWatchList* passive) {
        active_ = active;
        passive_ = passive;
    }
    // The widget a press at `canvasPoint` belongs to (visible elements only), or nullptr.
    QWidget* PickWidget(QPoint canvasPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceWidget(TWatchModel& element, QWidget& widget);
    bool RedirectPress(QWidget& receiver, QEvent& event);

    TScreenCanvas* canvas_;
    TElementWidgetFactory factory_;
    QHash<const TWatchModel*, QWidget*> widgets_;
    TLook look_;
    TScrollExtents extents_;
    bool infinityY_ = true;
    bool redirecting_ = false;  // a redirected press is on its way
    const TWatchList* active_ = nullptr;
    const TWatchList* passive_ = nullptr;
};

// The stand-in for an element while no element kinds are plugged in: its frame and its
// reference, or its text.
QWidget* CreatePlaceholderElement(TWatchModel& element, QWidget* parent);

}  // namespace orvane
