// The device behind a COM name, for the port box's tooltip. The bus library finds COMn
// through a folder of symbolic links ($ORVANE_PORTS_DIR, else
// ${XDG_DATA_HOME:-$HOME/.local/share}/orvane/ports), else through its default mapping of
// the kernel's serial devices (COM1-4 ttyS0-3, COM5-20 ttyUSB0-15, COM21-31 ttyACM0-10).
#pragma once

#include <QString>

namespace orvane {

// The folder of COM links the bus library reads.
QString ComPortsFolder();

// What COMn leads to: the link's target, or the default device when it exists; empty
// when the name leads nowhere.
QString ComPortDevice(int comNumber);

}  // namespace orvane
