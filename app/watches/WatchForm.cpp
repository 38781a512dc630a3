/*
 * The modal watch editor. The constructor has the builder make the controls, adds Ok, Default and
 * Cancel, translates the form and opens the record. Open derives state_ from the record with
 * OpenWatchForm; ApplyTypeConfig then rebuilds the visible tabs for the watch type, refills the
 * label list and calls Refresh. Refresh blocks the controls' signals, reruns every loader from
 * state_ and reapplies the enables. The reference handlers and ChoosePreset change state_ and then
 * call Refresh. OkClick hands state_ and work_ to OkWatchForm and either accepts or shows the
 * failed field.
 */
#include "watches/WatchForm.h"

#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/MessageBoxes.h"
#include "watches/WatchFormBuilder.h"
#include "watches/WatchFormLabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

TWatchForm::TWatchForm(const TSetData& work, const TWatchFormEnvironment& environment,
                       QWidget* parent)
    : QDialog(parent), env_(environment) {
    setObjectName(QStringLiteral("WatchForm"));
    setModal(true);
    // pages_ goes into the layout below, so Build must have set it by the time it returns.
    builder_ = std::make_unique<TWatchFormBuilder>(*this);
    builder_->Build();
    auto* buttons = new QHBoxLayout;
    // The connects below find these buttons by the object names "ButtonOk", "ButtonDefault" and
    // "ButtonCancel". With autoDefault off, a focused button ignores Enter and leaves it to the
    // dialog's keyPressEvent.
    for (const char* caption : {"Ok", "Default", "Cancel"}) {
        auto* button = new QPushButton(QLatin1String(caption), this);
        button->setObjectName(QStringLiteral("Button") + QLatin1String(caption));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(findChild<QPushButton*>(QStringLiteral("ButtonOk")), &QPushButton::clicked, this,
            &TWatchForm::OkClick);
    connect(findChild<QPushButton*>(QStringLiteral("ButtonDefault")), &QPushButton::clicked, this,
            &TWatchForm::DefaultClick);
    connect(findChild<QPushButton*>(QStringLiteral("ButtonCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    // A tab switch may fill output x with this watch's own reference (DefaultOutputX), so the
    // controls are reloaded when it does.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { PageSwitched(); });
    TranslateForm(*this);
    Open(work);
}

// The controls go first: their last signals (a field left on closing) still find the
// state and the builder alive.
TWatchForm::~TWatchForm() {
    // Every descendant is blocked first, so focus-out or editing signals sent while widgets are
    // deleted never reach handlers that read state_.
    for (QWidget* child : findChildren<QWidget*>()) child->blockSignals(true);
    // Only direct children are deleted here; their descendants go with them, while builder_ and
    // the state members are destroyed after this body.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TWatchForm::Open(const TSetData& work) {
    // work_ keeps the record as opened; OkWatchForm compares against it and DefaultClick resets
    // it.
    work_ = work;
    // state_ is replaced whole, so reopening after Default drops every edit.
    state_ = OpenWatchForm(work, env_.Context);
    setWindowTitle(QStringLiteral("Watch property editor ( ID ") +
                   QString::number(state_.Record.WatchID) + QStringLiteral(" )"));
    ApplyTypeConfig();
    ShowPage(TWatchFormPage::General);
}

void TWatchForm::ShowPage(TWatchFormPage page) {
    // A page the type hides is not a tab; indexOf then gives -1 and the current tab stays.
    QWidget* widget = pageWidgets_.at(static_cast<std::size_t>(page));
    if (pages_->indexOf(widget) >= 0)
        pages_->setCurrentWidget(widget);
}

void TWatchForm::Refresh() {
    // refreshing_ stops a loader that ends up calling Refresh from recursing into the loaders.
    if (refreshing_)
        return;
    refreshing_ = true;
    // Each QSignalBlocker restores its widget's earlier blocked state when the vector is destroyed
    // at the end, after ApplyEnables, so the loaders' writes never come back as user edits.
    std::vector<QSignalBlocker> blockers;
    const auto children = findChildren<QWidget*>();
    blockers.reserve(std::size_t(children.size()));
    for (QWidget* child : children)
        if (child != pages_)
            blockers.emplace_back(child);
    for (const auto& load : loaders_) load();
    ApplyEnables();
    refreshing_ = false;
}

// What the type allows and what the ticked options lock.
void TWatchForm::ApplyEnables() {
    const TWatchTypeConfig& c = config_;
    const TSetData& r = state_.Record;
    // Widgets are looked up by object name; a name this form lacks is skipped.
    auto enable = [this](const char* name, bool on) {
        if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->setEnabled(on);
    };
    enable("ComboDevice", c.DeviceEnabled && state_.DeviceEnabled);
    enable("ListLabels", c.ListEnabled);
    enable("ButtonNext", c.ListEnabled);
    enable("CheckSort", c.SortEnabled);
    enable("ButtonApply", c.SortEnabled);
    enable("EditHex", c.AddressEnabled);
    enable("EditDec", c.AddressEnabled);
    enable("ComboSettable", c.SettableEnabled);
    enable("ComboRamType", c.RamTypeEnabled);
    enable("ComboRamTable", c.RamTableEnabled);
    enable("EditReference", !c.ReferenceLocked);
    enable("EditDescription", !c.DescriptionLocked);
    // While the array is read as one number the format stays fixed; SetInterpretArrAsNr sets it
    // then.
    enable("ComboFormat", !c.FormatFixed && !r.InterpretArrAsNr);
    enable("ComboOrder", c.OrderEnabled);
    enable("SpinBytes", c.ByteCountEnabled);
    for (const char* name : {"ComboArrayPointer", "EditArrayFormula", "CheckArrAsNr"})
        enable(name, c.OptionsEnabled);
    enable("EditFormulaOffset", c.OffsetEnabled);
    enable("CheckAlterValue", !c.AlterValueLocked);
    for (const char* name : {"EditFormulaInput", "ComboInputXRef", "ComboInputXResult",
                             "ComboInputYRef", "ComboInputYResult", "ComboInputZRef",
                             "ComboInputZResult", "ButtonInputTemperature", "ButtonInputDelta"})
        enable(name, r.AlterValue);
    const char* const byteNumbers[] = {"EditInputXByteNr", "EditInputYByteNr", "EditInputZByteNr"};
    // ByteNrLocked is indexed from TBinding::InputX, so v covers the x, y and z inputs; a locked
    // byte number stays disabled even with AlterValue ticked.
    for (int v = 0; v < 3; ++v)
        enable(
            byteNumbers[v],
            r.AlterValue && !state_.ByteNrLocked[std::size_t(TBinding::InputX) + std::size_t(v)]);
    ShowFormRow(findChild<QWidget*>(QStringLiteral("CheckInputTimestamp")), c.TimestampInputShown);
    ShowFormRow(findChild<QWidget*>(QStringLiteral("SpinInputSince")), c.TimestampInputShown);
    ShowFormRow(findChild<QWidget*>(QStringLiteral("ComboAlignment")), c.AlignmentShown);
    ShowFormRow(findChild<QWidget*>(QStringLiteral("ComboMultiByteView")), c.MultiByteViewShown);
    ShowFormRow(findChild<QWidget*>(QStringLiteral("ButtonBackground")), c.BackgroundShown);
    ShowFormRow(findChild<QWidget*>(QStringLiteral("CheckWordWrap")), c.WordWrapShown);
}

void TWatchForm::ApplyTypeConfig() {
    config_ = WatchTypeConfig(state_.Record.WatchType, env_.Context.EditorMode,
                              env_.Context.MakersDomain);
    // The current tab is remembered and pages_ blocked, so clearing and re-adding tabs fires no
    // PageSwitched; the tab comes back if the type still shows it.
    QWidget* current = pages_->currentWidget();
    const QSignalBlocker blocker(pages_);
    pages_->clear();
    // Tabs keep page order: if the type hides page 3, tabs hold pages 0 to 2 and then 4 onward.
    for (int i = 0; i < kWatchFormPageCount; ++i)
        if (config_.Pages[std::size_t(i)])
            pages_->addTab(pageWidgets_[std::size_t(i)], WatchFormPageCaption(TWatchFormPage(i)));
    if (current != nullptr && pages_->indexOf(current) >= 0)
        pages_->setCurrentWidget(current);
    // The labels come after config_ is set, since LabelLines reads config_.Labels.
    RefillLabels();
    Refresh();
}

void TWatchForm::RefillLabels() {
    // Without devices the label list is empty.
    labelLines_ =
        env_.Context.Devices == nullptr
            ? QStringList()
            : LabelLines(*env_.Context.Devices, state_.SelectedDeviceAddr, config_.Labels, sorted_);
    labelModel_->setStringList(labelLines_);
}

void TWatchForm::PickLine(int row, bool always) {
    // A row outside the list, such as -1 for no selection, does nothing.
    if (row < 0 || row >= labelLines_.size())
        return;
    // The chosen line fills reference, description, RAM type and both address texts; the hex text
    // is derived from the decimal one.
    const TLabelPick pick = PickLabel(labelLines_[row], state_.Record.Description, always);
    state_.Record.Reference = pick.Reference;
    state_.Record.Description = pick.Description;
    state_.Record.AddressType = pick.RamType;
    const TAddressTexts address = AddressFromDec(pick.Dec);
    state_.DecText = address.Dec;
    state_.HexText = address.Hex;
    SelectLabelRow(row);
}

int TWatchForm::LabelRow() const {
    return labels_->currentIndex().isValid() ? labels_->currentIndex().row() : -1;
}

void TWatchForm::SelectLabelRow(int row) {
    const QModelIndex index = labelModel_->index(row);
    labels_->setCurrentIndex(index);
    labels_->scrollTo(index);
}

void TWatchForm::ReferenceTyped(const QString& text) {
    state_.Record.Reference = text;
    // Two characters or fewer only update the record: "AB" neither searches nor becomes LastTyped,
    // "ABC" does both.
    if (text.size() <= 2)
        return;
    state_.LastTyped = text;
    const int row = FindLabelLine(labelLines_, text);
    if (row < 0)
        return;
    SelectLabelRow(row);
    // A matched line without an address shows address 0.
    const TAddressTexts address =
        AddressFromDec(QString::number(LabelAddressOf(labelLines_[row]).value_or(0)));
    state_.DecText = address.Dec;
    state_.HexText = address.Hex;
    Refresh();
}

void TWatchForm::ReferenceDone() {
    const int row = LabelRow();
    // The line is only picked when a row is selected and the reference changed since the last time
    // the field was left.
    if (row >= 0 && row < labelLines_.size() && state_.Record.Reference != state_.OldReference) {
        const QString completed = CompleteReference(state_.Record.Reference, labelLines_[row]);
        // The pick applies when completion would alter the typed reference or the description is
        // still empty.
        if (completed != state_.Record.Reference || state_.Record.Description.isEmpty())
            PickLine(row, false);
    }
    // OldReference is updated every time, so the next call compares against this text.
    state_.OldReference = state_.Record.Reference;
    Refresh();
}

void TWatchForm::PageSwitched() {
    if (DefaultOutputX(state_))
        Refresh();
}

void TWatchForm::ChoosePreset(bool output, int index) {
    output ? ApplyOutputPreset(state_, index) : ApplyInputPreset(state_, index);
    Refresh();
}

void TWatchForm::FocusField(const QString& objectName) {
    if (auto* widget = findChild<QWidget*>(objectName))
        widget->setFocus(Qt::OtherFocusReason);
}

void TWatchForm::OkClick() {
    // Without a host, Ok does nothing.
    if (env_.Host == nullptr)
        return;
    outcome_ = OkWatchForm(state_, work_, *env_.Host);
    const QString error = GetLanguageText(QStringLiteral("Msg_Error_Value"));
    // Saved and Unchanged close the dialog; check and read failures show a message and fall
    // through to the failed field; edit and create failures return after their message.
    switch (outcome_.Outcome) {
        case TWatchFormOutcome::Saved:
        case TWatchFormOutcome::Unchanged:
            accept();
            return;
        case TWatchFormOutcome::CheckFailed:
            MessageBoxes().ShowMessageModal(
                error + QStringLiteral(" : ") + outcome_.Failure->Section, mtError, mbOK);
            break;
        case TWatchFormOutcome::ReadFailed:
            MessageBoxes().ShowMessage(error, mtError, mbOK);
            break;
        case TWatchFormOutcome::EditFailed:
            MessageBoxes().ShowMessageModal(GetLanguageText(QStringLiteral("Msg_Error_Edit_Watch")),
                                            mtError, mbOK);
            return;
        case TWatchFormOutcome::CreateFailed:
            MessageBoxes().ShowMessageModal(
                GetLanguageText(QStringLiteral("Msg_Error_Create_Watch")), mtError, mbOK);
            return;
    }
    // Only the check and read cases reach here, and Failure is dereferenced, so those outcomes
    // carry one.
    ShowPage(outcome_.Failure->Page);
    FocusField(outcome_.Failure->Field);
}

void TWatchForm::DefaultClick() {
    // scratch lets DefaultWatchForm run when no default list is given; what it writes there is
    // dropped.
    TValueDescriptionList scratch;
    // work_ becomes the default record and is reopened, which rebuilds state_, the tabs and the
    // labels.
    DefaultWatchForm(work_, state_.ExistingElement, env_.ScreenBackground,
                     env_.DefaultList != nullptr ? *env_.DefaultList : scratch);
    Open(work_);
}

void TWatchForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Any other key gets QDialog's handling, such as Escape rejecting the dialog.
    if (!enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    // The list editors take Enter as a new line; the reference field takes it as the pick.
    if (qobject_cast<QPlainTextEdit*>(focus) == nullptr &&
        (focus == nullptr || focus->objectName() != QLatin1String("EditReference")))
        OkClick();
}

}  // namespace orvane
