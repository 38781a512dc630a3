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

}  // namespace

Connection::Connection(std::unique_ptr<Transport> transport, const Settings& settings,
                       Statistics& statistics, const Clock& clock, LinkListener& listener)
    : transport_(std::move(transport)),
      clock_(clock),
      listener_(listener),
      engine_(*transport_, settings, statistics, clock, listener, stop_) {}

Connection::~Connection() {
    requestStop();
    if (thread_.joinable()) {
        // Released by its own worker (from a callback): the thread ends by itself.
        onWorkerThread() ? thread_.detach() : thread_.join();
    }
}

void Connection::start() {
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

void Connection::run() {
    workerId_ = std::this_thread::get_id();
    if (!raiseThreadPriority()) {
        trace("Setting Thread priority to Time Critical failed.");
    }
    withEngine([this](Engine& engine) {
        listener_.connectionStarting(clock_.now());
        engine.start(clock_.now());
    });
    while (!stop_.load()) {
        const int timeout = withEngine(
            [this](Engine& engine) { return engine.msUntilDue(clock_.now(), kLongestWaitMs); });
        waitForActivity(timeout);
        withEngine([this](Engine& engine) { engine.poll(clock_.now()); });
    }
    withEngine([this](Engine& engine) {
        engine.stop();
        listener_.connectionEnded();
    });
    state_ = WorkerState::Stopped;
}

void Connection::waitForActivity(int timeoutMs) {
    if (timeoutMs == 0) {
        return;
    }
    // Only the worker opens and closes the port, so it may wait on it unlocked.
    const int port = engine_.port().pollHandle();
    pollfd watch[2] = {{wakeSignal_.handle(), POLLIN, 0}, {port, POLLIN, 0}};
    const nfds_t count = port >= 0 ? 2 : 1;
    if (port < 0) {
        timeoutMs = std::min(timeoutMs, kPortlessWaitMs);
    }
    if (::poll(watch, count, timeoutMs) <= 0) {
        return;
    }
    if (watch[0].revents != 0) {
        wakeSignal_.clear();
    }
    if (count == 2 && watch[1].revents != 0 && (watch[1].revents & POLLIN) == 0) {
        // A hung-up port wakes poll() at once; pause instead of spinning on it.
        ::poll(watch, 1, kPortlessWaitMs);
    }
}

}  // namespace buslink
