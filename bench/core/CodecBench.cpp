// Decoding the bytes of 1,000 watches to display text, as one update cycle does.
#include "watches/ValueDecoder.h"
#include "watches/WatchModel.h"
#include "watches/WatchTypes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// Cycles eight watch shapes over 1,000 watches: watch i takes shapes[i % 8], so watch 10 is an
// EEPROM value in decimal with length 1. Its Address is its own index.
std::vector<orvane::TWatchModel> TypicalWatches() {
    // Holds type references to the WatchType constants, which are inline globals that outlive the
    // table.
    struct {
        const QString& type;
        int format;
        int length;
    } shapes[] = {
        {orvane::WatchType::RamValue, orvane::kFormatDec, 1},
        {orvane::WatchType::RamValue, orvane::kFormatHex, 2},
        {orvane::WatchType::E2promValue, orvane::kFormatDec, 1},
        {orvane::WatchType::Flag, orvane::kFormatDec, 1},
        {orvane::WatchType::RamValue, orvane::kFormatBin, 1},
        {orvane::WatchType::Gauge, orvane::kFormatDec, 1},
        {orvane::WatchType::RamValue, orvane::kFormatDec, 4},
        {orvane::WatchType::RamValue, orvane::kFormatChar, 8},
    };
    std::vector<orvane::TWatchModel> watches(1000);
    for (size_t i = 0; i < watches.size(); ++i) {
        const auto& shape = shapes[i % std::size(shapes)];
        watches[i].DataRecord.WatchType = shape.type;
        watches[i].DataRecord.Format = shape.format;
        watches[i].DataRecord.ArrayLength = shape.length;
        watches[i].DataRecord.Address = static_cast<std::uint32_t>(i);
    }
    return watches;
}

void BM_DecodeThousandWatches(benchmark::State& state) {
    std::vector<orvane::TWatchModel> watches = TypicalWatches();
    // Filled with 'A' to 'Z' repeating, so every byte is a capital letter whatever format reads
    // it.
    std::array<std::uint8_t, orvane::kRawBufferSize> buffer{};
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>('A' + i % 26);
    // Default context, shared unchanged by all decodes.
    const orvane::TCodecContext context;
    for (auto _ : state) {
        for (orvane::TWatchModel& watch : watches) {
            QString text = orvane::BufToStr(buffer, watch, context);
            benchmark::DoNotOptimize(text);
        }
    }
    // Counts each watch decoded: iterations times 1,000.
    state.SetItemsProcessed(state.iterations() * watches.size());
}

BENCHMARK(BM_DecodeThousandWatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
