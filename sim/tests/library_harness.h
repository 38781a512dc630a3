// Test support: the simulator's loop on a thread with a COM link in a temporary ports folder,
// and the real bus library connected to it, its callbacks recorded.
#pragma once

#include <buslink.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assemble.h"
#include "control.h"
#include "runner.h"
#include "scenario.h"

namespace orvane::sim::harness {

// Waits for a condition with a generous deadline: the tests run on loaded machines.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline PhcStatistics statistics() {
    PhcStatistics record{};
    phcStatistics(&record);
    return record;
}

// What the library reported through its callbacks, in the order it did: status events (with
// their values) and the frames it received, each with the time it arrived.
struct Report {
    std::chrono::steady_clock::time_point at;
    bool isFrame = false;
    std::uint32_t event = 0;  // a status event ...
    std::uint32_t value = 0;
    std::uint8_t da = 0;  // ... or a frame
    std::uint8_t sa = 0;
    std::uint8_t obj = 0;
};

class EventLog {
public:
    static EventLog& instance() {
        static EventLog log;
        return log;
    }
    static void BUSLINK_CALL onStatus(std::uint32_t value, std::uint32_t event, const char*) {
        instance().add({std::chrono::steady_clock::now(), false, event, value});
    }
    static void BUSLINK_CALL onFrame(const void*, std::uint32_t da, std::uint32_t sa,
                                     std::uint32_t obj, std::uint32_t, const std::uint8_t*,
                                     std::uint32_t) {
        instance().add({std::chrono::steady_clock::now(), true, 0, 0, static_cast<std::uint8_t>(da),
                        static_cast<std::uint8_t>(sa), static_cast<std::uint8_t>(obj)});
    }
    void add(const Report& report) {
        std::lock_guard lock(mutex_);
        reports_.push_back(report);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        reports_.clear();
    }
    std::vector<Report> reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    bool seen(std::uint32_t event) {
        std::lock_guard lock(mutex_);
        return std::any_of(reports_.begin(), reports_.end(),
                           [&](const Report& r) { return !r.isFrame && r.event == event; });
    }
    bool seen(std::uint32_t event, std::uint32_t value) {
        std::lock_guard lock(mutex_);
        return std::any_of(reports_.begin(), reports_.end(), [&](const Report& r) {
            return !r.isFrame && r.event == event && r.value == value;
        });
    }

private:
    std::mutex mutex_;
    std::vector<Report> reports_;
};

// The simulator of a scenario running in real time on its own thread, one PC port linked as
// `port` in a ports folder of this process.
class SimulatorOnPty {
public:
    SimulatorOnPty(const std::string& scenarioJson, const std::string& port)
        : SimulatorOnPty(parseScenario(scenarioJson), port) {}
    // `speed` above 1 runs the line and the controllers faster than real time.
    SimulatorOnPty(const Scenario& scenario, const std::string& port, double speed = 1.0)
        : folder_(std::filesystem::temp_directory_path() /
                  ("orvane-sim-lib-" + std::to_string(getpid()))) {
        assembled_ = assemble(scenario);
        runner_ = std::make_unique<Runner>(*assembled_.bus, speed, folder_);
        runner_->attach(*assembled_.ports[0].second, port);
        commands_ = std::make_unique<ControlCommands>(*assembled_.bus, runner_.get());
        thread_ = std::thread([this] { runner_->run(stop_, std::chrono::minutes(10)); });
    }
    ~SimulatorOnPty() {
        stop_ = true;
        thread_.join();
        runner_.reset();
        std::filesystem::remove_all(folder_);
    }
    SimulatorOnPty(const SimulatorOnPty&) = delete;
    SimulatorOnPty& operator=(const SimulatorOnPty&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Runs `work` on the bus between two steps of the simulator's loop.
    template <typename Work>
    auto withBus(Work&& work) {
        return runner_->withBus(std::forward<Work>(work));
    }

    // A control command as the control socket takes it; returns its reply line.
    std::string control(const std::string& line) {
        return withBus([&](Bus&) { return commands_->execute(line); });
    }

    // Sets a station's memory through the control command "poke"; true when done. (RAM given
    // in a scenario's "memory" does not survive the controller's cold start.)
    bool poke(unsigned station, const std::string& type, std::uint32_t address,
              const Bytes& bytes) {
        std::ostringstream line;
        line << "poke " << station << ' ' << type << ' ' << address << std::hex;
        for (const std::uint8_t byte : bytes) {
            line << ' ' << static_cast<unsigned>(byte);
        }
        return control(line.str()) == "ok";
    }

    // A station's memory through the control command "peek"; empty when refused.
    Bytes peek(unsigned station, const std::string& type, std::uint32_t address,
               std::uint32_t length) {
        std::istringstream reply(control("peek " + std::to_string(station) + " " + type + " " +
                                         std::to_string(address) + " " + std::to_string(length)));
        std::string word;
        reply >> word;
        Bytes bytes;
        if (word != "ok") {
            return bytes;
        }
        while (reply >> word) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        }
        return bytes;
    }

private:
    std::filesystem::path folder_;
    AssembledBus assembled_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<ControlCommands> commands_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The library connected as PC 14 to the simulator's port; offline again when destroyed.
// online() once the connection has started (which empties the cache and its request list)
// and found its bus: the end of bus init, or the point-to-point device's identity.
class LibraryConnection {
public:
    // With slaveConnect the PC holds the token alone after its first offer goes unanswered
    // (a bus of slaves needs no ring search).
    LibraryConnection(const SimulatorOnPty& simulator, const std::string& port, std::uint32_t baud,
                      std::uint32_t protocol = 1, bool slaveConnect = false) {
        setenv("ORVANE_PORTS_DIR", simulator.folder().c_str(), 1);
        EventLog::instance().clear();
        phcRegisterStatusCallback(&EventLog::onStatus);
        phcRegisterRxCallback(&EventLog::onFrame);
        ksSetProtocol(protocol);
        phcSlaveConnect(slaveConnect ? 1 : 0);
        phcBaudrate(baud);
        phcConnectTxToRx(0);
        phcAddress(0x0E);
        started_ = std::chrono::steady_clock::now();
        online_ =
            phcOnlineByName(port.c_str()) != 0 && waitFor([protocol] {
                return protocol == 0 ? phcDeviceChecksum(0) != 0 : EventLog::instance().seen(11);
            });
    }
    ~LibraryConnection() {
        phcOffline();
        phcRegisterStatusCallback(nullptr);
        phcRegisterRxCallback(nullptr);
        ksCacheRequestClear();
        ksSetProtocol(1);
        phcSlaveConnect(0);
    }
    LibraryConnection(const LibraryConnection&) = delete;
    LibraryConnection& operator=(const LibraryConnection&) = delete;

    bool online() const { return online_; }
    // When the library was told to go online.
    std::chrono::steady_clock::time_point started() const { return started_; }

private:
    bool online_ = false;
    std::chrono::steady_clock::time_point started_;
};

// Waits until the cached range is fresh and holds `expected`.
inline bool cacheHolds(std::uint32_t type, std::uint32_t station, std::uint32_t address,
                       const Bytes& expected) {
    return waitFor([&] {
        Bytes got(expected.size());
        return ksCacheRead(type, station, address, static_cast<std::uint32_t>(got.size()),
                           got.data()) == 1 &&
               got == expected;
    });
}

}  // namespace orvane::sim::harness
