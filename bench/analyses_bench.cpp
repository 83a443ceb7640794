// Derived information and the crossing and stop time analyses on the large generated diagram.
#include <benchmark/benchmark.h>

#include <memory>

#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tools/diagramgen/diagramgen.h"

namespace {

using namespace velmarik;

// Times the derivation step and two analyses on one generated diagram that the three benchmarks
// share. The diagram is generated before the derived data is built from it, and that data is
// initialised here once, so the analyses can run in any order or alone.
struct Large {
    ChartCoreInterface core;
    std::unique_ptr<TempChartCoreInterface> temp;
    Large() {
        diagramgen::Generate(diagramgen::LargeDiagram(1), core);
        temp = std::make_unique<TempChartCoreInterface>(core);
        temp->InitializeTempChartCore();
    }
};

Large& Diagram() {
    // Built on the first call and kept for the process. Each benchmark calls this before its loop,
    // which keeps generation out of the timings.
    static Large large;
    return large;
}

void BM_InitializeTempChartCore(benchmark::State& state) {
    Large& d = Diagram();
    // The constructor has already initialised this object, so each pass repeats the derivation on
    // an existing one.
    for (auto _ : state) d.temp->InitializeTempChartCore();
    int stations = 0;
    for (const auto& l : d.core.GetLineInfoList()) stations += static_cast<int>(l->GetStationInfo().GetStationNames().size());
    state.counters["lines"] = static_cast<double>(d.core.GetLineInfoList().size());
    state.counters["stations"] = stations;
    state.counters["down"] = static_cast<double>(d.core.GetTrainInfo().GetTrains(true).size());
    state.counters["up"] = static_cast<double>(d.core.GetTrainInfo().GetTrains(false).size());
}
BENCHMARK(BM_InitializeTempChartCore)->Unit(benchmark::kMillisecond);

void BM_TrainCrossingAnalysis(benchmark::State& state) {
    Large& d = Diagram();
    for (auto _ : state) {
        // A new analysis per pass puts its construction and destruction inside the timing.
        TrainCrossingAnalysis analysis(d.core, *d.temp);
        analysis.StartAnalysis(true, nullptr);
        benchmark::DoNotOptimize(analysis.GetFinalScore());
        // Read inside the loop because the analysis ends with the iteration; the last pass's
        // values are reported.
        state.counters["too_near"] = analysis.GetTooNearResultCount();
        state.counters["siding"] = analysis.GetIncorrectSidingResultCount();
        state.counters["exchange"] = analysis.GetIncorrectExchangeResultCount();
    }
}
BENCHMARK(BM_TrainCrossingAnalysis)->Unit(benchmark::kMillisecond);

void BM_StopTimeAnalysis(benchmark::State& state) {
    Large& d = Diagram();
    for (auto _ : state) {
        StopTimeAnalysis analysis(d.core, *d.temp);
        analysis.StartAnalysis(d.core.ATrnInfo());
        benchmark::DoNotOptimize(analysis.GetTrainIDsForThisContactType(TrainContactType::SingleSidingType));
        // Starts at zero each pass, so the counter holds one pass's total, not a running sum.
        int items = 0;
        for (bool down : {true, false})
            for (const auto& t : d.core.GetTrainInfo().GetTrains(down)) items += analysis.GetTotalResultCount(t->ID());
        state.counters["stops"] = items;
    }
}
BENCHMARK(BM_StopTimeAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
