// Generates a train every 10 minutes from 5:00 to 23:00 into a diagram with other trains
// considered, each completed train added before the next is generated, and then runs the train
// crossing analysis (urban, or rural with --rural) on the whole diagram. Per chain of requests it prints how many trains
// completed, how many findings name a generated train, how many generated trains are named, how
// many outcomes reported a conflict, and whether every named train had reported one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/traincrossingcheck.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"

using namespace velmarik;

namespace {

struct Request {
    std::string kind;
    bool down;
};

// One row of the printed table. Kinds and directions are cycled separately by request number, so
// three kinds with two directions repeat after six requests and each kind runs both ways.
struct Chain {
    const char* name;
    std::vector<std::string> kinds;  // cycled
    std::vector<bool> directions;    // cycled, true = down
    bool considerOthers = true;
};

struct Figures {
    // findings counts pairs while named counts distinct trains: one train in three findings adds 3
    // to the first and 1 to the second.
    int requested = 0, completed = 0, reported = 0, findings = 0, named = 0;
    int namedUnreported = 0;  // findings whose train's outcome did not report a conflict
    // Requests per result name; the counts add up to requested.
    std::map<std::string, int> ends;
    // Covers the generation loop only, not loading the file or the final analysis.
    double seconds = 0.0;
    double journeyMinutes = 0.0, longestJourney = 0.0;  // departure to arrival of completed trains
};

// With no default label, a compiler can warn when an enumerator is added and not handled here. The
// "?" is left for a value that matches no case.
const char* ResultName(AutoTrainResult r) {
    switch (r) {
        case AutoTrainResult::Completed: return "completed";
        case AutoTrainResult::InvalidInput: return "invalid-input";
        case AutoTrainResult::NoNextStop: return "no-next-stop";
        case AutoTrainResult::StationRevisited: return "station-revisited";
        case AutoTrainResult::PassedArrival: return "passed-arrival";
        case AutoTrainResult::NoProgress: return "no-progress";
        case AutoTrainResult::NoRestartTime: return "no-restart-time";
    }
    return "?";
}

// Loads the diagram anew for each chain, so the trains one chain adds never reach the next. An
// unreadable file ends the whole program with status 3.
Figures RunChain(const std::string& path, const Chain& chain, bool urban, bool verbose) {
    Figures f;
    ChartCoreInterface core;
    if (!core.OnOpenFile(path)) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        std::exit(3);
    }
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    TrainCrossingCheck check(core, temp, urban);
    const std::vector<std::string> names = AutomaticTrainInfo::GetLineStationNames(core.GetLineInfoList(), 0);
    const StationMap& stations = *core.GetStationsDicForThisLineID(0);
    std::vector<std::string> kinds;
    for (int k = 0; k < core.dgSetting().GetTrainTypeCount(); ++k) kinds.push_back(core.dgSetting().GetTrainTypeString(k));

