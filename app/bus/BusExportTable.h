// The bus library's exports the program uses: one typed function pointer per name, empty
// while the library is not loaded or lacks the name. The pointers are filled by the
// dynamic loader or, in tests, by a fake; the program calls them only through the
// guarded wrappers of TBusLibrary.
//
// The pointer types are those of buslink.h without its noexcept: a replacement library
// (or a test fake) may still throw, and the wrappers catch it.
#pragma once

#include <buslink.h>

#include <cstdint>

namespace orvane {

// A plain aggregate of pointers: assigning TBusExportTable{} empties them all, which the library
// wrapper does after a failed load and on unload.
struct TBusExportTable {
    using TphcStatistics = std::uint32_t (*)(PhcStatistics*);
    using TphcStatisticsClear = std::uint32_t (*)();
    using TphcConnectTxToRx = void (*)(std::uint32_t);
    using TphcPortAvailable = std::uint32_t (*)(std::uint32_t, char*);
    using TphcAddress = void (*)(std::uint32_t);
    using TphcOnlineByName = std::uintptr_t (*)(const char*);
    using TphcOnline = std::uintptr_t (*)(std::uint32_t);
    using TphcOffline = void (*)();
    using TphcRegisterRxCallback = void (*)(PhcRxCallback);
    using TphcRegisterStatusCallback = void (*)(PhcStatusCallback);
    using TphcTxBusInit = void (*)();
    using TphcTx = void (*)(std::uint32_t);
    using TphcScheduleFrame = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t, std::uint32_t, std::uint32_t,
                                                const std::uint8_t*);
    using TphcTxFrame = TphcScheduleFrame;
    using TphcObjectDesc = const char* (*)(std::uint32_t);
    using TphcDeviceGroup = std::uint32_t (*)(std::uint32_t);
    using TphcDeviceChecksum = std::uint32_t (*)(std::uint32_t);
    using TphcClearQueue = void (*)();
    using TphcPassToken = void (*)();
    using TphcItemsInQueue = std::uint32_t (*)();
    using TphcVersion = const char* (*)();
    using TphcActiveTime = void (*)(std::uint32_t);
    using TksCacheMaxFrameLength = std::uint32_t (*)(std::uint32_t);
    using TphcFastConnect = void (*)(std::uint32_t);
    using TphcBaudrate = void (*)(std::uint32_t);
    using TphcDeviceInformationClear = void (*)(std::uint32_t);
    using TksWriteSize = void (*)(std::uint32_t, std::uint32_t, std::uint32_t);
    using TksSetProtocol = std::uint32_t (*)(std::uint32_t);
    using TksCacheMaskClear = std::uint32_t (*)();
    using TksCacheRead = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t, std::uint8_t*);
    using TksCacheRequest = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                              std::uint32_t);
    using TksCacheRequestClear = std::uint32_t (*)();
    using TksCacheMask = std::uint8_t* (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t);
    using TksCacheWrite = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                            std::uint32_t, const std::uint8_t*);
    using TksFlashAdd = void (*)(std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*);
    using TksFlashRequest = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                              std::uint32_t);
    using TksFlashRead = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint8_t*);
    using TksRequest = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                         std::uint32_t);

    // Every pointer starts empty. A null pointer means the library is not loaded or does not
    // export that name, and TBusLibrary's wrappers then return their neutral result.
    TphcStatistics phcStatistics = nullptr;
    TphcStatisticsClear phcStatisticsClear = nullptr;
    TphcConnectTxToRx phcConnectTxToRx = nullptr;
    TphcPortAvailable phcPortAvailable = nullptr;
    TphcAddress phcAddress = nullptr;
    TphcOnlineByName phcOnlineByName = nullptr;
    TphcOnline phcOnline = nullptr;
    TphcOffline phcOffline = nullptr;
    TphcRegisterRxCallback phcRegisterRxCallback = nullptr;
    TphcRegisterStatusCallback phcRegisterStatusCallback = nullptr;
    TphcTxBusInit phcTxBusInit = nullptr;
    TphcTx phcTx = nullptr;
    // phcScheduleFrame and phcTxFrame share one signature: seven arguments ending in a length and
    // a data pointer. The callback handler uses phcTxFrame to answer identity requests.
    TphcScheduleFrame phcScheduleFrame = nullptr;
    TphcTxFrame phcTxFrame = nullptr;
    TphcObjectDesc phcObjectDesc = nullptr;
    TphcDeviceGroup phcDeviceGroup = nullptr;
    TphcDeviceChecksum phcDeviceChecksum = nullptr;
    TphcClearQueue phcClearQueue = nullptr;
    TphcPassToken phcPassToken = nullptr;
    TphcItemsInQueue phcItemsInQueue = nullptr;
    TphcVersion phcVersion = nullptr;
    TphcActiveTime phcActiveTime = nullptr;
    TksCacheMaxFrameLength ksCacheMaxFrameLength = nullptr;
    TphcFastConnect phcFastConnect = nullptr;
    TphcBaudrate phcBaudrate = nullptr;
    TphcDeviceInformationClear phcDeviceInformationClear = nullptr;
    TksWriteSize ksWriteSize = nullptr;
    TksSetProtocol ksSetProtocol = nullptr;
    TksCacheMaskClear ksCacheMaskClear = nullptr;
    // The ksCacheRead and ksCacheWrite wrappers refuse a null buffer before calling these
    // pointers.
    TksCacheRead ksCacheRead = nullptr;
    TksCacheRequest ksCacheRequest = nullptr;
    TksCacheRequestClear ksCacheRequestClear = nullptr;
    TksCacheMask ksCacheMask = nullptr;
    TksCacheWrite ksCacheWrite = nullptr;
    TksFlashAdd ksFlashAdd = nullptr;
    TksFlashRequest ksFlashRequest = nullptr;
    TksFlashRead ksFlashRead = nullptr;
    // The last field, and the last export that ForEachExport visits.
    TksRequest ksRequest = nullptr;

    // Calls visit(name, pointer) for each of the 38 exports in the order above, with the
    // pointer by reference: the one list of names, used to resolve, count and compare.
    template <typename Visitor>
    void ForEachExport(Visitor&& visit) {
        // These strings are passed to dlsym as they are, so each must match the exported symbol
        // exactly; a typo only leaves that pointer empty.
        visit("phcStatistics", phcStatistics);
        visit("phcStatisticsClear", phcStatisticsClear);
        visit("phcConnectTxToRx", phcConnectTxToRx);
        visit("phcPortAvailable", phcPortAvailable);
        visit("phcAddress", phcAddress);
        visit("phcOnlineByName", phcOnlineByName);
        visit("phcOnline", phcOnline);
        visit("phcOffline", phcOffline);
        visit("phcRegisterRxCallback", phcRegisterRxCallback);
        visit("phcRegisterStatusCallback", phcRegisterStatusCallback);
        visit("phcTxBusInit", phcTxBusInit);
        visit("phcTx", phcTx);
        visit("phcScheduleFrame", phcScheduleFrame);
        // This is a separate lookup from phcScheduleFrame even though the types are the same.
        visit("phcTxFrame", phcTxFrame);
        visit("phcObjectDesc", phcObjectDesc);
        visit("phcDeviceGroup", phcDeviceGroup);
        visit("phcDeviceChecksum", phcDeviceChecksum);
        visit("phcClearQueue", phcClearQueue);
        visit("phcPassToken", phcPassToken);
        visit("phcItemsInQueue", phcItemsInQueue);
        visit("phcVersion", phcVersion);
        visit("phcActiveTime", phcActiveTime);
        visit("ksCacheMaxFrameLength", ksCacheMaxFrameLength);
        visit("phcFastConnect", phcFastConnect);
        visit("phcBaudrate", phcBaudrate);
        visit("phcDeviceInformationClear", phcDeviceInformationClear);
        visit("ksWriteSize", ksWriteSize);
        visit("ksSetProtocol", ksSetProtocol);
        visit("ksCacheMaskClear", ksCacheMaskClear);
        visit("ksCacheRead", ksCacheRead);
        visit("ksCacheRequest", ksCacheRequest);
        visit("ksCacheRequestClear", ksCacheRequestClear);
        visit("ksCacheMask", ksCacheMask);
        visit("ksCacheWrite", ksCacheWrite);
        visit("ksFlashAdd", ksFlashAdd);
        visit("ksFlashRequest", ksFlashRequest);
        visit("ksFlashRead", ksFlashRead);
        // Adding an export needs a field, a visit line here, and kBusExportCount raised to match.
        visit("ksRequest", ksRequest);
    }

    // Number of pointers that are set.
    int ResolvedCount() const;
};

// Equals the number of visit calls in ForEachExport; ResolvedCount reaches this value only when
// every name was found.
inline constexpr int kBusExportCount = 38;

}  // namespace orvane
