// The library's one global state: what it shares with the worker, the protocol handler,
// the port prober and the running connection. Destroyed when the library is unloaded, which clears
// the callbacks and joins every thread the library started.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "clock.h"
#include "connection.h"
#include "library_state.h"
#include "port_probe.h"
#include "protocol_handler.h"

namespace buslink {

class Library : public LibraryState {
public:
    static Library& instance();
    ~Library();

    uintptr_t online(uint32_t index);
    uintptr_t onlineByName(const char* name);
    void offline();
    // Sends a frame on the running connection; false when refused or offline.
    bool sendFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length);
    void busInit();
    // The holder passes the token at its next step, which is due at once.
    void passToken();

    Millis now() const { return clock_.now(); }

    ProtocolHandler handler{handlerParts()};
    PortProber prober;

private:
    Library();
    std::shared_ptr<Connection> current() const;
    void wakeWorker();
    void stopAndJoin();

    SteadyClock clock_;
    std::mutex lifecycleMutex_;        // one phcOnline/phcOffline at a time
    mutable std::mutex currentMutex_;  // guards the two pointers below, briefly
    std::shared_ptr<Connection> connection_;
    std::shared_ptr<Connection> stopping_;  // asked to stop by its own worker
};

}  // namespace buslink
