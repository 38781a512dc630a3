// The main window's parts that later windows fill in (project files, watch requests, tool
// bars, project device lists), as the program's session reaches them. The main window
// implements it; tests and tools may leave every hook empty.
#pragma once

#include "devices/DeviceListHost.h"

#include <QString>
#include <vector>

namespace orvane {

class TProgramHooks {
public:
    virtual ~TProgramHooks() = default;
    virtual void Fill_DLL_Requests() = 0;  // rebuild the cache requests of the watches
    virtual void GetProjectFiles() = 0;    // rebuild the project list
    virtual void UpdateToolBars() = 0;
    virtual void ProjectModified() = 0;
    // A non-empty "SupportedComSets" text of the global device list, for the device search.
    virtual void ApplyComSets(const QString& comSets) = 0;
    virtual std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString& projectFile) = 0;
    virtual void WriteProjectSettings() = 0;
    virtual void RedrawWatch(const TWatchModel& watch) = 0;
    // The watches' part of an update run, after the session's part let it go on.
    virtual void UpdateWatches() = 0;
};

}  // namespace orvane
