// Where COM names are looked up: the ports folder and its links; which description a
// name selects.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "port_names.h"
#include "pty_ports.h"

namespace buslink::testing {
namespace {

// Sets an environment variable for the lifetime of the object and restores the earlier value
// afterwards; a null value unsets the variable for that scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty saved value counts as no earlier value, so a variable that was set to "" ends up
    // unset rather than restored as empty.
    ~ScopedEnvironment() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

private:
    const char* name_;
    std::string old_;
};

// The order of precedence is ORVANE_PORTS_DIR, then XDG_DATA_HOME plus orvane/ports, then HOME
// plus .local/share/orvane/ports. The last case shows that empty strings count as unset.
TEST(PortsFolder, FollowsTheEnvironment) {
    struct Case {
        const char* portsDir;
        const char* dataHome;
        std::string folder;
    };
    const ScopedEnvironment home("HOME", "/home/tech");
    for (const Case& c : {Case{"/tmp/sim-ports", "/data", "/tmp/sim-ports"},
                          Case{nullptr, "/data", "/data/orvane/ports"},
                          Case{nullptr, nullptr, "/home/tech/.local/share/orvane/ports"},
                          Case{"", "", "/home/tech/.local/share/orvane/ports"}}) {
        // These are declared inside the loop so each case's variables are restored before the next
        // case sets its own.
        const ScopedEnvironment ports("ORVANE_PORTS_DIR", c.portsDir);
        const ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(portsFolder(), c.folder);
    }
}

TEST(ComNames, LinksNameTheirPortsInEitherCase) {
    PortsFolder ports;
    ports.link("COM3", "/dev/pts/7");
    ports.link("com12", "/dev/serial/by-id/usb-adapter");
    EXPECT_EQ(comDevicePath(3), (ports.path() / "COM3").string());
    EXPECT_EQ(comDevicePath(12), (ports.path() / "com12").string());
    EXPECT_EQ(comDevicePath(0), "");  // COM0 never names a port
    // Only the index modulo 32 picks the COM number. For example, 35 = 32 + 3 and 67 = 64 + 3 both
    // give 3, and 286 = 256 + 30 gives 30.
    EXPECT_EQ(comNumberOfIndex(35), 3u);
    EXPECT_EQ(comNumberOfIndex(67), 3u);
    EXPECT_EQ(comNumberOfIndex(286), 30u);
}

TEST(ComNames, ANameSelectsThePortOfThatWholeName) {
    struct Case {
        const char* description;
        const char* name;
        bool named;
    };
    // A name must equal the description's whole leading name, ignoring case. So COM1 selects
    // neither COM12 nor COM19, and COM12 does not select COM1. Text after the name, such as " [in
    // use]" or ": ...", still matches, and an empty name matches nothing.
    for (const Case& c : {Case{"COM1", "COM1", true}, Case{"COM1", "com1", true},
                          Case{"COM12", "COM1", false}, Case{"COM19", "COM1", false},
                          Case{"COM1", "COM12", false}, Case{"COM3 [in use]", "COM3", true},
                          Case{"FT1A2B3C: RL-Bus-to-USB device 0", "FT1A2B3C", true},
                          Case{"FT1A2B3C: RL-Bus-to-USB device 0", "ft1a2b3c", true},
                          Case{"FT1A2B3C: RL-Bus-to-USB device 0", "FT1A", false},
                          Case{"COM1", "", false}}) {
        EXPECT_EQ(descriptionNames(c.description, c.name), c.named)
            << c.description << " / " << c.name;
    }
}

}  // namespace
}  // namespace buslink::testing
