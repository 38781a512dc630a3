// `orvane-sim replay`: a recording played onto a pseudo-terminal linked as a COM name,
// for a program that joins the bus as a listening station.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "bus.h"
#include "replay.h"

namespace orvane::sim {

struct ReplayOptions {
    std::string file;
    std::string port = "COM8";
    double speed = 1.0;
    bool loop = false;
    int baud = 0;  // 0: the recording's header, else 1200
    std::filesystem::path portsDir;
};

constexpr double kSlowestReplay = 1.0;
constexpr double kFastestReplay = 1000.0;

// The line of a replay: one PC port and the replaying station, which waits for the PC to
// open the port.
class ReplayBus {
public:
    ReplayBus(const Recording& recording, const ReplayOptions& options);

    Bus& bus() { return bus_; }
    PcPort& port() { return port_; }
    ReplayStation& station() { return *station_; }

private:
    Bus bus_;
    PcPort& port_;
    std::unique_ptr<ReplayStation> station_;
};

// Throws std::runtime_error when the COM name in the ports folder leads anywhere but to a
// pseudo-terminal: a replay never takes a real port's name.
void refuseRealPort(const std::filesystem::path& folder, const std::string& name);

// Runs a replay until it has played (once, or until `stop` with options.loop); prints what
// it does and the summary to `out`. Throws for bad options, a bad recording or a real port.
void runReplay(const ReplayOptions& options, const std::atomic<bool>& stop, std::ostream& out);

}  // namespace orvane::sim
