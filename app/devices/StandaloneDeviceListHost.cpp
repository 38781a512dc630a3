/*
 * Keeps both tables on the heap and answers checksum queries from the Checksums map; an address
 * missing from the map reads as 0, an unknown device.
 */
#include "devices/StandaloneDeviceListHost.h"

namespace orvane {

TStandaloneDeviceListHost::TStandaloneDeviceListHost()
    : devices_(std::make_unique<TDeviceTable>()), global_(std::make_unique<TGlobalDeviceList>()) {}

TStandaloneDeviceListHost::~TStandaloneDeviceListHost() = default;

std::uint32_t TStandaloneDeviceListHost::DeviceChecksum(int busAddress) {
    const auto found = Checksums.find(busAddress);
    return found == Checksums.end() ? 0 : found->second;
}

}  // namespace orvane
