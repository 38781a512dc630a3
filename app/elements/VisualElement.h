// The base of every element on the project screen: a transparent widget that draws its
// watch model (app/watches/WatchModel.h), its selection frame and editing handles, and
// turns the mouse into selection, moves and resizes on the grid (one undo group per
// drag) and pop-up menus. It reaches the main window only through TVisualElementHost.
// The element's position in its parent widget is the record's Left and Top.
#pragma once

#include "elements/VisualElementHost.h"

#include <QWidget>

namespace orvane {

class TKSVisualElement : public QWidget {
public:
    TKSVisualElement(TWatchModel& model, TVisualElementHost& host, QWidget* parent);

    TWatchModel& Model() { return model_; }
    const TSetData& Record() const { return model_.DataRecord; }

    // Applies the record to the element's look (per kind).
    virtual void ProcessNewSettings() {}
    // Value kinds show the model's ActualValue; `forced` redraws even without a change.
    virtual void UpdateValue(bool forced) { (void)forced; }
    // Visible (and the forced colour) as the update cycle decided.
    virtual void ShowState();
    // Opens the input dialog for value watches and gauges (after the checks).
    virtual void StartValueEntry() {}

    // The element and the screen beneath it repaint.
    void ReDraw();
    bool Border() const { return border_; }
    // The element's pop-up menu for the user's level, opened from the watches list.
    void OpenMenuForLevel(QPoint globalPos);
    void SetBorder(bool border);

    // Editing state (also public so a test can look at a drag).
    int ResizeMode() const { return resizeMode_; }
    QRect OldRect() const { return oldRect_; }

    // The element's rectangle into its record.
    void StoreGeometry();
    void SetGeometryAndRecord(const QRect& rect);

protected:
    TVisualElementHost& Host() { return host_; }
    // An inner control lets the mouse through to the element; a filling one also covers
    // the element less `margin` on every side, whatever its size.
    void AddInnerControl(QWidget& control);
    void AddFillingControl(QWidget& control, int margin);

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

    // The mouse as the element sees it; the button forwards its presses in the editor.
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos,
               QPoint globalPos);
    void Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void Release();
    // The cursor outside the editor (buttons choose their own).
    virtual Qt::CursorShape RunCursor();

private:
    friend class TSelectionFrame;
    // The frame and handles, drawn over the inner controls.
    void PaintSelection(QPainter& painter);
    void PaintHandles(QPainter& painter);
    bool LeftOfOrAboveOrigin();
    void RedeliverPressAfterScroll(QPoint globalPos);
    void RunPress(Qt::MouseButton button, QPoint globalPos);
    void EditorPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void ToggleSelection();
    void SelectAlone();
    void DragSelection(QPoint pos, int g);
    void OpenPopupMenu(const TPopupMenuItems& items, QPoint globalPos);
    void RecordDrag(int group, const char* descriptionKey, const QString& changed);

    TWatchModel& model_;
    TVisualElementHost& host_;
    QWidget* selectionFrame_;
    QWidget* filling_ = nullptr;
    int fillingMargin_ = 0;
    bool border_ = false;
    QPoint movePoint_;
    int resizeMode_ = rmMove;
    QRect oldRect_{-1, -1, -1, -1};
    bool hasOldRect_ = false;
};

// Empties the selection and clears every border.
void DeselectAllElements(TVisualElementHost& host);

}  // namespace orvane
