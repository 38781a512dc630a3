// The texts of the main window's status bar panels that belong to the bus session,
// refreshed by the indicator timer: panel 0 the port and connection, panel 1 the checksum
// caption, panel 3 the checksums of the devices on the bus, panel 4 the byte rates.
#pragma once

#include "devices/DeviceTable.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

struct TStatusTextInput {
    bool Connected = false;
    bool BusProtocol = true;
    QString KSCommPort;
    bool searchCompleted = false;
    bool FastConnect = false;  // fast connect on for this connection
    bool ConnectTxToRx = false;
    bool NoMatchingPort = false;  // the last Connect found no port to open
    bool EditorMode = false;
    std::uint32_t RxBytesPerSecond = 0;
    std::uint32_t TxBytesPerSecond = 0;
};

struct TStatusPanels {
    QString Panel0;
    QString Panel0Hint;  // "Connect: no matching port" when the last Connect opened nothing
    QString Panel1;
    std::optional<QString> Panel3;  // nothing in the editor mode (the panel is left alone)
    QString Panel4;
    QString ChartRates;  // the chart window's panel, while it is visible
    QString comInterface;
};

// The station's firmware checksum as the library knows it (0: unknown).
using TChecksumLookup = std::function<std::uint32_t(int busAddress)>;

TStatusPanels StatusBarTexts(const TStatusTextInput& input, const TDeviceTable& devices,
                             const TChecksumLookup& checksum);

// A checksum as 8 hexadecimal digits with a blank after the fourth ("1A2B 3C4D").
QString SplitChecksumText(std::uint32_t checksum);

}  // namespace orvane
