// COM names on Linux: "COMn" resolves through a folder of symbolic links (the simulator
// and the user put their links there), else through a fixed default over the kernel's
// serial devices. See buslink.h for the folder and the default mapping.
#pragma once

#include <cstdint>
#include <string>

namespace buslink {

constexpr uint32_t kFtdiIndexLimit = 32;  // 0-31 FTDI, 32 and above COM
constexpr uint32_t kLastPortIndex = 286;  // scans run over 0-286

inline unsigned comNumberOfIndex(uint32_t index) {
    return index % 32;
}

// $ORVANE_PORTS_DIR, else ${XDG_DATA_HOME:-$HOME/.local/share}/orvane/ports.
std::string portsFolder();

// The device path of COMn (the link itself when there is one), or "" when COMn names
// no device.
std::string comDevicePath(unsigned comNumber);

// Whether a port description ("COM3", "FT1A2B3C: RL-Bus-to-USB device 0") is the port
// that name names, compared case-insensitively: the whole COM name (COM1 is not COM12) or
// the whole serial number of an adapter.
bool descriptionNames(const char* description, const char* name);

}  // namespace buslink
