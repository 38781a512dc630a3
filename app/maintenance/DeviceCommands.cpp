/*
 * Shared rules for device command frames. These are the input-refusal check, the table of known
 * command codes, and sending one of three single commands with its support check and confirmation.
 * The file also writes the restore-default journal entry. Its parsing helpers turn the Command
 * Frame window's texts into a bus address and a command code, and the schedule function combines
 * them into the message that window shows.
 */
#include "maintenance/DeviceCommands.h"

#include "lang/LanguageText.h"
#include "maintenance/MaintenanceJournal.h"
#include "platform/MessageBoxes.h"
#include "watches/ElementRules.h"

#include <algorithm>

namespace orvane {

namespace {

// Per command: its code, the device-record flag that says whether the device supports it, and the
// message shown when it does not.
struct TSingleCommandRule {
    std::uint8_t Code;
    bool TDeviceRecord::*Supported;
    const char* NotSupported;
};

TSingleCommandRule Rule(TSingleCommand command) {
    // RestoreDefault and any value not listed fall through to the restore rule below.
    switch (command) {
        case TSingleCommand::ResetLockout:
            return {0x0F, &TDeviceRecord::CMDFrameSupport_ResetLockout,
                    "This device does not support the Reset Lockout command."};
        case TSingleCommand::Reboot:
            return {0xF0, &TDeviceRecord::CMDFrameSupport_Reboot,
                    "This device does not support the Reboot command."};
        case TSingleCommand::RestoreDefault:
            break;
    }
    return {0x6A, &TDeviceRecord::CMDFrameSupport_RestoreDefault,
            "This device does not support the restore command."};
}

bool RestoreConfirmed(const TDeviceTable& devices, int bus) {
    QString target = QString::number(bus);
    if (!devices[bus].DeviceName.isEmpty())
        target += QStringLiteral(" (") + devices[bus].DeviceName + QLatin1Char(')');
    return ConfirmYesNo(GetLanguageText(QStringLiteral("Msg_Restore_Default_Sure")) +
                            QLatin1Char(' ') + target + QLatin1Char('.'),
                        mtWarning);
}

}  // namespace

// Returns a refusal text key, or empty when input is allowed. Callers translate it with
// GetLanguageText.
QString SessionInputRefusal(TBusSession& session, bool echoAllowed) {
    TInputState state;
    state.CommunicationRunning = session.Comm().Connected;
    state.InputEnabled = session.State().InputEnabled;
    state.EchoProtocol = session.Comm().GetProtocol() == kPointToPointProtocol;
    return CheckInputAllowed(state, true, true, echoAllowed);
}

const std::vector<TDeviceCommand>& DeviceCommandTable() {
    // Built once on first use. ScheduleCommandFrame relies on every code being non-zero, since 0
    // means unparsed.
    static const std::vector<TDeviceCommand> table{
        {0x0F, "0x0F - Reset Lockout"},     {0x10, "0x10 - GoTo Idle"},
        {0x20, "0x20 - Firmware Update Enable"}, {0x30, "0x30 - Master Disable"},
        {0x40, "0x40 - Test Mode Enable"},  {0x41, "0x41 - Test Mode Disable"},
        {0x50, "0x50 - Clear History"},     {0x5A, "0x5A - Unlock Memory "},
        {0x6A, "0x6A - Restore Default"},   {0xF0, "0xF0 - Reboot Device"},
    };
    return table;
}

bool SendSingleCommand(TSingleCommandContext& context, TSingleCommand command) {
    const QString refusal = SessionInputRefusal(context.Session, true);
    if (!refusal.isEmpty()) {
        ShowErrorModal(GetLanguageText(refusal));
        return false;
    }
    // Point-to-point always targets address 0 without asking. An empty answer from AskBusAddress
    // means the question was cancelled.
    std::optional<int> bus = 0;
    if (context.Session.Comm().GetProtocol() != kPointToPointProtocol)
        bus = context.AskBusAddress(GetLanguageText(QStringLiteral("Msg_Ask_Address")));
    if (!bus || *bus < 0 || *bus > 255)
        return false;
    const TSingleCommandRule rule = Rule(command);
    // Reads the support flag through the rule's pointer to member.
    if (!(context.Devices[*bus].*rule.Supported)) {
        ShowErrorModal(QString::fromLatin1(rule.NotSupported));
        return false;
    }
    // Only restore asks for confirmation, and only after the support check has passed.
    if (command == TSingleCommand::RestoreDefault && !RestoreConfirmed(context.Devices, *bus))
        return false;
    if (!context.Session.Comm().sendCommandFrame(*bus, rule.Code, nullptr, 0))
        return false;
    // The callback runs only once the frame has been queued.
    if (command == TSingleCommand::RestoreDefault && context.RestoreDefaultSent)
        context.RestoreDefaultSent(*bus);
    return true;
}

void JournalRestoreDefault(TBusSession& session, const TDeviceTable& devices, int bus,
                           const QString& program) {
    TJournalEntry entry = NewJournalEntry(session.Clock().WallNow(), QStringLiteral("restore default"),
                                          program, bus, devices[bus]);
    // Only the queueing is known, so the outcome is recorded as "sent".
    entry.Outcome = QStringLiteral("sent");
    AppendJournalOrShowError(entry);
}

std::optional<int> DecimalInRange(const QString& text, int low, int high) {
    bool ok = false;
    // Surrounding spaces are ignored and the base is fixed at 10. For example, " 42 " in 1..255
    // gives 42, while "0x2A" gives nothing.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Address 0 is not accepted here.
std::optional<int> CommandFrameDevice(const QString& text) { return DecimalInRange(text, 1, 255); }

std::uint8_t CommandFrameCode(const QString& commandText) {
    const qsizetype at = commandText.indexOf(QLatin1String("0x"));
    if (at < 0)
        return 0;
    bool ok = false;
    // The two characters after the first "0x" are read as hex; "0x5A - Unlock Memory " gives 0x5A.
    // A missing or unparseable code gives 0.
    const uint code = commandText.mid(at + 2, 2).toUInt(&ok, 16);
    return ok ? static_cast<std::uint8_t>(code) : 0;
}

TCommandFrameDevices CommandFrameDevices(const std::function<bool(int busAddress)>& listed) {
    TCommandFrameDevices devices;
    for (int bus = 1; bus <= 255; ++bus)
        if (listed(bus))
            devices.Addresses.push_back(bus);
    // Address 100 is preselected when it is listed, otherwise the lowest listed address; with none
    // listed it stays unset.
    if (!devices.Addresses.empty())
        devices.Preselected = std::find(devices.Addresses.begin(), devices.Addresses.end(), 100) !=
                                      devices.Addresses.end()
                                  ? 100
                                  : devices.Addresses.front();
    return devices;
}

QString CommandFrameDeviceText(const QString& typed, const TCommandFrameDevices& devices) {
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok, 10);
    // Numbers are only clamped from above: "300" becomes "255", while "0" or "-3" are kept.
    if (ok)
        return number >= 256 ? QStringLiteral("255") : typed;
    // Text that is not a number, including an empty field, is replaced by the lowest listed
    // address.
    return devices.Addresses.empty() ? typed : QString::number(devices.Addresses.front());
}

QString ScheduleCommandFrame(const QString& deviceText, const QString& commandText,
                             const std::function<bool(int device, std::uint8_t code)>& send) {
    // The code is checked before the device, so an unknown command is reported even when the
    // address is also bad.
    const std::uint8_t code = CommandFrameCode(commandText);
    if (code == 0)
        return QStringLiteral("Unknown Command Frame type, failed to schedule frame.");
    const std::optional<int> device = CommandFrameDevice(deviceText);
    if (!device || !send(*device, code))
        return QStringLiteral("Unknown error, failed to schedule frame.");
    // Two upper-case hex digits, so 0x5a is shown as 5A.
    const QString hex = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("Frame type 0x%1 for device %2 scheduled succesfully.").arg(hex).arg(*device);
}

}  // namespace orvane
