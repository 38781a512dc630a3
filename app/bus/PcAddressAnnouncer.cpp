/*
 * Runs on the RL check timer while connected on the bus protocol. It pushes every configured
 * device's write sizes to the library and collects the devices the watch lists read from. If any
 * of those devices newly shows an RL_PC_ADDR label, it clears the bus requests once. Then it
 * queues, for each device that allows memory unlock and passed its checksum check, either a write
 * telling it the PC's address or an unlock memory command. On a point-to-point connection it
 * disables the timer instead, and any exception restarts the communication.
 */
#include "bus/PcAddressAnnouncer.h"

#include "bus/BusObjects.h"
#include "bus/BusSession.h"
#include "devices/SymbolLookup.h"
#include "platform/DebugTrace.h"
#include "watches/WatchLocation.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

constexpr int kAnnouncementIntervalMs = 20'000;
constexpr int kLastBusAddress = 255;

std::uint32_t WriteSize(std::int32_t size) {
    // Sizes below 1, whether zero or negative, are sent as 1.
    return static_cast<std::uint32_t>(std::max(1, size));
}

}  // namespace

void TPcAddressAnnouncer::RLCheckTimerTimer() {
    TKSCommunication& comm = session_.Comm();
    // Nothing happens while disconnected or while the host works on a project; the timer is left
    // enabled and tries again.
    if (!comm.Connected || session_.Host().WorkingOnProject())
        return;
    try {
        if (comm.GetProtocol() == kPointToPointProtocol) {
            session_.RLCheckTimer().SetEnabled(false);
            return;
        }
        if (!session_.Host().MemoryReadoutOpen() && !session_.LongOperationRunning())
            session_.Host().SetUpdateTimerEnabled(true);
        DebugTrace(QStringLiteral("RLCheckTimerTimer started"));
        // The interval is set on every tick, so the announcement repeats every 20 s from here on.
        session_.RLCheckTimer().SetInterval(kAnnouncementIntervalMs);
        SetWriteSizes();
        const std::vector<int> devices = WatchedDevices();
        NoteNewPcAddressLabels(devices);
        for (const int busAddress : devices) AnnounceTo(busAddress);
        DebugTrace(QStringLiteral("RLCheckTimerTimer stopped"));
    } catch (...) {
        DebugTrace(QStringLiteral("Error in TMainForm.RLCheckTimerTimer"));
        session_.StartCommunication();
    }
}

void TPcAddressAnnouncer::SetWriteSizes() {
    const TGlobalDeviceList& global = session_.Data().GlobalDeviceList;
    const TDeviceTable& devices = session_.Data().DeviceList;
    TBusLibrary& library = session_.Library();
    for (int busAddress = 0; busAddress <= kLastBusAddress; ++busAddress) {
        // Only devices with both a device name and a list file in the global list get sizes.
        if (global[busAddress].DeviceName.isEmpty() || global[busAddress].ListFile.isEmpty())
            continue;
        const TDeviceRecord& device = devices[busAddress];
        const std::array<std::int32_t, 4> sizes = {device.writeRamSize, device.writeEepromSize,
                                                   device.writeXRamSize, device.WriteXEepromSize};
        // The type index follows the array: 0 RAM, 1 EEPROM, 2 XRAM, 3 XEEPROM.
        for (std::uint32_t type = 0; type < sizes.size(); ++type)
            library.ksWriteSize(type, busAddress, WriteSize(sizes[type]));
    }
}

std::vector<int> TPcAddressAnnouncer::WatchedDevices() {
    const TKSCommunication& comm = session_.Comm();
    const TSessionAddressing addressing{comm.GetProtocol(),
                                        static_cast<std::uint32_t>(comm.SetDeviceAddr)};
    std::vector<int> devices;
    for (const TWatchList* list :
         {&session_.Data().ActiveElements, &session_.Data().PassiveElements}) {
        for (const TWatchModel* watch : *list) {
            const std::uint32_t device =
                GetWatchLocation(watch->DataRecord, addressing).DeviceAddress;
            // Each address from 0 to 255 appears once, in the order first seen, with active
            // watches before passive ones.
            if (device <= kLastBusAddress && std::find(devices.begin(), devices.end(),
                                                       static_cast<int>(device)) == devices.end())
                devices.push_back(static_cast<int>(device));
        }
    }
    return devices;
}

std::optional<std::uint32_t> TPcAddressAnnouncer::PcAddressLabel(int busAddress) {
    std::uint32_t address = 0;
    if (GetAddressFromListFile(session_.Data().DeviceList, QStringLiteral("RL_PC_ADDR"), busAddress,
                               kMemoryRam, address) != TSymbolLookup::Found)
        return std::nullopt;
    return address;
}

// A label seen for the first time clears the requests and the cached bytes, once for all
// devices and before any announcement is queued: a later clear would take the
// announcements already queued for the devices before it off the queue again.
void TPcAddressAnnouncer::NoteNewPcAddressLabels(const std::vector<int>& busAddresses) {
    bool newLabel = false;
    for (const int busAddress : busAddresses) {
        TDeviceRecord& device = session_.Data().DeviceList[busAddress];
        // DetectedRlPCAddress stays set, so a label triggers the clear only on the first tick that
        // finds it.
        if (!device.DetectedRlPCAddress && PcAddressLabel(busAddress)) {
            device.DetectedRlPCAddress = true;
            newLabel = true;
        }
    }
    if (newLabel)
        session_.ClearBusRequests(false, true);
}

void TPcAddressAnnouncer::AnnounceTo(int busAddress) {
    const TDeviceRecord& device = session_.Data().DeviceList[busAddress];
    if (!device.AllowMemUnlock || !device.ChecksumChecked)
        return;
    TKSCommunication& comm = session_.Comm();
    const std::optional<std::uint32_t> label = PcAddressLabel(busAddress);
    if (device.DetectedRlPCAddress && label) {
        const std::uint32_t labelAddress = *label;
        // The data is the high byte and the low byte of the label's address, then the own address:
        // label 0x1234 and own address 0x0E give 12 34 0E.
        const std::uint8_t data[] = {static_cast<std::uint8_t>(labelAddress >> 8),
                                     static_cast<std::uint8_t>(labelAddress), comm.mmpMYA};
        session_.Library().phcScheduleFrame(0, 1, busAddress, comm.mmpMYA, obj::kWriteRam,
                                            sizeof data, data);
        DebugTrace(QStringLiteral("RLCheckTimerTimer send request for DA=%1").arg(busAddress));
    } else if (busAddress != 0) {
        comm.sendCommandFrame(busAddress, obj::kCommandUnlockMemory, nullptr, 0);
        DebugTrace(QStringLiteral("RLCheckTimerTimer send Unlock memory command frame to DA=%1")
                       .arg(busAddress));
    }
}

}  // namespace orvane
