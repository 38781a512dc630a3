/*
 * Wires the device-list host, the bus library and the bus session together, and runs their start
 * and their end. The constructor builds the session on the host's lists and then attaches it to
 * the host. The destructor detaches it, and Exit performs the shutdown once.
 */
#include "bus/ProgramSession.h"

#include "bus/CommunicationSettings.h"
#include "devices/AddressResolution.h"
#include "devices/ChecksumCheck.h"
#include "devices/GlobalDeviceListFile.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolders.h"

namespace orvane {

QString ProgramIniFile(const QString& dataDir) {
    return ProgramFoldersFor(dataDir).IniFileName;
}

TProgramSession::TProgramSession(const TProgramFiles& files, TBusSessionHost& host,
                                 TProgramHooks& hooks, std::unique_ptr<TBusLibrarySource> library,
                                 TSessionSeams seams)
    : files_(files), hooks_(hooks), devices_(hooks) {
    devices_.DataFolder = files_.DataDir;
    // Without a source given, the library is loaded dynamically from LibraryDir together with the
    // data folder.
    if (!library)
        library = std::make_unique<TDynamicBusLibrarySource>(files_.LibraryDir, files_.DataDir);
    session_ = std::make_unique<TBusSession>(
        std::move(library),
        TSessionData{devices_.DeviceList(), devices_.GlobalDeviceList(), devices_.Active,
                     devices_.Passive},
        host, std::move(seams));
    // Attached only once session_ exists. The destructor body detaches it before the members,
    // session_ among them, are destroyed.
    devices_.AttachSession(session_.get());
}

TProgramSession::~TProgramSession() {
    devices_.AttachSession(nullptr);
}

void TProgramSession::LoadSettings() {
    ReadCommunicationSettings(TIniFile(ProgramIniFile(files_.DataDir)), session_->Comm());
    LoadGlobalDeviceList(devices_);
}

void TProgramSession::UpdateTimerTimer() {
    TSessionSupervisor& supervisor = session_->Supervisor();
    // EndUpdateRun is called even when BeginUpdateRun refused the run and the watches were
    // skipped.
    if (supervisor.BeginUpdateRun())
        hooks_.UpdateWatches();
    supervisor.EndUpdateRun();
}

bool TProgramSession::CheckAllDevices() {
    return DoChecksumCheckAllDevices(devices_);
}

void TProgramSession::ReloadSelectableAddresses(const QString& reason) {
    orvane::ReloadAddresses(devices_, session_->Comm().SetDeviceAddr, reason);
}

void TProgramSession::Exit() {
    if (exited_)
        return;
    // Set first, so any later call returns at once. Communication stops before the list is saved,
    // and the library is unloaded last.
    exited_ = true;
    session_->StopCommunication();
    SaveGlobalDeviceList(devices_);
    session_->Library().Unload();
}

}  // namespace orvane