    std::set<std::string> generated, reported;
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    // Both ends are included: 300 to 1380 in steps of 10 makes 109 requests. n also advances when
    // a request fails, so an id is not used twice.
    for (int minute = 5 * 60; minute <= 23 * 60; minute += 10, ++n) {
        const std::string kind = chain.kinds[static_cast<std::size_t>(n) % chain.kinds.size()];
        const bool down = chain.directions[static_cast<std::size_t>(n) % chain.directions.size()];
        const std::string from = down ? names.front() : names.back();
        const std::string to = down ? names.back() : names.front();
        ++f.requested;
        // TrainItem takes the kind as an index while AddTimetableItems takes its name, so the name
        // is looked up here. A name that is not in the list leaves 0.
        int kindIndex = 0;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k] == kind) kindIndex = static_cast<int>(k);
        // The ids run from G9000 to G9108. All have the same length, so comparing them as strings
        // gives the order of generation, which count relies on below.
        const std::string id = "G" + std::to_string(9000 + n);
        auto train = std::make_unique<TrainItem>(id, "", 0, PowerType::ElectricPower, TransportationType::PassengerType,
                                                 kindIndex, OperationDateType::EverydayOperation, false, false, false,
                                                 false, false, down);
        // Fills in the train, which is not yet part of core, while reading the trains that are.
        // Only the first of the four times is given; the other three are passed empty.
        const AutoTrainOutcome out = core.ATrnInfo().AddTimetableItems(
            down, "", kind, *train, core.GetTrainInfo().GetTrains(true), core.GetTrainInfo().GetTrains(false), {from, to},
            {DateTime::OnReferenceDay(minute / 60, minute % 60, 0), DateTime()}, {DateTime(), DateTime()}, chain.considerOthers, names,
            stations, &check);
        ++f.ends[ResultName(out.result)];
        if (verbose && !out.IsCleanSuccess())
            std::printf("  %s %d:%02d %s %s: %s\n", id.c_str(), minute / 60, minute % 60, kind.c_str(), down ? "down" : "up",
                        out.message.c_str());
        // An unfinished train is freed here with its unique_ptr and never enters the diagram, so
        // later requests do not meet it.
        if (!out.Succeeded()) continue;
        ++f.completed;
        TimeSpan journey = train->GetTime(false, to) - train->GetTime(true, from);
        // A train that runs past midnight arrives at a smaller clock time: 23:00 to 00:40 gives
        // -22:20, and one day more makes it 1:40.
        if (journey < TimeSpan::Zero()) journey += TimeSpan::FromDays(1);
        f.journeyMinutes += journey.TotalMinutes();
        f.longestJourney = std::max(f.longestJourney, journey.TotalMinutes());
        if (out.HasConflicts()) {
            ++f.reported;
            reported.insert(id);
        }
        generated.insert(id);
        TrainInfo& trains = core.GetTrainInfo();
        // The move leaves train empty, so the times above have to be read before it. The next line
        // takes the new train to be the last of its direction.
        trains.AddTrain(down, std::move(train));
        trains.SetupStartStopStationsInfoForThisTrain(down, trains.GetTrainCount(down) - 1, core.GetLineInfoList());
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // core has gained the generated trains since the first call, so temp is initialised again
    // before the analysis uses the two together.
    temp.InitializeTempChartCore();
    TrainCrossingAnalysis analysis(core, temp);
    analysis.StartAnalysis(urban, nullptr);
    std::set<std::string> named;
    // The generated train checked last of the pair is the one whose outcome must report it.
    const auto count = [&](const std::string& a, const std::string& b) {
        const bool ga = generated.contains(a), gb = generated.contains(b);
        if (!ga && !gb) return;
        ++f.findings;
        if (ga) named.insert(a);
        if (gb) named.insert(b);
        const std::string& last = ga && gb ? std::max(a, b) : ga ? a : b;
        if (!reported.contains(last)) ++f.namedUnreported;
    };
    for (int i = 0; i < analysis.GetTooNearResultCount(); ++i)
        count(analysis.GetThisTooNearResult(i)->ID1(), analysis.GetThisTooNearResult(i)->ID2());
    for (int i = 0; i < analysis.GetIncorrectSidingResultCount(); ++i)
        count(analysis.GetThisIncorrectSidingResult(i)->ID1(), analysis.GetThisIncorrectSidingResult(i)->ID2());
    for (int i = 0; i < analysis.GetIncorrectExchangeResultCount(); ++i)
        count(analysis.GetThisIncorrectExchangeResult(i)->ID1(), analysis.GetThisIncorrectExchangeResult(i)->ID2());
    // named is a subset of generated, so this never exceeds completed and the share computed in
    // main stays between 0 and 100.
    f.named = static_cast<int>(named.size());
    return f;
}

