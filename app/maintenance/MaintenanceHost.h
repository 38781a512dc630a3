// What the parameter-set and history operations need of the main window: the periodic
// update switched off and on (with the "update paused" notice), the cache requests rebuilt
// afterwards, and whether the editor is on.
#pragma once

namespace orvane {

class TMaintenanceHost {
public:
    virtual ~TMaintenanceHost() = default;
    virtual void PauseUpdate() = 0;
    virtual void ResumeUpdate() = 0;
    virtual void RebuildCacheRequests() = 0;  // Fill_DLL_Requests
    virtual bool EditorMode() = 0;
};

}  // namespace orvane
