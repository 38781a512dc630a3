/*
 * Builds the address box's model from the device table and both watch lists, and applies the
 * user's choice. The update reads comm.SetDeviceAddr and may move it, and the change handler
 * writes it from the chosen entry's leading number.
 */
#include "bus/SelectableDeviceAddress.h"

#include "bus/BusSession.h"

namespace orvane {

namespace {

const QString kSeparator = QStringLiteral(" - ");

bool UsesSelectableAddress(const TWatchList& watches) {
    // True when any watch has a non-zero SettableDeviceAddr; an empty list gives false.
    return std::any_of(watches.begin(), watches.end(), [](const TWatchModel* watch) {
        return watch->DataRecord.SettableDeviceAddr != 0;
    });
}

}  // namespace

void TSelectableDeviceAddress::cbSelectableDeviceAddressChange(const QString& entry) {
    int address = kDefaultAddress;
    if (entry.contains(kSeparator)) {
        bool ok = false;
        // For example, "12 - Pump" gives 12, while "abc - Pump" fails the parse and keeps 100.
        const int number = entry.section(kSeparator, 0, 0).trimmed().toInt(&ok);
        if (ok)
            address = number;
    }
    session_.ClearBusRequests(false, true);
    session_.Comm().SetDeviceAddr = address;
    session_.Host().ReloadAddresses(QStringLiteral("cbSelectableDeviceAddressChange"));
}

TDeviceAddressBox TSelectableDeviceAddress::UpdateCbSelectableDeviceAddress() {
    TSessionData& data = session_.Data();
    TKSCommunication& comm = session_.Comm();
    TDeviceAddressBox box;
    box.Enabled =
        UsesSelectableAddress(data.ActiveElements) || UsesSelectableAddress(data.PassiveElements);
    int smallest = -1;
    bool currentListed = false;
    // Addresses are walked in ascending order, so smallest is the first settable one and the items
    // come out sorted by address.
    for (int address = 0; address < kDeviceCount; ++address) {
        const TDeviceRecord& device = data.DeviceList[address];
        if (!device.SettableAsDevAddr)
            continue;
        if (smallest < 0)
            smallest = address;
        currentListed = currentListed || address == comm.SetDeviceAddr;
        box.Items << QString::number(address) + kSeparator + device.DeviceName;
    }
    // With no settable device at all the address is left unchanged and ItemIndex stays -1.
    if (!currentListed && smallest >= 0)
        comm.SetDeviceAddr = smallest;
    for (int i = 0; i < box.Items.size(); ++i) {
        // Entries are matched by their leading number; each address is listed at most once, so at
        // most one entry matches.
        if (box.Items[i].section(kSeparator, 0, 0).toInt() == comm.SetDeviceAddr)
            box.ItemIndex = i;
    }
    return box;
}

}  // namespace orvane
