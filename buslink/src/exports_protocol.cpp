// The exported C interface of the protocol handler: settings, callbacks, the transmit
// queue, the token, the device table and the statistics.
#include <algorithm>

#include "buslink.h"
#include "export_guard.h"
#include "library.h"

namespace {

using buslink::guarded;
using buslink::Library;
using buslink::lowByte;

constexpr const char* kVersion = "DLL V2.5.02.00";

}  // namespace

extern "C" {

// Only the low byte is stored, so 0x120 sets address 0x20.
BUSLINK_API void BUSLINK_CALL phcAddress(uint32_t address) noexcept {
    guarded([&] { Library::instance().settings.ownAddress = lowByte(address); });
}

BUSLINK_API void BUSLINK_CALL phcActiveTime(uint32_t units) noexcept {
    guarded([&] { Library::instance().settings.activeTime = lowByte(units); });
}

BUSLINK_API void BUSLINK_CALL phcMinActiveTime(uint32_t units) noexcept {
    guarded([&] { Library::instance().settings.minActiveTime = lowByte(units); });
}

// Any nonzero low byte enables fast connect, unlike phcConnectTxToRx, which needs exactly 1. A
// value of 0x100 still disables it.
BUSLINK_API void BUSLINK_CALL phcFastConnect(uint32_t flag) noexcept {
    guarded([&] { Library::instance().settings.fastConnect = lowByte(flag) != 0; });
}

BUSLINK_API void BUSLINK_CALL phcSlaveConnect(uint32_t flag) noexcept {
    guarded([&] { Library::instance().settings.slaveConnect = lowByte(flag) != 0; });
}

BUSLINK_API void BUSLINK_CALL phcRegisterRxCallback(PhcRxCallback function) noexcept {
    guarded([&] { Library::instance().callbacks.setRx(function); });
}

BUSLINK_API void BUSLINK_CALL phcRegisterStatusCallback(PhcStatusCallback function) noexcept {
    guarded([&] { Library::instance().callbacks.setStatus(function); });
}

// The first parameter is ignored, and the length and data are checked as in phcTxFrame.
BUSLINK_API uint32_t BUSLINK_CALL phcScheduleFrame(uint32_t, uint32_t priority, uint32_t da,
                                                   uint32_t sa, uint32_t obj, uint32_t length,
                                                   const uint8_t* data) noexcept {
    return guarded(0u, [&]() -> uint32_t {
        if (length > 0xFFFF || (length > 0 && data == nullptr)) {
            return 0;
        }
        // The data is copied into the record, so the caller's buffer may be reused once this
        // returns. With length 0 and null data, the vector is built from an empty range.
        buslink::FrameRecord record{lowByte(da), lowByte(sa), lowByte(obj),
                                    std::vector<uint8_t>(data, data + length)};
        // A nonzero priority low byte places the frame ahead of everything already queued;
        // otherwise it goes behind them.
        const auto end = lowByte(priority) != 0 ? buslink::TransmitQueue::End::Front
                                                : buslink::TransmitQueue::End::Back;
        Library::instance().queue.push(std::move(record), end);
        return 1;
    });
}

// Does nothing and returns nothing, whatever the argument.
BUSLINK_API void BUSLINK_CALL phcTx(uint32_t) noexcept {}

BUSLINK_API void BUSLINK_CALL phcClearQueue(void) noexcept {
    guarded([] { Library::instance().queue.clear(); });
}

BUSLINK_API uint32_t BUSLINK_CALL phcItemsInQueue(void) noexcept {
    return guarded(0u, [] { return static_cast<uint32_t>(Library::instance().queue.size()); });
}

BUSLINK_API void BUSLINK_CALL phcPassToken(void) noexcept {
    guarded([] { Library::instance().passToken(); });
}

BUSLINK_API uint32_t BUSLINK_CALL phcGetNextMasterAddr(void) noexcept {
    // The fallback 0xFF lies outside the byte addresses a plain station number would give only if
    // the handler never returns it. Callers should still treat 0xFF as the error result here.
    return guarded(0xFFu, [] { return uint32_t{Library::instance().handler.nextMaster()}; });
}

BUSLINK_API uint32_t BUSLINK_CALL phcGetCurActiveMaster(void) noexcept {
    return guarded(0xFFu,
                   [] { return uint32_t{Library::instance().handler.currentActiveMaster()}; });
}

BUSLINK_API uint32_t BUSLINK_CALL phcActiveTimer(void) noexcept {
    return guarded(0u, [] {
        Library& library = Library::instance();
        // The handler is given the library's current time, and its result is narrowed to 32 bits.
        return static_cast<uint32_t>(library.handler.activeTimer(library.now()));
    });
}

BUSLINK_API uint32_t BUSLINK_CALL phcDeviceGroup(uint32_t address) noexcept {
    return guarded(0u,
                   [&] { return uint32_t{Library::instance().devices.group(lowByte(address))}; });
}

BUSLINK_API uint32_t BUSLINK_CALL phcDeviceChecksum(uint32_t address) noexcept {
    return guarded(0u, [&] { return Library::instance().devices.checksum(lowByte(address)); });
}

BUSLINK_API void BUSLINK_CALL phcDeviceInformationClear(uint32_t address) noexcept {
    guarded([&] {
        Library& library = Library::instance();
        // The own address is read once from its atomic setting and handed to whichever clear runs.
        const uint8_t own = library.settings.ownAddress.load();
        // The full 32-bit value is compared, so 0xFFFFFFFF or any value at or above kStations
        // clears every station. Below that, the low byte picks one station.
        if (address >= buslink::DeviceTable::kStations) {
            library.devices.clearAll(own);
        } else {
            library.devices.clear(lowByte(address), own);
        }
    });
}

BUSLINK_API uint32_t BUSLINK_CALL phcStatistics(PhcStatistics* record) noexcept {
    // The public struct must be exactly kFields 32-bit values, which lets the copy below treat it
    // as an array of uint32_t in snapshot order.
    static_assert(sizeof(PhcStatistics) == buslink::Statistics::kFields * sizeof(uint32_t));
    return guarded(0u, [&] {
        if (record != nullptr) {
            const auto values = Library::instance().statistics.snapshot();
            std::copy(values.begin(), values.end(), reinterpret_cast<uint32_t*>(record));
        }
        // Always reports 0, whether or not record was null.
        return 0u;
    });
}

BUSLINK_API uint32_t BUSLINK_CALL phcStatisticsClear(void) noexcept {
    return guarded(0u, [] {
        Library::instance().statistics.clear();
        return 0u;
    });
}

BUSLINK_API const char* BUSLINK_CALL phcVersion(void) noexcept {
    // Returns a pointer to a string literal, which stays valid for as long as the library is
    // loaded; no guard is needed because nothing here can throw.
    return kVersion;
}

}  // extern "C"
