/*
 * Binds the watches of one device at a time to addresses. ReloadAddresses walks the active watches
 * and the passive ram, e2prom and flag buttons, and ResolveWatch looks each reference up in that
 * device's list file, then sets AddressLoaded, Found and Enabled and redraws the watch.
 * LoadDeviceListParams and ReloadAddressesForNewWatch load the list files first, then run
 * ReloadAddresses, then call Fill_DLL_Requests. Missing references are reported in a modal box
 * only in editor mode while CheckAllWatchesInListFile is on; "Yes to All" turns that flag off for
 * the remaining watches.
 */
#include "devices/AddressResolution.h"

#include "devices/SymbolLookup.h"
#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"
#include "watches/WatchLocation.h"
#include "watches/WatchTypes.h"

#include <utility>

namespace orvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

enum class TElementList { Active, Passive };

bool IsAddressedButton(const QString& watchType) {
    return watchType == WatchType::RamButton || watchType == WatchType::E2promButton ||
           watchType == WatchType::FlagButton;
}

// Memory type and device of a watch for the lookup. The previous address plays no part:
// an address outside the memory must not turn the watch into one without memory.
TWatchLocation LookupLocation(TSetData& record, const TSessionAddressing& session) {
    // Address is zeroed only while GetWatchLocation runs and is then put back, so the record
    // leaves unchanged; std::exchange saves the old value and clears it in one step.
    const std::uint32_t previous = std::exchange(record.Address, 0u);
    const TWatchLocation location = GetWatchLocation(record, session);
    record.Address = previous;
    return location;
}

TSessionAddressing Addressing(TDeviceListHost& host) {
    return TSessionAddressing{host.Protocol(), host.SettableDeviceAddress()};
}

QString ElapsedText(TDeviceListHost& host, TMonotonicMs start) {
    // Milliseconds since `start`, shown as seconds: 1234 ms gives "1.234 s".
    const double seconds = static_cast<double>(host.Clock().MonotonicMs() - start) / 1000.0;
    return FloatToFixedText(seconds, 3) + QStringLiteral(" s");
}

QString ActiveWatchReport(TDeviceListHost& host, const TSetData& record, int busAddress) {
    const TDeviceRecord& device = host.DeviceList()[busAddress];
    QString listFile = device.ListFile;
    listFile.replace(QLatin1Char('\\'), QStringLiteral("\\ "));
    // Eight upper-case hex digits: 0xABCD gives "0000ABCD".
    const QString checksum = QString::number(device.MyListFile.ListFileChecksum, 16)
                                 .toUpper()
                                 .rightJustified(8, QLatin1Char('0'));
    return GetLanguageText(QStringLiteral("Msg_Error_Find_Watch")) + kCrLf + kCrLf + listFile +
           kCrLf + kCrLf + QStringLiteral("Reference=") + record.Reference + kCrLf +
           QStringLiteral("WatchID=") + QString::number(record.WatchID) + kCrLf +
           QStringLiteral("DA=") + QString::number(busAddress) + QStringLiteral(" DeviceName=") +
           device.DeviceName + kCrLf + QStringLiteral("ListFileChecksum=") + checksum + kCrLf +
           QStringLiteral("ChecksumChecked=") +
           (device.ChecksumChecked ? QStringLiteral("True") : QStringLiteral("False")) + kCrLf +
           kCrLf + GetLanguageText(QStringLiteral("Msg_Ignore_Watch"));
}

QString ButtonReport(const TSetData& record) {
    return GetLanguageText(QStringLiteral("Msg_Error_Find_Watch")) + kCrLf + record.Reference +
           kCrLf + GetLanguageText(QStringLiteral("Msg_Ignore_Watch"));
}

// The report of a reference the list file does not know; "Yes to All" ends the reports
// for the rest of the run.
void ReportMissingReference(TDeviceListHost& host, const QString& text) {
    if (MessageBoxes().ShowMessageModal(text, mtError, mbYes | mbYesToAll) == mrYesToAll)
        host.SetCheckAllWatchesInListFile(false);
}

