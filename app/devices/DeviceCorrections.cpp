/*
 * Keeps project devices and the global device list in step. When a project is read, each device
 * entry either takes the global name and list file or adds itself to the global list. A folder
 * scan feeds every project's devices through that same step. After editing, devices used by active
 * watches that still lack a name or list file are filled from the global list.
 */
#include "devices/DeviceCorrections.h"

#include <QDir>

namespace orvane {

namespace {

bool HasNameAndListFile(const QString& name, const QString& listFile) {
    return !name.isEmpty() && !listFile.isEmpty();
}

}  // namespace

void GetCorrectedDeviceNameFromGlobalDeviceList(TGlobalDeviceList& global, int busAddress,
                                                QString& deviceName, QString& listFile) {
    // Out-of-range addresses and entries lacking a name or a list file change nothing at all.
    if (busAddress < 0 || busAddress >= ksBusAddrInternal ||
        !HasNameAndListFile(deviceName, listFile))
        return;
    TGlobalDeviceRecord& entry = global[busAddress];
    // The global entry wins when it has both; the caller's strings are overwritten through the
    // references.
    if (HasNameAndListFile(entry.DeviceName, entry.ListFile)) {
        deviceName = entry.DeviceName;
        listFile = entry.ListFile;
        return;
    }
    // Otherwise the project's pair becomes the global entry, and the changed flag makes the next
    // save write it.
    entry = {deviceName, listFile};
    global.GlobalDeviceListChanged = true;
}

void ScanAllProjectFilesAndGetDevices(TDeviceListHost& host) {
    const QDir folder(host.ProjectsFolder());
    // An empty path or a missing folder means nothing is scanned.
    if (host.ProjectsFolder().isEmpty() || !folder.exists())
        return;
    const QStringList projects =
        folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& project : projects) {
        // The device is a copy, so only the global-list side effect of the call remains.
        for (TProjectDevice device : host.XMLReadDeviceListSettings(folder.filePath(project))) {
            GetCorrectedDeviceNameFromGlobalDeviceList(host.GlobalDeviceList(), device.BusAddress,
                                                       device.DeviceName, device.ListFile);
        }
    }
}

void CheckAllWatchesAndEnableAllUsedDevices(TDeviceListHost& host) {
    const TGlobalDeviceList& global = host.GlobalDeviceList();
    for (const TWatchModel* watch : host.ActiveElements()) {
        const std::uint32_t busAddress = watch->DataRecord.BusAddress;
        // Addresses above ksBusAddrInternal are skipped.
        if (busAddress > static_cast<std::uint32_t>(ksBusAddrInternal))
            continue;
        TDeviceRecord& device = host.DeviceList()[static_cast<int>(busAddress)];
        const TGlobalDeviceRecord& entry = global[static_cast<int>(busAddress)];
        // Devices that already have both, or whose global entry lacks either, are left as they
        // are.
        if (HasNameAndListFile(device.DeviceName, device.ListFile) ||
            !HasNameAndListFile(entry.DeviceName, entry.ListFile))
            continue;
        device.DeviceName = entry.DeviceName;
        device.ListFile = entry.ListFile;
        // Clearing ChecksumChecked makes the next DoChecksumCheck handle the device again.
        device.ChecksumChecked = false;
        device.MyListFile.ListFileChecksum = 0;
        // Marked once for each device that was filled.
        host.ProjectModified();
    }
}

}  // namespace orvane
