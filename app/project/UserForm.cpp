/*
 * A modal dialog for editing the registered users. Its name, password, confirm and level fields
 * are gathered into a TUserInput and passed to model_, which does the checking, editing and
 * storing. After each change, the form redraws the list from model_. model_ loads from the INI
 * file when the dialog is shown and decides whether it may close.
 */
#include "project/UserForm.h"

#include "lang/TranslateForm.h"
#include "project/CentredWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name, bool masked) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

UserForm::UserForm(QString iniFileName, QWidget* parent)
    : QDialog(parent), iniFileName_(std::move(iniFileName)) {
    setObjectName(QStringLiteral("UserForm"));
    setWindowTitle(QStringLiteral("Users"));

    ListBoxUsers_ = new QListWidget(this);
    ListBoxUsers_->setObjectName(QStringLiteral("ListBoxUsers"));
    // Both signals call the same handler, so clicking the row that is already current still
    // reloads its fields.
    connect(ListBoxUsers_, &QListWidget::currentRowChanged, this, &UserForm::ListBoxUsersClick);
    connect(ListBoxUsers_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBoxUsersClick(ListBoxUsers_->row(item)); });
    auto* users = new QVBoxLayout;
    users->addWidget(new QLabel(QStringLiteral("Registered Users :"), this));
    users->addWidget(ListBoxUsers_);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeFields(), 1);
    top->addLayout(users, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MakeButtons());
}

QWidget* UserForm::MakeFields() {
    auto* fields = new QWidget(this);
    EditUserName_ = MakeEdit(fields, "EditUserName", false);
    EditNewPassword_ = MakeEdit(fields, "EditNewPassword", true);
    EditPasswordConfirm_ = MakeEdit(fields, "EditPasswordConfirm", true);
    ComboBoxUserLevel_ = new QComboBox(fields);
    ComboBoxUserLevel_->setObjectName(QStringLiteral("ComboBoxUserLevel"));
    ComboBoxUserLevel_->addItems(UserLevelTexts());
    ComboBoxUserLevel_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("User Name :"), EditUserName_);
    form->addRow(QStringLiteral("New password :"), EditNewPassword_);
    form->addRow(QStringLiteral("Confirm password :"), EditPasswordConfirm_);
    form->addRow(QStringLiteral("User Level :"), ComboBoxUserLevel_);
    return fields;
}

QWidget* UserForm::MakeButtons() {
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, void (UserForm::*)()> actions[] = {
        {"Add", &UserForm::ButtonAddClick},       {"Change", &UserForm::ButtonChangeClick},
        {"Delete", &UserForm::ButtonDeleteClick}, {"Save", &UserForm::ButtonSaveClick},
        {"Close", &UserForm::ButtonCloseClick},
    };
    for (const auto& [caption, slot] : actions) {
        auto* button = new QPushButton(QString::fromLatin1(caption), row);
        button->setObjectName(QStringLiteral("Button") + QString::fromLatin1(caption));
        // Turning auto-default off keeps a focused button from becoming the dialog's default, so
        // Return in a field does not press it.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    }
    return row;
}

bool UserForm::Execute(const QString& iniFileName, int userLevel, QWidget* parent) {
    // The dialog opens only when EditUserMainMenuClick accepts the given level. Otherwise nothing
    // is shown and the result is false.
    if (!EditUserMainMenuClick(userLevel))
        return false;
    UserForm form(iniFileName, parent);
    form.exec();
    return true;
}

void UserForm::showEvent(QShowEvent* event) {
    TranslateForm(*this);
    // The model reloads from the INI file on each showing, before the list is drawn from it.
    model_.FormShow(iniFileName_);
    ShowUserList();
    ClearFields();
    CentreOnMonitor(*this);
    QDialog::showEvent(event);
}

void UserForm::reject() {
    // Escape and the title-bar close both arrive here. The dialog stays open whenever
    // FormCloseQuery returns false.
    if (model_.FormCloseQuery(iniFileName_))
        QDialog::reject();
}

TUserInput UserForm::Input() const {
    return TUserInput{EditUserName_->text(), EditNewPassword_->text(), EditPasswordConfirm_->text(),
                      ComboBoxUserLevel_->currentIndex()};
}

void UserForm::ListBoxUsersClick(int row) {
    // Row -1 comes from an emptied or deselected list and is ignored.
    if (row < 0)
        return;
    ClearFields();
    model_.SelectUser(row);
    EditUserName_->setText(model_.CurrentUserName());
    // The combo box's index is the user level, so the level list's order must match the level
    // numbers.
    ComboBoxUserLevel_->setCurrentIndex(model_.CurrentUserLevel());
}

void UserForm::ButtonAddClick() {
    ShowEdited(model_.ButtonAddClick(Input()));
}

void UserForm::ButtonChangeClick() {
    ShowEdited(model_.ButtonChangeClick(Input()));
}

void UserForm::ShowEdited(bool edited) {
    // After a successful Add or Change, the name and level stay in their fields and only the
    // passwords are cleared.
    if (!edited)
        return;
    ShowUserList();
    ClearPasswords();
}

void UserForm::ButtonDeleteClick() {
    // A successful delete also clears the name and level, because that user no longer exists.
    if (!model_.ButtonDeleteClick(Input()))
        return;
    ShowUserList();
    ClearFields();
}

void UserForm::ButtonSaveClick() {
    model_.ButtonSaveClick(iniFileName_);
    ShowUserList();
}

void UserForm::ButtonCloseClick() {
    model_.ButtonCloseClick(iniFileName_);
    // QDialog's close handling calls reject(), so FormCloseQuery still decides whether the dialog
    // actually closes.
    close();
}

void UserForm::ShowUserList() {
    // Signals are blocked so that clearing and refilling the list does not call ListBoxUsersClick.
    // The list is left with no selection.
    const QSignalBlocker quiet(ListBoxUsers_);
    ListBoxUsers_->clear();
    ListBoxUsers_->addItems(model_.ShowUserList());
    ListBoxUsers_->setCurrentRow(-1);
}

void UserForm::ClearFields() {
    EditUserName_->clear();
    ClearPasswords();
    // Index -1 leaves the level combo box with no selection.
    ComboBoxUserLevel_->setCurrentIndex(-1);
}

void UserForm::ClearPasswords() {
    EditNewPassword_->clear();
    EditPasswordConfirm_->clear();
}

}  // namespace orvane
