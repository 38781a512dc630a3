// The exported C interface of the link and the ports. Every export catches everything: no
// exception crosses it.

#include "buslink.h"
#include "export_guard.h"
#include "library.h"
#include "object_codes.h"

namespace {

using buslink::guarded;
using buslink::Library;
using buslink::lowByte;

}  // namespace

extern "C" {

// Only the low byte of the code selects the name, so 0x1A5 and 0xA5 give the same text.
BUSLINK_API const char* BUSLINK_CALL phcObjectDesc(uint32_t code) noexcept {
    return buslink::objectName(lowByte(code));
}

// The first two parameters are ignored, and da, sa and obj keep only their low byte, so 0x1FE goes
// out as 0xFE. The result is 1 when sendFrame succeeds and 0 when it fails, when the input is
// refused, or when anything throws.
BUSLINK_API uint32_t BUSLINK_CALL phcTxFrame(uint32_t, uint32_t, uint32_t da, uint32_t sa,
                                             uint32_t obj, uint32_t length,
                                             const uint8_t* data) noexcept {
    return guarded(0u, [&]() -> uint32_t {
        // The length must fit the 16-bit L field, and a nonzero length needs data; a zero-length
        // frame may pass a null pointer.
        if (length > 0xFFFF || (length > 0 && data == nullptr)) {
            return 0;
        }
        return Library::instance().sendFrame(lowByte(da), lowByte(sa), lowByte(obj), data,
                                             static_cast<uint16_t>(length))
                   ? 1
                   : 0;
    });
}

BUSLINK_API void BUSLINK_CALL phcTxBusInit(void) noexcept {
    guarded([] { Library::instance().busInit(); });
}

BUSLINK_API uint32_t BUSLINK_CALL phcPortAvailable(uint32_t index, char* text) noexcept {
    return guarded(0u, [&] {
        char scratch[buslink::kPortTextSize];
        // When text is null the probe still gets a buffer of kPortTextSize bytes to write into, so
        // a caller can ask only whether the port exists.
        return Library::instance().prober.probe(index, text != nullptr ? text : scratch);
    });
}

BUSLINK_API uintptr_t BUSLINK_CALL phcOnline(uint32_t index) noexcept {
    return guarded(uintptr_t{0}, [&] { return Library::instance().online(index); });
}

BUSLINK_API uintptr_t BUSLINK_CALL phcOnlineByName(const char* name) noexcept {
    return guarded(uintptr_t{0}, [&]() -> uintptr_t {
        return name != nullptr ? Library::instance().onlineByName(name) : 0;
    });
}

BUSLINK_API void BUSLINK_CALL phcOffline(void) noexcept {
    guarded([] { Library::instance().offline(); });
}

BUSLINK_API void BUSLINK_CALL phcBaudrate(uint32_t baud) noexcept {
    guarded([&] {
        // Any nonzero rate is stored as given, while 0 leaves the previous rate in place.
        if (baud != 0) {  // a rate of 0 would leave no time for an answer
            Library::instance().settings.baud = baud;
        }
    });
}

BUSLINK_API void BUSLINK_CALL phcConnectTxToRx(uint32_t flag) noexcept {
    // Loopback is on only when the low byte is exactly 1: 0x101 turns it on, while 2 turns it off.
    guarded([&] { Library::instance().settings.loopback = lowByte(flag) == 1; });
}

}  // extern "C"
