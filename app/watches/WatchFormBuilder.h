// Builds the watch editor's pages and binds every control to the form's state: each
// control gets a loader (state to control) and forwards its changes (control to state).
#pragma once

#include "watches/WatchForm.h"

#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QFormLayout;
class QComboBox;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QSpinBox;

namespace orvane {

// Shows or hides a control together with its caption on its page.
void ShowFormRow(QWidget* widget, bool shown);

// Holds the form and its state for the duration of Build. Each helper adds one row and registers
// one loader, and all of them write through references into the form's state.
class TWatchFormBuilder {
public:
    // state_ is bound to the form's own state object, so the builder must not outlive the form.
    explicit TWatchFormBuilder(TWatchForm& form) : form_(form), state_(form.state_) {}
    void Build();

private:
    using TGetText = std::function<QString()>;
    using TSetText = std::function<void(const QString&)>;
    using TGetInt = std::function<int()>;
    using TSetInt = std::function<void(int)>;

    QFormLayout* Page(TWatchFormPage page);
    QLineEdit* Line(QFormLayout* page, const QString& caption, const QString& name, TGetText get,
                    TSetText set);
    QCheckBox* Check(QFormLayout* page, const QString& caption, const QString& name,
                     std::function<bool()> get, std::function<void(bool)> set);
    QComboBox* Combo(QFormLayout* page, const QString& caption, const QString& name,
                     const QStringList& items, TGetInt get, TSetInt set);
    QSpinBox* Spin(QFormLayout* page, const QString& caption, const QString& name, int min,
                   std::function<int()> max, TGetInt get, TSetInt set);
    QPushButton* Button(QFormLayout* page, const QString& caption, const QString& name,
                        std::function<void()> clicked);
    QPushButton* ColorButton(QFormLayout* page, const QString& caption, const QString& name,
                             TColor& color);
    QComboBox* ReferenceCombo(QFormLayout* page, const QString& caption, const QString& name,
                              QString& field, std::function<void(const QString&)> chosen);
    void Binding(QFormLayout* page, TBinding binding);
    void Presets(QLineEdit* formula, bool output);
    // Stores the loader in the form, where it stays after the builder is gone; its captures must
    // stay valid for as long as the form lives.
    void Loader(std::function<void()> load) { form_.loaders_.push_back(std::move(load)); }
    // Each user change that should update other controls goes through this call.
    void Changed() { form_.Refresh(); }

    void General();
    void GeneralAddress(QFormLayout* page);
    void GeneralLabels(QFormLayout* page);
    void GeneralHiding(QFormLayout* page);
    void Format();
    void Input();
    void InputLimits(QFormLayout* page);
    void Output();
    void Appearance();
    void Names();
    void Shape();
    void Image();
    void Gauge();
    void TestMode();

    // Receives the page widgets, the loaders and the widgets that other form code uses later.
    TWatchForm& form_;
    // Alias of form_.state_; every getter and setter reads or writes through it.
    TWatchFormState& state_;
};

}  // namespace orvane
