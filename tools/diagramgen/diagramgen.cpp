#include "tools/diagramgen/diagramgen.h"

#include <algorithm>
#include <cmath>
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

namespace velmarik::diagramgen {
namespace {

// xorshift32: the same sequence on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [lo, hi].
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
    double Real(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

private:
    std::uint32_t state_;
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

// Times of one train along its path: arrival and departure per path index in seconds of the
// service day (may exceed 24 hours), or -1 where it passes without a stored time.
struct Timing {
    std::vector<int> arrive, depart;
    std::vector<bool> stops;
};

class Scheduler {
public:
    // Departure (or passing) times of trains already scheduled per station, for overtaking.
    struct Passing {
        int arrive, depart;
        double speed;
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
                const double km = std::fabs(stops[i].km - stops[prev].km);
                int run = static_cast<int>(km / speed * 3600.0);
                // Acceleration and braking at stops.
                if (tm.stops[prev]) run += 20;
                clock += std::max(run, 45);
            }
            const bool stop = StopsAt(t.kind, k, n, stops[i].siding);
            tm.stops[i] = stop;
            tm.arrive[i] = RoundTo(clock, 30);
            int dwell = 0;
            if (stop && k > 0 && k < n - 1) dwell = stops[i].siding ? 60 : 30;
            int leave = tm.arrive[i] + dwell;
            // A slower train waits at a siding until every faster train that would catch it
            // before the next siding has passed.
            if (stop && stops[i].siding && k < n - 1) leave = HoldForFaster(t, i, leave, speed, stops);
            tm.depart[i] = RoundTo(leave, 30);
            clock = tm.depart[i];
        }
        Record(t, tm, speed);
        return tm;
    }

private:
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
            for (const auto& p : passes_[stops[i].name]) {
                if (p.speed <= speed) continue;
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
        for (std::size_t i = 0; i < tm.arrive.size(); ++i)
            passes_[t.route->stops[i].name].push_back({tm.arrive[i], tm.depart[i], speed});
    }

    // Station name to the trains of one direction already planned there.
    std::unordered_map<std::string, std::vector<Passing>> passes_;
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

}  // namespace

Options LargeDiagram(int scale) {
    Options o;
    scale = std::max(scale, 1);
    o.mainStations = 64 * scale;
    o.branchLines = 2;
    o.branchStations = 24 * scale;  // 24 on the branch and 12 on the loop: 100 stations at scale 1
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
        const bool siding = terminal || i % 4 == 0 || i >= singleFrom;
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

    // A dead-end branch leaving the main line a third of the way up, and a loop line that leaves
    // and rejoins it around the middle.
    std::vector<Route> branchRoutes;
    const int junction1 = nMain / 3;
    const int loopFrom = nMain / 2, loopTo = std::min(nMain - 2, nMain / 2 + 5);
    for (int b = 0; b < std::min(options.branchLines, 2); ++b) {
        const bool loop = b == 1;
        const int count = loop ? std::max(options.branchStations / 2, 2) : std::max(options.branchStations, 2);
        auto line = std::make_unique<LineInfo>();
        line->SetName(loop ? "環状支線" : "支線");
        line->SetStartStnName(mainNames[loop ? loopFrom : junction1]);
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
            const bool siding = end || i % 2 == 1;
            line->GetStationInfo().AddStation(StationItem(name, static_cast<float>(std::round(bkm * 10.0) / 10.0),
                                                          siding, true, LineType::NarrowSolid,
                                                          StationType::NormalStationType, ""));
            r.stops.push_back({name, offset + std::round(bkm * 10.0) / 10.0, siding});
        }
        if (loop) {
            bkm += rnd.Real(1.5, 4.0);
            line->SetEndStnName(mainNames[loopTo]);
            line->SetEndDis(static_cast<float>(std::round(bkm * 10.0) / 10.0));
            r.stops.push_back({mainNames[loopTo], offset + std::round(bkm * 10.0) / 10.0, true});
            // The loop train continues on the main line to its end.
            for (int i = loopTo + 1; i < nMain; ++i) r.stops.push_back(mainRoute.stops[i]);
            // And starts at the main line's origin.
            std::vector<PathStop> head(mainRoute.stops.begin(), mainRoute.stops.begin() + loopFrom);
            r.stops.insert(r.stops.begin(), head.begin(), head.end());
        } else {
            // Through trains run from the main line's origin onto the branch.
            std::vector<PathStop> head(mainRoute.stops.begin(), mainRoute.stops.begin() + junction1);
            r.stops.insert(r.stops.begin(), head.begin(), head.end());
        }
        // Positions along the path must grow monotonically for the running times.
        for (std::size_t i = 1; i < r.stops.size(); ++i)
            if (r.stops[i].km <= r.stops[i - 1].km) r.stops[i].km = r.stops[i - 1].km + 1.5;
        branchRoutes.push_back(std::move(r));
        lines.push_back(std::move(line));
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
    // through onto the branch and the loop.
    TrainInfo& trains = core.GetTrainInfo();
    trains.ClearAllInfo();
    const int perDirection = std::max(options.trainsPerDirection, 1);
    const int first = 5 * 3600, last = 23 * 3600 + 40 * 60;
    const char* const expressNames[] = {"あさかぜ", "はやぶさ", "つばめ", "さくら"};
    for (int dir = 0; dir < 2; ++dir) {
        const bool down = dir == 0;
        std::vector<PlannedTrain> planned;
        for (int k = 0; k < perDirection; ++k) {
            PlannedTrain p;
            p.down = down;
            const int slot = first + static_cast<int>(static_cast<long long>(last - first) * k / perDirection);
            p.departSeconds = RoundTo(slot + rnd.Int(0, 2) * 30, 30);
            const int roll = rnd.Int(0, 99);
            p.kind = roll < 62 ? Kind::Local : roll < 88 ? Kind::Express : Kind::Limited;
            p.route = &mainRoute;
            const int where = rnd.Int(0, 99);
            if (!branchRoutes.empty() && p.kind != Kind::Limited && where < 14) p.route = &branchRoutes[0];
            else if (branchRoutes.size() > 1 && p.kind == Kind::Local && where < 22) p.route = &branchRoutes[1];
            const int number = (p.kind == Kind::Local ? 1000 : p.kind == Kind::Express ? 3000 : 5000) +
                               2 * k + (down ? 1 : 0);
            p.id = std::to_string(number) + (p.kind == Kind::Local ? "M" : p.kind == Kind::Express ? "D" : "");
            if (p.kind == Kind::Limited) {
                p.name = expressNames[k % 4];
                p.nameNum = 2 * k + (down ? 1 : 2);
            }
            planned.push_back(p);
        }
        // Faster trains are planned first, so slower trains wait for them at sidings.
        std::stable_sort(planned.begin(), planned.end(), [](const PlannedTrain& a, const PlannedTrain& b) {
            return static_cast<int>(a.kind) > static_cast<int>(b.kind);
        });
        Scheduler scheduler;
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
}

}  // namespace velmarik::diagramgen
