// The EEPROM cache of one device through the bus session. While it lives it holds the
// session's long-operation guard: restarts wait, the PC-address announcement leaves the
// update off. The link counts as lost when communication stopped or no frame (the PC's
// own echoes included) was seen for kLinkSilenceMs.
#pragma once

#include "bus/BusSession.h"
#include "maintenance/EepromBus.h"

namespace orvane {

class TSessionEepromBus : public TEepromBus {
public:
    static constexpr TMonotonicMs kLinkSilenceMs = 5'000;
    static constexpr int kEeprom = 1;

    TSessionEepromBus(TBusSession& session, int busAddress)
        : session_(session), guard_(session), busAddress_(busAddress) {}

    bool LinkUp() override;
    bool StopCache(bool wait, bool clearMasks) override;
    void Request(int address, int length) override;
    bool ReadRange(int address, int length, std::uint8_t* buffer) override;
    bool Write(int address, int length, const std::uint8_t* data) override;
    int ItemsInQueue() override;
    int FrameTimeouts() override;
    int WriteErrors() override;
    void ResetWriteErrors() override;

private:
    TBusSession& session_;
    TBusSession::TLongOperationGuard guard_;
    int busAddress_;
};

}  // namespace orvane
