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
    static Large large;
    return large;
}

void BM_InitializeTempChartCore(benchmark::State& state) {
    Large& d = Diagram();
    for (auto _ : state) d.temp->InitializeTempChartCore();
}
BENCHMARK(BM_InitializeTempChartCore)->Unit(benchmark::kMillisecond);

void BM_TrainCrossingAnalysis(benchmark::State& state) {
    Large& d = Diagram();
    for (auto _ : state) {
        TrainCrossingAnalysis analysis(d.core, *d.temp);
        analysis.StartAnalysis(true, nullptr);
        benchmark::DoNotOptimize(analysis.GetFinalScore());
    }
}
BENCHMARK(BM_TrainCrossingAnalysis)->Unit(benchmark::kMillisecond);

void BM_StopTimeAnalysis(benchmark::State& state) {
    Large& d = Diagram();
    for (auto _ : state) {
        StopTimeAnalysis analysis(d.core, *d.temp);
        analysis.StartAnalysis(d.core.ATrnInfo());
        benchmark::DoNotOptimize(analysis.GetTrainIDsForThisContactType(TrainContactType::SingleSidingType));
    }
}
BENCHMARK(BM_StopTimeAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
