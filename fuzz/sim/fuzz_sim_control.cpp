// Arbitrary control-socket lines against a bus with a master and a slave. Every line gets an
// "ok" or "error:" reply; nothing crashes. Trace commands are left out: they write files.
#include <sstream>

#include "control.h"

using namespace orvane::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bus bus({1200, 2});
    ControllerConfig master;
    master.address = 1;
    bus.addController(master);
    bus.addController(ControllerConfig{});
    ControlCommands commands(bus);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("trace") != std::string::npos) {
            continue;
        }
        const std::string reply = commands.execute(line);
        if (reply.rfind("ok", 0) != 0 && reply.rfind("error:", 0) != 0) {
            __builtin_trap();
        }
        bus.runFor(millis(50));
    }
    return 0;
}
