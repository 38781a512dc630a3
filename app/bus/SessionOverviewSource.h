// The bus overview's facts taken from the running session: checksums from the library's
// device table, the PC's own address, and the station whose token acknowledgement was
// heard last (the token holder).
#pragma once

#include "devices/BusOverview.h"

namespace orvane {

class TBusSession;

class TSessionOverviewSource : public TBusOverviewSource {
public:
    explicit TSessionOverviewSource(TBusSession& session) : session_(session) {}

    std::uint32_t DeviceChecksum(int busAddress) override;
    int OwnBusAddress() override;
    int TokenHolder() override;
    QString ProgramVersion() override;

private:
    TBusSession& session_;
};

}  // namespace orvane
