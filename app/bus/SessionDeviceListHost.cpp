/*
 * Answers the device lists' bus questions from the attached session. Before AttachSession it falls
 * back to fixed answers: checksum 0, point-to-point protocol, not running, settable address 0, and
 * Editor for the editor mode.
 */
#include "bus/SessionDeviceListHost.h"

#include "bus/BusSession.h"

namespace orvane {

std::uint32_t TSessionDeviceListHost::DeviceChecksum(int busAddress) {
    // A negative address gives 0 without asking the library.
    if (session_ == nullptr || busAddress < 0)
        return 0;
    return session_->Library().phcDeviceChecksum(static_cast<std::uint32_t>(busAddress));
}

int TSessionDeviceListHost::Protocol() {
    return session_ != nullptr ? session_->Comm().GetProtocol() : kPointToPointProtocol;
}

void TSessionDeviceListHost::StopCommunication() {
    if (session_ != nullptr)
        session_->StopCommunication();
}

bool TSessionDeviceListHost::EditorMode() {
    return session_ != nullptr ? session_->Host().EditorMode() : Editor;
}

bool TSessionDeviceListHost::CommunicationRunning() {
    return session_ != nullptr && session_->Comm().Connected;
}

std::uint32_t TSessionDeviceListHost::SettableDeviceAddress() {
    return session_ != nullptr ? static_cast<std::uint32_t>(session_->Comm().SetDeviceAddr) : 0;
}

}  // namespace orvane
