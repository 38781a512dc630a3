// The main window's arranging of the selection: the object menu's commands (align, space,
// pack, stacking, lock, logging), the stacking of the widgets and the rubber band on the
// screen's background.
#include "ui/MainFormEditing.h"

#include "editing/Stacking.h"
#include "editing/UndoHistoryList.h"
#include "elements/ElementLook.h"
#include "elements/VisualElement.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>

namespace orvane {

// Raises each widget in stacking order, so the last one raised ends on top. Models without a
// widget are skipped, and whether a widget lets clicks pass through depends on the model and on
// whether editing is on.
void TMainFormEditing::MoveAllPassiveElementsToBackground(bool restore) {
    const bool editOn = form_.Elements().EditOn();
    for (TWatchModel* model : StackingOrder(form_.ActiveElements(), form_.PassiveElements(), restore)) {
        TKSVisualElement* element = form_.Elements().Widgets().Find(*model);
        if (element == nullptr)
            continue;
        element->raise();
        element->setAttribute(Qt::WA_TransparentForMouseEvents, PassesClicks(*model, editOn));
    }
}

void TMainFormEditing::ChangeLock(TLockChange change) {
    // Changes the lock of the selection only; the repaint shows the new state.
    editor_.ChangeLock(SelectedModels(), change);
    form_.RepaintObjects();
}

// The selection, or the pressed element when nothing is selected.
TWatchList TMainFormEditing::SelectionOr(TKSVisualElement& element) const {
    TWatchList selected = SelectedModels();
    if (selected.isEmpty())
        selected << &element.Model();
    return selected;
}

// Dispatches a popup entry by its text. An entry that Arrange does not know returns early, with no
// coordinate update and no repaint.
void TMainFormEditing::PopupCommand(const QString& entry, TKSVisualElement& element) {
    const QStringList axes{"Y-Axis-L", "Y-Axis-R", "Y-Axis 3"};
    if (entry == QLatin1String("Locked")) {
        editor_.ChangeLock(SelectionOr(element), TLockChange::Invert);
        // The windows helper is told as if a project had loaded, so it takes the new locks into
        // account.
        form_.Windows().ProjectLoaded();
    } else if (axes.contains(entry) || entry.compare(QLatin1String("Log off"), Qt::CaseInsensitive) == 0) {
        const bool log = axes.contains(entry);
        const TWatchList selected = SelectionOr(element);
        // Axis number is the list position plus one: "Y-Axis-L" gives 1, "Y-Axis-R" 2, "Y-Axis 3"
        // 3; "Log off", in any case, turns logging off with axis 0.
        editor_.SetLog(selected, log, log ? axes.indexOf(entry) + 1 : 0);
        // Passes true when at least one chosen element is unlocked.
        form_.Windows().LogChoiceChanged(std::any_of(selected.begin(), selected.end(), [](const TWatchModel* model) {
            return !model->DataRecord.Locked;
        }));
    } else if (entry == QLatin1String("Move to foreground") || entry == QLatin1String("Move to background")) {
        const bool front = entry.endsWith(QLatin1String("foreground"));
        // The project is marked modified only when the move reports a change, but the widgets are
        // restacked every time.
        if ((front ? MoveToForeground : MoveToBackground)(form_.ActiveElements(), form_.PassiveElements(),
                                                          SelectionOr(element)))
            form_.ProjectModified();
        MoveAllPassiveElementsToBackground();
    } else if (!Arrange(entry, element)) {
        return;
    }
    UpdateSelectedObjectCoordInfo();
    form_.RepaintObjects();
}

// Splits the entry at its slash: for "Align to/Left", the command is "Align to" and the part after
// it is "Left". Only "Vertical" gives the vertical direction; every other part gives horizontal.
bool TMainFormEditing::Arrange(const QString& entry, TKSVisualElement& element) {
    const TGrid grid{form_.Life().Settings.GridSize, form_.Life().Settings.SnapGrid};
    const TWatchList selected = SelectedModels();
    const QString command = entry.section(QLatin1Char('/'), 0, 0);
    const QString what = entry.section(QLatin1Char('/'), 1);
    const TDirection direction = what == QLatin1String("Vertical") ? TDirection::Vertical : TDirection::Horizontal;
    if (command == QLatin1String("Space equally"))
        return editor_.Space(selected, direction);
    if (command == QLatin1String("Pack together"))
        return editor_.Pack(selected, direction);
    if (command != QLatin1String("Align to"))
        return false;
    if (what == QLatin1String("Colon"))
        return AlignColons(element);
    const QStringList names{"Left", "Right", "Top", "Bottom"};
    // The position in names becomes the alignment: Left 0, Right 1, Top 2, Bottom 3. An unknown
    // name returns false.
    return names.contains(what) && editor_.AlignSelection(selected, static_cast<TAlign>(names.indexOf(what)), grid);
}

// Descriptions are drawn from the element's inner margin in the element's own font.
bool TMainFormEditing::AlignColons(TKSVisualElement& element) {
    constexpr int kLabelLeft = 2;
    const TWatchList selected = SelectedModels();
    TKSVisualElement* active = form_.Elements().ActiveControl();
    // The anchor is the active control, or the pressed element when there is none. Its index in
    // the selection is -1 when it is not selected.
    const int activeIndex = static_cast<int>(selected.indexOf(&(active ? *active : element).Model()));
    std::vector<TColonItem> items;
    for (const TWatchModel* model : selected) {
        const TSetData& r = model->DataRecord;
        items.push_back({QRect(r.Left, r.Top, r.Width, r.Height), kLabelLeft, r.Description, r.Font});
    }
    // Widths are measured in the font as drawn, so colons line up in pixels.
    const TTextMeasurer measure = [](const QString& text, const TFontData& font) {
        return QFontMetrics(DrawnFont(font)).horizontalAdvance(text);
    };
    return editor_.AlignColons(selected, items, activeIndex, measure);
}

bool TMainFormEditing::eventFilter(QObject* watched, QEvent* event) {
    // Only the screen's canvas is handled; all other objects go to the default filter.
    if (watched != &form_.Screen().Canvas())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press starts the band when it can; otherwise it may open the background menu.
            return BandPress(static_cast<QMouseEvent&>(*event)) ||
                   BackgroundMenuPress(static_cast<QMouseEvent&>(*event));
        case QEvent::MouseMove:
            // Any mouse move over the canvas hides the undo and redo lists.
            listUndo_->hide();
            listRedo_->hide();
            if (bandStart_)
                band_->setGeometry(BandRect(*bandStart_, static_cast<QMouseEvent&>(*event).position().toPoint()));
            // Moves are consumed only while a band is open.
            return bandStart_.has_value();
        case QEvent::MouseButtonRelease:
            if (!bandStart_)
                return false;
            BandRelease(static_cast<QMouseEvent&>(*event).position().toPoint());
            return true;
        default:
            return false;
    }
}

