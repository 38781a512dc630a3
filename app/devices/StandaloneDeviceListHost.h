// A host with no program around it: the tables, a data folder and the session's state
// as plain values, hooks that do nothing. For tools that work on the device lists alone
// (the command line, benchmarks, fuzzing) and as the base of test hosts.
#pragma once

#include "devices/DeviceListHost.h"

#include <map>
#include <memory>

namespace orvane {

class TStandaloneDeviceListHost : public TDeviceListHost {
public:
    TStandaloneDeviceListHost();
    ~TStandaloneDeviceListHost() override;

    QString DataFolder;                      // where "devicelist.ini" and list files are
    std::map<int, std::uint32_t> Checksums;  // devices that answered: address → checksum
    int ProtocolInUse = 1;
    bool Running = false;  // StopCommunication clears it
    std::uint32_t SettableAddress = 0;
    bool Editor = false;
    bool CheckAllWatches = true;
    bool LoadingProject = false;
    int Level = 0;
    QString OpenProjectFolder, ProjectListFolder;
    TWatchList Active, Passive;
    TClock* ClockInUse = &SystemClock();

    std::uint32_t DeviceChecksum(int busAddress) override;
    int Protocol() override { return ProtocolInUse; }
    bool EditorMode() override { return Editor; }
    QString ProgramDir() override { return DataFolder; }
    void StopCommunication() override { Running = false; }
    TDeviceTable& DeviceList() override { return *devices_; }
    TGlobalDeviceList& GlobalDeviceList() override { return *global_; }
    const TWatchList& ActiveElements() override { return Active; }
    const TWatchList& PassiveElements() override { return Passive; }
    bool CommunicationRunning() override { return Running; }
    std::uint32_t SettableDeviceAddress() override { return SettableAddress; }
    bool CheckAllWatchesInListFile() override { return CheckAllWatches; }
    void SetCheckAllWatchesInListFile(bool check) override { CheckAllWatches = check; }
    bool WorkingOnProject() override { return LoadingProject; }
    int UserLevel() override { return Level; }
    QString ProjectFolder() override { return OpenProjectFolder; }
    QString ProjectsFolder() override { return ProjectListFolder; }
    TClock& Clock() override { return *ClockInUse; }
    void Fill_DLL_Requests() override {}
    void GetProjectFiles() override {}
    void UpdateToolBars() override {}
    void ProjectModified() override {}
    void ApplyComSets(const QString&) override {}
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString&) override { return {}; }
    void WriteProjectSettings() override {}
    void RedrawWatch(const TWatchModel&) override {}

private:
    std::unique_ptr<TDeviceTable> devices_;  // large: kept on the heap
    std::unique_ptr<TGlobalDeviceList> global_;
};

}  // namespace orvane
