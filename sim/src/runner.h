// Runs a bus in real time: PC ports on pseudo-terminals, the line paced by the clock (times
// a speed factor). Other threads reach the bus only through withBus(), under the runner's lock.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bus.h"
#include "control.h"
#include "control_socket.h"
#include "pty.h"

namespace orvane::sim {

class Runner : public PortSwitch {
public:
    Runner(Bus& bus, double speed, std::filesystem::path portsFolder);

    // Opens a pty for the port and links it as `name` (e.g. "COM7") in the ports folder.
    void attach(PcPort& port, const std::string& name);

    // Runs until `stop` is set or `limit` of real time has passed, on the calling thread,
    // which it raises to real-time priority where allowed.
    void run(const std::atomic<bool>& stop, std::chrono::milliseconds limit);

    // Calls f(bus) under the lock that the running loop holds while it works.
    template <class F>
    auto withBus(F&& f) {
        std::lock_guard lock(mutex_);
        return f(bus_);
    }

    // Port loss: the pty goes away (the PC's reads fail) until the port returns.
    void losePort(const std::string& name);
    void returnPort(const std::string& name);
    // The same for callers that already hold the lock (control commands in the loop).
    bool losePortNow(const std::string& name) override;
    bool returnPortNow(const std::string& name) override;

    // Serves the control socket from the loop (both must outlive the run).
    void serveControl(ControlSocket& socket, ControlCommands& commands);

    // The slave device behind a COM name (empty when the port is lost or unknown).
    std::string slavePath(const std::string& name);

private:
    struct Endpoint {
        PcPort* port;
        std::string name;
        std::unique_ptr<Pty> pty;
        std::unique_ptr<PortLink> link;
        bool pcOpen = false;
    };

    Micros simulatedNow() const;
    Endpoint* find(const std::string& name);
    void open(Endpoint& endpoint);
    void exchange(Endpoint& endpoint);
    void readFromPc(Endpoint& endpoint);
    void writeToPc(Endpoint& endpoint);
    bool pcHasPortOpen(const Endpoint& endpoint) const;
    void waitForWork(Micros next);

    Bus& bus_;
    double speed_;
    std::filesystem::path portsFolder_;
    std::vector<Endpoint> endpoints_;
    std::chrono::steady_clock::time_point start_;
    ControlSocket* controlSocket_ = nullptr;
    ControlCommands* controlCommands_ = nullptr;
    std::mutex mutex_;
    int busyLoops_ = 0;
};

}  // namespace orvane::sim
