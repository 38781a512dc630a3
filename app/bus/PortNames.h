// Port names as the program writes and compares them. The bus library describes a COM
// port as "COM3", "COM3 [in use]" or "COM3 [unavailable]" and an FTDI adapter as
// "<serial>: <description> device <n>"; the name of a port is the COM name or the
// adapter's serial number. Names compare without regard to case.
#pragma once

#include <QString>
#include <optional>

namespace orvane {

// Port indices of the bus library: 0-31 FTDI adapters, 32 + n the port COMn.
inline constexpr int kFirstComIndex = 32;
inline constexpr int kComPortCount = 32;
inline constexpr int kPortTextSize = 128;  // the library's description buffer

// n for a name "COMn" (any case) with n 0-31; nothing for anything else.
std::optional<int> ComNumberOf(const QString& name);

// The port name in a description or port-box item: the text before " [" for a COM port,
// the serial number before ":" for an FTDI adapter, else the text itself; trimmed.
QString PortNameOf(const QString& text);

// Whether two texts name the same port (their port names, ignoring case; empty names
// name no port).
bool SamePort(const QString& a, const QString& b);

}  // namespace orvane
