// The login window: user name, password and the automatic-logon tick. OK runs the login
// check; on success the main window refreshes what depends on the user and the window
// closes, on failure it stays open.
#pragma once

#include "project/Login.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace orvane {

class LoginForm : public QDialog {
    Q_OBJECT

public:
    LoginForm(TLoginContext& context, TLoginWindowHost& window, QWidget* parent = nullptr);

    // "Users" / "Login user": shows the window until a login succeeds or it is cancelled;
    // true after a successful login.
    static bool Execute(TLoginContext& context, TLoginWindowHost& window,
                        QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EditUserNameChange(const QString& name);
    void ButtonOkClick();

    TLoginContext& context_;
    TLoginWindowHost& window_;
    QLineEdit* EditUserName_;
    QLineEdit* EditPassword_;
    QCheckBox* CheckBoxSaveCredentials_;
};

}  // namespace orvane
