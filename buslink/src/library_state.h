// What the library keeps across connections and shares between the callers' threads and
// the worker: settings, statistics, callbacks, the device table, the transmit queue and
// the memory cache.
#pragma once

#include "callbacks.h"
#include "device_table.h"
#include "memory_cache.h"
#include "point_to_point.h"
#include "protocol_handler.h"
#include "settings.h"
#include "statistics.h"
#include "transmit_queue.h"

namespace buslink {

struct LibraryState {
    HandlerParts handlerParts() { return {settings, callbacks, devices, queue, cache}; }
    PointToPointParts pointToPointParts(TransportFactory openIndex) {
        return {settings, statistics, callbacks, devices, queue, cache, std::move(openIndex)};
    }

    Settings settings;
    Statistics statistics;
    Callbacks callbacks;
    DeviceTable devices;
    TransmitQueue queue;
    MemoryCache cache{settings, statistics, devices, queue};
};

}  // namespace buslink
