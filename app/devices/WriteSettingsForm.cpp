/*
 * Builds the window around a TWriteSettingsDialogModel: a wrapped explanation, the device label,
 * one two-digit line edit per write size, and Save and Cancel buttons. Text flows into the model
 * as it is typed. Leaving a field lets the model adjust its text, and the edit then shows the
 * result. Save copies every edit's text into the model again before saving, and the window closes
 * only when the model reports a successful save.
 */
#include "devices/WriteSettingsForm.h"

#include "devices/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Object names of the edits, in field order, so each edit can be found by its name.
const char* const kFieldNames[TWriteSettingsDialogModel::kFieldCount] = {"RamEdit", "EepromEdit",
                                                                         "XRamEdit", "XEepromEdit"};

}  // namespace

TWriteSettingsForm::TWriteSettingsForm(TDeviceListHost& host, int busAddress, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(host, busAddress) {
    setObjectName(QStringLiteral("WriteSettingsForm"));
    setWindowTitle(QStringLiteral("Device Write Settings"));
    auto* text = new QLabel(TWriteSettingsDialogModel::Text(), this);
    text->setWordWrap(true);
    auto* device = new QLabel(model_.DeviceLabel(), this);
    device->setObjectName(QStringLiteral("DeviceLabel"));

    auto* sizes = new QFormLayout;
    for (int field = 0; field < TWriteSettingsDialogModel::kFieldCount; ++field)
        sizes->addRow(TWriteSettingsDialogModel::FieldCaption(field), AddField(field));

    QHBoxLayout* buttons = StoreCancelRow(
        this, QStringLiteral("Save"), QStringLiteral("SaveButton"), &TWriteSettingsForm::SaveClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(device);
    layout->addLayout(sizes);
    layout->addLayout(buttons);
    setFixedWidth(360);
}

TWriteSettingsForm* TWriteSettingsForm::ShowFor(TDeviceListHost& host, int busAddress,
                                                QWidget* parent) {
    return ShowOwnWindow(new TWriteSettingsForm(host, busAddress, parent));
}

QLineEdit* TWriteSettingsForm::AddField(int field) {
    auto* edit = new QLineEdit(model_.Field(field), this);
    edit->setObjectName(QString::fromLatin1(kFieldNames[field]));
    edit->setMaxLength(TWriteSettingsDialogModel::kFieldDigits);
    // Accepts only digits, at most two, so a field may be empty but never holds a sign or more
    // characters.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), edit));
    // Wide enough for four digits plus a margin.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { model_.SetField(field, text); });
    // editingFinished fires on Enter and when the edit loses focus.
    connect(edit, &QLineEdit::editingFinished, this, [this, field] { FieldExit(field); });
    fields_[static_cast<std::size_t>(field)] = edit;
    return edit;
}

void TWriteSettingsForm::FieldExit(int field) {
    // A field that had the focus loses it only as the closed window goes: nothing to mark.
    if (!isVisible())
        return;
    model_.FieldExit(field);
    // The edit shows the model's text afterwards, so a "0" the user typed is displayed as "1".
    fields_[static_cast<std::size_t>(field)]->setText(model_.Field(field));
}

void TWriteSettingsForm::SaveClick() {
    // Every edit is copied again, because text set by code does not pass through textEdited.
    for (int field = 0; field < TWriteSettingsDialogModel::kFieldCount; ++field)
        model_.SetField(field, fields_[static_cast<std::size_t>(field)]->text());
    // When the save fails, the window stays open with the typed values.
    if (model_.Save())
        close();
}

}  // namespace orvane
