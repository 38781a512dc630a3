#include "runner.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace orvane::sim {

namespace {

constexpr Micros kLongestWait = millis(5);
// Loops in a row without waiting after which the loop rests briefly, so that a station that
// is due but cannot act never makes a real-time thread spin.
constexpr int kBusyLoopsBeforeRest = 100;
constexpr Micros kRest = 200;

// The line is paced by this thread: when it is late, the PC sees gaps inside frames (a byte
// timeout after 71 ms). The bus library runs its worker at real-time priority where it may;
// the line needs the same, or a busy machine delays it behind the library and every other
// process. Best effort: without the privilege the thread keeps its normal priority.
void raiseThreadPriority() {
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_min(SCHED_FIFO);
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
}

}  // namespace

Runner::Runner(Bus& bus, double speed, std::filesystem::path portsFolder)
    : bus_(bus),
      speed_(speed > 0 ? speed : 1.0),
      portsFolder_(std::move(portsFolder)),
      start_(std::chrono::steady_clock::now()) {}

Micros Runner::simulatedNow() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start_);
    return static_cast<Micros>(static_cast<double>(elapsed.count()) * speed_);
}

void Runner::attach(PcPort& port, const std::string& name) {
    std::lock_guard lock(mutex_);
    Endpoint& endpoint = endpoints_.emplace_back(Endpoint{&port, name, nullptr, nullptr});
    open(endpoint);
}

void Runner::open(Endpoint& endpoint) {
    endpoint.pty = std::make_unique<Pty>();
    endpoint.link.reset();
    endpoint.link =
        std::make_unique<PortLink>(portsFolder_, endpoint.name, endpoint.pty->slavePath());
    endpoint.pcOpen = false;
    endpoint.port->setConnected(false);
}

Runner::Endpoint* Runner::find(const std::string& name) {
    for (auto& endpoint : endpoints_) {
        if (endpoint.name == name) {
            return &endpoint;
        }
    }
    return nullptr;
}

void Runner::losePort(const std::string& name) {
    std::lock_guard lock(mutex_);
    losePortNow(name);
}

void Runner::returnPort(const std::string& name) {
    std::lock_guard lock(mutex_);
    returnPortNow(name);
}

bool Runner::losePortNow(const std::string& name) {
    Endpoint* endpoint = find(name);
    if (endpoint == nullptr || !endpoint->pty) {
        return false;
    }
    endpoint->link.reset();
    endpoint->pty.reset();
    endpoint->pcOpen = false;
    endpoint->port->setConnected(false);
    return true;
}

bool Runner::returnPortNow(const std::string& name) {
    Endpoint* endpoint = find(name);
    if (endpoint == nullptr || endpoint->pty) {
        return false;
    }
    open(*endpoint);
    return true;
}

void Runner::serveControl(ControlSocket& socket, ControlCommands& commands) {
    std::lock_guard lock(mutex_);
    controlSocket_ = &socket;
    controlCommands_ = &commands;
}

std::string Runner::slavePath(const std::string& name) {
    std::lock_guard lock(mutex_);
    const Endpoint* endpoint = find(name);
    return endpoint != nullptr && endpoint->pty ? endpoint->pty->slavePath() : std::string();
}

bool Runner::pcHasPortOpen(const Endpoint& endpoint) const {
    // Without an open slave the master reports a hang-up.
    pollfd fd{endpoint.pty->masterFd(), POLLIN, 0};
    return poll(&fd, 1, 0) >= 0 && (fd.revents & POLLHUP) == 0;
}

void Runner::readFromPc(Endpoint& endpoint) {
    std::array<std::uint8_t, 512> buffer{};
    while (true) {
        const ssize_t got = read(endpoint.pty->masterFd(), buffer.data(), buffer.size());
        if (got <= 0) {
            return;
        }
        // Stamped with the time they were read: the line must not carry them any earlier,
        // even when the loop last advanced it a while ago.
        endpoint.port->fromPc(std::span(buffer.data(), static_cast<std::size_t>(got)),
                              simulatedNow());
    }
}

void Runner::writeToPc(Endpoint& endpoint) {
    const Bytes bytes = endpoint.port->takeForPc();
    if (!endpoint.pcOpen || bytes.empty()) {
        return;
    }
    // A PC that does not read loses what its port cannot hold, as on a real port.
    const ssize_t written = write(endpoint.pty->masterFd(), bytes.data(), bytes.size());
    (void)written;
}

void Runner::exchange(Endpoint& endpoint) {
    if (!endpoint.pty) {
        return;
    }
    const bool open = pcHasPortOpen(endpoint);
    if (open != endpoint.pcOpen) {
        endpoint.pcOpen = open;
        endpoint.port->setConnected(open);
        if (open) {
            // Opening the port is the PC's bus init: the break cannot cross a pty.
            bus_.wire().sendBreak();
        }
    }
    if (!open) {
        return;
    }
    if (auto settings = endpoint.pty->settings()) {
        endpoint.port->setPcSettings(*settings);
    }
    readFromPc(endpoint);
}

void Runner::waitForWork(Micros next) {
    std::vector<pollfd> fds;
    {
        std::lock_guard lock(mutex_);
        if (controlSocket_ != nullptr) {
            controlSocket_->addPollFds(fds);
        }
        for (const auto& endpoint : endpoints_) {
            if (endpoint.pty && endpoint.pcOpen) {
                fds.push_back({endpoint.pty->masterFd(), POLLIN, 0});
            }
        }
    }
    const Micros now = simulatedNow();
    Micros wait = std::clamp<Micros>(
        next == kNever ? kLongestWait : static_cast<Micros>((next - now) / speed_), 0,
        kLongestWait);
    busyLoops_ = wait == 0 ? busyLoops_ + 1 : 0;
    if (busyLoops_ > kBusyLoopsBeforeRest) {
        wait = kRest;
        busyLoops_ = 0;
    }
    const timespec timeout{0, static_cast<long>(wait * 1000)};
    ppoll(fds.data(), fds.size(), &timeout, nullptr);
}

void Runner::run(const std::atomic<bool>& stop, std::chrono::milliseconds limit) {
    raiseThreadPriority();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!stop.load() && std::chrono::steady_clock::now() < end) {
        Micros next = kNever;
        {
            std::lock_guard lock(mutex_);
            if (controlSocket_ != nullptr) {
                controlSocket_->serve(*controlCommands_);
            }
            for (auto& endpoint : endpoints_) {
                exchange(endpoint);
            }
            bus_.runUntil(simulatedNow());
            for (auto& endpoint : endpoints_) {
                if (endpoint.pty) {
                    writeToPc(endpoint);
                }
            }
            next = bus_.wire().nextEvent();
        }
        waitForWork(next);
    }
}

}  // namespace orvane::sim
