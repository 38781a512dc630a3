/*
 * Builds a modal dialog with an intro label and one button per way to begin. Each button stores
 * its TWelcomeChoice in choice_ and accepts the dialog, and the texts are translated each time the
 * dialog is shown.
 */
#include "project/WelcomeForm.h"

#include "lang/TranslateForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

WelcomeForm::WelcomeForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WelcomeForm"));
    setWindowTitle(QStringLiteral("Welcome to Orvane"));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("No device list, project or port is there yet. How do you want to begin?"), this);
    intro->setObjectName(QStringLiteral("LabelIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    AddChoice(QStringLiteral("ButtonConnectAdapter"), QStringLiteral("Connect a USB adapter"),
              QStringLiteral("Plug the bus adapter in; the device search finds it."),
              TWelcomeChoice::ConnectAdapter);
    AddChoice(QStringLiteral("ButtonOpenProject"), QStringLiteral("Open a project"),
              QStringLiteral("Open a project file you were given."), TWelcomeChoice::OpenProject);
    AddChoice(QStringLiteral("ButtonTrySimulatedBus"), QStringLiteral("Try the simulated bus"),
              QStringLiteral("A simulated boiler and room unit with the demo project; no hardware needed."),
              TWelcomeChoice::TrySimulatedBus);
}

// Uses the layout the constructor set on the dialog, so it must be called after that; a click both
// records the choice and closes the dialog with accept.
void WelcomeForm::AddChoice(const QString& name, const QString& caption, const QString& hint,
                            TWelcomeChoice choice) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setMinimumHeight(36);
    layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, choice] {
        choice_ = choice;
        accept();
    });
}

void WelcomeForm::showEvent(QShowEvent* event) {
    // Runs before the base handling, on every show, so the translated texts are in place when the
    // dialog appears.
    TranslateForm(*this);
    QDialog::showEvent(event);
}

}  // namespace orvane
