// The timetable grids on a large generated diagram (100 stations, 1,000 trains per direction):
// building the rows, filling one visible screen of a view, and reading a whole train column.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <memory>

#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

ChartCoreInterface& LargeCore() {
    static const std::unique_ptr<ChartCoreInterface> core = [] {
        auto c = std::make_unique<ChartCoreInterface>();
        diagramgen::Generate(diagramgen::LargeDiagram(1), *c);
        return c;
    }();
    return *core;
}

void BM_LayoutBuild(benchmark::State& state) {
    ChartCoreInterface& core = LargeCore();
    TimetableGridLayout layout;
    for (auto _ : state) {
        layout.Build(core, true);
        benchmark::DoNotOptimize(layout.RowCount());
    }
    state.counters["rows"] = layout.RowCount();
}
BENCHMARK(BM_LayoutBuild)->Unit(benchmark::kMicrosecond);

void BM_ModelRebuild(benchmark::State& state) {
    ChartCoreInterface& core = LargeCore();
    TimetableGridModel model(core, true);
    for (auto _ : state) {
        model.Rebuild();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["columns"] = model.columnCount();
}
BENCHMARK(BM_ModelRebuild)->Unit(benchmark::kMicrosecond);

// One screen of the editor's grid: every visible cell is asked for its text, colours and
// alignment, and painted. The arg scrolls the view to the middle of the trains (1) or not (0).
void BM_FillScreen(benchmark::State& state) {
    ChartCoreInterface& core = LargeCore();
    TimetableGridModel model(core, true);
    QTableView view;
    view.setModel(&model);
    view.resize(1600, 900);
    view.horizontalHeader()->setDefaultSectionSize(48);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.show();
    QApplication::processEvents();
    if (state.range(0) == 1) view.scrollTo(model.index(model.rowCount() / 2, model.columnCount() / 2));
    QApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The texts of one train column, as a view or the grid commands read it.
void BM_ColumnData(benchmark::State& state) {
    ChartCoreInterface& core = LargeCore();
    TimetableGridModel model(core, true);
    const int column = model.columnCount() / 2;
    const int rows = model.rowCount();
    for (auto _ : state) {
        for (int row = 0; row < rows; ++row) {
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ColumnData)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarik

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
