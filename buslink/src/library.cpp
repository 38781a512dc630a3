#include "library.h"

#include "ftdi_transport.h"
#include "port_names.h"
#include "serial_transport.h"

namespace buslink {
namespace {

std::unique_ptr<Transport> makeTransport(uint32_t index) {
    if (index < kFtdiIndexLimit) {
        return std::make_unique<FtdiTransport>(index);
    }
    return std::make_unique<SerialTransport>(comNumberOfIndex(index));
}

}  // namespace

Library& Library::instance() {
    static Library library;
    return library;
}

Library::Library() {
    // Work from any thread wakes the worker: a holder with nothing to do waits until then.
    queue.onPush([this] { wakeWorker(); });
    cache.onNewRequest([this] { wakeWorker(); });
}

void Library::wakeWorker() {
    // Under the lock rather than through a copy: a copy could be the last owner, and end the
    // connection on a caller's thread.
    std::lock_guard lock(currentMutex_);
    if (connection_) {
        connection_->wake();
    }
}

Library::~Library() {
    callbacks.clear();
    stopAndJoin();
}

std::shared_ptr<Connection> Library::current() const {
    std::lock_guard lock(currentMutex_);
    return connection_;
}

uintptr_t Library::online(uint32_t index) {
    if (Connection::callingFromWorker()) {
        return 0;  // a callback cannot restart its own connection
    }
    std::lock_guard lifecycle(lifecycleMutex_);
    if (index != settings.portIndex.load()) {
        stopAndJoin();
    }
    settings.portIndex = index;
    std::shared_ptr<Connection> stopping;
    {
        std::lock_guard lock(currentMutex_);
        stopping = std::move(stopping_);
    }
    if (stopping) {
        stopping->join();
    }
    if (current()) {
        return 0;
    }
    // Started before it is published, outside the pointer's lock: the start prepares the
    // cache under the library's mutex, and whoever holds that mutex may wake the worker.
    auto connection = std::make_shared<Connection>(makeTransport(index), settings, statistics,
                                                   clock_, handler, pointToPointParts(&makeTransport));
    connection->start();
    std::lock_guard lock(currentMutex_);
    connection_ = connection;
    return reinterpret_cast<uintptr_t>(connection.get());
}

uintptr_t Library::onlineByName(const char* name) {
    char text[kPortTextSize];
    for (uint32_t index = 0; index <= kLastPortIndex; ++index) {
        if (prober.probe(index, text) == kProbeFree && descriptionNames(text, name)) {
            return online(index);
        }
    }
    return 0;
}

void Library::offline() {
    if (Connection::callingFromWorker()) {
        // Called from a callback: the worker cannot wait for itself. It stops after this
        // poll and is joined by the next phcOnline/phcOffline or the unload.
        std::lock_guard lock(currentMutex_);
        if (connection_) {
            connection_->requestStop();
            stopping_ = std::move(connection_);
        }
        return;
    }
    std::lock_guard lifecycle(lifecycleMutex_);
    stopAndJoin();
}

void Library::stopAndJoin() {
    std::shared_ptr<Connection> running;
    std::shared_ptr<Connection> stopping;
    {
        std::lock_guard lock(currentMutex_);
        running = std::move(connection_);
        stopping = std::move(stopping_);
    }
    for (const auto& connection : {running, stopping}) {
        if (connection) {
            connection->requestStop();
            connection->join();
        }
    }
}

bool Library::sendFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length) {
    const auto running = current();
    if (!running) {
        return false;
    }
    return running->withEngine(
        [&](Engine& engine) { return engine.link().sendFrame(da, sa, obj, data, length); });
}

void Library::busInit() {
    if (const auto running = current()) {
        running->withEngine([this](Engine& engine) { engine.busInit(clock_.now()); });
    }
}

void Library::passToken() {
    handler.passTokenSoon();
    wakeWorker();
}

}  // namespace buslink
