/*
 * Connects the main window to the watch editor dialog. AddObject and EditObject fill the project's
 * shared work record, then Run builds the dialog's environment from the current project and
 * session and shows the dialog modally. The dialog calls back through the TWatchFormHost overrides
 * to create or update elements. Resolve then makes a saved watch reload its address, and the
 * watch's device is marked active before a repaint.
 */
#include "watches/MainWatchEditor.h"

#include "devices/AddressResolution.h"
#include "elements/VisualElementHost.h"
#include "platform/SystemInfo.h"
#include "project/UsersService.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"
#include "watches/WatchElements.h"
#include "watches/WatchForm.h"

#include <QDir>
#include <QImageReader>

namespace orvane {

void TMainWatchEditor::AddObject(bool shift) {
    TSetData& work = form_.Projects().Host().Work;
    if (shift)
        SetDefaultWatchForCopyWatch(work);
    else
        SetDefaultWatch(work, kColorWhite, defaultList_);
    // A fresh ID for the new watch, and the value descriptions point at the editor's own default
    // list.
    work.WatchID = form_.Projects().Elements().GenerateWatchID();
    work.GeneralValueDescriptionList = TDescriptionListLink::Own(defaultList_);
    // No edited element tells the dialog, through EditedElement, that it is adding a watch.
    edited_ = nullptr;
    Resolve(Run(false));
    // Enables the device of the last active element, if any exist.
    if (!form_.ActiveElements().isEmpty())
        EnableDevice(form_.ActiveElements().last()->DataRecord.BusAddress);
    form_.RepaintObjects();
}

void TMainWatchEditor::EditObject(TWatchModel& element) {
    TSetData& work = form_.Projects().Host().Work;
    GetRecord(element, work);
    // Set only while the dialog runs, so EditedElement returns the element to the dialog's
    // callbacks.
    edited_ = &element;
    Resolve(Run(true));
    edited_ = nullptr;
    // Uses the work record as it stands after the dialog, so a changed bus address is the one
    // enabled.
    EnableDevice(work.BusAddress);
    form_.RepaintObjects();
}

// A created or changed watch finds its address again and takes its place in the stack.
void TMainWatchEditor::Resolve(TWatchModel* saved) {
    if (saved == nullptr)
        return;
    // Cleared so ReloadAddressesForNewWatch resolves the address anew instead of keeping the
    // loaded one.
    saved->AddressLoaded = false;
    ReloadAddressesForNewWatch(form_.Program().Devices(), *saved);
    form_.Editing().MoveAllPassiveElementsToBackground();
}

TWatchModel* TMainWatchEditor::Run(bool existing) {
    TMainProjectHost& project = form_.Projects().Host();
    TWatchFormEnvironment environment;
    environment.Context.Devices = &project.DeviceList();
    environment.Context.SharedLists = &project.SharedLists;
    environment.Context.EditorMode = form_.EditorMode();
    environment.Context.EchoProtocol =
        form_.Session().Comm().GetProtocol() == kPointToPointProtocol;
    environment.Context.MakersDomain = IsMakersDomain(SystemInfo().DnsDomain());
    environment.Context.ExistingElement = existing;
    environment.Active = &form_.ActiveElements();
    environment.Passive = &form_.PassiveElements();
    environment.ProjectDir = host_.ProjectDir();
    environment.DefaultList = &defaultList_;
    environment.Host = this;
    TWatchForm dialog(project.Work, environment, &form_);
    dialog.exec();
    const TWatchFormOk& outcome = dialog.Outcome();
    // A dialog closed without saving returns null, and Resolve then does nothing.
    return outcome.Outcome == TWatchFormOutcome::Saved ? outcome.Element : nullptr;
}

void TMainWatchEditor::EnableDevice(std::uint32_t busAddress) {
    // Only addresses up to the internal bus address index the device list; higher addresses are
    // left alone.
    if (busAddress <= std::uint32_t(ksBusAddrInternal))
        form_.Projects().Host().DeviceList()[int(busAddress)].ProjectActive = true;
}

int TMainWatchEditor::LastUndoGroup() {
    return host_.GetLastUndoGroup();
}

TWatchModel* TMainWatchEditor::CreateObject(const TSetData& record, int undoGroup) {
    return form_.Projects().Elements().CreateObject(record, undoGroup);
}

bool TMainWatchEditor::UpdateObject(TWatchModel& element, const TSetData& record, int undoGroup,
                                    const QString& changed, const TSetData& oldRecord) {
    return form_.Projects().Elements().UpdateObject(element, record, undoGroup, changed, oldRecord);
}

TValueDescriptionLists& TMainWatchEditor::SharedLists() {
    return form_.Projects().Host().SharedLists;
}

std::optional<QSize> TMainWatchEditor::ImageSize(const QString& fileName) {
    // The file name is taken relative to the project directory; an unreadable file or non-image
    // gives an invalid size and so no value.
    const QSize size = QImageReader(QDir(host_.ProjectDir()).filePath(fileName)).size();
    return size.isValid() ? std::optional<QSize>(size) : std::nullopt;
}

void TMainWatchEditor::SetInitialSize(TWatchModel& textBox) {
    form_.Elements().Widgets().SetInitialSize(textBox);
}

}  // namespace orvane
