/*
 * Builds the login dialog in code and ties it to the login functions. Typing a user name re-runs
 * the password gate. OK copies the tick into the context and runs LoginButtonOkClick, and only a
 * true result accepts the dialog, so a failed login leaves it open for another try. Execute runs
 * the dialog modally on the stack and reports whether it was accepted.
 */
#include "project/LoginForm.h"

#include "lang/TranslateForm.h"
#include "project/CentredWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

LoginForm::LoginForm(TLoginContext& context, TLoginWindowHost& window, QWidget* parent)
    : QDialog(parent), context_(context), window_(window) {
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Login"));
    EditUserName_ = new QLineEdit(this);
    EditUserName_->setObjectName(QStringLiteral("EditUserName"));
    EditPassword_ = new QLineEdit(this);
    EditPassword_->setObjectName(QStringLiteral("EditPassword"));
    EditPassword_->setEchoMode(QLineEdit::Password);
    CheckBoxSaveCredentials_ =
        new QCheckBox(QStringLiteral("Save credentials and login automatically next time"), this);
    CheckBoxSaveCredentials_->setObjectName(QStringLiteral("CheckBoxSaveCredentials"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User Name :"), EditUserName_);
    fields->addRow(QStringLiteral("Password :"), EditPassword_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("ButtonCancel"));
    // OK goes through ButtonOkClick rather than straight to accept, so the dialog closes only
    // after the login check succeeds.
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginForm::ButtonOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(EditUserName_, &QLineEdit::textChanged, this, &LoginForm::EditUserNameChange);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(CheckBoxSaveCredentials_);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

bool LoginForm::Execute(TLoginContext& context, TLoginWindowHost& window, QWidget* parent) {
    LoginForm form(context, window, parent);
    return form.exec() == QDialog::Accepted;
}

void LoginForm::showEvent(QShowEvent* event) {
    TranslateForm(*this);
    EditPassword_->clear();
    // textChanged fires only on edits, so the gate is applied once here for a name already in the
    // field; the password is emptied on every showing.
    EditUserNameChange(EditUserName_->text());
    EditUserName_->setFocus();
    CentreOnMonitor(*this);
    QDialog::showEvent(event);
}

void LoginForm::EditUserNameChange(const QString& name) {
    const bool enabled = LoginPasswordEnabled(name);
    if (!enabled)
        EditPassword_->clear();
    EditPassword_->setEnabled(enabled);
}

void LoginForm::ButtonOkClick() {
    // The tick is copied before the check because StoreAutoLogon reads SaveCredentials from the
    // context.
    context_.SaveCredentials = CheckBoxSaveCredentials_->isChecked();
    if (LoginButtonOkClick(EditUserName_->text(), EditPassword_->text(), context_, window_))
        accept();
}

}  // namespace orvane
