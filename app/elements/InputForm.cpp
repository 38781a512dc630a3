/*
 * Builds the input dialog's two panels, one for format, value and limits and one for a list of
 * descriptions, and routes their events to input_, which holds the entry state. StartEntry opens
 * input_ for an element, and ShowInput shows the panel its mode needs. TakeFields copies the
 * widgets back into input_ before any format change or OK. OK, Enter and a double-click go through
 * OkClick, while Cancel, Esc and the frame go through CancelEntry, which releases the element and
 * hides the dialog.
 */
#include "elements/InputForm.h"

#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The description list gets a wider window than the value panel.
constexpr QSize kDefaultClientSize(180, 210);
constexpr QSize kDescriptionClientSize(325, 210);

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

TInputForm::TInputForm(TCodecSource codec, TAccepted accepted, QWidget* parent)
    : QDialog(parent),
      codec_(std::move(codec)),
      accepted_(std::move(accepted)),
      defaultPanel_(new QWidget(this)),
      formatBox_(new QComboBox(defaultPanel_)),
      valueEdit_(new QLineEdit(defaultPanel_)),
      minLimit_(NamedLabel("LabelMin", QStringLiteral("-"), defaultPanel_)),
      maxLimit_(NamedLabel("LabelMax", QStringLiteral("-"), defaultPanel_)),
      descriptionPanel_(new QWidget(this)),
      descriptions_(new QListWidget(descriptionPanel_)),
      ok_(new QPushButton(QStringLiteral("Ok"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("InputForm"));
    setModal(false);
    defaultPanel_->setObjectName(QStringLiteral("PanelDefault"));
    formatBox_->setObjectName(QStringLiteral("ComboBoxFormat"));
    // The box's row index is used directly as input_.Format, in both directions.
    formatBox_->addItems(kInputFormats);
    valueEdit_->setObjectName(QStringLiteral("EditValue"));
    MarkRuntimeText(*minLimit_);
    MarkRuntimeText(*maxLimit_);
    descriptionPanel_->setObjectName(QStringLiteral("PanelDescription"));
    descriptions_->setObjectName(QStringLiteral("ListBoxDescriptions"));
    ok_->setObjectName(QStringLiteral("ButtonOk"));
    cancel_->setObjectName(QStringLiteral("ButtonCancel"));
    // keyPressEvent sends Return and Enter to OkClick itself, before QDialog's default-button
    // handling sees them.
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    auto* fields = new QFormLayout(defaultPanel_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addRow(NamedLabel("LabelFormat", QStringLiteral("Format:"), defaultPanel_), formatBox_);
    fields->addRow(NamedLabel("LabelValue", QStringLiteral("Value:"), defaultPanel_), valueEdit_);
    fields->addRow(NamedLabel("LabelMinCaption", QStringLiteral("Min:"), defaultPanel_), minLimit_);
    fields->addRow(NamedLabel("LabelMaxCaption", QStringLiteral("Max:"), defaultPanel_), maxLimit_);
    auto* list = new QVBoxLayout(descriptionPanel_);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(descriptions_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(defaultPanel_);
    layout->addWidget(descriptionPanel_);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(formatBox_, &QComboBox::activated, this, [this](int index) { FormatChosen(index); });
    connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(descriptions_, &QListWidget::itemDoubleClicked, this, [this] { OkClick(); });
}

void TInputForm::StartEntry(TWatchModel& element, const TDisplayUnits& units) {
    // An entry still open for another element ends without a value first, so input_ only ever
    // holds one element.
    CancelEntry();
    input_.Open(element, units);
    buttonWasClicked = false;
    ShowInput();
    show();
    raise();
    activateWindow();
    update();
}

void TInputForm::ShowInput() {
    const bool descriptions = input_.DescriptionMode();
    defaultPanel_->setVisible(!descriptions);
    descriptionPanel_->setVisible(descriptions);
    if (descriptions) {
        descriptions_->clear();
        descriptions_->addItems(input_.Entries());
        descriptions_->setCurrentRow(input_.SelectedEntry);
        resize(kDescriptionClientSize);
        descriptions_->setFocus();
    } else {
        {
            // Blocked so that setting the index from input_ is not taken as the user's choice.
            const QSignalBlocker blocker(formatBox_);
            formatBox_->setCurrentIndex(input_.Format);
        }
        valueEdit_->setText(input_.Text);
        minLimit_->setText(input_.MinLimitText());
        maxLimit_->setText(input_.MaxLimitText());
        resize(kDefaultClientSize);
        valueEdit_->setFocus();
        valueEdit_->selectAll();
    }
}

void TInputForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show (the system restoring the window) skips translation; only a show from the
    // program translates the texts and sets the caption.
    if (event->spontaneous())
        return;
    TranslateForm(*this);
    setWindowTitle(input_.Caption);
}

void TInputForm::TakeFields() {
    input_.Text = valueEdit_->text();
    // Both fields are copied whatever the mode; the hidden panel just keeps its last contents.
    input_.SelectedEntry = descriptions_->currentRow();
}

void TInputForm::FormatChosen(int format) {
    TakeFields();
    // A true result beeps; the box and the edit then show whatever format and text input_ kept.
    if (input_.ChangeFormat(format))
        QApplication::beep();
    const QSignalBlocker blocker(formatBox_);
    formatBox_->setCurrentIndex(input_.Format);
    valueEdit_->setText(input_.Text);
}

void TInputForm::OkClick() {
    buttonWasClicked = true;
    TWatchModel* element = input_.Element();
    // No element is held, because the entry has already ended, so OK only closes the dialog.
    if (element == nullptr) {
        CancelEntry();
        return;
    }
    TakeFields();
    const TValueInputResult result = input_.Ok(codec_());
    // Ok may rewrite the text, so the edit shows it again even when the value is refused.
    if (!input_.DescriptionMode())
        valueEdit_->setText(input_.Text);
    if (result.Accepted) {
        // The element is released and the dialog closed before the callback runs.
        input_.ElementRemoved(*element);
        accept();
        accepted_(*element, result.RawValue);
        return;
    }
    if (result.Beep)
        QApplication::beep();
    if (!result.MessageKey.isEmpty())
        ShowErrorModal(GetLanguageText(result.MessageKey));
}

void TInputForm::CancelClick() {
    buttonWasClicked = true;
    CancelEntry();
}

void TInputForm::CancelEntry() {
    if (TWatchModel* element = input_.Element())
        input_.ElementRemoved(*element);
    // Calls QDialog::reject directly, because this class's reject leads back here; a hidden dialog
    // is left alone, so CancelEntry may be called at any time.
    if (isVisible())
        QDialog::reject();
}

void TInputForm::reject() {
    CancelEntry();
}

void TInputForm::ElementRemoved(const TWatchModel& element) {
    // Only an entry for this very element ends; any other entry continues.
    if (input_.Element() == &element)
        CancelEntry();
}

void TInputForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OkClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CancelEntry();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace orvane
