// The editor's diagram on the large generated diagram (2,000 trains): building the geometry,
// painting a screenful and the whole drawing through the Qt canvas, and picking a train.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "qt/qtports.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

// Times rebuilding, painting and picking on one drawing of a generated diagram, shared by the
// benchmarks and built on first use. The two painting benchmarks choose a visible rectangle and
// hand it to a common routine that renders into an off-screen image. The program's entry point
// must create the Qt application before the benchmarks run.
struct Fixture {
    ChartCoreInterface core;
    std::unique_ptr<DiagramDrawing> drawing;
    Fixture() {
        diagramgen::Generate(diagramgen::LargeDiagram(1), core);
        drawing = std::make_unique<DiagramDrawing>(core);
        drawing->Rebuild();
    }
};

Fixture& Large() {
    static Fixture f;
    return f;
}

void BM_Rebuild(benchmark::State& state) {
    Fixture& f = Large();
    for (auto _ : state) f.drawing->Rebuild();
    state.counters["trains"] = f.core.GetTrainInfo().GetTrainCount(true) + f.core.GetTrainInfo().GetTrainCount(false);
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void DrawInto(benchmark::State& state, RectF visible, bool antialiasing = true) {
    Fixture& f = Large();
    // Allocated once outside the timing; clearing it and setting up the painter are timed with
    // each pass.
    QImage image(static_cast<int>(visible.width), static_cast<int>(visible.height), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing);
        // Moves the top-left corner of the visible rectangle to pixel (0, 0) of the image.
        painter.translate(-visible.x, -visible.y);
        qt::QtCanvas canvas(painter);
        f.drawing->Draw(canvas, visible, DiagramSelection{});
    }
    state.counters["drawn"] = f.drawing->LastDrawnTrainCount();
}

// A 1600 x 900 screen at noon, half-way down the route.
void BM_DrawScreen(benchmark::State& state) {
    Fixture& f = Large();
    // Half of the 1600 width to the left of noon, which puts noon in the middle.
    const float x = f.drawing->XOfHours(12.0f) - 800.0f;
    // Clamped for drawings lower than the screen: a height of 700 gives 350 - 450 = -100, so 0 is
    // used.
    const float y = std::max(0.0f, f.drawing->Height() / 2 - 450.0f);
    DrawInto(state, RectF{x, y, 1600.0f, 900.0f}, state.range(0) != 0);
}
// Argument: antialiasing on (1) or off (0).
BENCHMARK(BM_DrawScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawWhole(benchmark::State& state) {
    Fixture& f = Large();
    DrawInto(state, RectF{0, 0, f.drawing->Width(), f.drawing->Height()});
}
// The iteration count is fixed at three instead of being chosen by the library.
BENCHMARK(BM_DrawWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindTrainAt(benchmark::State& state) {
    Fixture& f = Large();
    const TrainItem* train = f.core.GetTrainInfo().GetTrain(true, f.core.GetTrainInfo().GetTrainCount(true) / 2);
    const auto lines = f.drawing->TrainPolylines(*train);
    // Aims at the middle of the train's first segment: ends (10, 20) and (30, 60) give (20, 40). A
    // train without polylines falls back to noon at mid-height.
    const PointF at = lines.empty() ? PointF{f.drawing->XOfHours(12.0f), f.drawing->Height() / 2}
                                    : PointF{(lines[0][0].x + lines[0][1].x) / 2, (lines[0][0].y + lines[0][1].y) / 2};
    for (auto _ : state) benchmark::DoNotOptimize(f.drawing->FindTrainAt(at));
}
BENCHMARK(BM_FindTrainAt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarik

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform when constructed; a value
    // already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
