/*
 * Runs the history window: a read-only memo of the editor's lines, a narrow read-only column that
 * puts ">" beside the selected line, three edit fields, the level drop-down and five buttons.
 * Moving the memo's cursor calls SelectLine, which asks THistoryEditor for that line's fields and
 * fills the edits. Add, Replace and Delete hand the edits to the editor and redraw through Apply.
 * Save copies the drop-down's index into the editor's level and lets the editor store into the
 * shared settings; only after that does it call the save callback and close.
 */
#include "maintenance/HistoryForm.h"

#include "lang/TranslateForm.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* Label(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The object name is "Button" plus the caption, so "Add" gives "ButtonAdd".
QPushButton* Button(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("Button") + caption);
    return button;
}

}  // namespace

THistoryForm::THistoryForm(THistorySettings& settings,
                           std::function<void(const QString& caller)> save, QWidget* parent)
    : QDialog(parent), settings_(settings), save_(std::move(save)), editor_(settings) {
    setObjectName(QStringLiteral("HistoryForm"));
    setWindowTitle(QStringLiteral("HistoryForm"));
    auto* columns = new QHBoxLayout(this);
    marker_ = new QPlainTextEdit(this);
    marker_->setObjectName(QStringLiteral("MemoMarker"));
    marker_->setReadOnly(true);
    marker_->setFixedWidth(24);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemoHistory"));
    memo_->setReadOnly(true);
    memo_->setFont(QFont(QStringLiteral("monospace")));
    columns->addWidget(marker_);
    columns->addWidget(memo_, 1);
    auto* side = new QVBoxLayout;
    auto* fields = new QFormLayout;
    address_ = Field("EditAddress");
    count_ = Field("EditCount");
    value_ = Field("EditValue");
    fields->addRow(Label("LabelAddress", QStringLiteral("Address (hex)"), this), address_);
    fields->addRow(Label("LabelCount", QStringLiteral("Nr of bytes"), this), count_);
    fields->addRow(Label("LabelValue", QStringLiteral("Value (hex)"), this), value_);
    side->addLayout(fields);
    side->addWidget(Label("LabelLevel", QStringLiteral("Min userlevel needed to clear History:"), this));
    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("ComboLevel"));
    level_->addItems({QStringLiteral("Level 0  (low)"), QStringLiteral("Level 1  (medium)"),
                      QStringLiteral("Level 2  (high)"), QStringLiteral("Level 3  (highest)")});
    // Item index i stands for level i, so index and level convert directly, both here and on Save.
    level_->setCurrentIndex(editor_.Level);
    side->addWidget(level_);
    for (const QString& caption : {QStringLiteral("Add"), QStringLiteral("Delete"), QStringLiteral("Replace"),
                                   QStringLiteral("Save"), QStringLiteral("Cancel")}) {
        QPushButton* button = Button(caption, this);
        side->addWidget(button);
        // One handler serves every button, told apart by the captured caption; only "Cancel"
        // reaches reject. Delete returns nothing, so the comma expression runs it and hands Apply
        // an empty error, and Apply then only redraws.
        connect(button, &QPushButton::clicked, this, [this, caption] {
            if (caption == QStringLiteral("Add"))
                Apply(editor_.Add(Fields()));
            else if (caption == QStringLiteral("Replace"))
                Apply(editor_.Replace(Fields()));
            else if (caption == QStringLiteral("Delete"))
                Apply((editor_.Delete(), QString()));
            else if (caption == QStringLiteral("Save"))
                ButtonSaveClick();
            else
                reject();
        });
    }
    side->addStretch();
    columns->addLayout(side);
    // The cursor's block number is the index of the line handed to the editor.
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { SelectLine(memo_->textCursor().blockNumber()); });
    MarkRuntimeText(*marker_);
    MarkRuntimeText(*memo_);
    TranslateForm(*this);
    ShowLines();
    resize(460, 320);
}

QLineEdit* THistoryForm::Field(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

void THistoryForm::ShowLines() {
    // Replacing the text moves the cursor, which would call SelectLine again. The blocker
    // suppresses that signal until this method returns.
    const QSignalBlocker blocker(memo_);
    memo_->setPlainText(editor_.Lines().join(QLatin1Char('\n')));
    QStringList marks;
    // Each line gets one mark, so the two columns stay aligned. With LineNumber -1 no line is
    // marked.
    for (int line = 0; line < editor_.Lines().size(); ++line)
        marks << (line == editor_.LineNumber() ? QStringLiteral(">") : QString());
    marker_->setPlainText(marks.join(QLatin1Char('\n')));
}

void THistoryForm::SelectLine(int line) {
    const THistoryFields fields = editor_.Select(line);
    address_->setText(fields.Address);
    count_->setText(fields.Count);
    value_->setText(fields.Value);
    // The redraw comes first so the marker follows the new selection. It resets the memo's text,
    // so the line is highlighted only after it.
    ShowLines();
    QTextCursor cursor(memo_->document()->findBlockByNumber(line));
    cursor.select(QTextCursor::LineUnderCursor);
    // The signal is blocked again so that setting the cursor does not re-enter SelectLine.
    const QSignalBlocker blocker(memo_);
    memo_->setTextCursor(cursor);
}

THistoryFields THistoryForm::Fields() const { return {address_->text(), count_->text(), value_->text()}; }

void THistoryForm::Apply(const QString& error) {
    if (!error.isEmpty())
        ShowErrorModal(error);
    ShowLines();
}

void THistoryForm::ButtonSaveClick() {
    // currentIndex is -1 when nothing is chosen, and the highest level, 3, is used then.
    editor_.Level = level_->currentIndex() < 0 ? 3 : level_->currentIndex();
    const QString error = editor_.Save(settings_);
    // When a line is rejected the window stays open, and neither the callback nor accept runs.
    if (!error.isEmpty()) {
        ShowErrorModal(error);
        return;
    }
    if (save_)
        save_(QStringLiteral("THistoryForm.ButtonSaveClick"));
    accept();
}

}  // namespace orvane
