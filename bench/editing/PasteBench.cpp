// Pasting 1,000 copied watches onto a screen of 1,000 watches (decode, read every line,
// plan, create), and decoding a payload against the floor: a plain UTF-16 split of the
// same bytes at the line ends.
#include "editing/Clipboard.h"
#include "editing/Paste.h"
#include "watches/WatchTypes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// Shared by the screen build and by the wrap of each watch's OutputYRef back to the first watch.
constexpr int kWatches = 1000;

// Drops every undo record, so pasting keeps no undo state.
class TNoUndo : public TUndoSink {
public:
    void AddUndoRecord(int, const QString&, TWatchModel&, const QString&, const TSetData&) override {}
};

struct TScreen {
    TScreen() {
        for (int i = 0; i < kWatches; ++i) {
            TSetData r;
            // Every third watch (i = 0, 3, 6, …) is an EEPROM value and the rest are RAM values,
            // so the payload carries both types.
            r.WatchType = i % 3 == 0 ? WatchType::E2promValue : WatchType::RamValue;
            r.Reference = QStringLiteral("RAM_VAR_%1").arg(i);
            r.Description = QStringLiteral("Flow temperature %1").arg(i);
            r.WatchID = i + 1;
            // Fifty watches to a row, 20 px apart, with rows 24 px apart; for example, i = 73
            // gives Left 10 + 23·20 = 470 and Top 10 + 1·24 = 34.
            r.Left = 10 + i % 50 * 20;
            r.Top = 10 + i / 50 * 24;
            r.FormulaOutput = QStringLiteral("x/10+y");
            // Points at the next watch and wraps at the end: i = 999 gives "RAM_VAR_0   id = 1".
            r.OutputYRef = QStringLiteral("RAM_VAR_%1   id = %2").arg((i + 1) % kWatches).arg((i + 1) % kWatches + 1);
            r.GeneralValueDescriptionList->ValueList = {QStringLiteral("0=Off"), QStringLiteral("1=On")};
            elements.CreateObject(r, -1);
        }
        // The selection holds every active watch, so the copy takes all 1,000.
        for (TWatchModel* watch : active) selection.append(watch);
    }
    TWatchList active, passive, selection;
    TValueDescriptionLists shared;
    TNoUndo undo;
    TElementHost host;
    // Declared last because it binds references to the members above, and members are built in
    // declaration order.
    TWatchElements elements{active, passive, shared, undo, host};
};

QByteArray CopiedPayload(TScreen& screen) {
    return EncodeClipboardPayload(BuildCopyPayload(screen.selection, screen.active, {}, {}));
}

void BM_Paste1000Onto1000(benchmark::State& state) {
    TScreen screen;
    const QByteArray bytes = CopiedPayload(screen);
    for (auto _ : state) {
        // The 1,000-watch target is built outside the timing, so only decode, plan and create are
        // measured, and each paste lands on a fresh screen.
        state.PauseTiming();
        TScreen target;
        state.ResumeTiming();
        const auto payload = DecodeClipboardPayload(bytes);
        const auto plan = PlanPaste(*payload, {target.shared, target.active, {}}, {},
                                    target.elements.GenerateWatchID());
        const TPasteResult result = CreatePastedWatches(*plan, target.elements, 0);
        benchmark::DoNotOptimize(result.Created.size());
    }
}
BENCHMARK(BM_Paste1000Onto1000)->Unit(benchmark::kMillisecond);

void BM_DecodePayload(benchmark::State& state) {
    TScreen screen;
    const QByteArray bytes = CopiedPayload(screen);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeClipboardPayload(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodePayload)->Unit(benchmark::kMicrosecond);

void BM_PlainUtf16Split(benchmark::State& state) {
    TScreen screen;
    const QByteArray bytes = CopiedPayload(screen);
    for (auto _ : state) {
        // The floor takes the payload as UTF-16 code units; halving the size drops any odd
        // trailing byte.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                                bytes.size() / 2);
        // Splits at the character 0x1F only, with no further decoding.
        benchmark::DoNotOptimize(text.split(QChar(0x1F)));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainUtf16Split)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
