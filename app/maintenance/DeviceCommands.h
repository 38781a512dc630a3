// The one-byte device commands sent in a _COMMAND frame: their table, the three menu
// commands (reset lockout, reboot, restore default) and the "Command Frame" window's
// rules for its device field and command text.
#pragma once

#include "bus/BusSession.h"
#include "devices/DeviceTable.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

struct TDeviceCommand {
    std::uint8_t Code;
    const char* Text;  // as the command-frame window lists it
};

// The commands in the window's order; "0x5A - Unlock Memory " keeps its trailing blank.
const std::vector<TDeviceCommand>& DeviceCommandTable();

// CheckInputAllowed for the session's state (connection and input needed): the refusal's
// message key, empty when allowed.
QString SessionInputRefusal(TBusSession& session, bool echoAllowed);

enum class TSingleCommand { ResetLockout, Reboot, RestoreDefault };

struct TSingleCommandContext {
    TBusSession& Session;
    const TDeviceTable& Devices;
    // The bus-address dialog: the chosen address, nothing when left other than with Ok.
    std::function<std::optional<int>(const QString& caption)> AskBusAddress;
    // Called after a restore default was queued (the journal).
    std::function<void(int busAddress)> RestoreDefaultSent;
};

// TBResetLockoutClick, RebootDeviceMainMenuClick, RestoreDefaultMainMenuClick: refusals,
// the address (0 with the point-to-point protocol), the device's support flag, for a
// restore the question naming the real target (only Yes proceeds), then the command.
// True when the command was queued.
bool SendSingleCommand(TSingleCommandContext& context, TSingleCommand command);

// The journal line of a restore default sent to `bus` (RestoreDefaultSent of the menu).
void JournalRestoreDefault(TBusSession& session, const TDeviceTable& devices, int bus,
                           const QString& program);

// A decimal number typed into a field, within low-high; nothing for any other text.
std::optional<int> DecimalInRange(const QString& text, int low, int high);

// The command-frame window's device: a number 1-255; nothing for any other text.
std::optional<int> CommandFrameDevice(const QString& text);
// The two hexadecimal digits after the first "0x" of a command text, 0 when none.
std::uint8_t CommandFrameCode(const QString& commandText);

// The window's device list: every bus address 1-255 with a name in the global device
// list, and the one preselected (100 when listed, else the first; -1 for none).
struct TCommandFrameDevices {
    std::vector<int> Addresses;
    int Preselected = -1;
};
TCommandFrameDevices CommandFrameDevices(const std::function<bool(int busAddress)>& listed);
// The device field as typed (at most 3 characters): a number of 256 or more becomes "255",
// text that is no number the first listed address (unchanged when there is none).
QString CommandFrameDeviceText(const QString& typed, const TCommandFrameDevices& devices);

// "Schedule Frame": queues the command through `send` and gives the result line; the
// success text only when the frame was queued.
QString ScheduleCommandFrame(const QString& deviceText, const QString& commandText,
                             const std::function<bool(int device, std::uint8_t code)>& send);

}  // namespace orvane
