/*
 * Implements each TMessageBoxes call by forwarding it to one TMessageForm, which Form creates from
 * parent_ on first use. The QPointer turns null when that form is destroyed elsewhere, so the next
 * call builds a new one and IsShowing reports false meanwhile.
 */
#include "ui/WidgetMessageBoxes.h"

#include "ui/MessageForm.h"

namespace orvane {

TWidgetMessageBoxes::~TWidgetMessageBoxes() {
    // A form that has a Qt parent is left for that parent to delete.
    if (form_ && !form_->parent())
        delete form_.data();
}

TMessageForm& TWidgetMessageBoxes::Form() {
    if (!form_)
        form_ = new TMessageForm(parent_);
    return *form_;
}

void TWidgetMessageBoxes::ShowMessage(const QString& text, int dlgType, int buttons) {
    Form().ShowMessage(text, dlgType, buttons);
}

int TWidgetMessageBoxes::ShowMessageModal(const QString& text, int dlgType, int buttons) {
    return Form().ShowMessageModal(text, dlgType, buttons);
}

int TWidgetMessageBoxes::ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString& captions) {
    return Form().ShowMessageCustom(text, dlgType, buttons, captions);
}

void TWidgetMessageBoxes::ShowMessageClosingAfter(const QString& text, int dlgType, int buttons, int milliseconds) {
    Form().ShowMessageClosingAfter(text, dlgType, buttons, milliseconds);
}

void TWidgetMessageBoxes::SetParent(QWidget* parent) {
    parent_ = parent;
    if (form_)
        form_->SetMainWindow(parent);
}

bool TWidgetMessageBoxes::IsShowing() const { return form_ && form_->IsShowing(); }

}  // namespace orvane
