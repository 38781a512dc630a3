/*
 * Turns a COM number into a device path and tells whether a port description names a given port.
 * The path is looked up first as a link named COMn or comn in the ports folder, which comes from
 * an environment variable or else the user's data directory. Failing that, a fixed table maps
 * number ranges onto the kernel's ttyS, ttyUSB and ttyACM devices. An empty string means no
 * device.
 */
#include "port_names.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace buslink {
namespace {

struct DefaultRange {
    unsigned firstCom;
    unsigned lastCom;
    // Worked example: COM7 falls in the 5-20 range, so it becomes /dev/ttyUSB2.
    const char* devicePrefix;  // COMfirst is devicePrefix + "0"
};

constexpr DefaultRange kDefaultRanges[] = {
    {1, 4, "/dev/ttyS"},
    {5, 20, "/dev/ttyUSB"},
    {21, 31, "/dev/ttyACM"},
};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool exists(const std::string& path, bool followLink) {
    struct stat info {};
    // lstat for links means a link whose target is gone still counts as present.
    return (followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0;
}

std::string linkedPath(unsigned comNumber) {
    const std::string folder = portsFolder();
    for (const char* prefix : {"COM", "com"}) {
        const std::string link = folder + "/" + prefix + std::to_string(comNumber);
        // Uppercase is tried first, so when both COM3 and com3 exist the uppercase link wins.
        if (exists(link, false)) {
            return link;
        }
    }
    return "";
}

// The kernel creates ttyS0-3 whether or not a UART is fitted; its "type" is 0 then.
bool uartFitted(const std::string& deviceName) {
    std::ifstream type("/sys/class/tty/" + deviceName + "/type");
    int value = 0;
    // An unreadable or missing type file also counts as not fitted.
    return static_cast<bool>(type >> value) && value != 0;
}

std::string defaultPath(unsigned comNumber) {
    for (const DefaultRange& range : kDefaultRanges) {
        if (comNumber < range.firstCom || comNumber > range.lastCom) {
            continue;
        }
        const std::string path = range.devicePrefix + std::to_string(comNumber - range.firstCom);
        const std::string name = path.substr(5);  // without "/dev/"
        // stat follows links here, so a device node that is absent gives "", and ttyS entries must
        // also pass the UART check.
        if (!exists(path, true) || (name.rfind("ttyS", 0) == 0 && !uartFitted(name))) {
            return "";
        }
        return path;
    }
    // Numbers outside every range, such as 0 or 40, name no default device.
    return "";
}

}  // namespace

std::string portsFolder() {
    if (const std::string folder = environment("ORVANE_PORTS_DIR"); !folder.empty()) {
        return folder;
    }
    std::string data = environment("XDG_DATA_HOME");
    if (data.empty()) {
        data = environment("HOME") + "/.local/share";
    }
    return data + "/orvane/ports";
}

std::string comDevicePath(unsigned comNumber) {
    if (std::string link = linkedPath(comNumber); !link.empty()) {
        return link;
    }
    return defaultPath(comNumber);
}

bool descriptionNames(const char* description, const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0 || strncasecmp(description, name, length) != 0) {
        return false;
    }
    // What follows the name ends it: the end of a COM description, its " [in use]", or the
    // ':' after an adapter's serial number.
    const char next = description[length];
    return next == '\0' || next == ' ' || next == ':';
}

}  // namespace buslink
