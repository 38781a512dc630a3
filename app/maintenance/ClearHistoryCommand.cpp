/*
 * Runs the clear-history operation against one bus address. It checks refusals and the user's
 * level, then picks the target and asks for confirmation. It sends the device's clear-history
 * command when the device supports one. Otherwise it writes and reads back the history list
 * through TClearHistoryByList. Apart from the early refusals, a journal entry is written whether
 * the clear succeeded or failed.
 */
#include "maintenance/ClearHistoryCommand.h"

#include "maintenance/ClearHistory.h"
#include "maintenance/DeviceCommands.h"
#include "maintenance/MaintenanceJournal.h"
#include "maintenance/ParameterImage.h"
#include "maintenance/SessionEepromBus.h"
#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

// The same code as "Clear History" in DeviceCommandTable.
constexpr std::uint8_t kClearHistoryCommand = 0x50;

// Input refusals are checked with the point-to-point protocol allowed. A user level below
// HistoryLevel is refused.
bool Allowed(TClearHistoryContext& context) {
    const QString refusal = SessionInputRefusal(context.Session, true);
    if (!refusal.isEmpty()) {
        ShowErrorModal(GetLanguageText(refusal));
        return false;
    }
    if (context.UserLevel < context.HistoryLevel) {
        ShowErrorModal(KeyText("Msg_Error_History_Not_Allowed"));
        return false;
    }
    return true;
}

int Target(TBusSession& session) {
    // Under point-to-point the target is always address 0; otherwise it is the session's selected
    // device address.
    return session.Comm().GetProtocol() == kPointToPointProtocol ? 0 : session.Comm().SetDeviceAddr;
}

bool Confirmed(const TDeviceTable& devices, int bus) {
    QString target = QString::number(bus);
    // The question names the address and, when known, the device name, as in "12 (Name).".
    if (!devices[bus].DeviceName.isEmpty())
        target += QStringLiteral(" (") + devices[bus].DeviceName + QLatin1Char(')');
    return ConfirmYesNo(KeyText("Msg_Clear_History_Sure") + QLatin1Char(' ') + target + QLatin1Char('.'),
                        mtWarning);
}

TOperationEnd ClearByList(TClearHistoryContext& context, int bus) {
    const TDeviceRecord& device = context.Devices[bus];
    // Without a checked checksum the EEPROM size is not trusted for checking the list.
    if (!device.ChecksumChecked) {
        ShowErrorModal(KeyText("Msg_Error_E2prom_Unknown_Dev"));
        return TOperationEnd::Failed;
    }
    // The list is validated against the device's EEPROM byte count before anything is written.
    const THistoryCheck check = CheckHistoryList(context.HistoryList, EepromByteCount(device.OV_E2Size));
    if (!check.Ok) {
        ShowErrorModal(check.ErrorText);
        return TOperationEnd::Failed;
    }
    // Created once and kept in the context, so later calls reuse the same waiter.
    if (!context.Waiter)
        context.Waiter = std::make_unique<TEventLoopWaiter>(context.Session.Clock());
    TSessionEepromBus eeprom(context.Session, bus);
    TOperationPacing pacing(context.Session.Clock(), *context.Waiter);
    TClearHistoryByList clear(eeprom, pacing, context.Progress, context.Host);
    return clear.Run(check.Entries);
}

}  // namespace

bool ClearHistory(TClearHistoryContext& context) {
    if (!Allowed(context))
        return false;
    const int bus = Target(context.Session);
    // The range test must come before Devices[bus] is indexed in Confirmed.
    if (bus < 0 || bus > 255 || !Confirmed(context.Devices, bus))
        return false;
    if (context.CloseChart)
        context.CloseChart();
    TOperationEnd end = TOperationEnd::Failed;
    if (context.Devices[bus].CMDFrameSupport_ClearHistory) {
        // Success here means only that the command frame was queued.
        if (context.Session.Comm().sendCommandFrame(bus, kClearHistoryCommand, nullptr, 0)) {
            end = TOperationEnd::Success;
            MessageBoxes().ShowMessage(KeyText("Msg_Clear_History_Ok"), mtInformation, mbOK);
        }
    } else if (context.HistoryList.isEmpty()) {
        // Returns without a journal entry, since nothing was attempted.
        ShowErrorModal(KeyText("Msg_Error_No_HistoryData"));
        return false;
    } else {
        end = ClearByList(context, bus);
    }
    // Both paths are journalled, with the outcome derived from end.
    TJournalEntry entry = NewJournalEntry(context.Session.Clock().WallNow(), QStringLiteral("clear history"),
                                          context.Program, bus, context.Devices[bus]);
    entry.Outcome = JournalOutcome(end, {});
    AppendJournalOrShowError(entry);
    return end == TOperationEnd::Success;
}

}  // namespace orvane
