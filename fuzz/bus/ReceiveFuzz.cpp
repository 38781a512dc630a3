// Any bytes as what the library reports: a sequence of frames (any addresses, objects,
// lengths, data and time stamps) and status events (any numbers, texts or none) goes
// through the callbacks' handler with the monitor listening, and the GUI side drains the
// monitor buffer and formats every row and its dump. Nothing may crash, and every frame's monitor line shows its own length.
#include "bus/DetachedCallbacks.h"
#include "bus/MonitorModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace orvane;

// Reads the input front to back; past its end every byte is 0.
class TReader {
public:
    TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    const std::uint8_t* Take(std::size_t count) {
        const std::uint8_t* start = data_ + std::min(at_, size_);
        at_ += count;
        return start;
    }
    std::size_t Left() const { return at_ < size_ ? size_ - at_ : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TDetachedCallbacks callbacks;
    TBusCallbackHandler& handler = callbacks.Handler;
    callbacks.State.MonitorListening = true;
    std::vector<std::size_t> lengths;
    TReader input(data, size);
    while (!input.AtEnd()) {
        const std::uint8_t kind = input.Byte();
        if (kind & 1) {  // a status event, with a text when bit 1 is set
            const std::uint32_t low = input.Byte();
            const std::uint32_t event = low | static_cast<std::uint32_t>(input.Byte()) << 8;
            const std::uint8_t textLength = input.Byte();
            const std::size_t taken = std::min<std::size_t>(textLength, input.Left());
            const std::string text(reinterpret_cast<const char*>(input.Take(taken)), taken);
            handler.OnStatus(input.Byte(), event, (kind & 2) ? text.c_str() : nullptr);
            continue;
        }
        const std::uint8_t da = input.Byte(), sa = input.Byte(), obj = input.Byte();
        std::uint8_t stamp[8] = {};
        const bool stamped = (kind & 2) != 0;
        for (std::uint8_t& byte : stamp) byte = stamped ? input.Byte() : 0;
        const std::size_t length = std::min<std::size_t>(input.Byte(), input.Left());
        const std::uint8_t* bytes = input.Take(length);
        handler.OnFrame(stamped ? stamp : nullptr, da, sa, obj, static_cast<std::uint32_t>(length),
                        bytes, input.Byte());
        lengths.push_back(length);
    }
    TMonitorModel model(SystemClock());
    TCapturedBatch batch;
    callbacks.State.Monitor.Take(batch);
    model.Append(batch);
    std::size_t frame = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const TMonitorLine line = model.Line(row);
        model.Dump(row);
        if (line.L.isEmpty())
            continue;
        if (frame >= lengths.size() ||
            line.L != QStringLiteral("%1").arg(lengths[frame++], 4, 16, QLatin1Char('0')))
            std::abort();
    }
    return 0;
}
