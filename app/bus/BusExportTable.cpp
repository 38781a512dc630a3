/*
 * Checks at compile time that every export's pointer type in TBusExportTable accepts the function
 * buslink.h declares, and counts how many pointers a table holds. The macro builds each pointer
 * type name from the export name and names the failing export in the error.
 */
#include "bus/BusExportTable.h"

#include <type_traits>

namespace orvane {

// Every pointer type must take the function buslink.h declares.
#define ORVANE_EXPORT_MATCHES(name) \
    static_assert(std::is_convertible_v<decltype(&::name), TBusExportTable::T##name>, #name)
// is_convertible rather than type equality lets a noexcept function from the header convert to the
// pointer type without noexcept. A change to a parameter or result in the header stops the build
// here.
ORVANE_EXPORT_MATCHES(phcStatistics);
ORVANE_EXPORT_MATCHES(phcStatisticsClear);
ORVANE_EXPORT_MATCHES(phcConnectTxToRx);
ORVANE_EXPORT_MATCHES(phcPortAvailable);
ORVANE_EXPORT_MATCHES(phcAddress);
ORVANE_EXPORT_MATCHES(phcOnlineByName);
ORVANE_EXPORT_MATCHES(phcOnline);
ORVANE_EXPORT_MATCHES(phcOffline);
ORVANE_EXPORT_MATCHES(phcRegisterRxCallback);
ORVANE_EXPORT_MATCHES(phcRegisterStatusCallback);
ORVANE_EXPORT_MATCHES(phcTxBusInit);
ORVANE_EXPORT_MATCHES(phcTx);
ORVANE_EXPORT_MATCHES(phcScheduleFrame);
ORVANE_EXPORT_MATCHES(phcTxFrame);
ORVANE_EXPORT_MATCHES(phcObjectDesc);
ORVANE_EXPORT_MATCHES(phcDeviceGroup);
ORVANE_EXPORT_MATCHES(phcDeviceChecksum);
ORVANE_EXPORT_MATCHES(phcClearQueue);
ORVANE_EXPORT_MATCHES(phcPassToken);
ORVANE_EXPORT_MATCHES(phcItemsInQueue);
ORVANE_EXPORT_MATCHES(phcVersion);
ORVANE_EXPORT_MATCHES(phcActiveTime);
ORVANE_EXPORT_MATCHES(ksCacheMaxFrameLength);
ORVANE_EXPORT_MATCHES(phcFastConnect);
ORVANE_EXPORT_MATCHES(phcBaudrate);
ORVANE_EXPORT_MATCHES(phcDeviceInformationClear);
ORVANE_EXPORT_MATCHES(ksWriteSize);
ORVANE_EXPORT_MATCHES(ksSetProtocol);
ORVANE_EXPORT_MATCHES(ksCacheMaskClear);
ORVANE_EXPORT_MATCHES(ksCacheRead);
ORVANE_EXPORT_MATCHES(ksCacheRequest);
ORVANE_EXPORT_MATCHES(ksCacheRequestClear);
ORVANE_EXPORT_MATCHES(ksCacheMask);
ORVANE_EXPORT_MATCHES(ksCacheWrite);
ORVANE_EXPORT_MATCHES(ksFlashAdd);
ORVANE_EXPORT_MATCHES(ksFlashRequest);
ORVANE_EXPORT_MATCHES(ksFlashRead);
#undef ORVANE_EXPORT_MATCHES

// The copy is needed because ForEachExport is not const. The lambda adds one for each non-null
// pointer, so the result runs from 0 to 38.
int TBusExportTable::ResolvedCount() const {
    TBusExportTable table = *this;
    int count = 0;
    table.ForEachExport([&](const char*, auto pointer) { count += pointer != nullptr ? 1 : 0; });
    return count;
}

}  // namespace orvane
