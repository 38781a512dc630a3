// The update cycle with its screen: one UpdateTimerTimer run over 1,000 active watches of
// every kind whose values all change, drawn by their offscreen element widgets (budget
// 5 ms, 5 % of the 100 ms period), and one repaint of that screen (budget 16 ms, a frame
// at 60 Hz).
#include "BenchScreen.h"
#include "../OffscreenMain.h"

#include "elements/ElementWidgets.h"
#include "elements/VisualElementHost.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace orvane::bench {
namespace {

class TBenchElementHost : public TVisualElementHost {
public:
    QList<TKSVisualElement*>& SelectedElements() override { return selected_; }
    TScreenBounds ScreenBounds() override { return {}; }
    int UserLevel() override { return 2; }
    TDisplayUnits Units() override { return {1, 1, 0}; }

private:
    QList<TKSVisualElement*> selected_;
};

// The watches in five columns, each with its widget.
struct TBenchWindow {
    TBenchWindow() {
        canvas.resize(1280, (kBenchWatches / 5) * 22);
        for (int i = 0; i < kBenchWatches; ++i) {
            TSetData& record = screen.active[i]->DataRecord;
            PlaceWatch(record, i);
            widgets.Created(*screen.active[i])->setGeometry(record.Left, record.Top, record.Width, record.Height);
        }
        canvas.show();
    }

    TBenchScreen screen;
    TBenchElementHost host;
    QWidget canvas;
    TElementWidgets widgets{host, canvas};
    TUpdateCycle cycle{screen.bus, screen.host, screen.devices, screen.active, screen.passive, screen.clock,
                       TPollingSinks{&widgets, nullptr, nullptr, nullptr}};
};

void BM_UpdateTimerTimerWithElements(benchmark::State& state) {
    TBenchWindow window;
    for (auto _ : state) {
        window.screen.ChangeValues();
        window.cycle.UpdateTimerTimer();
        window.screen.clock.Advance(100);
        // The program's event loop runs between two runs (the repaint is measured below).
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBenchWatches);
}
BENCHMARK(BM_UpdateTimerTimerWithElements)->Unit(benchmark::kMillisecond);

// The visible part of the screen (1,280 × 800) painted once after a run changed every value.
void BM_RepaintScreen(benchmark::State& state) {
    TBenchWindow window;
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        window.screen.ChangeValues();
        window.cycle.UpdateTimerTimer();
        window.screen.clock.Advance(100);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.canvas.render(&frame, QPoint(), QRegion(0, 0, 1280, 800));
    }
}
BENCHMARK(BM_RepaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench

int main(int argc, char** argv) {
    return orvane::bench::RunOffscreenBenchmarks(argc, argv);
}
