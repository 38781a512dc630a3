// The simulator's control commands, one text line each, answered by one line starting
// with "ok" or "error:". The control socket and tests in-process use the same commands.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "bus.h"
#include "line_trace.h"

namespace orvane::sim {

// Port loss and return need the operating-system side of the ports.
class PortSwitch {
public:
    virtual ~PortSwitch() = default;
    virtual bool losePortNow(const std::string& name) = 0;
    virtual bool returnPortNow(const std::string& name) = 0;
};

class ControlCommands {
public:
    explicit ControlCommands(Bus& bus, PortSwitch* ports = nullptr) : bus_(bus), ports_(ports) {}
    ~ControlCommands();
    ControlCommands(const ControlCommands&) = delete;
    ControlCommands& operator=(const ControlCommands&) = delete;

    // Runs one command line and returns the reply (without line end).
    std::string execute(std::string_view line);

    static const char* help();

private:
    std::string helpCommand(std::istream& args);
    std::string clearFaults(std::istream& args);
    std::string masterDisable(std::istream& args);
    std::string lineBreak(std::istream& args);
    std::string losePort(std::istream& args);
    std::string returnPort(std::istream& args);
    std::string peek(std::istream& args);
    std::string poke(std::istream& args);
    std::string fault(std::istream& args);
    std::string counters(std::istream& args);
    std::string token(std::istream& args);
    std::string reboot(std::istream& args);
    std::string trace(std::istream& args);
    std::string heard(std::istream& args);
    std::string freeze(std::istream& args);
    std::string port(std::istream& args, bool lose);
    Controller& station(std::istream& args);
    ControllerCore& firmware(std::istream& args);

    Bus& bus_;
    PortSwitch* ports_;
    std::ofstream traceFile_;
    std::unique_ptr<LineTrace> trace_;
    int traceObserver_ = 0;
};

}  // namespace orvane::sim
