/*
 * Implements the element host over the main form: most methods read the form's settings, session
 * or update cycle, or forward to its editing, clipboard and undo parts. Install must run before
 * Widgets() is used, since widgets_ is only made there. Entered values reach the update cycle
 * through ValueEntered, either from the input dialog's OK or from a button's Write action, and a
 * refused value is shown as an error message.
 */
#include "ui/MainElementHost.h"

#include "elements/VisualElement.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "polling/ButtonPress.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"
#include "ui/MainFormClipboard.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScrollBar>

namespace orvane {

TMainElementHost::TMainElementHost(TMainForm& form) : form_(form) {
    // The input form asks for a fresh codec context each time through the first callback and hands
    // its OK back through the second.
    inputForm_ = new TInputForm([this] { return CodecContext(); },
                                [this](TWatchModel& element, const QString& rawValue) {
                                    ValueEntered(element, rawValue);
                                },
                                &form);
    inputForm_->setObjectName(QStringLiteral("InputForm"));
}

TMainElementHost::~TMainElementHost() = default;

void TMainElementHost::Install() {
    TProjectScreen& screen = form_.Screen();
    // The canvas's widgets are made here, not in the constructor; the factory and change callbacks
    // below both rely on widgets_.
    widgets_ = std::make_unique<TElementWidgets>(*this, screen.Canvas());
    screen.SetElementFactory([this](TWatchModel& element, QWidget*) -> QWidget* {
        return widgets_->Created(element);
    });
    screen.OnElementChanged = [this](TWatchModel& element, bool imageFileChanged) {
        widgets_->Changed(element, imageFileChanged);
    };
    form_.SetElementSink(widgets_.get());
}

// The value entry and the pending write are dropped before the widget, and activeControl_ is
// cleared when it shows this model so it is not used afterwards.
void TMainElementHost::ElementDeleting(TWatchModel& element) {
    inputForm_->ElementRemoved(element);
    form_.Cycle().ElementRemoved(element);
    if (activeControl_ != nullptr && &activeControl_->Model() == &element)
        activeControl_ = nullptr;
    // widgets_ is still null before Install.
    if (widgets_)
        widgets_->Deleting(element);
}

bool TMainElementHost::EditOn() {
    return form_.EditorMode() && form_.Command(TCommand::MoveWatches).isChecked();
}

int TMainElementHost::UserLevel() {
    return form_.Life().User.UserLevel;
}

int TMainElementHost::GridSize() {
    return form_.Life().Settings.GridSize;
}

bool TMainElementHost::SnapGrid() {
    return form_.Life().Settings.SnapGrid;
}

void TMainElementHost::ApplyFormatPainter(TKSVisualElement& element) {
    form_.Clipboard().ApplyFormatPainter(element);
}

bool TMainElementHost::FormatPainting() {
    return form_.EditorMode() && form_.Command(TCommand::FormatPainter).isChecked();
}

TScreenBounds TMainElementHost::ScreenBounds() {
    TProjectScreen& screen = form_.Screen();
    const TScrollExtents extents = screen.Extents();
    // A zero or negative resolution from the extents falls back to the canvas's own width or
    // height.
    const QSize resolution(extents.XRes > 0 ? extents.XRes : screen.Canvas().width(),
                           extents.YRes > 0 ? extents.YRes : screen.Canvas().height());
    const QPoint scroll(screen.horizontalScrollBar()->value(), screen.verticalScrollBar()->value());
    return MoveBounds(form_.isMaximized(), form_.size(), resolution, scroll);
}

void TMainElementHost::ScrollToOrigin() {
    form_.ScrollToOrigin();
}

void TMainElementHost::AddUndoRecord(int group, const QString& description, TWatchModel& element,
                                     const QString& changed, const TSetData& record) {
    // A group of -1 is skipped and nothing is recorded.
    if (group != -1)
        form_.Projects().Undo.AddUndoRecord(group, description, element, changed, record);
}

// The coordinate fields and the commands that depend on the selection.
// Runs at every step of a drag: the commands follow only a change of the selection's size.
void TMainElementHost::UpdateSelectedObjectCoordInfo() {
    form_.Editing().UpdateSelectedObjectCoordInfo();
    // gatedSelectionSize_ starts at -1, so the first call always updates the commands; a drag that
    // keeps the selection's count skips them.
    if (selected_.size() != gatedSelectionSize_) {
        gatedSelectionSize_ = selected_.size();
        form_.UpdateCommands();
    }
}

int TMainElementHost::GetLastUndoGroup() {
    return form_.Editing().Undo().GetLastGroup(QStringLiteral("Undo"));
}

void TMainElementHost::MarkModified() {
    form_.ProjectModified();
}

void TMainElementHost::RepaintObjects() {
    form_.RepaintObjects();
}

void TMainElementHost::PopupMenuCommand(TPopupMenuKind menu, const QString& entry, bool checked,
                                        TKSVisualElement& element) {
    (void)checked;
    // The two named entries are handled here for any menu kind; other entries go to the editing
    // part only for the object menu and are ignored otherwise.
    if (entry == QLatin1String("Edit Object")) {
        activeControl_ = &element;
        watchEditor_.EditObject(element.Model());
    } else if (entry == QLatin1String("Add object")) {
        // Holding Shift while choosing passes true to AddObject.
        watchEditor_.AddObject(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    } else if (menu == TPopupMenuKind::Object) {
        form_.Editing().PopupCommand(entry, element);
    }
}

TInputState TMainElementHost::InputState() {
    TBusSession& session = form_.Session();
    TInputState state;
    state.CommunicationRunning = session.Comm().Connected;
    state.InputEnabled = form_.Cycle().InputEnabled();
    // Echo is on only for the point-to-point protocol.
    state.EchoProtocol = session.Comm().GetProtocol() == kPointToPointProtocol;
    return state;
}

bool TMainElementHost::ValuePending() {
    // A value is pending while the cycle holds an unsent new value or a write is still in flight.
    return !form_.Cycle().NewValue().isEmpty() || form_.Cycle().WriteInFlight();
}

void TMainElementHost::OpenValueInput(TWatchModel& element) {
    inputForm_->StartEntry(element, Units());
}

TCodecContext TMainElementHost::CodecContext() {
    TCodecContext context;
    context.Units = Units();
    context.InputEnabled = form_.Cycle().InputEnabled();
    context.Variables = &form_.Cycle().Variables();
    // Codec errors name a language key; its text is looked up when the message is shown.
    context.ShowMessage = [](const QString& messageKey) {
        MessageBoxes().ShowMessage(GetLanguageText(messageKey), mtError, mbOK);
    };
    return context;
}

// OK in the input dialog: the value waits for the next run of the update cycle.
void TMainElementHost::ValueEntered(TWatchModel& element, const QString& rawValue) {
    // A value the cycle refuses shows the send error message.
    if (!form_.Cycle().SetNewValue(element, rawValue))
        MessageBoxes().ShowMessage(GetLanguageText(QStringLiteral("Msg_New_Value_Send_Error")), mtError, mbOK);
}

void TMainElementHost::ButtonClicked(TWatchModel& element) {
    // The press is decided from the input state, user level, edit mode and the cycle's variables
    // at the current UTC time; this method only carries out the resulting action.
    const TButtonPressState state{InputState(), UserLevel(), EditOn()};
    const TButtonPress press =
        PressButton(element, state, form_.Cycle().Variables(), QDateTime::currentDateTimeUtc());
    switch (press.Action) {
        case TButtonAction::None:
            break;
        case TButtonAction::Refused:
            if (press.Modal)
                MessageBoxes().ShowMessageModal(GetLanguageText(press.MessageKey), mtError, mbOK);
            else
                MessageBoxes().ShowMessage(GetLanguageText(press.MessageKey), mtError, mbOK);
            break;
        case TButtonAction::AskStop:
            // Communication stops only on Yes.
            if (MessageBoxes().ShowMessageModal(press.Text, mtError, mbYes | mbNo) == mrYes)
                form_.Session().StopCommunication();
            break;
        case TButtonAction::ClearHistory:
            // The maintenance hooks may be unset; the action then does nothing.
            if (ClearHistory)
                ClearHistory(element);
            break;
        case TButtonAction::ReadErrorLog:
            if (ReadErrorLog)
                ReadErrorLog(element);
            break;
        case TButtonAction::Write:
            // A write goes the same way as a value typed in the input dialog.
            ValueEntered(element, press.RawValue);
            break;
    }
}

TDisplayUnits TMainElementHost::Units() {
    const TIniSettings& settings = form_.Life().Settings;
    return {settings.TemperatureSetting, settings.PressureSetting, settings.FlowSetting};
}

bool TMainElementHost::WorkingOnProject() {
    return form_.WorkingOnProject();
}

QString TMainElementHost::ProjectDir() {
    return form_.Life().Folders().ProjectDir;
}

bool TMainElementHost::SoundEnabled() {
    return form_.Life().Settings.SoundEnabled;
}

TSessionAddressing TMainElementHost::Addressing() {
    const TKSCommunication& comm = form_.Session().Comm();
    return {comm.GetProtocol(), static_cast<std::uint32_t>(comm.SetDeviceAddr)};
}

// Time comes from the session clock's monotonic milliseconds, not wall time.
std::int64_t TMainElementHost::NowMs() {
    return form_.Session().Clock().MonotonicMs();
}

}  // namespace orvane
