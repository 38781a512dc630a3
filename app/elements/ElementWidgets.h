// The screen's widgets for the element models. The main window creates one
// TElementWidgets over its screen widget and its TVisualElementHost, calls Created,
// Changed and Deleting from its TElementHost (app/watches/WatchElements.h) and hands it
// to the update cycle as its TElementSink. It lives shorter than the host and the screen
// widget, and longer than every model it was given (or is told of their deletion).
#pragma once

#include "elements/VisualElement.h"
#include "polling/PollingHost.h"

#include <QHash>
#include <memory>

namespace orvane {

// The widget of the record's kind on `parent`, its settings not yet applied; nothing
// for a type that makes no element.
std::unique_ptr<TKSVisualElement> CreateVisualElement(TWatchModel& model, TVisualElementHost& host,
                                                      QWidget* parent);

class TElementWidgets : public TElementSink {
public:
    TElementWidgets(TVisualElementHost& host, QWidget& screen) : host_(host), screen_(screen) {}
    ~TElementWidgets() override;
    TElementWidgets(const TElementWidgets&) = delete;
    TElementWidgets& operator=(const TElementWidgets&) = delete;

    // A new element: its widget, settings applied and shown (a value watch shows its
    // placeholder when ActualValue holds one). A shape goes behind the other elements.
    TKSVisualElement* Created(TWatchModel& model);
    // The record changed: settings applied again. An image whose file changed first
    // takes the picture's natural size plus 4 pixels each way.
    void Changed(TWatchModel& model, bool imageFileChanged);
    // The model goes: its widget leaves the selection and is deleted. (The input dialog
    // is the main window's: TInputForm::ElementRemoved.)
    void Deleting(TWatchModel& model);
    // The watch editor's new element: a text box sized to its text, an image to its
    // picture's natural size plus its margins, so that it shows unscaled.
    void SetInitialSize(TWatchModel& model);

    TKSVisualElement* Find(const TWatchModel& model) const;
    // The user's level changed: every element, the active ones first, re-applies its
    // settings (buttons are enabled by the level) and shows or hides for the new level.
    void UpdateWatchesColors(const TWatchList& active, const TWatchList& passive);

    // TElementSink: what the update cycle decided.
    void UpdateValue(TWatchModel& model) override;
    void ProcessNewSettings(TWatchModel& model) override;
    void ShowState(TWatchModel& model) override;

private:
    TVisualElementHost& host_;
    QWidget& screen_;
    QHash<const TWatchModel*, TKSVisualElement*> widgets_;  // owned; deleted with us
};

}  // namespace orvane
