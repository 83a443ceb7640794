// One run of the editor's live crossing findings after an edit: the document of the diagram taken
// on the user-interface thread (the only part the user waits for), then, off that thread, reading
// it into a snapshot, deriving the siding relations and the crossing analysis of the whole diagram.
// On the largest bundled example and on the generated large diagram (2 x 1,000 trains).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramsnapshot.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

// 0: the largest bundled example, 1: the generated large diagram.
ChartCoreInterface& Diagram(int which) {
    static ChartCoreInterface example, large;
    static bool loaded[2] = {false, false};
    if (!loaded[which]) {
        if (which == 0) example.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml");
        else diagramgen::Generate(diagramgen::LargeDiagram(1), large);
        loaded[which] = true;
    }
    return which == 0 ? example : large;
}

void Label(benchmark::State& state, const ChartCoreInterface& core) {
    state.counters["trains"] = static_cast<double>(core.GetTrainInfo().GetTrainCount(true) +
                                                   core.GetTrainInfo().GetTrainCount(false));
    state.SetLabel(state.range(0) == 0 ? "velmarik_main_line.xml" : "generated 2 x 1000 trains");
}

void BM_LiveRerun(benchmark::State& state) {
    const ChartCoreInterface& core = Diagram(static_cast<int>(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto doc = DiagramSnapshot::TakeDocument(core);
        const auto found = RunCrossingCheck(*doc, true);
        findings = found ? found->size() : 0;
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
    Label(state, core);
}
BENCHMARK(BM_LiveRerun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The part on the user-interface thread alone.
void BM_LiveSnapshotDocument(benchmark::State& state) {
    const ChartCoreInterface& core = Diagram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = DiagramSnapshot::TakeDocument(core);
        benchmark::DoNotOptimize(doc);
    }
    Label(state, core);
}
BENCHMARK(BM_LiveSnapshotDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarik

BENCHMARK_MAIN();
