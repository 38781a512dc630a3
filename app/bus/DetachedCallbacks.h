// The callbacks' handler on its own, outside a session, with the state it writes and the
// queue it fills: for replaying what a library reported (benchmarks, fuzzing, recorded
// traces). Without a library source no library is loaded and the identity answers go
// nowhere.
#pragma once

#include "bus/BusCallbacks.h"

#include <memory>

namespace orvane {

class TDetachedCallbacks : private TKSCommunicationOwner {
public:
    explicit TDetachedCallbacks(std::unique_ptr<TBusLibrarySource> library = nullptr,
                                const TClock& clock = SystemClock());

private:
    bool hasLibrary_;  // before Library: it is set from the source Library takes

public:
    TBusLibrary Library;
    TSessionState State;
    TBusWorkQueue Queue;
    TKSCommunication Comm;
    TBusCallbackHandler Handler;

private:
    void ConnectionStarting() override {}
    void RegisterCallbacks() override {}
    void SetCheckCommunicationInterval(int) override {}
    void RedrawIndicator() override {}
};

}  // namespace orvane
