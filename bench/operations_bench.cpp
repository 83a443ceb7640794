// Automatic train generation on a large generated diagram, holding the new train for the
// existing trains of both directions (overtaking at siding stations, crossing on single track).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

struct Fixture {
    ChartCoreInterface core;
    std::vector<std::string> stnNames;
    StationMap stations;
    AutomaticTrainInfo settings;
};

// The diagram's own track and station settings (single track and passing loops as generated),
// and a local kind stopping at every station of the main line at 58 km/h with 30-second stops.
// Should the diagram bring no track settings, every two-row station allows siding, every third
// crossing, and the last third is single track.
std::unique_ptr<Fixture> MakeFixture(int trainsPerDirection) {
    auto f = std::make_unique<Fixture>();
    diagramgen::Options options = diagramgen::LargeDiagram(1);
    options.trainsPerDirection = trainsPerDirection;
    diagramgen::Generate(options, f->core);
    f->stnNames = AutomaticTrainInfo::GetLineStationNames(f->core.GetLineInfoList(), 0);
    f->stations = f->core.GetLineInfoList()[0]->GetStationInfo().GetStations();
    f->settings.CopyAllItems(f->core.ATrnInfo());
    const bool ownTracks = f->settings.GetTrackItems().empty();
    const auto distance = [&](std::size_t i) { return f->stations.at(f->stnNames[i])->Distance(); };
    for (std::size_t i = 0; i + 1 < f->stnNames.size(); ++i) {
        const double km = std::fabs(distance(i + 1) - distance(i));
        const TimeSpan run = TimeSpan::FromSeconds(static_cast<std::int64_t>(std::lround(km / 58.0 * 3600.0)) + 30);
        const TimeSpan stop = TimeSpan::FromSeconds(30);
        f->settings.AddThisTrainItem(true, "普通", f->stnNames[i], f->stnNames[i + 1], run, stop);
        f->settings.AddThisTrainItem(false, "普通", f->stnNames[i + 1], f->stnNames[i], run, stop);
    }
    if (!ownTracks) return f;
    for (std::size_t i = 0; i < f->stnNames.size(); ++i) {
        const StationItem& s = *f->stations.at(f->stnNames[i]);
        f->settings.SetStationItem(AutomaticStationItem(s.Name(), s.IsTwoRowStation() || i % 4 == 0, i % 3 == 0));
    }
    const std::size_t third = f->stnNames.size() * 2 / 3;
    f->settings.AddTrackItem(AutomaticTrackItem(f->stnNames[third], f->stnNames.back(), 1));
    return f;
}

void GenerateTrains(benchmark::State& state) {
    const bool down = state.range(1) != 0;
    static std::unique_ptr<Fixture> fixture;
    static int fixtureTrains = -1;
    if (fixtureTrains != state.range(0)) {
        fixture = MakeFixture(static_cast<int>(state.range(0)));
        fixtureTrains = static_cast<int>(state.range(0));
    }
    Fixture& f = *fixture;
    const TrainInfo& trains = f.core.GetTrainInfo();
    const std::string from = down ? f.stnNames.front() : f.stnNames.back();
    const std::string to = down ? f.stnNames.back() : f.stnNames.front();
    // Each iteration generates the same batch: one train every 40 minutes from 6:00 to 19:20.
    constexpr int kBatch = 21;
    std::int64_t waits = 0, completed = 0, runs = 0;
    std::int64_t noProgress = 0, noRestart = 0, other = 0;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            TrainItem item;
            item.SetID("自動");
            item.SetIsDown(down);
            const int m = 6 * 60 + 40 * k;
            const AutoTrainOutcome out = f.settings.AddTimetableItems(
                down, "", "普通", item, trains.GetTrains(true), trains.GetTrains(false), {from, to},
                {DateTime::OnReferenceDay(m / 60, m % 60, 0), DateTime::Empty()},
                {DateTime::Empty(), DateTime::Empty()}, true, f.stnNames, f.stations);
            benchmark::DoNotOptimize(item.GetTimetableCount());
            waits += out.waitCount;
            completed += out.Succeeded() ? 1 : 0;
            noProgress += out.result == AutoTrainResult::NoProgress ? 1 : 0;
            noRestart += out.result == AutoTrainResult::NoRestartTime ? 1 : 0;
            other += !out.Succeeded() && out.result != AutoTrainResult::NoProgress &&
                             out.result != AutoTrainResult::NoRestartTime
                         ? 1
                         : 0;
            ++runs;
        }
    }
    state.SetItemsProcessed(runs);
    state.counters["trains_per_direction"] = static_cast<double>(trains.GetTrainCount(down));
    state.counters["stations"] = static_cast<double>(f.stnNames.size());
    state.counters["waits_per_train"] = runs ? static_cast<double>(waits) / static_cast<double>(runs) : 0.0;
    const auto share = [&](std::int64_t n) { return runs ? static_cast<double>(n) / static_cast<double>(runs) : 0.0; };
    state.counters["completed"] = share(completed);
    state.counters["no_progress"] = share(noProgress);
    state.counters["no_restart_time"] = share(noRestart);
    state.counters["other_end"] = share(other);
}

BENCHMARK(GenerateTrains)
    ->ArgsProduct({{300, 600, 1000}, {1, 0}})
    ->ArgNames({"trains", "down"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarik
