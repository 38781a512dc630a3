#include "connection.h"

#include "thread_priority.h"
#include "trace.h"

namespace buslink {
namespace {

constexpr int kPollIntervalMs = 1;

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

void Connection::requestStop() {
    stop_ = true;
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
        // Only the worker opens and closes the port, so it may wait on it unlocked.
        engine_.port().waitForInput(kPollIntervalMs);
        withEngine([this](Engine& engine) { engine.poll(clock_.now()); });
    }
    withEngine([this](Engine& engine) {
        engine.stop();
        listener_.connectionEnded();
    });
    state_ = WorkerState::Stopped;
}

}  // namespace buslink