void ResolveWatch(TDeviceListHost& host, TWatchModel& watch, int busAddress,
                  const TSessionAddressing& session, TElementList list) {
    TSetData& record = watch.DataRecord;
    // Matched case-insensitively, so "Formula" and "FORMULA" are both skipped, and their watches
    // keep their current state.
    if (record.Reference.toLower() == QStringLiteral("formula"))
        return;
    const TWatchLocation location = LookupLocation(record, session);
    // Watches on other devices are left untouched here; the pass for their own device handles
    // them.
    if (location.DeviceAddress != static_cast<std::uint32_t>(busAddress))
        return;
    // If the device checksum is 0, ResolveWatch returns before the final Enabled assignment, so an
    // active watch stays enabled.
    if (list == TElementList::Active)
        watch.Enabled = true;
    const TSymbolLookup lookup = GetAddressFromListFile(
        host.DeviceList(), record.Reference, busAddress, location.MemoryType, record.Address);
    // An unreadable symbol value is logged and then handled like any other failed lookup; the pass
    // continues with the next watch.
    if (lookup == TSymbolLookup::NotANumber)
        host.AddProgressLog(GetLanguageText(QStringLiteral("Msg_Not_Ok")));
    const bool found = lookup == TSymbolLookup::Found;
    watch.AddressLoaded = found;
    record.Found = found;
    // On a device that reports no checksum, the found state is stored, but no report, Enabled
    // change or redraw follows.
    if (host.DeviceChecksum(busAddress) == 0)
        return;
    // A firmware checksum watch reads the device's checksum: it needs no symbol.
    const bool needsSymbol = record.WatchType != WatchType::RomChecksum;
    const bool editor = host.EditorMode();
    // Passive buttons are always reported; active watches are reported only when they are not
    // Locked.
    if (!found && needsSymbol && editor && host.CheckAllWatchesInListFile()) {
        if (list == TElementList::Passive)
            ReportMissingReference(host, ButtonReport(record));
        else if (!record.Locked)
            ReportMissingReference(host, ActiveWatchReport(host, record, busAddress));
    }
    // For example, an unfound symbol outside the editor greys the watch out, while in the editor
    // it stays enabled; RomChecksum watches are always enabled.
    watch.Enabled = found || editor || !needsSymbol;
    host.RedrawWatch(watch);
}

void LoadAndResolve(TDeviceListHost& host, int busAddress, const QString& callerTag) {
    if (!LoadListFile(host.DeviceList(), busAddress, callerTag, host))
        return;
    // A freshly loaded list file counts as unconfirmed until the checksum check runs again;
    // ReloadAddressesForNewWatch skips unconfirmed devices.
    host.DeviceList()[busAddress].ChecksumChecked = false;
    ReloadAddresses(host, busAddress, callerTag);
}

}  // namespace

void ReloadAddresses(TDeviceListHost& host, int busAddress, const QString& callerTag) {
    const TMonotonicMs start = host.Clock().MonotonicMs();
    DebugTrace(QStringLiteral("ReloadAddresses(%1) from %2").arg(busAddress).arg(callerTag));
    host.AddProgressLog(GetLanguageText(QStringLiteral("Msg_Reloading_Addresses")));
    const TSessionAddressing session = Addressing(host);
    for (TWatchModel* watch : host.ActiveElements())
        ResolveWatch(host, *watch, busAddress, session, TElementList::Active);
    for (TWatchModel* watch : host.PassiveElements()) {
        if (IsAddressedButton(watch->DataRecord.WatchType))
            ResolveWatch(host, *watch, busAddress, session, TElementList::Passive);
    }
    host.AddProgressLog(ElapsedText(host, start));
}

void LoadDeviceListParams(TDeviceListHost& host, const QString& callerTag) {
    if (!host.EditorMode())
        return;
    const TMonotonicMs start = host.Clock().MonotonicMs();
    // The pseudo device's list file is loaded first; its result is ignored, and no resolve pass
    // runs for it.
    LoadListFile(host.DeviceList(), ksBusAddrInternal, callerTag, host);
    // Under protocol 0, only device 0 is loaded. Otherwise every named device below
    // ksBusAddrInternal is loaded.
    if (host.Protocol() == 0) {
        LoadAndResolve(host, 0, callerTag);
    } else {
        for (int n = 0; n < ksBusAddrInternal; ++n)
            if (!host.DeviceList()[n].DeviceName.isEmpty())
                LoadAndResolve(host, n, callerTag);
    }
    // Called once, after all resolve passes have finished.
    host.Fill_DLL_Requests();
    host.AddProgressLog(ElapsedText(host, start));
}

void ReloadAddressesForNewWatch(TDeviceListHost& host, TWatchModel& watch) {
    if (!host.EditorMode() || watch.AddressLoaded)
        return;
    // Uses the same device as the pass would, including the settable device address.
    const std::uint32_t device = LookupLocation(watch.DataRecord, Addressing(host)).DeviceAddress;
    // Unlike the loop in LoadDeviceListParams, ksBusAddrInternal itself passes this check.
    if (device > static_cast<std::uint32_t>(ksBusAddrInternal))
        return;
    const int busAddress = static_cast<int>(device);
    TDeviceRecord& entry = host.DeviceList()[busAddress];
    if (entry.DeviceName.isEmpty() || !entry.ChecksumChecked)
        return;
    if (!LoadListFile(host.DeviceList(), busAddress, QStringLiteral("ReloadAddressesForNewWatch"),
                      host))
        return;
    // The device was confirmed before reloading, so its confirmation is restored, unlike
    // LoadAndResolve, which clears it.
    host.DeviceList()[busAddress].ChecksumChecked = true;
    ReloadAddresses(host, busAddress, QStringLiteral("ReloadAddressesForNewWatch"));
    host.Fill_DLL_Requests();
}

}  // namespace orvane
