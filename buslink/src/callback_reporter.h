// Reports what the link hands up to the program's two callbacks: every good frame to the
// receive callback, bus resets and link events to the status callback. The protocol
// handler takes this place once token passing is built; it reports the same way.
#pragma once

#include <atomic>

#include "buslink.h"
#include "link_listener.h"

namespace buslink {

enum : uint32_t { kEventRequestGivenUp = 4 };

class CallbackReporter final : public LinkListener {
public:
    void setRxCallback(PhcRxCallback callback) { rx_.store(callback); }
    void setStatusCallback(PhcStatusCallback callback) { status_.store(callback); }
    void clearCallbacks() {
        rx_.store(nullptr);
        status_.store(nullptr);
    }

    void frameReceived(const FrameView& frame, Millis now) override;
    void busReset(Millis now) override;
    void requestGivenUp(const GivenUpRequest& request, Millis now) override;
    void status(StatusEvent event, uint32_t value) override;

private:
    void report(uint32_t event, uint32_t value);

    std::atomic<PhcRxCallback> rx_{nullptr};
    std::atomic<PhcStatusCallback> status_{nullptr};
};

}  // namespace buslink
