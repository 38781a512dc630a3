/*
 * Holds one installed progress sink as a raw, unowned pointer; Progress returns it, or a static
 * sink that ignores every call when none is installed, and SetProgressSink swaps it and returns
 * the previous one.
 */
#include "platform/ProgressSink.h"

#include <utility>

namespace orvane {

namespace {

class TNoProgress : public TProgressSink {
public:
    void Open(const QString&) override {}
    void AddLog(const QString&) override {}
    void SetPosition(int) override {}
    void Close() override {}
};

TProgressSink*& Installed() {
    static TProgressSink* sink = nullptr;
    return sink;
}

}  // namespace

TProgressSink& Progress() {
    static TNoProgress none;
    return Installed() ? *Installed() : none;
}

TProgressSink* SetProgressSink(TProgressSink* sink) {
    return std::exchange(Installed(), sink);
}

}  // namespace orvane
