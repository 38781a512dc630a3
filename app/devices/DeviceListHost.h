// What the device lists and the address resolution need from the program: the tables
// and watch lists the main window owns, the bus session, the main window's state and the
// hooks into other parts. The main window implements it; tests use a fake.
//
// It extends the list-file reader's host: the reader's questions, errors and progress
// go to the program's message box and progress window, and a write size the reader
// raises is saved with the global device list at once.
#pragma once

#include "devices/DeviceTable.h"
#include "devices/GlobalDeviceList.h"
#include "devices/ListFileReader.h"
#include "platform/Clock.h"
#include "watches/WatchModel.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace orvane {

// One device entry of a project file: bus address, device name, list file.
struct TProjectDevice {
    int BusAddress = -1;
    QString DeviceName;
    QString ListFile;
};

class TDeviceListHost : public TListFileHost {
public:
    // Owned by the main window.
    virtual TDeviceTable& DeviceList() = 0;
    virtual TGlobalDeviceList& GlobalDeviceList() = 0;
    virtual const TWatchList& ActiveElements() = 0;
    virtual const TWatchList& PassiveElements() = 0;

    // The bus session (DeviceChecksum, Protocol and StopCommunication come from the
    // reader's host).
    virtual bool CommunicationRunning() = 0;
    virtual std::uint32_t SettableDeviceAddress() = 0;  // SetDeviceAddr

    // The main window's state.
    virtual bool CheckAllWatchesInListFile() = 0;
    virtual void SetCheckAllWatchesInListFile(bool check) = 0;
    virtual bool WorkingOnProject() = 0;
    virtual int UserLevel() = 0;
    virtual QString ProjectFolder() = 0;   // folder of the open project; empty when none
    virtual QString ProjectsFolder() = 0;  // the folder the project list is built from
    virtual TClock& Clock() = 0;

    // Hooks into other parts.
    virtual void Fill_DLL_Requests() = 0;  // rebuild the cache requests
    virtual void GetProjectFiles() = 0;    // rebuild the project list
    virtual void UpdateToolBars() = 0;
    virtual void ProjectModified() = 0;
    // A non-empty "SupportedComSets" text of the global file, for the device search.
    virtual void ApplyComSets(const QString& comSets) = 0;
    // The device entries of one project file (nothing else of it is read).
    virtual std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString& projectFile) = 0;
    // Writes the open project's settings (its device list) into its file.
    virtual void WriteProjectSettings() = 0;
    // The element of a watch whose enabled state or address changed is redrawn.
    virtual void RedrawWatch(const TWatchModel& watch) = 0;

    // The reader's host, done here once for every implementation.
    QString GlobalListFile(int busAddress) override;
    bool Confirm(const QString& text) override;
    void ShowError(const QString& text) override;
    void AddProgressLog(const QString& text) override;
    void SetProgress(int percent) override;
    void GlobalDeviceListChanged() override;
};

}  // namespace orvane
