// The program's bus session with the device lists it works on, from start to exit: the
// library bound from the program's own folder, the communication settings of the INI
// file, the global device list, the session's part of every update run, and the orderly
// end (communication stopped, device list saved, library unloaded). The main window owns
// one and implements the session's host and the program's hooks. GUI thread.
#pragma once

#include "bus/BusSession.h"
#include "bus/SessionDeviceListHost.h"

#include <QString>
#include <memory>

namespace orvane {

struct TProgramFiles {
    QString LibraryDir;  // the program's own folder: libraries come only from there
    QString DataDir;     // INI file, device lists, list files
};

class TProgramSession {
public:
    // `library` replaces the shared library in LibraryDir (tests).
    TProgramSession(const TProgramFiles& files, TBusSessionHost& host, TProgramHooks& hooks,
                    std::unique_ptr<TBusLibrarySource> library = nullptr, TSessionSeams seams = {});
    ~TProgramSession();
    TProgramSession(const TProgramSession&) = delete;
    TProgramSession& operator=(const TProgramSession&) = delete;

    TBusSession& Session() { return *session_; }
    TKSCommunication& Comm() { return session_->Comm(); }
    TSessionDeviceListHost& Devices() { return devices_; }
    const TProgramFiles& Files() const { return files_; }

    // The "Communication" settings of the INI file and the global device list (whose
    // "SupportedComSets" go to the hooks' ApplyComSets).
    void LoadSettings();
    // The session's part of an update run; the watches' part runs when it lets them.
    void UpdateTimerTimer();
    // The checksum check of every device before an update run (false: stop).
    bool CheckAllDevices();
    // The watches on the selectable address read from another device now.
    void ReloadSelectableAddresses(const QString& reason);
    // Communication stopped, the global device list saved, the library unloaded. Once; the
    // owner calls it while its host still stands (the destructor only unloads).
    void Exit();

private:
    TProgramFiles files_;
    TProgramHooks& hooks_;
    TSessionDeviceListHost devices_;
    std::unique_ptr<TBusSession> session_;
    bool exited_ = false;
};

// The INI file of the program in `dataDir`.
QString ProgramIniFile(const QString& dataDir);

}  // namespace orvane
