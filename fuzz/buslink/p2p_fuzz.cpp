// The point-to-point protocol against a device that answers with arbitrary bytes: the
// port search, the identity questions, queued frames and cache requests of every kind.
// The first part of the input is the queued work, the rest is what the device sends.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "library_state.h"
#include "point_to_point.h"

namespace {

using namespace buslink;

class RandomDevice final : public Transport {
public:
    RandomDevice(const uint8_t* bytes, size_t count) : bytes_(bytes, bytes + count) {}
    OpenResult open(OpenMode, uint32_t) override {
        open_ = true;
        return OpenResult::Opened;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void purge() override {}
    size_t write(const uint8_t*, size_t count) override { return count; }
    size_t read(uint8_t* buffer, size_t count) override {
        const size_t n = std::min(count, bytes_.size());
        std::copy_n(bytes_.begin(), n, buffer);
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    LineStatus status() override { return {!open_, false, std::min<size_t>(bytes_.size(), 1), 0}; }
    void setBreak(bool) override {}
    int pollHandle() const override { return -1; }
    bool retriesAfterLoss() const override { return true; }

private:
    bool open_ = false;
    std::deque<uint8_t> bytes_;
};

class NoSleep final : public Sleeper {
public:
    void sleep(Millis) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    LibraryState state;
    state.settings.ownAddress = 14;
    MemoryCache& cache = state.cache;
    cache.online();

    // Queued work: records of OBJ, length and that many data bytes.
    const size_t workSize = std::min<size_t>(data[0], size - 1);
    const uint8_t* work = data + 1;
    for (size_t at = 0; at + 2 <= workSize;) {
        const size_t length = std::min<size_t>(work[at + 1] % 8, workSize - at - 2);
        state.queue.push({0, 14, work[at], {work + at + 2, work + at + 2 + length}});
        at += 2 + length;
    }
    cache.request(0, 0, 0x10, 4);
    cache.request(1, 0, 0x1F0, 200);
    cache.request(2, 0, 0xF8, 16);

    const uint8_t* line = data + 1 + workSize;
    const size_t lineSize = size - 1 - workSize;
    NoSleep sleeper;
    std::atomic<bool> stop{false};
    PointToPoint protocol(
        state.pointToPointParts([&](uint32_t index) -> std::unique_ptr<Transport> {
            if (index != 0) {
                return nullptr;
            }
            return std::make_unique<RandomDevice>(line, lineSize);
        }),
        sleeper, stop);
    protocol.begin();
    for (int cycle = 0; cycle < 12; ++cycle) {
        protocol.cycle();
    }
    protocol.end();
    cache.offline();
    return 0;
}
