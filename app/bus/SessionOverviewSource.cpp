/*
 * Reads the overview's facts from the bus session on every call, with nothing kept between calls.
 */
#include "bus/SessionOverviewSource.h"

#include "bus/BusSession.h"

#include <QCoreApplication>

namespace orvane {

namespace {
constexpr int kNoMasterKnown = 255;
}

std::uint32_t TSessionOverviewSource::DeviceChecksum(int busAddress) {
    if (busAddress < 0)
        return 0;
    return session_.Library().phcDeviceChecksum(static_cast<std::uint32_t>(busAddress));
}

int TSessionOverviewSource::OwnBusAddress() {
    return session_.Comm().mmpMYA;
}

int TSessionOverviewSource::TokenHolder() {
    const int master = session_.Comm().activeMaster.load();
    // -1 while disconnected, or while activeMaster still holds 255, the value for no known master.
    return session_.Comm().Connected && master != kNoMasterKnown ? master : -1;
}

QString TSessionOverviewSource::ProgramVersion() {
    return QCoreApplication::applicationVersion();
}

}  // namespace orvane
