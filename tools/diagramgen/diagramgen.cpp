#include "tools/diagramgen/diagramgen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"

namespace velmarik::diagramgen {
namespace {

// splitmix64: the same sequence on every platform, unlike the standard distributions, and
// without the correlation of successive low bits that simpler generators show.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // Uniform in [lo, hi].
    int Int(int lo, int hi) {
        return lo + static_cast<int>((static_cast<std::uint64_t>(Next()) * static_cast<std::uint64_t>(hi - lo + 1)) >> 32);
    }
    double Real(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

private:
    std::uint64_t state_;
};

const char* const kSyllables[] = {
    "東", "西", "南", "北", "山", "川", "田", "野", "原", "台", "橋", "浜", "沢", "宮", "森",
    "松", "岡", "坂", "谷", "島", "本", "新", "中", "大", "小", "上", "下", "青", "桜", "江",
};
constexpr int kSyllableCount = sizeof(kSyllables) / sizeof(kSyllables[0]);

class NameMaker {
public:
    explicit NameMaker(Random& rnd) : rnd_(rnd) {}
    std::string Next() {
        for (;;) {
            std::string n = std::string(kSyllables[rnd_.Int(0, kSyllableCount - 1)]) +
                            kSyllables[rnd_.Int(0, kSyllableCount - 1)];
            if (used_.size() > 800) n += std::to_string(used_.size());
            if (used_.insert(n).second) return n;
        }
    }

private:
    Random& rnd_;
    std::set<std::string> used_;
};

// One station on a train's path, with its position along that path.
struct PathStop {
    std::string name;
    double km = 0;
    bool siding = false;  // two-row station where trains can wait and be overtaken
};

enum class Kind { Local = 0, Express = 1, Limited = 2 };

struct Route {
    std::vector<PathStop> stops;  // in down (line) order
};

struct PlannedTrain {
    Kind kind = Kind::Local;
    const Route* route = nullptr;
    bool down = true;
    int departSeconds = 0;
    std::string id;
    std::string name;
    int nameNum = 0;
};

// Which stations of a route a kind of train stops at.
bool StopsAt(Kind kind, int index, int count, bool siding) {
    if (index == 0 || index == count - 1) return true;
    switch (kind) {
        case Kind::Local: return true;
        case Kind::Express: return siding || index % 3 == 0;
        case Kind::Limited: return siding && index % 2 == 0;
    }
    return true;
}

double SpeedKmh(Kind kind) {
    switch (kind) {
        case Kind::Local: return 58.0;
        case Kind::Express: return 78.0;
        case Kind::Limited: return 96.0;
    }
    return 60.0;
}

DateTime AtSeconds(int seconds) {
    seconds %= 86400;
    if (seconds < 0) seconds += 86400;
    return DateTime::OnReferenceDay(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

int RoundTo(int seconds, int step) { return (seconds + step / 2) / step * step; }
int RoundUpTo(int seconds, int step) { return (seconds + step - 1) / step * step; }

// Times of one train along its path: arrival and departure per path index in seconds of the
// service day (may exceed 24 hours), or -1 where it passes without a stored time.
struct Timing {
    std::vector<int> arrive, depart;
    std::vector<bool> stops;
};

// The single-track stretches (by the names of their two stations, in either order) and the
// times the trains already planned occupy each of them.
class SingleTrack {
public:
    static std::string Key(const std::string& a, const std::string& b) { return a < b ? a + "\n" + b : b + "\n" + a; }
    void AddStretch(const std::string& a, const std::string& b) { stretches_.insert(Key(a, b)); }
    bool IsSingle(const std::string& a, const std::string& b) const { return stretches_.count(Key(a, b)) != 0; }
    // The direction whose occupations are recorded, and the one that waits for them.
    void Occupy(bool down, const std::string& a, const std::string& b, int enter, int leave) {
        occupied_[down][Key(a, b)].push_back({enter, leave});
    }
    // The earliest departure at or after `leave` that does not meet a train of the other direction
    // on the stretch: the two must not be inside it at the same time.
    int FreeDeparture(bool down, const std::string& a, const std::string& b, int leave, int run) const {
        const auto at = occupied_[!down].find(Key(a, b));
        if (at == occupied_[!down].end()) return leave;
        for (int guard = 0; guard < 64; ++guard) {
            bool moved = false;
            for (const auto& [enter, exit] : at->second) {
                if (enter < leave + run && leave < exit) {
                    leave = exit;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        return leave;
    }

private:
    std::set<std::string> stretches_;
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> occupied_[2];
};

class Scheduler {
public:
    explicit Scheduler(SingleTrack& single) : single_(single) {}

    // Departure (or passing) times of trains already scheduled per station, for overtaking.
    struct Passing {
        int arrive, depart;
        double speed;
        const std::string* from;  // the station before, in travel order (nullptr at the first)
        const std::string* to;    // the station after (nullptr at the last)
    };

    Timing Plan(const PlannedTrain& t, Random& rnd) {
        const auto& stops = t.route->stops;
        const int n = static_cast<int>(stops.size());
        Timing tm;
        tm.arrive.assign(n, -1);
        tm.depart.assign(n, -1);
        tm.stops.assign(n, false);
        const double speed = SpeedKmh(t.kind) * rnd.Real(0.95, 1.05);
        int clock = t.departSeconds;
        for (int k = 0; k < n; ++k) {
            const int i = t.down ? k : n - 1 - k;
            if (k > 0) {
                const int prev = t.down ? i - 1 : i + 1;
                clock += RunSeconds(t, tm, stops, prev, i, speed);
            }
            bool stop = StopsAt(t.kind, k, n, stops[i].siding);
            tm.arrive[i] = RoundTo(clock, 30);
            // A train that would reach a station together with (or just after) one already planned
            // comes in a minute behind it.
            if (k > 0) {
                const int prev = t.down ? i - 1 : i + 1;
                tm.arrive[i] = KeepArrivalHeadway(stops[i].name, stops[prev].name, tm.arrive[i], tm.depart[prev] + 60);
            }
            int dwell = 0;
            if (stop && k > 0 && k < n - 1) dwell = stops[i].siding ? 60 : 30;
            int leave = tm.arrive[i] + dwell;
            // A slower train waits at a siding until every faster train that would catch it
            // before the next siding has passed.
            if (stop && stops[i].siding && k < n - 1) leave = HoldForFaster(t, i, leave, speed, stops);
            // Keep two minutes to every train of this direction already planned through here.
            if (k < n - 1) leave = KeepHeadway(stops[i].name, stops[t.down ? i + 1 : i - 1].name, leave);
            // Before a single-track stretch the train waits in the passing loop until the trains
            // of the other direction have come out of it.
            if (k < n - 1) {
                const int next = t.down ? i + 1 : i - 1;
                if (single_.IsSingle(stops[i].name, stops[next].name)) {
                    tm.stops[i] = true;
                    const int run = RunSeconds(t, tm, stops, i, next, speed);
                    const int free = single_.FreeDeparture(t.down, stops[i].name, stops[next].name, RoundTo(leave, 30), run + 30);
                    if (free > RoundTo(leave, 30)) {
                        stop = true;
                        leave = free;
                    }
                }
            }
            // A train held where it would pass stops there.
            if (RoundUpTo(leave, 30) > tm.arrive[i] + dwell) stop = true;
            tm.stops[i] = stop;
            tm.depart[i] = RoundUpTo(leave, 30);
            clock = tm.depart[i];
        }
        // What this train occupies on single track, for the trains of the other direction.
        for (int k = 0; k + 1 < n; ++k) {
            const int i = t.down ? k : n - 1 - k, next = t.down ? i + 1 : i - 1;
            if (single_.IsSingle(stops[i].name, stops[next].name))
                single_.Occupy(t.down, stops[i].name, stops[next].name, tm.depart[i], tm.arrive[next] + 30);
        }
        Record(t, tm, speed);
        return tm;
    }

private:
    static int RunSeconds(const PlannedTrain& t, const Timing& tm, const std::vector<PathStop>& stops, int from, int to,
                          double speed) {
        (void)t;
        const double km = std::fabs(stops[to].km - stops[from].km);
        int run = static_cast<int>(km / speed * 3600.0);
        // Acceleration and braking at stops.
        if (tm.stops[from]) run += 20;
        return std::max(run, 45);
    }

    // The train comes in a minute before the other when it can run that fast (it is ahead of
    // it then, so nothing overtakes it on the way), else a minute behind it.
    int KeepArrivalHeadway(const std::string& name, const std::string& from, int arrive, int earliest) const {
        const auto at = passes_.find(name);
        if (at == passes_.end()) return arrive;
        for (int guard = 0; guard < 16; ++guard) {
            bool moved = false;
            for (const auto& p : at->second) {
                if (!p.from || *p.from != from) continue;
                if (p.arrive <= arrive && arrive - p.arrive < 60) {
                    arrive = p.arrive - 60 >= earliest ? p.arrive - 60 : p.arrive + 60;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        return arrive;
    }

    int KeepHeadway(const std::string& name, const std::string& to, int leave) const {
        const auto at = passes_.find(name);
        if (at == passes_.end()) return leave;
        for (int guard = 0; guard < 16; ++guard) {
            bool moved = false;
            for (const auto& p : at->second) {
                if (!p.to || *p.to != to) continue;
                if (std::abs(p.depart - leave) < 120) {
                    leave = p.depart + 120;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        return leave;
    }

    int HoldForFaster(const PlannedTrain& t, int i, int leave, double speed, const std::vector<PathStop>& stops) {
        const int n = static_cast<int>(stops.size());
        int next = i;
        do {
            next += t.down ? 1 : -1;
        } while (next > 0 && next < n - 1 && !stops[next].siding);
        const double km = std::fabs(stops[next].km - stops[i].km);
        for (int guard = 0; guard < 8; ++guard) {
            const int myArrive = leave + static_cast<int>(km / speed * 3600.0);
            bool held = false;
            const std::string& to = stops[t.down ? i + 1 : i - 1].name;
            for (const auto& p : passes_[stops[i].name]) {
                if (p.speed <= speed || !p.to || *p.to != to) continue;
                const int theirArrive = p.depart + static_cast<int>(km / p.speed * 3600.0);
                if (p.depart >= leave - 60 && theirArrive < myArrive + 120) {
                    leave = std::max(leave, p.depart + 90);
                    held = true;
                }
            }
            if (!held) break;
        }
        return leave;
    }

    void Record(const PlannedTrain& t, const Timing& tm, double speed) {
        const auto& stops = t.route->stops;
        const std::size_t n = stops.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string* before = t.down ? (i > 0 ? &stops[i - 1].name : nullptr) : (i + 1 < n ? &stops[i + 1].name : nullptr);
            const std::string* after = t.down ? (i + 1 < n ? &stops[i + 1].name : nullptr) : (i > 0 ? &stops[i - 1].name : nullptr);
            passes_[stops[i].name].push_back({tm.arrive[i], tm.depart[i], speed, before, after});
        }
    }

    // Station name to the trains of one direction already planned there.
    std::unordered_map<std::string, std::vector<Passing>> passes_;
    SingleTrack& single_;
};

void AddEntries(TrainItem& train, const PlannedTrain& t, const Timing& tm) {
    const auto& stops = t.route->stops;
    const int n = static_cast<int>(stops.size());
    for (int k = 0; k < n; ++k) {
        const int i = t.down ? k : n - 1 - k;
        const PathStop& s = stops[i];
        if (tm.stops[i]) {
            const DateTime dep = AtSeconds(tm.depart[i]);
            const DateTime arr = AtSeconds(tm.arrive[i]);
            // A stop across midnight keeps both times on the reference day: the stop time turns
            // negative.
            const TimeSpan stp = dep - arr;
            train.GetTimetables().insert(s.name, TimetableItem(s.name, dep, stp, StopType::NormalStopType));
        } else if (s.siding) {
            train.GetTimetables().insert(
                s.name, TimetableItem(s.name, AtSeconds(tm.depart[i]), TimeSpan(), StopType::PassageType));
        } else {
            train.GetTimetables().insert(s.name, TimetableItem(s.name, DateTime(), TimeSpan(), StopType::PassageType));
        }
    }
}

// The automatic-train settings that describe the tracks: single track where the generator laid
// it, and the passing loops (siding, and on single track exchange) of the stations with two rows.
void AddTrackSettings(ChartCoreInterface& core, const SingleTrack& single) {
    AutomaticTrainInfo& info = core.ATrnInfo();
    info.ClearAllTrackItems();
    const LineList& lines = core.GetLineInfoList();
    for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
        const std::vector<std::string> names = AutomaticTrainInfo::GetLineStationNames(lines, l);
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            if (single.IsSingle(names[i], names[i + 1])) info.AddTrackItem(AutomaticTrackItem(names[i], names[i + 1], 1));
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (info.GetStationItems().contains(names[i])) continue;
            const StationItem* st = core.GetStationFromName(names[i]);
            if (!st || !(st->Arrival() && st->Departure())) continue;
            const bool onSingle = (i > 0 && single.IsSingle(names[i - 1], names[i])) ||
                                  (i + 1 < names.size() && single.IsSingle(names[i], names[i + 1]));
            info.SetStationItem(AutomaticStationItem(names[i], true, onSingle));
        }
    }
}

// The legs of each kind on the main line, both directions: between the kind's stops, the running
// time at the kind's speed and the stop time the generator gives such trains.
void AddKindLegs(ChartCoreInterface& core, const Route& route) {
    AutomaticTrainInfo& info = core.ATrnInfo();
    const char* const names[] = {"普通", "急行", "特急"};
    const int n = static_cast<int>(route.stops.size());
    for (int kind = 0; kind < 3; ++kind) {
        for (int dir = 0; dir < 2; ++dir) {
            const bool down = dir == 0;
            int from = -1;
            for (int k = 0; k < n; ++k) {
                const int i = down ? k : n - 1 - k;
                if (!StopsAt(static_cast<Kind>(kind), k, n, route.stops[i].siding)) continue;
                if (from >= 0) {
                    const double km = std::fabs(route.stops[i].km - route.stops[from].km);
                    const int run = RoundTo(static_cast<int>(km / SpeedKmh(static_cast<Kind>(kind)) * 3600.0) + 20, 30);
                    const int dwell = k == n - 1 ? 0 : route.stops[i].siding ? 60 : 30;
                    info.AddThisTrainItem(down, names[kind], route.stops[from].name, route.stops[i].name,
                                          TimeSpan::FromSeconds(std::max(run, 60)), TimeSpan::FromSeconds(dwell));
                }
                from = i;
            }
        }
    }
}

// Vehicle rosters: a train that ends at a station is turned into the first train of the other
// direction, of the same kind, that starts there at least eight minutes later.
void AddRosters(ChartCoreInterface& core) {
    TrainInfo& trains = core.GetTrainInfo();
    CarManagementLib& cars = core.CarMgmtLib();
    cars.CarMgmtInfo().ClearAllInfo();
    std::set<const TrainItem*> taken;
    constexpr TimeSpan kTurn = TimeSpan(0, 8, 0);
    for (int dir = 0; dir < 2; ++dir) {
        const bool down = dir == 0;
        for (const auto& t : trains.GetTrains(down)) {
            const StartStopStationsInfo& info = t->GetStartStopStationsInfo();
            const std::string& end = down ? info.EndStnName() : info.StartStnName();
            if (end.empty()) continue;
            const DateTime arrival = t->GetTime(false, end);
            if (arrival.IsEmpty()) continue;
            for (const auto& u : trains.GetTrains(!down)) {
                if (taken.count(u.get()) || u->Type() != t->Type()) continue;
                const StartStopStationsInfo& uinfo = u->GetStartStopStationsInfo();
                const std::string& begin = down ? uinfo.EndStnName() : uinfo.StartStnName();
                if (begin != end) continue;
                const DateTime departure = u->GetTime(true, begin);
                if (departure.IsEmpty() || departure < arrival + kTurn) continue;
                if (cars.CarMgmtInfo().AddCarConnectionInfo(*t, *u, -1, -1, cars.TrnSplitMergeInfo()) ==
                    CarConnectionOutcome::Spliced)
                    taken.insert(u.get());
                break;
            }
        }
    }
}

// Split and merge: every fourth local through train onto the branch runs with a second consist
// from the origin to the junction, where it is split off (down) or joined on (up).
void AddSplitMerge(ChartCoreInterface& core, const Route* branch) {
    TrainSplitMergeInfo& info = core.CarMgmtLib().TrnSplitMergeInfo();
    info.ClearAllInfo();
    if (!branch) return;
    const LineList& lines = core.GetLineInfoList();
    if (lines.size() < 2) return;
    const std::string junction = lines[1]->StartStnName();
    const std::string origin = branch->stops.front().name;
    int seen = 0;
    for (int dir = 0; dir < 2; ++dir) {
        for (const auto& t : core.GetTrainInfo().GetTrains(dir == 0)) {
            if (t->Type() != 0 || !t->IsNormalStop(junction) || !t->FindThisTimeTableItem(origin)) continue;
            if (!t->FindThisTimeTableItem(branch->stops.back().name)) continue;
            if (seen++ % 4 != 0) continue;
            info.AddNewItem(t->ID(), origin, junction);
        }
    }
}

}  // namespace

Options LargeDiagram(int scale) {
    Options o;
    scale = std::max(scale, 1);
    // 40 main-line stations and six branch lines (20 + 5 x 10 stations): 110 stations at scale 1.
    o.mainStations = 40 * scale;
    o.branchLines = 6 * scale;
    o.branchStations = 20;
    o.trainsPerDirection = 1000 * scale;
    o.seed = 20090101u;
    return o;
}

void Generate(const Options& options, ChartCoreInterface& core) {
    Random rnd(options.seed);
    NameMaker names(rnd);

    LineList& lines = core.GetLineInfoList();
    lines.clear();

    // Main line.
    const int nMain = std::max(options.mainStations, 2);
    const int singleFrom = options.singleTrackSections ? nMain * 2 / 3 : nMain;
    auto main = std::make_unique<LineInfo>();
    main->SetName("本線");
    main->SetIsMainLine(true);
    std::vector<std::string> mainNames;
    double km = 0;
    for (int i = 0; i < nMain; ++i) {
        if (i > 0) km += rnd.Real(1.2, 4.5);
        const bool terminal = i == 0 || i == nMain - 1;
        // Sidings every few stations; on single track every station is a passing loop.
        const bool siding = terminal || i % 3 == 0 || i >= singleFrom;
        const std::string name = names.Next();
        StationType type = StationType::NormalStationType;
        if (i >= singleFrom && i % 5 == 2) type = StationType::SignalStationType;
        else if (!terminal && rnd.Chance(15)) type = StationType::NoStaffStationType;
        main->GetStationInfo().AddStation(StationItem(
            name, static_cast<float>(std::round(km * 10.0) / 10.0), siding, true,
            terminal || i % 8 == 0 ? LineType::ThickSolid : LineType::NarrowSolid, type, ""));
        mainNames.push_back(name);
    }
    const auto& mainStations = main->GetStationInfo();

    Route mainRoute;
    for (int i = 0; i < nMain; ++i) {
        const auto* st = mainStations.GetStation(i);
        mainRoute.stops.push_back({mainNames[i], st->Distance(), st->Arrival() && st->Departure()});
    }
    lines.push_back(std::move(main));
    // Trains that turn back where the single track begins: the single track carries only a few
    // trains an hour, as such lines do, however dense the service below it is.
    Route shortMain;
    shortMain.stops.assign(mainRoute.stops.begin(), mainRoute.stops.begin() + std::min(singleFrom + 1, nMain));
    SingleTrack single;
    if (options.singleTrackSections)
        for (int i = singleFrom; i + 1 < nMain; ++i) single.AddStretch(mainNames[i], mainNames[i + 1]);

    // Dead-end branch lines leaving the main line below its single track. The first two are
    // single track; further ones (the large diagrams have many) are double track.
    std::vector<Route> branchRoutes;   // from the main line's origin onto the branch
    std::vector<Route> shuttleRoutes;  // from the junction to the branch's end
    const int nBranches = std::max(options.branchLines, 0);
    for (int b = 0; b < nBranches; ++b) {
        const int junction = std::max(1, (b + 1) * std::max(singleFrom - 1, 1) / (nBranches + 1));
        const bool singleBranch = options.singleTrackSections && b < 2;
        const int count = b == 0 ? std::max(options.branchStations, 2) : std::max(options.branchStations / 2, 2);
        auto line = std::make_unique<LineInfo>();
        line->SetName(b == 0 ? "支線" : b == 1 ? "東支線" : "支線" + std::to_string(b + 1));
        line->SetStartStnName(mainNames[static_cast<std::size_t>(junction)]);
        line->SetStartDis(0.0f);
        Route r;
        const auto* j = lines[0]->GetStationInfo().GetStationFromName(line->StartStnName());
        const double offset = j->Distance();
        r.stops.push_back({line->StartStnName(), offset, true});
        double bkm = 0;
        for (int i = 0; i < count; ++i) {
            bkm += rnd.Real(1.5, 5.0);
            const bool end = i == count - 1;
            const std::string name = names.Next();
            // Single track: every station is a passing loop.
            const bool siding = singleBranch || end || i % 3 == 2;
            line->GetStationInfo().AddStation(StationItem(name, static_cast<float>(std::round(bkm * 10.0) / 10.0),
                                                          siding, true, LineType::NarrowSolid,
                                                          StationType::NormalStationType, ""));
            r.stops.push_back({name, offset + std::round(bkm * 10.0) / 10.0, siding});
        }
        shuttleRoutes.push_back(r);
        // Through trains run from the main line's origin onto the branch. A line that rejoined
        // the main line would make every main-line train passing both junctions count as running
        // along it, so every branch is a dead end.
        std::vector<PathStop> head(mainRoute.stops.begin(), mainRoute.stops.begin() + junction);
        r.stops.insert(r.stops.begin(), head.begin(), head.end());
        // Positions along the path must grow monotonically for the running times.
        for (auto* route : {&r, &shuttleRoutes.back()})
            for (std::size_t i = 1; i < route->stops.size(); ++i)
                if (route->stops[i].km <= route->stops[i - 1].km) route->stops[i].km = route->stops[i - 1].km + 1.5;
        branchRoutes.push_back(std::move(r));
        lines.push_back(std::move(line));
        if (singleBranch) {
            const std::vector<std::string> names =
                AutomaticTrainInfo::GetLineStationNames(lines, static_cast<int>(lines.size()) - 1);
            for (std::size_t i = 0; i + 1 < names.size(); ++i) single.AddStretch(names[i], names[i + 1]);
        }
    }

    // Train kinds: the three defaults with colours.
    DiagramSetting& ds = core.dgSetting();
    std::vector<TrainTypeSetting> kinds = {
        TrainTypeSetting("普通", Color::FromArgb(255, 0, 0, 0), LineType::NarrowSolid, StopPassType::ArrowStopPass),
        TrainTypeSetting("急行", Color::FromArgb(255, 0, 0, 255), LineType::ThickSolid, StopPassType::CircleStopPass),
        TrainTypeSetting("特急", Color::FromArgb(255, 255, 0, 0), LineType::ThickSolid, StopPassType::CircleStopPass),
    };
    ds.UpdateTrainTypeSetting(kinds);

    // Trains: a timetable from 5:00 to just past midnight, most trains on the main line, some
    // through onto a branch, the rest on the branches alone.
    TrainInfo& trains = core.GetTrainInfo();
    trains.ClearAllInfo();
    const int perDirection = std::max(options.trainsPerDirection, 1);
    const int first = 5 * 3600, last = 23 * 3600 + 40 * 60;
    const char* const expressNames[] = {"あさかぜ", "はやぶさ", "つばめ", "さくら"};
    constexpr int kSingleTrackTrainsPerHour = 4;
    // Shares in thousandths of the trains of a direction.
    const int throughShare = branchRoutes.empty() ? 0 : std::min(150, 100 * 1000 / perDirection);
    const int mainShare = std::min(1000 - throughShare, (branchRoutes.empty() ? 1000 : 280) * 1000 / perDirection);
    const int shuttleShare = branchRoutes.empty() ? 0 : 1000 - throughShare - mainShare;
    for (int dir = 0; dir < 2; ++dir) {
        const bool down = dir == 0;
        std::vector<PlannedTrain> planned;
    
        // Kinds and routes first: the main line takes what its double track can carry (some 20
        // trains an hour), a few trains run through onto a branch, the rest shuttle on the
        // branches.
        for (int k = 0; k < perDirection; ++k) {
            PlannedTrain p;
            p.down = down;
            p.route = &mainRoute;
            const int where = rnd.Int(0, 999);
            if (!branchRoutes.empty()) {
                const int b = rnd.Int(0, static_cast<int>(branchRoutes.size()) - 1);
                if (where < throughShare) p.route = &branchRoutes[static_cast<std::size_t>(b)];
                else if (where >= 1000 - shuttleShare) p.route = &shuttleRoutes[static_cast<std::size_t>(b)];
            }
            // Limited expresses run on the main line only; branch shuttles are mostly locals.
            const int roll = rnd.Int(0, 99);
            if (p.route == &mainRoute) p.kind = roll < 60 ? Kind::Local : roll < 88 ? Kind::Express : Kind::Limited;
            else p.kind = roll < 80 ? Kind::Local : Kind::Express;
            const int number = (p.kind == Kind::Local ? 1000 : p.kind == Kind::Express ? 3000 : 5000) +
                               2 * k + (down ? 1 : 0);
            p.id = std::to_string(number) + (p.kind == Kind::Local ? "M" : p.kind == Kind::Express ? "D" : "");
            if (p.kind == Kind::Limited) {
                p.name = expressNames[k % 4];
                p.nameNum = 2 * k + (down ? 1 : 2);
            }
            planned.push_back(p);
        }
        // A single track carries a few trains an hour; the trains beyond that shuttle on a double
        // track branch instead, or turn back on the main line below the single track.
        std::vector<const Route*> doubleShuttles;
        for (const Route& r : shuttleRoutes)
            if (!single.IsSingle(r.stops[r.stops.size() - 2].name, r.stops.back().name)) doubleShuttles.push_back(&r);
        std::size_t nextDouble = 0;
        std::map<const Route*, int> family;
        for (std::size_t b = 0; b < shuttleRoutes.size(); ++b) family[&shuttleRoutes[b]] = static_cast<int>(b) + 1;
        std::map<std::string, int> onSingle;  // keyed by the single-track stretch a route ends on
        const int singleBudget = kSingleTrackTrainsPerHour * (last - first) / 3600;
        for (PlannedTrain& p : planned) {
            const auto& st = p.route->stops;
            if (!options.singleTrackSections || !single.IsSingle(st[st.size() - 2].name, st.back().name)) continue;
            int& used = onSingle[st[st.size() - 2].name + "\n" + st.back().name];
            if (used < singleBudget) ++used;
            else if (family.count(p.route) && !doubleShuttles.empty()) p.route = doubleShuttles[nextDouble++ % doubleShuttles.size()];
            else p.route = &shortMain;
        }
        // Departures spread evenly over the day within each family of trains that share tracks
        // from their first station: the main line's (origin onwards) and each branch shuttle's.
        std::map<int, std::vector<PlannedTrain*>> members;
        for (PlannedTrain& p : planned) members[family.count(p.route) ? family[p.route] : 0].push_back(&p);
        for (auto& [f, list] : members) {
            const int count = static_cast<int>(list.size());
            for (int r = 0; r < count; ++r) {
                const int slot = first + static_cast<int>(static_cast<long long>(last - first) * r / count);
                list[static_cast<std::size_t>(r)]->departSeconds = RoundTo(slot + rnd.Int(0, 1) * 30, 30);
            }
        }
        // Faster trains are planned first, so slower trains wait for them at sidings.
        std::stable_sort(planned.begin(), planned.end(), [](const PlannedTrain& a, const PlannedTrain& b) {
            return static_cast<int>(a.kind) > static_cast<int>(b.kind);
        });
        Scheduler scheduler(single);
        std::vector<std::unique_ptr<TrainItem>> made;
        std::vector<int> departs;
        for (const PlannedTrain& p : planned) {
            const Timing tm = scheduler.Plan(p, rnd);
            auto train = std::make_unique<TrainItem>(p.id, p.name, p.nameNum,
                                                     p.kind == Kind::Limited ? PowerType::ElectricPower
                                                                             : rnd.Chance(20) ? PowerType::DieselPower
                                                                                              : PowerType::ElectricPower,
                                                     TransportationType::PassengerType, static_cast<int>(p.kind),
                                                     OperationDateType::EverydayOperation, false, false, false,
                                                     false, false, down);
            AddEntries(*train, p, tm);
            departs.push_back(p.departSeconds);
            made.push_back(std::move(train));
        }
        // Grid order: by departure from the origin.
        std::vector<std::size_t> order(made.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return departs[a] < departs[b]; });
        for (std::size_t i : order) trains.AddTrain(down, std::move(made[i]));
    }

    core.GetTmpStationInfoMgmt().UpdateAllValues(lines);
    trains.SetupStartStopStationsInfo(lines);

    AddTrackSettings(core, single);
    AddKindLegs(core, mainRoute);
    AddRosters(core);
    AddSplitMerge(core, branchRoutes.empty() ? nullptr : &branchRoutes[0]);
}

}  // namespace velmarik::diagramgen
