#include "devices/ChecksumCheck.h"

#include "devices/AddressResolution.h"
#include "devices/PerFolderDeviceList.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

constexpr std::uint32_t kAllBitsSet = 0xFFFFFFFF;
const QString kTag = QStringLiteral("DoChecksumCheck");

QString Hex(std::uint32_t value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

void RecordConfirmedPair(TDeviceRecord& device, std::uint32_t deviceChecksum) {
    device.ListfileCheckedChecksum = device.MyListFile.ListFileChecksum;
    device.DeviceCheckedChecksum = deviceChecksum;
}

// In the screen editor a list file may be loaded that does not match the firmware; the
// user is asked once per pair of checksums.
bool MismatchToConfirm(TDeviceListHost& host, const TDeviceRecord& device,
                       std::uint32_t deviceChecksum) {
    const std::uint32_t listChecksum = device.MyListFile.ListFileChecksum;
    return host.CommunicationRunning() && host.EditorMode() && listChecksum != 0 &&
           (deviceChecksum & 0xFFFF) != listChecksum &&
           listChecksum != device.ListfileCheckedChecksum &&
           deviceChecksum != device.DeviceCheckedChecksum;
}

int AskWrongChecksum(int busAddress, const TDeviceRecord& device, std::uint32_t deviceChecksum) {
    const QString cr = QStringLiteral("\r");
    const QString quote = QStringLiteral("\"");
    const QString text =
        GetLanguageText(QStringLiteral("Msg_Wrong_Checksum")) + cr + QStringLiteral("Bus addr: ") +
        QString::number(busAddress) + cr + QStringLiteral(" list: ") + quote +
        Hex(device.MyListFile.ListFileChecksum, 4) + quote + QStringLiteral(" <>") +
        QStringLiteral(" proc: ") + quote + Hex(deviceChecksum, 8).right(4) + quote + cr + cr +
        GetLanguageText(QStringLiteral("Msg_Continue"));
    return MessageBoxes().ShowMessageModal(text, mtConfirmation, mbYes | mbNo);
}

// The folder whose projects the device's list file offers; empty while none was found.
QString ListFileFolder(const TDeviceRecord& device) {
    return device.MyListFile.Found ? device.MyListFile.MyFile.ParentDir : QString();
}

// The project list follows the folders of the loaded list files. A device confirmed again
// with the firmware it had (its station came back after a lost port) loaded none, and one
// that rebooted into another firmware of its product loaded one from the same folder: the
// list stays as it is, and rebuilding it would let its load timer replace or close the
// open project.
void Confirm(TDeviceListHost& host, int busAddress, std::uint32_t deviceChecksum,
             bool listFolderChanged) {
    LoadDeviceList(host);
    TDeviceRecord& device = host.DeviceList()[busAddress];
    RecordConfirmedPair(device, deviceChecksum);
    device.ChecksumChecked = true;
    ReloadAddresses(host, busAddress, kTag);
    host.Fill_DLL_Requests();
    if (listFolderChanged)
        host.GetProjectFiles();
    host.UpdateToolBars();
}

}  // namespace

bool DoChecksumCheck(TDeviceListHost& host, int busAddress) {
    if (host.Protocol() == 0)
        busAddress = 0;
    if (busAddress < 0 || busAddress >= ksBusAddrInternal)
        return true;
    TDeviceRecord& device = host.DeviceList()[busAddress];
    if (device.DeviceName.isEmpty())
        return true;
    const std::uint32_t deviceChecksum = host.DeviceChecksum(busAddress);
    if (deviceChecksum == 0) {
        device.ChecksumChecked = false;
        return true;
    }
    // A confirmed controller that answers with another firmware (it rebooted into it) is
    // checked afresh: the addresses of the old one no longer hold.
    if (device.ChecksumChecked && device.DeviceCheckedChecksum != 0 && deviceChecksum != device.DeviceCheckedChecksum)
        device.ChecksumChecked = false;
    if (device.ChecksumChecked)
        return true;
    bool result = true;
    const QString folderBefore = ListFileFolder(device);
    const bool loadListFile = deviceChecksum != device.DeviceCheckedChecksum;
    if (loadListFile)
        result = LoadListFile(host.DeviceList(), busAddress, kTag, host);
    if (deviceChecksum == kAllBitsSet)
        return result;
    if (MismatchToConfirm(host, device, deviceChecksum)) {
        switch (AskWrongChecksum(busAddress, device, deviceChecksum)) {
            case mrYes:
                RecordConfirmedPair(device, deviceChecksum);
                break;
            case mrNo:
                host.StopCommunication();
                return false;
            default:  // the question was dropped: ask again at the next check
                return false;
        }
    }
    if (result)
        Confirm(host, busAddress, deviceChecksum,
                loadListFile && ListFileFolder(device) != folderBefore);
    return result;
}

bool DoChecksumCheckAllDevices(TDeviceListHost& host) {
    const int last = host.Protocol() == 0 ? 0 : ksBusAddrInternal - 1;
    for (int busAddress = 0; busAddress <= last; ++busAddress) {
        if (!DoChecksumCheck(host, busAddress) && !host.CommunicationRunning())
            return false;
    }
    return true;
}

}  // namespace orvane
