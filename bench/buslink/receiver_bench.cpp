// Bytes per second of back-to-back frames cut, checked and handed up by the link's
// receive path, against the line rate of 115,200 baud (11 bit times per byte).
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "engine.h"
#include "frame.h"
#include "memory_transport.h"
#include "object_codes.h"

namespace buslink {
namespace {

constexpr double kLineRate115200 = 115200.0 / 11.0;  // bytes per second

class CountingListener final : public LinkListener {
public:
    void frameReceived(const FrameView& frame, Millis) override { bytes += frame.size(); }
    void busReset(Millis) override {}
    void requestGivenUp(const GivenUpRequest&, Millis) override {}
    void status(StatusEvent, uint32_t) override {}
    size_t bytes = 0;
};

class FixedClock final : public Clock {
public:
    Millis now() const override { return 1000; }
};

// A polling conversation: READ_RAM requests and their 32-byte answers, with tokens.
std::vector<uint8_t> conversation(size_t rounds) {
    std::vector<uint8_t> line;
    const std::vector<uint8_t> request{0x01, 0x00, 0x00, 0x20};
    const std::vector<uint8_t> answer(32, 0x5A);
    for (size_t i = 0; i < rounds; ++i) {
        for (const auto& frame : {encodeFrame(0x01, 0x0E, obj::kReadRam, request.data(), 4),
                                  encodeFrame(0x0E, 0x01, 0x02, answer.data(), 32),
                                  encodeFrame(0x02, 0x0E, obj::kToken, nullptr, 0),
                                  encodeFrame(0x0E, 0x02, obj::kTokenAck, nullptr, 0)}) {
            line.insert(line.end(), frame.begin(), frame.end());
        }
    }
    return line;
}

void BM_ReceiveBackToBackFrames(benchmark::State& state) {
    MemoryTransport transport;
    Settings settings;
    Statistics statistics;
    FixedClock clock;
    CountingListener listener;
    std::atomic<bool> stop{false};
    Engine engine(transport, settings, statistics, clock, listener, stop);
    const std::vector<uint8_t> line = conversation(256);
    for (auto _ : state) {
        // Taken in the worker's portions of at most 512 bytes.
        for (size_t offset = 0; offset < line.size(); offset += Engine::kBytesPerPoll) {
            const size_t n = std::min(Engine::kBytesPerPoll, line.size() - offset);
            engine.link().feed(line.data() + offset, n, 1000);
        }
    }
    if (listener.bytes != line.size() * state.iterations()) {
        state.SkipWithError("frames lost");
    }
    const auto bytes = static_cast<double>(line.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["x_line_rate_115200"] =
        benchmark::Counter(bytes / kLineRate115200, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveBackToBackFrames);

}  // namespace
}  // namespace buslink

BENCHMARK_MAIN();
