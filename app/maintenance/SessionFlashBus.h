// The flash area of the bus library through the bus session. While it lives it holds the
// session's long-operation guard, so a restart waits for the readout.
#pragma once

#include "bus/BusSession.h"
#include "maintenance/FlashBus.h"

namespace orvane {

class TSessionFlashBus : public TFlashBus {
public:
    explicit TSessionFlashBus(TBusSession& session) : session_(session), guard_(session) {}

    bool ClearRequests(bool wait) override;
    bool Request(int device, std::int64_t address, std::int64_t length, int chunk) override;
    int Read(int device, std::int64_t address, std::int64_t length, std::uint8_t* buffer) override;
    int ItemsInQueue() override;
    void ClearQueue() override;

private:
    TBusSession& session_;
    TBusSession::TLongOperationGuard guard_;
};

}  // namespace orvane
