// The users window: the registered users of the INI file with their levels, and the
// buttons that add, change, delete and save them. The list is edited as a copy; the file
// changes only by "Save", "Close" or a Yes to the closing question. A stored password is
// never shown.
#pragma once

#include "project/UsersModel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace orvane {

class UserForm : public QDialog {
    Q_OBJECT

public:
    explicit UserForm(QString iniFileName, QWidget* parent = nullptr);

    // "Users" / "Edit users": opens the window for level 3 and above, else shows
    // "Msg_Error_User_Not_Allowed". False when it did not open.
    static bool Execute(const QString& iniFileName, int userLevel, QWidget* parent = nullptr);

    const TUsersModel& Model() const { return model_; }

public slots:
    // Closing by the window's frame or Escape asks about unsaved changes.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeFields();
    QWidget* MakeButtons();
    TUserInput Input() const;
    void ListBoxUsersClick(int row);
    void ButtonAddClick();
    void ButtonChangeClick();
    void ButtonDeleteClick();
    void ButtonSaveClick();
    void ButtonCloseClick();
    // After Add or Change: the list again and the password fields empty.
    void ShowEdited(bool edited);
    void ShowUserList();
    void ClearFields();
    void ClearPasswords();

    QString iniFileName_;
    TUsersModel model_;
    QLineEdit* EditUserName_ = nullptr;
    QLineEdit* EditNewPassword_ = nullptr;
    QLineEdit* EditPasswordConfirm_ = nullptr;
    QComboBox* ComboBoxUserLevel_ = nullptr;
    QListWidget* ListBoxUsers_ = nullptr;
};

}  // namespace orvane
