// The communication monitor on the GUI thread: one drain of a quarter second of a saturated
// 115,200-baud line (about 436 frames) into a model already at its row cap, the texts of
// one screen of rows, and the hex dump of the longest frame.
#include "bus/MonitorModel.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// Integer division of 1745 frames per second by four: 436 frames per quarter-second drain.
constexpr int kFramesPerDrain = 1745 / 4;
constexpr std::uint32_t kFrameData = 16;

// Clears the batch first, so reusing one batch never piles up rows. Each row's DataOffset is the
// size of Data before its 16 bytes are added, so row i's bytes start at 16*i (row 2 at 32). DA
// alternates between 14 and 1.
void FillBatch(TCapturedBatch& batch, int frames) {
    batch.Clear();
    for (int i = 0; i < frames; ++i) {
        TCapturedRow row;
        row.DA = static_cast<std::uint8_t>(i % 2 == 0 ? 14 : 1);
        row.SA = 1;
        row.OBJ = 0x02;
        row.Length = kFrameData;
        row.DataOffset = static_cast<std::uint32_t>(batch.Data.size());
        batch.Data.insert(batch.Data.end(), kFrameData, static_cast<std::uint8_t>(i));
        batch.Rows.push_back(row);
    }
}

// Built once and never deleted, so every benchmark in this file shares the same filled model.
TMonitorModel& FullModel() {
    static TMonitorModel* model = [] {
        auto* full = new TMonitorModel(SystemClock());
        TCapturedBatch batch;
        // Appends batches of 10,000 until the count reaches 995,000, which takes about 100
        // appends.
        while (full->rowCount() < 995'000) {
            FillBatch(batch, 10'000);
            full->Append(batch);
        }
        return full;
    }();
    return *model;
}

void BM_DrainQuarterSecondIntoFullModel(benchmark::State& state) {
    TMonitorModel& model = FullModel();
    TCapturedBatch batch;
    for (auto _ : state) {
        // Building the batch is left out of the timing, so only Append is measured.
        state.PauseTiming();
        FillBatch(batch, kFramesPerDrain);
        state.ResumeTiming();
        model.Append(batch);
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerDrain);
    // Reports the row count after all drains, which shows where the model settles once full.
    state.counters["rows"] = static_cast<double>(model.rowCount());
}

void BM_TextsOfOneScreen(benchmark::State& state) {
    TMonitorModel& model = FullModel();
    constexpr int kVisibleRows = 40;
    for (auto _ : state) {
        const int last = model.rowCount() - 1;
        // Reads every column of rows last-40 through last, the bottom of the model where new
        // frames arrive.
        for (int row = last - kVisibleRows; row <= last; ++row)
            for (int column = 0; column < TMonitorModel::kColumns; ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
    }
}

void BM_HexDumpOfTheLongestFrame(benchmark::State& state) {
    std::vector<std::uint8_t> data(4090);
    // Bytes count up and wrap at 256, so every byte value appears in the dump.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
    for (auto _ : state) benchmark::DoNotOptimize(hexDump(16, 4090, data.data()));
}

BENCHMARK(BM_DrainQuarterSecondIntoFullModel);
BENCHMARK(BM_TextsOfOneScreen);
BENCHMARK(BM_HexDumpOfTheLongestFrame);

}  // namespace

BENCHMARK_MAIN();
