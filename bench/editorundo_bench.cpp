// Undo and redo on the large generated diagram (2 x 1,000 trains): recording the step of one
// typed time, undoing and redoing it, the same for a 100-train deletion, and the memory the steps
// take (counters: bytes per step, bytes for 100 steps, the document's size).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/undohistory.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

struct Fixture {
    ChartCoreInterface core;
    Fixture() { diagramgen::Generate(diagramgen::LargeDiagram(1), core); }
    // A timed entry of a train in the middle of the down list, moved by a minute either way.
    TimetableItem& Entry() {
        TrainItem& train = *core.GetTrainInfo().GetTrain(true, core.GetTrainInfo().GetTrainCount(true) / 2);
        for (const std::string& name : core.GetAllStationNames())
            if (TimetableItem* item = train.GetTimetableItem(name); item && !item->Time().IsEmpty()) return *item;
        std::abort();
    }
    void TypeTime(int step) {
        TimetableItem& item = Entry();
        item.SetTime(item.Time() + TimeSpan::FromMinutes(step % 2 == 0 ? 1 : -1));
        core.SetModified(true);
    }
    // Deletes 100 down trains from the middle of the list, as the diagram's delete does.
    void Delete100() {
        std::vector<TrainItem*> trains;
        const int from = core.GetTrainInfo().GetTrainCount(true) / 3;
        for (int i = from; i < from + 100; ++i) trains.push_back(core.GetTrainInfo().GetTrain(true, i));
        core.OnDeleteTrainsContextMenu(true, trains);
    }
};

std::size_t DocumentBytes(const ChartCoreInterface& core) {
    std::string bytes, error;
    diagramdocument::FileBytes(*core.GetXmlDocument(), bytes, error);
    return bytes.size();
}

// The history holds one copy of the document besides its steps.
void SetCounters(benchmark::State& state, const ChartCoreInterface& core, std::size_t perStep, std::size_t hundred) {
    const std::size_t document = DocumentBytes(core);
    state.counters["trains"] = core.GetTrainInfo().GetTrainCount(true) + core.GetTrainInfo().GetTrainCount(false);
    state.counters["step_bytes"] = static_cast<double>(perStep);
    state.counters["100_steps_bytes"] = static_cast<double>(hundred);
    state.counters["document_bytes"] = static_cast<double>(document);
}

// What every command costs: the document's bytes after it, compared with the state before.
void BM_RecordTypedTime(benchmark::State& state) {
    Fixture f;
    UndoHistory history(f.core);
    history.Reset();
    int step = 0;
    for (auto _ : state) {
        f.TypeTime(step++);
        benchmark::DoNotOptimize(history.Record("時刻の入力"));
    }
    // 100 steps of typed times, held at once.
    UndoHistory hundred(f.core);
    hundred.Reset();
    for (int i = 0; i < 100; ++i) {
        f.TypeTime(i);
        hundred.Record("時刻の入力");
    }
    SetCounters(state, f.core, hundred.ByteSize() / 100, hundred.ByteSize());
}
BENCHMARK(BM_RecordTypedTime)->Unit(benchmark::kMillisecond);

// One undo and one redo of a typed time per iteration.
void BM_UndoRedoTypedTime(benchmark::State& state) {
    Fixture f;
    UndoHistory history(f.core);
    history.Reset();
    f.TypeTime(0);
    history.Record("時刻の入力");
    for (auto _ : state) {
        if (!history.Undo() || !history.Redo()) state.SkipWithError("undo or redo failed");
    }
    state.SetItemsProcessed(state.iterations() * 2);  // steps
    SetCounters(state, f.core, history.ByteSize(), 100 * history.ByteSize());
}
BENCHMARK(BM_UndoRedoTypedTime)->Unit(benchmark::kMillisecond);

// One undo and one redo of a deletion of 100 trains per iteration.
void BM_UndoRedoDelete100(benchmark::State& state) {
    Fixture f;
    UndoHistory history(f.core);
    history.Reset();
    f.Delete100();
    history.Record("列車の削除");
    for (auto _ : state) {
        if (!history.Undo() || !history.Redo()) state.SkipWithError("undo or redo failed");
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // Ten such deletions in a row (1,000 trains) show how the steps add up.
    Fixture g;
    UndoHistory ten(g.core);
    ten.Reset();
    for (int i = 0; i < 9; ++i) {
        g.Delete100();
        ten.Record("列車の削除");
    }
    // 100 such steps cannot follow one another on 1,000 down trains: the figure is 100 times one.
    SetCounters(state, f.core, history.ByteSize(), 100 * history.ByteSize());
    state.counters["9_deletes_bytes"] = static_cast<double>(ten.ByteSize());
}
BENCHMARK(BM_UndoRedoDelete100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarik

BENCHMARK_MAIN();
