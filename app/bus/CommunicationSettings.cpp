/*
 * Fills the communication object's connection settings from the INI file's Communication section.
 * Missing keys get defaults, and zero values get replacements.
 */
#include "bus/CommunicationSettings.h"

namespace orvane {

namespace {

const QString kSection = QStringLiteral("Communication");

int Replaced(int value, int replacement) {
    return value == 0 ? replacement : value;
}

}  // namespace

void ReadCommunicationSettings(const TIniFile& ini, TKSCommunication& comm) {
    comm.KSCommPort =
        ini.ReadString(kSection, QStringLiteral("ComPortName"), QStringLiteral("Com1"));
    // The cast keeps only the low byte of the stored integer, so 270 becomes 14.
    comm.mmpMYA = static_cast<std::uint8_t>(ini.ReadInteger(kSection, QStringLiteral("MYA"), 14));
    const int settable = ini.ReadInteger(kSection, QStringLiteral("SetDeviceAddr"), -1);
    // A missing key (-1) and an explicit 0 both end as 100. Any other value is kept, even a
    // negative one.
    comm.SetDeviceAddr = settable == -1 ? 100 : Replaced(settable, 100);
    comm.Baudrate = Replaced(ini.ReadInteger(kSection, QStringLiteral("Baudrate"), 1200), 1200);
    comm.ActiveTime = static_cast<std::uint8_t>(
        Replaced(ini.ReadInteger(kSection, QStringLiteral("ActiveTime"), 80), 80));
    comm.ConnectTxToRx = ini.ReadInteger(kSection, QStringLiteral("ConnectTxToRx"), 0) != 0;
    const bool fastConnectOff =
        ini.ReadInteger(kSection, QStringLiteral("FastConnectAddress"), 0) != 0;
    // FastConnectEnabled counts only when FastConnectAddress is 0 or missing. The runtime flag
    // starts as a copy, so changing it later leaves the INI value alone.
    comm.FastConnectEnabledIni =
        !fastConnectOff && ini.ReadBool(kSection, QStringLiteral("FastConnectEnabled"), false);
    comm.FastConnectEnabledRuntime = comm.FastConnectEnabledIni;
}

}  // namespace orvane
