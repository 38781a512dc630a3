#include "connection.h"

#include <poll.h>

#include <algorithm>

#include "thread_priority.h"
#include "trace.h"

namespace buslink {
namespace {

// Every timer is run on its millisecond; with none pending the worker still looks at the
// line this often, and a port without a descriptor is looked at every millisecond.
constexpr int kLongestWaitMs = 50;
constexpr int kPortlessWaitMs = 1;

// In the static TLS block: a library loaded and unloaded at run time keeps no dynamic TLS
// record behind in the threads that asked.
[[gnu::tls_model("initial-exec")]] thread_local bool isWorkerThread = false;

}  // namespace

Connection::Connection(std::unique_ptr<Transport> transport, const Settings& settings,
                       Statistics& statistics, const Clock& clock, LinkListener& listener,
                       std::optional<PointToPointParts> pointToPoint)
    : transport_(std::move(transport)),
      settings_(settings),
      clock_(clock),
      listener_(listener),
      engine_(*transport_, settings, statistics, clock, listener, stop_),
      pointToPoint_(std::move(pointToPoint)) {}

Connection::~Connection() {
    requestStop();
    if (thread_.joinable()) {
        // Released by its own worker (from a callback): the thread ends by itself.
        onWorkerThread() ? thread_.detach() : thread_.join();
    }
}

void Connection::start() {
    // On the caller's thread, before the worker exists: whatever the caller registers once
    // start has returned is kept.
    listener_.connectionStarting(clock_.now());
    state_ = WorkerState::Running;
    thread_ = std::thread([this] { run(); });
}

void Connection::wake() {
    wakeSignal_.raise();
}

void Connection::requestStop() {
    stop_ = true;
    wake();
    WorkerState running = WorkerState::Running;
    state_.compare_exchange_strong(running, WorkerState::AskedToStop);
}

void Connection::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool Connection::callingFromWorker() {
    return isWorkerThread;
}

void Connection::run() {
    workerId_ = std::this_thread::get_id();
    isWorkerThread = true;
    if (!raiseThreadPriority()) {
        trace("Setting Thread priority to Time Critical failed.");
    }
    const bool pointToPoint = pointToPoint_ && settings_.protocol.load() == Protocol::PointToPoint;
    if (!pointToPoint) {
        withEngine([this](Engine& engine) { engine.start(clock_.now()); });
    }
    if (pointToPoint) {
        runPointToPoint();
    } else {
        runBusProtocol();
    }
    withEngine([this](Engine& engine) {
        engine.stop();
        listener_.connectionEnded();
    });
    state_ = WorkerState::Stopped;
}

void Connection::runBusProtocol() {
    bool wokenForNothing = false;
    while (!stop_.load()) {
        const int timeout = withEngine(
            [this](Engine& engine) { return engine.msUntilDue(clock_.now(), kLongestWaitMs); });
        if (wokenForNothing) {
            // The port woke the worker but gave no bytes (hung up, break, a bus init under
            // way): pause, so that a port stuck in that state is not spun on.
            waitForWake(kPortlessWaitMs);
        }
        const bool portWoke = waitForActivity(timeout);
        const bool tookBytes =
            withEngine([this](Engine& engine) { return engine.poll(clock_.now()); });
        wokenForNothing = portWoke && !tookBytes;
    }
}

void Connection::runPointToPoint() {
    struct WorkerSleeper final : Sleeper {
        explicit WorkerSleeper(Connection& c) : connection(c) {}
        void sleep(Millis ms) override { connection.pause(ms); }
        Connection& connection;
    } sleeper(*this);
    PointToPoint protocol(*pointToPoint_, sleeper, stop_);
    protocol.begin();
    while (!stop_.load()) {
        protocol.cycle();
        pause(PointToPoint::kCycle);
    }
    protocol.end();
}

void Connection::pause(Millis ms) {
    const Millis until = clock_.now() + ms;
    for (Millis now = clock_.now(); !stop_.load() && now < until; now = clock_.now()) {
        waitForWake(static_cast<int>(until - now));
    }
}

bool Connection::waitForActivity(int timeoutMs) {
    // Only the worker opens and closes the port, so it may wait on it unlocked.
    const int port = engine_.port().pollHandle();
    if (timeoutMs == 0) {
        return false;
    }
    if (port < 0) {
        waitForWake(std::min(timeoutMs, kPortlessWaitMs));
        return false;
    }
    pollfd watch[2] = {{wakeSignal_.handle(), POLLIN, 0}, {port, POLLIN, 0}};
    if (::poll(watch, 2, timeoutMs) <= 0) {
        return false;
    }
    if (watch[0].revents != 0) {
        wakeSignal_.clear();
    }
    return watch[1].revents != 0;
}

void Connection::waitForWake(int timeoutMs) {
    pollfd watch{wakeSignal_.handle(), POLLIN, 0};
    if (::poll(&watch, 1, timeoutMs) > 0) {
        wakeSignal_.clear();
    }
}

}  // namespace buslink
