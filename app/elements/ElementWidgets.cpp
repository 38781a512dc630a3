/*
 * Creates one widget per watch, chosen by the kind of its watch type, and keeps the widgets in a
 * map from watch model to widget that this class owns and deletes. Every other call looks the
 * widget up by model and does nothing for a model without one. Changed and SetInitialSize also
 * size image elements to their picture. The destructor and Deleting drop widgets from the host's
 * selection before deleting them, so the selection holds no dangling pointers.
 */
#include "elements/ElementWidgets.h"

#include "elements/ButtonElement.h"
#include "elements/GaugeElement.h"
#include "elements/ImageElement.h"
#include "elements/ShapeElement.h"
#include "elements/TextElements.h"
#include "elements/ValueImageElement.h"
#include "elements/WatchElement.h"
#include "watches/ElementRules.h"
#include "watches/WatchTypes.h"

namespace orvane {

std::unique_ptr<TKSVisualElement> CreateVisualElement(TWatchModel& model, TVisualElementHost& host,
                                                      QWidget* parent) {
    // Types that map to None yield no widget, which Created passes on as nullptr.
    switch (ElementKindOf(model.DataRecord.WatchType)) {
        case TElementKind::ValueWatch:
            return std::make_unique<TKSWatch>(model, host, parent);
        case TElementKind::StaticText:
            return std::make_unique<TKSText>(model, host, parent);
        case TElementKind::TextBox:
            return std::make_unique<TKSTextBox>(model, host, parent);
        case TElementKind::Shape:
            return std::make_unique<TKSShape>(model, host, parent);
        case TElementKind::Button:
            return std::make_unique<TKSButton>(model, host, parent);
        case TElementKind::Image:
            return std::make_unique<TKSImage>(model, host, parent);
        case TElementKind::Gauge:
            return std::make_unique<TKSGauge>(model, host, parent);
        case TElementKind::ValueImage:
            return std::make_unique<TKSValueImage>(model, host, parent);
        case TElementKind::None:
            break;
    }
    return nullptr;
}

TElementWidgets::~TElementWidgets() {
    // The selection is cleared first because it points at the widgets about to be deleted.
    host_.SelectedElements().clear();
    qDeleteAll(widgets_);
}

TKSVisualElement* TElementWidgets::Created(TWatchModel& model) {
    std::unique_ptr<TKSVisualElement> widget = CreateVisualElement(model, host_, &screen_);
    if (!widget)
        return nullptr;
    // From here the map owns the widget, and the destructor or Deleting frees it.
    TKSVisualElement* element = widget.release();
    widgets_.insert(&model, element);
    // Settings are applied first, and then visibility follows the user level through ElementShown.
    element->ProcessNewSettings();
    element->setVisible(ElementShown(model, host_.UserLevel()));
    // A shape is a panel: it stays behind the values on it, whichever list comes first.
    if (ElementKindOf(model.DataRecord.WatchType) == TElementKind::Shape)
        element->lower();
    return element;
}

void TElementWidgets::Changed(TWatchModel& model, bool imageFileChanged) {
    TKSVisualElement* element = Find(model);
    if (element == nullptr)
        return;
    element->setGeometry(model.DataRecord.Left, model.DataRecord.Top, model.DataRecord.Width,
                         model.DataRecord.Height);
    element->ProcessNewSettings();
    auto* image = dynamic_cast<TKSImage*>(element);
    // The element is resized to the picture plus a 2-pixel border on each side only when the image
    // file itself changed; other edits keep the stored size.
    if (image != nullptr && imageFileChanged && image->PictureSize().isValid())
        image->SetGeometryAndRecord(QRect(image->pos(), image->PictureSize() + QSize(4, 4)));
}

void TElementWidgets::Deleting(TWatchModel& model) {
    // take removes the entry, so a second Deleting for the same model finds nothing and returns.
    TKSVisualElement* element = widgets_.take(&model);
    if (element == nullptr)
        return;
    host_.SelectedElements().removeAll(element);
    delete element;
}

void TElementWidgets::SetInitialSize(TWatchModel& model) {
    TKSVisualElement* element = Find(model);
    if (auto* box = dynamic_cast<TKSTextBox*>(element))
        box->SetInitialSize();
    auto* image = dynamic_cast<TKSImage*>(element);
    if (image != nullptr && image->PictureSize().isValid())
        image->SetGeometryAndRecord(QRect(image->pos(), image->PictureSize() + QSize(10, 10)));
}

TKSVisualElement* TElementWidgets::Find(const TWatchModel& model) const {
    return widgets_.value(&model, nullptr);
}

void TElementWidgets::UpdateWatchesColors(const TWatchList& active, const TWatchList& passive) {
    const int level = host_.UserLevel();
    // Active and passive lists are treated alike: each widget is refreshed and then shown or
    // hidden for the current user level.
    for (const TWatchList* list : {&active, &passive}) {
        for (TWatchModel* model : *list) {
            if (TKSVisualElement* element = Find(*model)) {
                element->ProcessNewSettings();
                element->setVisible(ElementShown(*model, level));
            }
        }
    }
}

void TElementWidgets::UpdateValue(TWatchModel& model) {
    if (TKSVisualElement* element = Find(model))
        element->UpdateValue(false);
}

void TElementWidgets::ProcessNewSettings(TWatchModel& model) {
    if (TKSVisualElement* element = Find(model))
        element->ProcessNewSettings();
}

void TElementWidgets::ShowState(TWatchModel& model) {
    if (TKSVisualElement* element = Find(model))
        element->ShowState();
}

}  // namespace orvane
