/*
 * Measures three things: an arrow-key move of 1,000 selected watches, undo and redo of one such
 * move, and the heap an undo list takes when filled to depth 100. Each TScreen wires
 * TWatchElements to TUndo through a TUndoRelay, and TScreenEditor moves the selection through that
 * undo. The relay must point at the undo before any element is edited.
 */
#include "editing/ScreenEditor.h"
#include "editing/Undo.h"
#include "mainwindow/ProjectFlow.h"
#include "watches/WatchTypes.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace orvane {
namespace {

// One object with no overrides serves as both the element host and the undo host.
class TQuietScreen : public TElementHost, public TUndoHost {};

// 1,000 value watches on a screen of 800 × 600 pixels, all selected.
struct TScreen {
    explicit TScreen(int count = 1000) {
        // Set in the body because undo is built after elements, which needs the relay at
        // construction.
        relay.Target = &undo;
        undo.SetUndoDepth(100);
        for (int i = 0; i < count; ++i) {
            TSetData record;
            record.WatchType = WatchType::RamValue;
            record.Reference = QStringLiteral("WATCH_%1").arg(i);
            record.Description = QStringLiteral("Watch %1:").arg(i);
            // Forty watches to a row, 10 px apart; i = 41 gives Left 110 and Top 110.
            record.Left = 100 + (i % 40) * 10;
            record.Top = 100 + (i / 40) * 10;
            record.Width = 40;
            record.Height = 20;
            record.GeneralValueDescriptionList->ValueList = QStringList{"0=off", "1=on"};
            selected << elements.CreateObject(record, -1);
        }
    }
    // The bounds and screen size are the 800 × 600 screen that each move is clamped to.
    bool Move(TArrow arrow) { return editor.Arrow(selected, arrow, false, false, {}, {0, 800, 0, 600}, {800, 600}); }

    TWatchList active, passive, selected;
    TValueDescriptionLists shared;
    TQuietScreen screen;
    TUndoRelay relay;
    TWatchElements elements{active, passive, shared, relay, screen};
    TUndo undo{elements, screen};
    TScreenEditor editor{undo, elements};
};

void BM_ArrowMoveWithGroup(benchmark::State& state) {
    TScreen screen;
    bool right = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.Move(right ? TArrow::Right : TArrow::Left));
        // Alternating right and left keeps the selection near its start, so it never drifts to the
        // screen edge across iterations.
        right = !right;
    }
    state.counters["elements"] = 1000;
}
BENCHMARK(BM_ArrowMoveWithGroup)->Unit(benchmark::kMillisecond);

void BM_UndoOrRedoOfTheMove(benchmark::State& state) {
    TScreen screen;
    // One move first gives a group to undo; alternating undo and redo keeps that single group in
    // play.
    screen.Move(TArrow::Right);
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? screen.undo.DoUndo(screen.undo.GetLastGroup("Undo"))
                                      : screen.undo.DoRedo(screen.undo.GetLastGroup("Redo")));
        undo = !undo;
    }
}
BENCHMARK(BM_UndoOrRedoOfTheMove)->Unit(benchmark::kMillisecond);

// The heap the undo list takes at depth 100 with 1,000 records per group.
void BM_UndoMemoryAtFullDepth(benchmark::State& state) {
    for (auto _ : state) {
        TScreen screen;
        // With glibc, uordblks is the number of bytes in allocated blocks. The difference across
        // the 100 moves counts everything allocated meanwhile, not only undo records.
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 100; ++i) screen.Move(i % 2 ? TArrow::Left : TArrow::Right);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["records"] = static_cast<double>(screen.undo.UndoList().size());
    }
}
// A single iteration, since each one builds a screen and performs 100 moves.
BENCHMARK(BM_UndoMemoryAtFullDepth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