// Every kind, both directions, from/to pairs along the main line, departures through the day and
// around midnight, with and without other trains considered, each into the diagram as it is:
// whether every walk ends, whether a completed train ever runs backwards, and how many completed
// trains the check finds conflicting.
void Sweep(const std::string& path, bool urban, bool verbose) {
    // One core serves the whole sweep. Its trains are only read and no generated train is added,
    // so the order of the loops below does not influence the results.
    ChartCoreInterface core;
    if (!core.OnOpenFile(path)) std::exit(3);
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    TrainCrossingCheck check(core, temp, urban);
    const std::vector<std::string> names = AutomaticTrainInfo::GetLineStationNames(core.GetLineInfoList(), 0);
    const StationMap& stations = *core.GetStationsDicForThisLineID(0);
    // In this and the arrays below, index 0 holds the requests made without regard to other trains
    // and index 1 those that consider them.
    std::map<std::string, int> ends[2];
    int requests[2] = {0, 0}, backwards[2] = {0, 0}, conflicting[2] = {0, 0};
    const int n = static_cast<int>(names.size());
    std::vector<int> minutes;
    // Steps of 47 minutes from 0:00 to 23:30 hit a different minute of the hour from one to the
    // next. The second loop adds 23:30 to 23:58 every 7 minutes, where a walk soon crosses
    // midnight.
    for (int m = 0; m < 24 * 60; m += 47) minutes.push_back(m);
    for (int m = 23 * 60 + 30; m < 24 * 60; m += 7) minutes.push_back(m);
    for (int k = 0; k < core.dgSetting().GetTrainTypeCount(); ++k) {
        const std::string kind = core.dgSetting().GetTrainTypeString(k);
        for (bool down : {true, false}) {
            for (int a = 0; a < n; a += 5) {
                // b starts seven stations after a, so a line with fewer than eight stations gives
                // no pair and no request.
                for (int b = a + 7; b < n; b += 9) {
                    // a is the smaller index throughout; an up train swaps the two so that it runs
                    // against the line order.
                    const int from = down ? a : b, to = down ? b : a;
                    // Combinations rejected here do not count as requests.
                    if (!core.ATrnInfo().IsValidTimeInfo(down, kind, from, to, names)) continue;
                    for (int minute : minutes) {
                        for (int considered = 0; considered < 2; ++considered) {
                            // Built anew for every request, so no times from an earlier walk are
                            // left in it, and dropped at the end of the pass.
                            TrainItem train("G", "", 0, PowerType::ElectricPower, TransportationType::PassengerType, k,
                                            OperationDateType::EverydayOperation, false, false, false, false, false, down);
                            const AutoTrainOutcome out = core.ATrnInfo().AddTimetableItems(
                                down, "", kind, train, core.GetTrainInfo().GetTrains(true),
                                core.GetTrainInfo().GetTrains(false), {names[from], names[to]},
                                {DateTime::OnReferenceDay(minute / 60, minute % 60, 0), DateTime()}, {DateTime(), DateTime()},
                                considered != 0, names, stations, &check);
                            ++requests[considered];
                            ++ends[considered][ResultName(out.result)];
                            if (verbose && !out.Succeeded())
                                std::printf("  %s %s %s-%s %d:%02d%s: %s\n", kind.c_str(), down ? "down" : "up",
                                            names[from].c_str(), names[to].c_str(), minute / 60, minute % 60,
                                            considered ? " (considered)" : "", out.message.c_str());
                            if (!out.Succeeded()) continue;
                            if (out.HasConflicts()) ++conflicting[considered];
                            // Travel order: every time after the one before it (a day wraps).
                            DateTime last;
                            // Walks the station indexes in the direction of travel, both ends
                            // included.
                            for (int i = from; down ? i <= to : i >= to; i += down ? 1 : -1) {
                                const TimetableItem* e = train.GetTimetableItem(names[static_cast<std::size_t>(i)]);
                                // Stations without an entry and stations only passed take no part
                                // in the comparison.
                                if (!e || e->IsPassage()) continue;
                                // Arrival comes before Time(), so the stay at a stop has to run
                                // forward as well as the ride to it.
                                for (DateTime t : {e->ArrivalTime(), e->Time()}) {
                                    if (!last.IsEmpty()) {
                                        // Whole days are added until the step is not negative, and
                                        // then its size decides. 23:58 to 00:03 becomes 5 minutes
                                        // and passes, while a real step back of 5 minutes becomes
                                        // 23:55, over the 12 hours, and counts as backwards.
                                        TimeSpan d = t - last;
                                        while (d < TimeSpan::Zero()) d += TimeSpan::FromDays(1);
                                        if (d > TimeSpan(12, 0, 0)) {
                                            ++backwards[considered];
                                            break;
                                        }
                                    }
                                    last = t;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    for (int considered = 0; considered < 2; ++considered) {
        std::string text;
        for (const auto& [name, count] : ends[considered]) text += name + "=" + std::to_string(count) + " ";
        std::printf("sweep, other trains %s: %d requests, %d conflicting, %d running backwards; %s\n",
                    considered ? "considered" : "not considered", requests[considered], conflicting[considered],
                    backwards[considered], text.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The build has to define VELMARIK_SOURCE_DIR as a string. This path stands unless an argument
    // replaces it.
    std::string path = std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml";
    bool verbose = false, urban = true, sweep = false;
    // Anything that is not one of the three switches is taken as the path, a mistyped switch
    // included; with several paths the last one wins.
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "-v")
            verbose = true;
        else if (arg == "--rural")
            urban = false;
        else if (arg == "--sweep")
            sweep = true;
        else
            path = arg;
    }
    // The sweep replaces the table of chains; the two are not run together.
    if (sweep) {
        Sweep(path, urban, verbose);
        return 0;
    }
    // Entries that stop after the directions keep considerOthers at true; only the last one turns
    // it off.
    const Chain chains[] = {
        {"mixed kinds and directions", {"普通", "急行", "特急"}, {true, false}},
        {"普通 down", {"普通"}, {true}},
        {"普通 alternating", {"普通"}, {true, false}},
        {"特急 up", {"特急"}, {false}},
        // For comparison: the same requests without holding for other trains.
        {"普通 alternating, no holds", {"普通"}, {true, false}, false},
    };
    // The widths must match those of the row format below. There the share is printed eight wide
    // plus a percent sign, which fills the nine of its heading.
    std::printf("%-28s %9s %9s %8s %8s %8s %9s %9s %9s %7s  %s\n", "chain", "requested", "completed", "findings", "named",
                "reported", "clean %", "mean min", "max min", "time s", "ends");
    for (const Chain& chain : chains) {
        if (verbose) std::printf("%s:\n", chain.name);
        const Figures f = RunChain(path, chain, urban, verbose);
        std::string ends;
        for (const auto& [name, n] : f.ends) ends += name + "=" + std::to_string(n) + " ";
        // The share of completed trains that no finding names: 100 completed and 8 named give
        // 92.0. With none completed it is set to 0 to avoid dividing by zero.
        const double clean = f.completed ? 100.0 * (f.completed - f.named) / f.completed : 0.0;
        std::printf("%-28s %9d %9d %8d %8d %8d %8.1f%% %9.1f %9.1f %7.2f  %s\n", chain.name, f.requested, f.completed,
                    f.findings, f.named, f.reported, clean, f.completed ? f.journeyMinutes / f.completed : 0.0,
                    f.longestJourney, f.seconds, ends.c_str());
        // Printed only when the final analysis and the check made during generation disagree: a
        // pair was found, but the outcome of its later generated train had reported no conflict.
        if (f.namedUnreported) std::printf("  %d finding(s) that no outcome reported\n", f.namedUnreported);
    }
    return 0;
}
