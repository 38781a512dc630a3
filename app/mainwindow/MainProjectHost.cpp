/*
 * Serves the project loader with the running program's data. The device tables and element lists
 * come from the bus session, the user level gates opening a project, and elements are created
 * through the element operations handed over after construction.
 */
#include "mainwindow/MainProjectHost.h"

#include "devices/DeviceCorrections.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

#include <algorithm>

namespace orvane {

bool TMainProjectHost::CheckProjectLevel() {
    // A negative Level counts as 0, so every user passes. With Level 3 and user level 2, the error
    // is shown and LevelRefused fires.
    if (user_.UserLevel >= std::max(Level, 0))
        return true;
    ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Project_Not_Allowed")));
    if (LevelRefused)
        LevelRefused();
    return false;
}

void TMainProjectHost::SetResolution(const QString& resolution) {
    ScreenResolution = resolution;
    if (ResolutionChanged)
        ResolutionChanged();
}

// A project's device takes the global list's name and list file; one the global list
// lacks is added to it.
void TMainProjectHost::CorrectDeviceFromGlobalList(int busAddress, QString& deviceName,
                                                   QString& listFile) {
    // An address outside the table leaves both strings unchanged.
    if (busAddress < 0 || busAddress >= kDeviceCount)
        return;
    TGlobalDeviceList& global = devices_.GlobalDeviceList();
    TGlobalDeviceRecord& entry = global[busAddress];
    if (entry.DeviceName.isEmpty()) {
        // A device that has no name in either list is left as it is.
        if (deviceName.isEmpty())
            return;
        entry = {deviceName, listFile};
        // The changed flag is raised only when an entry is added, never when the project's values
        // are overwritten.
        global.GlobalDeviceListChanged = true;
        return;
    }
    deviceName = entry.DeviceName;
    listFile = entry.ListFile;
}

void TMainProjectHost::EnableUsedDevices() {
    CheckAllWatchesAndEnableAllUsedDevices(devices_);
}

bool TMainProjectHost::CreateElement(TSetData record) {
    // Returns false both before SetElements is called and when CreateObject returns null.
    return elements_ != nullptr && elements_->CreateObject(record, -1) != nullptr;
}

}  // namespace orvane
