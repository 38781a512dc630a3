// One connection: the engine over one port and the worker thread that drives it. The
// worker opens the port, starts the bus, then polls at least every millisecond (woken
// at once by arriving bytes) until it is asked to stop; it closes the port at the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "wake_signal.h"

#include "clock.h"
#include "engine.h"
#include "link_listener.h"
#include "point_to_point.h"
#include "settings.h"
#include "statistics.h"
#include "transport.h"

namespace buslink {

enum class WorkerState : uint32_t { Stopped = 0, Running = 1, AskedToStop = 2 };

class Connection {
public:
    // With pointToPoint given, the connection runs that protocol when the settings choose
    // it at the start; otherwise it always runs the bus protocol.
    Connection(std::unique_ptr<Transport> transport, const Settings& settings,
               Statistics& statistics, const Clock& clock, LinkListener& listener,
               std::optional<PointToPointParts> pointToPoint = std::nullopt);
    // Stops the worker and waits for it.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Lets the listener prepare the connection (on the calling thread), then starts the
    // worker.
    void start();
    void requestStop();
    // Waits until the worker has ended; never call it on the worker itself.
    void join();
    bool onWorkerThread() const { return std::this_thread::get_id() == workerId_.load(); }
    // True on the worker thread of any connection (inside a callback, for example).
    static bool callingFromWorker();
    WorkerState state() const { return state_.load(); }

    // Runs f with the engine, serialised with the worker's polls. Reentrant: a callback
    // on the worker may call it again. From another thread, the worker is woken
    // afterwards, since f may have set a timer or queued loopback bytes.
    template <class F>
    decltype(auto) withEngine(F&& f) {
        struct WakeAfter {
            Connection& connection;
            ~WakeAfter() {
                if (!connection.onWorkerThread()) {
                    connection.wake();
                }
            }
        } wakeAfter{*this};
        std::lock_guard lock(engineMutex_);
        return f(engine_);
    }

    // Ends the worker's current wait for input.
    void wake();

private:
    void run();
    // The bus protocol: poll whenever the line has bytes or a timer is due.
    void runBusProtocol();
    // The point-to-point protocol: one cycle every 20 ms.
    void runPointToPoint();
    // Waits ms unless a stop is asked for meanwhile.
    void pause(Millis ms);
    // Waits for input, a change of the port or a wake; true when the port woke it.
    bool waitForActivity(int timeoutMs);
    void waitForWake(int timeoutMs);

    std::unique_ptr<Transport> transport_;
    const Settings& settings_;
    const Clock& clock_;
    LinkListener& listener_;
    std::atomic<bool> stop_{false};
    std::atomic<WorkerState> state_{WorkerState::Stopped};
    std::recursive_mutex engineMutex_;
    Engine engine_;
    WakeSignal wakeSignal_;
    std::optional<PointToPointParts> pointToPoint_;
    std::thread thread_;
    std::atomic<std::thread::id> workerId_{};
};

}  // namespace buslink