// A left press on the background starts the band; without Shift the selection goes first.
bool TMainFormEditing::BandPress(const QMouseEvent& mouse) {
    const QPoint at = mouse.position().toPoint();
    // Only in editor mode, only with the left button, and only on a spot with no widget under it.
    if (!form_.EditorMode() || mouse.button() != Qt::LeftButton || form_.Screen().PickWidget(at) != nullptr)
        return false;
    if (!(mouse.modifiers() & Qt::ShiftModifier)) {
        DeselectAllElements();
        form_.Elements().SetActiveControl(nullptr);
    }
    bandStart_ = at;
    // The band starts with zero size at the press point and grows with the mouse moves.
    band_->setGeometry(QRect(at, QSize()));
    band_->show();
    return true;
}

// Every element lying wholly inside the band joins the selection; released at the start's
// x it selects nothing.
void TMainFormEditing::BandRelease(QPoint end) {
    const QPoint start = *bandStart_;
    // The band state clears before the early return, so the next press always starts a fresh band.
    bandStart_.reset();
    band_->hide();
    if (BandCancelled(start, end))
        return;
    const QRect band = BandRect(start, end);
    QList<TKSVisualElement*>& selected = form_.Elements().SelectedElements();
    // Active elements are walked first, then passive ones.
    for (TWatchList* list : {&form_.ActiveElements(), &form_.PassiveElements()})
        for (TWatchModel* model : *list) {
            TKSVisualElement* element = form_.Elements().Widgets().Find(*model);
            // Skips models with no widget, widgets already selected (so none is added twice),
            // hidden widgets, and widgets not wholly inside the band.
            if (element == nullptr || selected.contains(element) || !element->isVisible() ||
                !InsideBand(band, element->geometry()))
                continue;
            selected.append(element);
            // The border marks the widget as selected.
            element->SetBorder(true);
        }
    form_.RepaintObjects();
    UpdateSelectedObjectCoordInfo();
}

}  // namespace orvane
