// One update cycle's worth of output formulas: 1,000 trees built, evaluated and freed.
#include "watches/DisplayUnits.h"
#include "watches/Formula.h"

#include <benchmark/benchmark.h>
#include <QStringList>

namespace {

// Output formulas as projects carry them, prepared for display as the update cycle
// prepares them.
QStringList TypicalFormulas() {
    const QStringList shapes{
        QStringLiteral("x"),
        QStringLiteral("(x/2)-10 temperature"),
        QStringLiteral("(256*x+y)/512-10"),
        QStringLiteral("x*0.1 pressure"),
        QStringLiteral("(x>0)*(255-x)*60"),
        QStringLiteral("(x*256+y)/10 flow"),
        QStringLiteral("x and 15"),
        QStringLiteral("round((x*256+y)*0.0625)"),
    };
    const orvane::TDisplayUnits units{1, 1, 1};
    QStringList formulas;
    for (int i = 0; i < 1000; ++i)
        formulas << orvane::PrepareOutputFormula(shapes[i % shapes.size()], units);
    return formulas;
}

void BM_UpdateCycleFormulas(benchmark::State& state) {
    const QStringList formulas = TypicalFormulas();
    for (auto _ : state) {
        double sum = 0;
        for (const QString& text : formulas) {
            orvane::TFormulaTree tree = orvane::CreateFormulaTree(text);
            sum += orvane::EvaluateFormulaTree(*tree, 50, 20, 0);
            orvane::FreeFormulaTree(tree);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * formulas.size());
}

BENCHMARK(BM_UpdateCycleFormulas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
