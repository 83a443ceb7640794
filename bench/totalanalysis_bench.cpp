// The total analysis on generated diagrams of doubling size (twice the stations and twice the
// trains per step), to show how its cost grows, on one thread and on every core (threads:0); and
// the riding-chance part's trip searches alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/tripanalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tools/diagramgen/diagramgen.h"
#include "utilkit/ports/busyindicator.h"

namespace velmarik {
namespace {

// Step k of the series: the large diagram of scale 1 (40 main-line stations, six branch lines of
// 20 + 5 x 10 stations, 1,000 trains per direction) times 2^k / 2, so that every step has exactly
// twice the stations (55, 110, 220, 440) and twice the trains of the one before, and step 1 is
// the large diagram itself. The branch lines keep their number and grow longer.
diagramgen::Options Step(int k) {
    diagramgen::Options o = diagramgen::LargeDiagram(1);
    o.mainStations = o.mainStations * (1 << k) / 2;
    o.branchStations = o.branchStations * (1 << k) / 2;
    o.trainsPerDirection = o.trainsPerDirection * (1 << k) / 2;
    // Double track throughout: single-track meetings of generated trains are crossing findings.
    o.singleTrackSections = false;
    return o;
}

// A generated diagram without crossing findings, so that the total analysis runs every part: the
// second train of every finding is taken out until none is left.
struct Diagram {
    ChartCoreInterface core;
    std::unique_ptr<TempChartCoreInterface> temp;
    explicit Diagram(int k, bool bWithoutCrossings = true) {
        diagramgen::Generate(Step(k), core);
        temp = std::make_unique<TempChartCoreInterface>(core);
        temp->InitializeTempChartCore();
        for (int round = 0; bWithoutCrossings && round < 20; ++round) {
            TrainCrossingAnalysis crossing(core, *temp);
            crossing.StartAnalysis(true, nullptr);
            std::set<std::string> ids;
            for (int i = 0; i < crossing.GetTooNearResultCount(); ++i) ids.insert(crossing.GetThisTooNearResult(i)->ID2());
            for (int i = 0; i < crossing.GetIncorrectSidingResultCount(); ++i)
                ids.insert(crossing.GetThisIncorrectSidingResult(i)->ID2());
            for (int i = 0; i < crossing.GetIncorrectExchangeResultCount(); ++i)
                ids.insert(crossing.GetThisIncorrectExchangeResult(i)->ID2());
            if (ids.empty()) break;
            for (const std::string& id : ids)
                if (TrainItem* t = core.GetTrainInfo().FindTrain(id)) core.GetTrainInfo().DeleteThisTrain(t);
            temp->InitializeTempChartCore();
        }
    }
};

// One urban total analysis with the default rush bands, on the first station; its final score.
int RunTotalAnalysis(Diagram& d, int threads, IBusyIndicator* status) {
    TotalAnalysis total(d.core, *d.temp, d.core.ExFuncLib());
    total.SetThreadCount(threads);
    total.StartAnalysis(true, 0, DateTime::OnReferenceDay(7, 30, 0), DateTime::OnReferenceDay(8, 30, 0),
                        DateTime::OnReferenceDay(18, 0, 0), DateTime::OnReferenceDay(19, 0, 0), {}, {}, {}, status);
    return total.GetFinalScore(d.core.dgSetting().GetTrainTypeSettings());
}

void BM_TotalAnalysis(benchmark::State& state) {
    Diagram d(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    int score = 0;
    for (auto _ : state) {
        score = RunTotalAnalysis(d, threads, nullptr);
        benchmark::DoNotOptimize(score);
    }
    const auto n = static_cast<double>(d.core.GetAllStationNames().size());
    state.counters["stations"] = n;
    state.counters["trains"] = static_cast<double>(d.core.GetTrainInfo().GetTrainCount(true) +
                                                   d.core.GetTrainInfo().GetTrainCount(false));
    state.counters["score"] = score;
    state.counters["threads"] = TotalAnalysis::EffectiveThreadCount(threads);
}
BENCHMARK(BM_TotalAnalysis)
    ->ArgNames({"step", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The time of each part of the total analysis, from one progress text to the next (the crossing
// checks come before the first, the riding chances are every origin's text together).
class PartClock : public IBusyIndicator {
public:
    void SetWaitCursor(bool) override {}
    void ShowProgress() override { Mark("交差"); }
    void DrawString(const std::string& text) override { Mark(text.substr(0, text.find('['))); }
    void CloseProgress() override { Mark({}); }
    std::map<std::string, double> seconds;

private:
    void Mark(std::string part) {
        const auto now = std::chrono::steady_clock::now();
        if (!current_.empty()) seconds[current_] += std::chrono::duration<double>(now - since_).count();
        current_ = std::move(part);
        since_ = now;
    }
    std::string current_;
    std::chrono::steady_clock::time_point since_;
};

void BM_TotalAnalysisParts(benchmark::State& state) {
    Diagram d(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    PartClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(RunTotalAnalysis(d, threads, &clock));
    const std::map<std::string, std::string> labels = {{"交差", "crossing_setup_s"},
                                                       {kCrossingProgressTooNear, "crossing_toonear_s"},
                                                       {kCrossingProgressSiding, "crossing_siding_s"},
                                                       {kCrossingProgressExchange, "crossing_exchange_s"},
                                                       {kTotalProgressRush, "rush_s"},
                                                       {kTotalProgressSpecial, "express_s"},
                                                       {kTotalProgressTripChance, "chances_s"},
                                                       {kTotalProgressStopTime, "stoptime_s"}};
    for (const auto& [text, s] : clock.seconds) {
        auto label = labels.find(text);
        state.counters[label == labels.end() ? text : label->second] = s;
    }
    state.counters["threads"] = TotalAnalysis::EffectiveThreadCount(threads);
}
BENCHMARK(BM_TotalAnalysisParts)
    ->ArgNames({"step", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every ordered station pair over the whole day, as the riding-chance part runs them.
void BM_AllPairTripSearches(benchmark::State& state) {
    Diagram d(static_cast<int>(state.range(0)));
    const std::vector<std::string> names = d.core.GetAllStationNames();
    long chances = 0;
    for (auto _ : state) {
        TripAnalysis trip(d.core, *d.temp);
        trip.SetKeepTrainDataBetweenSearches(true);
        chances = 0;
        for (const auto& from : names)
            for (const auto& to : names) {
                if (from == to) continue;
                trip.StartAnalysis(true, from, to, 0, 0, 24, 0);
                chances += trip.GetTripCount();
            }
        benchmark::DoNotOptimize(chances);
    }
    state.counters["stations"] = static_cast<double>(names.size());
    state.counters["trains"] = static_cast<double>(d.core.GetTrainInfo().GetTrainCount(true) +
                                                   d.core.GetTrainInfo().GetTrainCount(false));
    const auto searches = static_cast<double>(names.size() * (names.size() - 1));
    state.counters["searches"] = searches;
    state.counters["chances"] = static_cast<double>(chances);
    // Seconds per search, to compare the steps of the series.
    state.counters["per_search"] =
        benchmark::Counter(searches, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllPairTripSearches)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace velmarik
