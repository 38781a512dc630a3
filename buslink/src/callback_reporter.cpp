/*
 * Forwards link events to the program's two callbacks: each callback pointer is loaded once per
 * call, and a slot holding null is skipped.
 */
#include "callback_reporter.h"

namespace buslink {

void CallbackReporter::frameReceived(const FrameView& frame, Millis) {
    if (const PhcRxCallback callback = rx_.load()) {
        // The first argument is always null, and the length goes before the data pointer.
        callback(nullptr, frame.da, frame.sa, frame.obj, frame.length, frame.data, frame.check);
    }
}

void CallbackReporter::busReset(Millis) {
    report(static_cast<uint32_t>(StatusEvent::BusReset), 0);
}

void CallbackReporter::requestGivenUp(const GivenUpRequest&, Millis) {
    // The request's details are not passed on; the status callback gets only the event code and 0.
    report(kEventRequestGivenUp, 0);
}

void CallbackReporter::status(StatusEvent event, uint32_t value) {
    report(static_cast<uint32_t>(event), value);
}

void CallbackReporter::report(uint32_t event, uint32_t value) {
    // The status callback takes the value first and the event code second.
    if (const PhcStatusCallback callback = status_.load()) {
        callback(value, event, nullptr);
    }
}

}  // namespace buslink
