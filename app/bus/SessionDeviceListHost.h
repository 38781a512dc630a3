// The device lists' host of the running program: the tables and watch lists held as in
// the standalone host, the bus facts (checksums, protocol, running, the selectable
// address) taken from the bus session, and the hooks passed on to the main window.
#pragma once

#include "bus/ProgramHooks.h"
#include "devices/StandaloneDeviceListHost.h"

namespace orvane {

class TBusSession;

class TSessionDeviceListHost : public TStandaloneDeviceListHost {
public:
    explicit TSessionDeviceListHost(TProgramHooks& hooks) : hooks_(hooks) {}

    // The session is made after the tables it borrows from here.
    void AttachSession(TBusSession* session) { session_ = session; }

    std::uint32_t DeviceChecksum(int busAddress) override;
    int Protocol() override;
    void StopCommunication() override;
    bool CommunicationRunning() override;
    // The main window's editor mode, once the session is attached.
    bool EditorMode() override;
    std::uint32_t SettableDeviceAddress() override;

    void Fill_DLL_Requests() override { hooks_.Fill_DLL_Requests(); }
    void GetProjectFiles() override { hooks_.GetProjectFiles(); }
    void UpdateToolBars() override { hooks_.UpdateToolBars(); }
    void ProjectModified() override { hooks_.ProjectModified(); }
    void ApplyComSets(const QString& comSets) override { hooks_.ApplyComSets(comSets); }
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString& projectFile) override {
        return hooks_.XMLReadDeviceListSettings(projectFile);
    }
    void WriteProjectSettings() override { hooks_.WriteProjectSettings(); }
    void RedrawWatch(const TWatchModel& watch) override { hooks_.RedrawWatch(watch); }

private:
    TProgramHooks& hooks_;
    TBusSession* session_ = nullptr;
};

}  // namespace orvane
