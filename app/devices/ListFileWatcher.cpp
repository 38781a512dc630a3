/*
 * On each application activation, compares every watched list file's time on disk with the time
 * stored on its device and offers to reload a changed one. myApplicationActivate picks the
 * addresses to check, and ReloadChangedListFile compares the times and asks the user. On Yes it
 * runs LoadListFile, ReloadAddresses and Fill_DLL_Requests in that order. ListFileDate is the
 * shared state: kNotWatched switches the check off for a device, and any other value is the last
 * time the user accepted.
 */
#include "devices/ListFileWatcher.h"

#include "devices/AddressResolution.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"

#include <QFileInfo>

namespace orvane {

namespace {

// A ListFileDate holding this value means the device's list file is not compared with the disk.
constexpr TDateTime kNotWatched = -1.0;

void ReloadChangedListFile(TDeviceListHost& host, int busAddress) {
    TDeviceRecord& device = host.DeviceList()[busAddress];
    const QFileInfo file(device.MyListFile.MyFile.Path);
    if (device.MyListFile.MyFile.Path.isEmpty() || !file.isFile())
        return;
    const TDateTime modified = ToDateTime(file.lastModified());
    // Unwatched files and files whose time matches the accepted one stop here, so each change on
    // disk asks only once.
    if (device.ListFileDate == kNotWatched || device.ListFileDate == modified)
        return;
    const QString question = device.DeviceName + QStringLiteral(" (addr: ") +
                             QString::number(busAddress) + QStringLiteral(") ") +
                             GetLanguageText(QStringLiteral("Msg_Reload_ListFile"));
    switch (MessageBoxes().ShowMessageModal(question, mtConfirmation, mbYes | mbNo)) {
        case mrYes:
            // A load that fails leaves the file unwatched; a load of the configured file
            // watches it again from its new time.
            device.ListFileDate = kNotWatched;
            // Watches are resolved again and requests rebuilt only when the load reports rebuilt
            // symbol tables.
            if (!LoadListFile(host.DeviceList(), busAddress,
                              QStringLiteral("myApplicationActivate"), host))
                return;
            ReloadAddresses(host, busAddress, QStringLiteral("myApplicationActivate"));
            // Cleared so the reloaded device's checksum counts as not yet checked.
            host.DeviceList()[busAddress].ChecksumChecked = false;
            host.Fill_DLL_Requests();
            return;
        case mrNo:
            // Storing the disk time means this same change is not asked about again.
            device.ListFileDate = modified;
            return;
        // Any other answer changes nothing, so the question comes back at the next activation.
        default:
            return;
    }
}

}  // namespace

void myApplicationActivate(TDeviceListHost& host) {
    if (host.WorkingOnProject() || !host.EditorMode())
        return;
    // Protocol 0 (point-to-point) checks only address 0; any other protocol checks every address
    // below ksBusAddrInternal.
    const int last = host.Protocol() == 0 ? 0 : ksBusAddrInternal - 1;
    for (int busAddress = 0; busAddress <= last; ++busAddress)
        ReloadChangedListFile(host, busAddress);
}

}  // namespace orvane
