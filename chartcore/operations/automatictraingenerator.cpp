// The generator of AutomaticTrainInfo: walks a new train from its departure to its arrival station
// leg by leg and, when other trains are considered, holds it wherever a train of its own direction
// would catch it up or be caught up, or a train of the other direction would meet it on single
// track. The conflict test looks at every station and stretch of a section with the times the time
// lookup gives (interpolated where a train passes without a stored time), so that what it lets
// through is what the crossing analysis accepts.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/automatictrainlegs.h"

namespace velmarik {

using autotrain::Distances;
using autotrain::DistanceOf;
using autotrain::Fraction;
using autotrain::LegTable;
using autotrain::ScaleSpan;
using autotrain::StationIndex;

namespace {

constexpr int kMaximumGenerationSteps = 100000;
constexpr TimeSpan kOneDay = TimeSpan::FromDays(1);
constexpr TimeSpan kHalfDay = TimeSpan(12, 0, 0);
// A train held for more than this gets nowhere.
constexpr TimeSpan kLongestHold = TimeSpan::FromDays(1);

// The other trains' times are times of day; the walk's may run on into the following day. The
// other time moved by whole days to lie within half a day of the walk's.
DateTime NearestTo(DateTime t, DateTime walk) {
    if (t.IsEmpty() || walk.IsEmpty()) return t;
    if (t - walk > kHalfDay) return t - kOneDay;
    if (walk - t > kHalfDay) return t + kOneDay;
    return t;
}

// The time of day on the reference day.
DateTime OfDay(DateTime t) { return t.IsEmpty() ? t : DateTime::ReferenceDay() + t.TimeOfDay(); }

// The minute of t (seconds dropped), on t's own day.
DateTime MinuteOf(DateTime t) { return DateTime(t.Ticks() - t.Ticks() % TimeSpan::TicksPerMinute); }

// Whole seconds, the rest dropped as an entry drops it.
TimeSpan WholeSeconds(TimeSpan span) { return TimeSpan(span.Ticks() - span.Ticks() % TimeSpan::TicksPerSecond); }

DateTime UpToHalfMinute(DateTime t) {
    constexpr std::int64_t half = 30 * TimeSpan::TicksPerSecond;
    const std::int64_t rest = t.Ticks() % half;
    return rest == 0 ? t : DateTime(t.Ticks() - rest + half);
}

// The stop time an entry stores for an arrival and a departure of the walk: the difference of
// the two times of day, so that a stop across midnight has the model's negative stop time.
TimeSpan StoredStopTime(DateTime arrival, DateTime departure) { return OfDay(departure) - OfDay(arrival); }

// The times of every train of a list at the stations of the line as the time lookup gives them,
// each looked up on first use. The arrival at a train's first station and the departure at its
// last do not count (the crossing analysis ignores them too). Each train's run on the line, from
// its first to its last entry, lets trains far from a section in time be passed over unlooked.
class TrainTimes {
public:
    TrainTimes(const TrainList& trains, const std::vector<std::string>& names, const StationMap& stations)
        : trains_(trains), names_(names), stations_(stations), stride_(names.size()),
          times_(2 * trains.size() * names.size()), known_(trains.size() * names.size(), false) {
        first_.reserve(trains.size());
        last_.reserve(trains.size());
        runs_.reserve(trains.size());
        for (std::size_t i = 0; i < trains.size(); ++i) {
            const TrainItem* t = trains[i].get();
            first_.push_back(t ? t->GetFirstStopID(&names) : -1);
            last_.push_back(t ? t->GetLastStopID(&names) : -1);
            Run run;
            if (first_.back() >= 0 && last_.back() >= 0) {
                run.from = t->GetTime(true, names[static_cast<std::size_t>(first_.back())]);
                run.to = t->GetTime(false, names[static_cast<std::size_t>(last_.back())]);
                if (!run.from.IsEmpty() && !run.to.IsEmpty() && run.to < run.from) run.to += kOneDay;
            }
            runs_.push_back(run);
        }
    }

    std::size_t Count() const { return trains_.size(); }
    const TrainItem* Train(std::size_t i) const { return trains_[i].get(); }
    DateTime Arrival(std::size_t i, int k) { return k == first_[i] ? DateTime() : RawArrival(i, k); }
    DateTime Departure(std::size_t i, int k) { return k == last_[i] ? DateTime() : RawDeparture(i, k); }
    // The times as they stand, also at the first and the last station.
    DateTime RawArrival(std::size_t i, int k) { return Lookup(i, k)[0]; }
    DateTime RawDeparture(std::size_t i, int k) { return Lookup(i, k)[1]; }

    // Whether the train runs on the line at some time within `margin` of the walk's times from
    // `from` to `to` (a train without a run of stored times always counts).
    bool RunsNear(std::size_t i, DateTime from, DateTime to, TimeSpan margin) const {
        const Run& r = runs_[i];
        if (first_[i] < 0) return false;
        if (r.from.IsEmpty() || r.to.IsEmpty()) return true;
        const TimeSpan shift = NearestTo(r.from, from) - r.from;
        for (int d = -1; d <= 1; ++d) {
            const TimeSpan by = shift + TimeSpan::FromDays(d);
            if (r.from + by <= to + margin && from - margin <= r.to + by) return true;
        }
        return false;
    }

private:
    struct Run {
        DateTime from, to;
    };
    const DateTime* Lookup(std::size_t i, int k) {
        const std::size_t at = i * stride_ + static_cast<std::size_t>(k);
        DateTime* t = &times_[2 * at];
        if (!known_[at]) {
            known_[at] = true;
            if (const TrainItem* train = trains_[i].get()) {
                const std::string& stn = names_[static_cast<std::size_t>(k)];
                t[0] = lookup_.GetTimeAtThisStation(false, stn, *train, names_, stations_);
                t[1] = lookup_.GetTimeAtThisStation(true, stn, *train, names_, stations_);
            }
        }
        return t;
    }

    const TrainList& trains_;
    const std::vector<std::string>& names_;
    const StationMap& stations_;
    ExternalFuncLib lookup_;
    std::size_t stride_;
    std::vector<DateTime> times_;  // per train and station: arrival, departure
    std::vector<bool> known_;
    std::vector<int> first_, last_;
    std::vector<Run> runs_;
};

// The new train on one section: the stations from its start to its end in travel order with the
// train's arrival and departure at each (empty where not known: the arrival at its departure
// station, the departure at its arrival station).
struct SectionRun {
    std::vector<int> stations;
    std::vector<DateTime> arrival, departure;

    void Shift(TimeSpan by, bool keepFirstArrival) {
        for (std::size_t j = 0; j < stations.size(); ++j) {
            if (!arrival[j].IsEmpty() && !(j == 0 && keepFirstArrival)) arrival[j] += by;
            if (!departure[j].IsEmpty()) departure[j] += by;
        }
    }
};

SectionRun MakeSectionRun(int p, int q, DateTime T, TimeSpan R, DateTime arrivalAtP, DateTime departureAtQ,
                          const std::vector<float>& distances) {
    SectionRun run;
    const int step = q >= p ? 1 : -1;
    const double dp = distances[static_cast<std::size_t>(p)];
    const double dq = distances[static_cast<std::size_t>(q)];
    for (int k = p;; k += step) {
        run.stations.push_back(k);
        if (k == p) {
            run.arrival.push_back(arrivalAtP);
            run.departure.push_back(T);
        } else if (k == q) {
            run.arrival.push_back(T + R);
            run.departure.push_back(departureAtQ);
        } else {
            const DateTime t = T + ScaleSpan(R, Fraction(distances[static_cast<std::size_t>(k)] - dp, dq - dp));
            run.arrival.push_back(t);
            run.departure.push_back(t);
        }
        if (k == q) break;
    }
    return run;
}

enum class Relation { None, Ahead, Behind };

// How a train of the new train's direction stands to it on the section: no conflict, a conflict
// with a train in front (the new train would catch it up, or follow it too closely), or with a
// train that comes up from behind. Equal times are a conflict.
Relation SameDirectionConflict(const SectionRun& run, TrainTimes& times, std::size_t i, TimeSpan headway) {
    const std::size_t size = run.stations.size();
    bool conflict = false;
    for (std::size_t j = 0; j + 1 < size && !conflict; ++j) {
        const DateTime d1 = run.departure[j], a1 = run.arrival[j + 1];
        DateTime d2 = times.Departure(i, run.stations[j]), a2 = times.Arrival(i, run.stations[j + 1]);
        if (d1.IsEmpty() || a1.IsEmpty() || d2.IsEmpty() || a2.IsEmpty()) continue;
        if (a2 < d2) a2 += kOneDay;
        const TimeSpan shift = NearestTo(d2, d1) - d2;
        d2 += shift;
        a2 += shift;
        // The order changes between the two stations, or the trains run side by side.
        if ((d1 <= d2 && a2 <= a1) || (d2 <= d1 && a1 <= a2)) conflict = true;
    }
    // At every station: arrivals and departures at least the headway apart, whatever the order
    // (the arrival at the first station is laid already and is not looked at again).
    for (std::size_t j = 0; j < size && !conflict; ++j) {
        const auto tooNear = [&](DateTime x, DateTime y) {
            return !x.IsEmpty() && !y.IsEmpty() && (x > y ? x - y : y - x) < headway;
        };
        const DateTime a1 = j == 0 ? DateTime() : run.arrival[j], d1 = run.departure[j];
        if (tooNear(a1, NearestTo(times.Arrival(i, run.stations[j]), a1)) ||
            tooNear(d1, NearestTo(times.Departure(i, run.stations[j]), d1)))
            conflict = true;
    }
    if (!conflict) return Relation::None;

    // In front: it came to the section's first station before the new train, or leaves it
    // first, or begins there or further on (it will leave before the new train can pass it).
    // Behind: it comes to the first station after the new train and leaves after it, so it can
    // pass the new train where the new train waits.
    const int p = run.stations.front();
    const DateTime a2 = NearestTo(times.Arrival(i, p), run.departure.front());
    const DateTime d2 = NearestTo(times.Departure(i, p), run.departure.front());
    const DateTime a1 = run.arrival.front().IsEmpty() ? run.departure.front() : run.arrival.front();
    if (!d2.IsEmpty() && d2 <= run.departure.front()) return Relation::Ahead;
    if (a2.IsEmpty()) return Relation::Ahead;
    return a2 <= a1 && !run.arrival.front().IsEmpty() ? Relation::Ahead : Relation::Behind;
}

// A train of the other direction meets the new train between two stations on single track.
bool OppositeConflict(const SectionRun& run, TrainTimes& times, std::size_t i, const std::vector<bool>& single) {
    for (std::size_t j = 0; j + 1 < run.stations.size(); ++j) {
        const int k = run.stations[j], k2 = run.stations[j + 1];
        if (!single[static_cast<std::size_t>(std::min(k, k2))]) continue;
        const DateTime d1 = run.departure[j], a1 = run.arrival[j + 1];
        DateTime d2 = times.Departure(i, k2), a2 = times.Arrival(i, k);
        if (d1.IsEmpty() || a1.IsEmpty() || d2.IsEmpty() || a2.IsEmpty()) continue;
        if (a2 < d2) a2 += kOneDay;
        const TimeSpan shift = NearestTo(d2, d1) - d2;
        d2 += shift;
        a2 += shift;
        // Each enters the stretch before the other has left it.
        if (d2 < a1 && d1 < a2) return true;
    }
    return false;
}

std::vector<bool> SingleTrackStretches(const AutomaticTrainInfo& settings, const std::vector<std::string>& names) {
    std::vector<bool> single(names.size(), false);
    for (std::size_t s = 0; s + 1 < names.size(); ++s)
        single[s] = settings.IsSingleTrack(static_cast<int>(s), static_cast<int>(s) + 1, names);
    return single;
}

struct FoundConflicts {
    AutomaticTrainInfo::CrossedTrains crossed;
    // The same trains by their positions in the lists.
    std::vector<std::size_t> behind, ahead, opposite;
};

FoundConflicts FindConflicts(const SectionRun& run, const std::string& newTrainID, const TrainItem* self,
                             TrainTimes& same, TrainTimes& opposite, const std::vector<bool>& single,
                             TimeSpan headway) {
    FoundConflicts found;
    // The section's times, and how far from them a train's run can still matter: the headway
    // at the stations, a day for anything the walk's own times do not bound.
    DateTime from, to;
    for (std::size_t j = 0; j < run.stations.size(); ++j)
        for (DateTime t : {run.arrival[j], run.departure[j]}) {
            if (t.IsEmpty()) continue;
            if (from.IsEmpty() || t < from) from = t;
            if (to.IsEmpty() || t > to) to = t;
        }
    const TimeSpan margin = headway + TimeSpan(0, 0, 1);
    for (std::size_t i = 0; i < same.Count(); ++i) {
        const TrainItem* t = same.Train(i);
        if (!t || t == self || t->ID() == newTrainID || !same.RunsNear(i, from, to, margin)) continue;
        switch (SameDirectionConflict(run, same, i, headway)) {
            case Relation::None: break;
            case Relation::Behind:
                found.crossed.sameDirection.push_back(t);
                found.behind.push_back(i);
                break;
            case Relation::Ahead:
                found.crossed.aheadSameDirection.push_back(t);
                found.ahead.push_back(i);
                break;
        }
    }
    for (std::size_t i = 0; i < opposite.Count(); ++i) {
        const TrainItem* t = opposite.Train(i);
        if (t && t != self && opposite.RunsNear(i, from, to, margin) && OppositeConflict(run, opposite, i, single)) {
            found.crossed.oppositeDirection.push_back(t);
            found.opposite.push_back(i);
        }
    }
    return found;
}

// How long the new train must stay at the section's first station to run behind a train in
// front with the headway at every station: the shortest of the delays that keep it that far
// behind at one station which clears the conflict, else the longest of them.
TimeSpan HoldBehind(const SectionRun& run, TrainTimes& times, std::size_t i, TimeSpan headway) {
    std::vector<TimeSpan> candidates;
    for (std::size_t j = 0; j < run.stations.size(); ++j) {
        const int k = run.stations[j];
        if (j > 0 && !run.arrival[j].IsEmpty()) {
            const DateTime a2 = NearestTo(times.Arrival(i, k), run.arrival[j]);
            if (!a2.IsEmpty()) candidates.push_back(a2 + headway - run.arrival[j]);
        }
        if (!run.departure[j].IsEmpty()) {
            const DateTime d2 = NearestTo(times.Departure(i, k), run.departure[j]);
            if (!d2.IsEmpty()) candidates.push_back(d2 + headway - run.departure[j]);
        }
    }
    std::erase_if(candidates, [](TimeSpan d) { return d <= TimeSpan::Zero(); });
    if (candidates.empty()) return TimeSpan::FromSeconds(1);
    std::sort(candidates.begin(), candidates.end());
    for (TimeSpan d : candidates) {
        SectionRun later = run;
        later.Shift(d, true);
        if (SameDirectionConflict(later, times, i, headway) == Relation::None) return d;
    }
    return candidates.back();
}

// The latest of the times at which the trains waited for are seen at the station (on equal times
// the later one in the list), and the restart after it: the minute of that time plus 1 minute,
// 1:30 or 2:00 after a train of the new train's direction (seconds 0, 1-30, 31-59), plus 0, 0:30
// or 1:00 after one of the other direction. `rule` compares across midnight; null compares plainly.
struct SeenTime {
    DateTime time;
    bool same;
};

DateTime RestartAfter(const std::vector<SeenTime>& seen, const UtilKitInterface* rule) {
    const SeenTime* latest = nullptr;
    for (const SeenTime& s : seen) {
        if (s.time.IsEmpty()) continue;
        if (!latest || (rule ? rule->CompareTimes(latest->time, s.time, true) : s.time >= latest->time)) latest = &s;
    }
    if (!latest) return DateTime::Empty();
    const int sec = latest->time.Second();
    TimeSpan margin;
    if (latest->same)
        margin = sec == 0 ? TimeSpan(0, 1, 0) : sec <= 30 ? TimeSpan(0, 1, 30) : TimeSpan(0, 2, 0);
    else
        margin = sec == 0 ? TimeSpan(0, 0, 0) : sec <= 30 ? TimeSpan(0, 0, 30) : TimeSpan(0, 1, 0);
    return MinuteOf(latest->time) + margin;
}

// The waiting station for a section ending at q, scanning back from q towards `limit` (inclusive):
// for trains of the own direction the nearest station that allows siding; for each train of the
// other direction the nearest station where it is still to leave when the new train is there,
// or the nearest station behind that allows crossing. The result is the siding station when it
// lies no further back than the crossing stations, else the crossing station furthest back.
// -1 when a train of the other direction can be waited for nowhere, the number of stations when
// no station was found.
template <class NewTimeAt, class DepartureAt>
int FindWaitingStation(const AutomaticTrainInfo& settings, bool bisdown, int q, int limit, bool sameConflicts,
                       std::size_t oppositeCount, NewTimeAt newTimeAt, DepartureAt departureAt,
                       const std::vector<std::string>& stnNames) {
    const int size = static_cast<int>(stnNames.size());
    std::vector<int> behind;
    if (bisdown) {
        for (int k = q - 1; k >= std::max(limit, 0); --k) behind.push_back(k);
    } else {
        for (int k = q + 1; k <= std::min(limit, size - 1); ++k) behind.push_back(k);
    }
    const auto name = [&](int k) -> const std::string& { return stnNames[static_cast<std::size_t>(k)]; };
    int s = -1;
    if (sameConflicts) {
        for (int k : behind) {
            if (settings.GetIsSidingPossible(name(k))) {
                s = k;
                break;
            }
        }
    }
    // Positions along the scan, so that "no further back" reads the same in both directions.
    const auto back = [&](int k) { return bisdown ? q - k : k - q; };
    int e = size;  // none
    for (std::size_t t = 0; t < oppositeCount; ++t) {
        int k = -1;
        std::size_t at = 0;
        for (; at < behind.size(); ++at) {
            const int i = behind[at];
            const DateTime dep = departureAt(t, i);
            const DateTime mine = newTimeAt(i);
            if (!dep.IsEmpty() && !mine.IsEmpty() && NearestTo(dep, mine) > mine) {
                k = i;
                break;
            }
        }
        if (k >= 0) {
            for (std::size_t j = at; j < behind.size(); ++j) {
                if (settings.GetIsExchangePossible(name(behind[j]))) {
                    k = behind[j];
                    break;
                }
            }
        }
        // A train no station behind can wait for makes the whole search fail.
        if (k < 0) return -1;
        if (e == size || back(k) > back(e)) e = k;
    }
    if (s != -1 && (e == size || back(s) <= back(e))) return s;
    return e;
}

}  // namespace

// ---- The generator's parts ----

bool AutomaticTrainInfo::IsSingleTrackAtDistance(float x, const std::vector<float>& distances,
                                                 const std::vector<std::string>& stnNames) const {
    int k = static_cast<int>(distances.size());
    for (int i = 0; i < static_cast<int>(distances.size()); ++i) {
        if (!(distances[static_cast<std::size_t>(i)] < x)) {
            k = i;
            break;
        }
    }
    --k;
    return IsSingleTrack(k, k + 1, stnNames);
}

AutomaticTrainInfo::CrossedTrains AutomaticTrainInfo::GetCrossedTrains(
    bool bisdown, const std::string& newTrainID, int p, int q, DateTime T, TimeSpan R, const TrainList& sameDirection,
    const TrainList& oppositeDirection, const std::vector<std::string>& stnNames, const StationMap& stnsDic) const {
    const int size = static_cast<int>(stnNames.size());
    if (p < 0 || p >= size || q < 0 || q >= size || p == q || (bisdown ? p > q : p < q)) return {};
    TrainTimes same(sameDirection, stnNames, stnsDic);
    TrainTimes opposite(oppositeDirection, stnNames, stnsDic);
    const SectionRun run = MakeSectionRun(p, q, T, R, DateTime(), DateTime(), Distances(stnNames, stnsDic));
    return FindConflicts(run, newTrainID, nullptr, same, opposite, SingleTrackStretches(*this, stnNames),
                         IAutoTrainCheck::kDefaultHeadway)
        .crossed;
}

int AutomaticTrainInfo::GetFirstModifiedStationID(bool bisdown, int p, int q, DateTime T, TimeSpan R,
                                                  const CrossedTrains& crossed,
                                                  const std::vector<std::string>& stnNames,
                                                  const StationMap& stnsDic) const {
    const int size = static_cast<int>(stnNames.size());
    const std::vector<float> d = Distances(stnNames, stnsDic);
    const double dc = p >= 0 && p < size ? d[static_cast<std::size_t>(p)] : 0.0;
    const double dn = q >= 0 && q < size ? d[static_cast<std::size_t>(q)] : 0.0;
    const auto newTimeAt = [&](int k) {
        return T + ScaleSpan(R, Fraction(static_cast<double>(d[static_cast<std::size_t>(k)]) - dc, dn - dc));
    };
    const auto departureAt = [&](std::size_t t, int k) {
        return crossed.oppositeDirection[t]->GetTime(true, stnNames[static_cast<std::size_t>(k)]);
    };
    return FindWaitingStation(*this, bisdown, q, bisdown ? 0 : size - 1, !crossed.sameDirection.empty(),
                              crossed.oppositeDirection.size(), newTimeAt, departureAt, stnNames);
}

DateTime AutomaticTrainInfo::GetExpectedTimeAtThisStation(bool bisdown, const AutomaticTrainItem* kind, int w,
                                                          DateTime T, TimeSpan R,
                                                          const std::vector<std::string>& stnNames,
                                                          const StationMap& stnsDic) const {
    const int size = static_cast<int>(stnNames.size());
    if (!kind || w < 0 || w >= size) return DateTime::Empty();
    const LegTable legs(*kind, stnNames);
    int a = -1, b = -1;
    if (bisdown) {
        for (int i = w; i >= 0 && a < 0; --i)
            if (legs.LegAt(i)) a = i;
        for (int i = w; i >= 0; --i) {
            const int next = legs.NextStop(true, i);
            if (next >= 0 && next >= w) {
                b = next;
                break;
            }
        }
    } else {
        for (int i = w; i < size && a < 0; ++i)
            if (legs.LegAt(i)) a = i;
        for (int i = w; i < size; ++i) {
            const int next = legs.NextStop(false, i);
            if (next >= 0 && next <= w) {
                b = next;
                break;
            }
        }
    }
    if (a < 0 || b < 0) return DateTime::Empty();
    const double da = DistanceOf(stnsDic, stnNames[static_cast<std::size_t>(a)]);
    const double db = DistanceOf(stnsDic, stnNames[static_cast<std::size_t>(b)]);
    const double dw = DistanceOf(stnsDic, stnNames[static_cast<std::size_t>(w)]);
    return T + ScaleSpan(R, Fraction(dw - da, db - da));
}

DateTime AutomaticTrainInfo::GetStartTime(bool bisdown, const std::string& stnname, const CrossedTrains& crossed) {
    const DateTime dayStart = DateTime::ReferenceDay();
    std::vector<SeenTime> seen;
    const auto add = [&](const std::vector<const TrainItem*>& trains, bool same) {
        for (const TrainItem* t : trains) {
            const DateTime time = t->GetTime(!bisdown, stnname);
            if (time >= dayStart) seen.push_back({time, same});
        }
    };
    add(crossed.sameDirection, true);
    add(crossed.oppositeDirection, false);
    return RestartAfter(seen, nullptr);
}

std::string FormatAutoTrainConflict(const AutoTrainConflict& c) {
    const char* kind = c.kind == AutoTrainConflict::Kind::TooNear            ? "過接近"
                       : c.kind == AutoTrainConflict::Kind::IncorrectSiding ? "不正待避"
                                                                             : "不正交換";
    std::string text = std::string(kind) + " " + c.otherTrainID + "[" + c.stationName1;
    if (!c.stationName2.empty()) text += "-" + c.stationName2;
    return text + "]";
}

// ---- The generator ----

AutoTrainOutcome AutomaticTrainInfo::AddTimetableItems(
    bool bisdown, const std::string& mytrnname, const std::string& traintype, TrainItem& item,
    const TrainList& trainsdown, const TrainList& trainsup, const std::vector<std::string>& stopstnnames,
    const std::vector<DateTime>& dpttimes, const std::vector<DateTime>& arrtimes, bool biscrossingconsidered,
    const std::vector<std::string>& stnNames, const StationMap& stnsDic) const {
    return AddTimetableItems(bisdown, mytrnname, traintype, item, trainsdown, trainsup, stopstnnames, dpttimes,
                             arrtimes, biscrossingconsidered, stnNames, stnsDic, nullptr);
}

AutoTrainOutcome AutomaticTrainInfo::AddTimetableItems(
    bool bisdown, const std::string& /*mytrnname*/, const std::string& traintype, TrainItem& item,
    const TrainList& trainsdown, const TrainList& trainsup, const std::vector<std::string>& stopstnnames,
    const std::vector<DateTime>& dpttimes, const std::vector<DateTime>& arrtimes, bool biscrossingconsidered,
    const std::vector<std::string>& stnNames, const StationMap& stnsDic, IAutoTrainCheck* check) const {
    AutoTrainOutcome outcome;
    const auto fail = [&](AutoTrainResult result, const std::string& station, std::string message) {
        outcome.result = result;
        outcome.stationName = station;
        outcome.message = std::move(message);
    };

    const StationIndex index(stnNames);
    const int s0 = stopstnnames.empty() ? -1 : index.Of(stopstnnames.front());
    const int s1 = stopstnnames.empty() ? -1 : index.Of(stopstnnames.back());
    if (s0 < 0 || s1 < 0 || s0 == s1 || (bisdown ? s0 > s1 : s0 < s1) || dpttimes.empty() ||
        dpttimes.front().IsEmpty() || item.GetTimetableCount() != 0) {
        fail(AutoTrainResult::InvalidInput, stopstnnames.empty() ? std::string() : stopstnnames.front(),
             "発車駅・到着駅・発車時刻の指定が正しくないため、列車を作成できません");
        return outcome;
    }

    // 1. Minimum stop times at the required intermediate stops.
    std::unordered_map<std::string, TimeSpan> minStop;
    for (std::size_t k = 1; k + 1 < stopstnnames.size(); ++k) {
        const DateTime dep = k < dpttimes.size() ? dpttimes[k] : DateTime::Empty();
        const DateTime arr = k < arrtimes.size() ? arrtimes[k] : DateTime::Empty();
        minStop[stopstnnames[k]] = funcLibIntfc_.SubtractTimes(dep, arr);
    }
    const auto minStopAt = [&](const std::string& stn) {
        const auto it = minStop.find(stn);
        return it == minStop.end() ? TimeSpan::Zero() : it->second;
    };

    static const AutomaticTrainItem noLegs;
    const AutomaticTrainItem* kindPtr = GetAutoTrainItem(bisdown, traintype);
    const AutomaticTrainItem& kind = kindPtr ? *kindPtr : noLegs;
    const LegTable legs(kind, stnNames);
    const std::vector<float> distances = Distances(stnNames, stnsDic);
    const auto name = [&](int i) -> const std::string& { return stnNames[static_cast<std::size_t>(i)]; };
    const auto distance = [&](int i) { return static_cast<double>(distances[static_cast<std::size_t>(i)]); };
    const auto beyondArrival = [&](int n) { return bisdown ? n > s1 : n < s1; };
    const auto beforeArrival = [&](int n) { return bisdown ? n < s1 : n > s1; };
    const auto between = [&](int k, int from, int to) { return std::min(from, to) < k && k < std::max(from, to); };

    // The walk's own times per station (full date-times, running on into the next day).
    std::vector<DateTime> laidArr(stnNames.size()), laidDep(stnNames.size());
    const auto setEntry = [&](int i, DateTime arrival, DateTime departure) {
        const DateTime dep = OfDay(DateTime(departure.Ticks() - departure.Ticks() % TimeSpan::TicksPerSecond));
        if (TimetableItem* e = item.GetTimetableItem(name(i)))
            e->SetTime(dep);
        else
            item.AddThisTimeTableItem(name(i), dep.Hour(), dep.Minute(), dep.Second());
        item.SetStopTime(name(i), StoredStopTime(arrival, departure));
        laidArr[static_cast<std::size_t>(i)] = arrival;
        laidDep[static_cast<std::size_t>(i)] = departure;
    };

    // Run and stop time from station c to station n (the leg's end or a waiting station inside
    // it). A train that stands inside a leg (it started or waited at a station the kind passes)
    // runs the rest of the leg by distance, never in no time.
    const auto sectionTimes = [&](int c, int n) {
        const int a = legs.LegAt(c) ? c : legs.EnclosingLegStart(bisdown, c);
        const AutomaticTimeItem* leg = legs.LegAt(a);
        if (!leg) return std::make_pair(TimeSpan::Zero(), TimeSpan::Zero());
        const int b = legs.EndAt(a);
        const TimeSpan stop = n == b ? leg->StpTime() : TimeSpan::Zero();
        if (a == c && n == b) return std::make_pair(leg->ReqTime(), stop);
        const double span = distance(b) - distance(a);
        const double share = span == 0.0 ? (n == b ? 1.0 : 0.0) : std::clamp((distance(n) - distance(c)) / span, 0.0, 1.0);
        return std::make_pair(WholeSeconds(ScaleSpan(leg->ReqTime(), share)), stop);
    };

    int c = s0;
    DateTime T = dpttimes.front();
    setEntry(c, T, T);
    bool reached = false;

    // The walk ends when the next stop leads nowhere: no further stop (a walk that stands inside
    // the last leg has nowhere to go either), or one beyond the arrival station.
    const auto noWayOn = [&](int n) {
        if (n < 0 || n == c) {
            fail(AutoTrainResult::NoNextStop, name(c),
                 name(c) + "から先の停車駅が設定されていないため、到着駅まで作成できませんでした");
            return true;
        }
        if (beyondArrival(n)) {
            fail(AutoTrainResult::PassedArrival, name(c), "到着駅に停車しない設定のため、到着駅まで作成できませんでした");
            return true;
        }
        return false;
    };
    if (!biscrossingconsidered) {
        // Stop by stop with the kind's times.
        while (true) {
            const int n = legs.NextStop(bisdown, c);
            if (noWayOn(n)) break;
            if (item.FindThisTimeTableItem(name(n))) {
                fail(AutoTrainResult::StationRevisited, name(n),
                     name(n) + "に再び到達する設定のため、作成を中止しました");
                break;
            }
            auto [run, stop] = sectionTimes(c, n);
            if (minStopAt(name(n)) > stop) stop = minStopAt(name(n));
            setEntry(n, T + run, T + run + stop);
            T = T + run + stop;
            c = n;
            if (!beforeArrival(n)) {
                reached = true;
                break;
            }
        }
    } else {
        // Stop by stop, holding the train for trains that would overtake it, be overtaken by it
        // or meet it on single track, and checking every section again after each hold.
        const TrainList& same = bisdown ? trainsdown : trainsup;
        const TrainList& opposite = bisdown ? trainsup : trainsdown;
        TrainTimes sameTimes(same, stnNames, stnsDic);
        TrainTimes oppositeTimes(opposite, stnNames, stnsDic);
        const std::vector<bool> single = SingleTrackStretches(*this, stnNames);
        const TimeSpan headway = check ? check->MinimumHeadway() : IAutoTrainCheck::kDefaultHeadway;
        std::set<std::pair<int, std::int64_t>> waits;
        int waypoint = -1;  // a waiting station inside the current leg, to run to first
        int steps = 0;

        // The new train's time at a station it has passed: its own times, by distance between
        // the stations where it has them.
        const auto laidTimeAt = [&](int k) {
            if (!laidDep[static_cast<std::size_t>(k)].IsEmpty()) return laidDep[static_cast<std::size_t>(k)];
            const int toStart = bisdown ? -1 : 1;
            int before = k, after = k;
            while (before != s0 && laidDep[static_cast<std::size_t>(before)].IsEmpty()) before += toStart;
            while (after != c && laidArr[static_cast<std::size_t>(after)].IsEmpty()) after -= toStart;
            const DateTime from = laidDep[static_cast<std::size_t>(before)];
            const DateTime to = laidArr[static_cast<std::size_t>(after)];
            if (from.IsEmpty() || to.IsEmpty()) return DateTime();
            const TimeSpan share =
                ScaleSpan(to - from, Fraction(distance(k) - distance(before), distance(after) - distance(before)));
            return from + WholeSeconds(share);
        };
        std::unordered_map<int, DateTime> holdsFrom;  // per station, its departure before the first hold

        while (true) {
            if (++steps > kMaximumGenerationSteps) {
                fail(AutoTrainResult::NoProgress, name(c), name(c) + "での待ち合わせが終わらないため、作成を中止しました");
                break;
            }
            int n = legs.NextStop(bisdown, c);
            if (noWayOn(n)) break;
            const bool toWaypoint = waypoint >= 0 && between(waypoint, c, n);
            if (toWaypoint) n = waypoint;
            waypoint = -1;
            const auto [run, stop] = sectionTimes(c, n);
            const DateTime arrival = T + run;
            const DateTime departure = arrival + stop;
            const SectionRun section = MakeSectionRun(c, n, T, run, c == s0 ? DateTime() : laidArr[static_cast<std::size_t>(c)],
                                                      n == s1 ? DateTime() : departure, distances);
            const FoundConflicts found = FindConflicts(section, item.ID(), &item, sameTimes, oppositeTimes, single, headway);
            const CrossedTrains& crossed = found.crossed;
            if (crossed.empty()) {
                if (item.FindThisTimeTableItem(name(n))) {
                    fail(AutoTrainResult::StationRevisited, name(n),
                         name(n) + "に再び到達する設定のため、作成を中止しました");
                    break;
                }
                setEntry(n, arrival, departure);
                // A station the kind passes, reached to wait there: an operational stop.
                if (toWaypoint) item.SetOperationalStop(name(n));
                c = n;
                T = departure;
                if (!beforeArrival(n)) {
                    reached = n == s1;
                    break;
                }
                continue;
            }

            // Stay at this station until the new train runs behind the trains; false when that
            // gets nowhere.
            const auto holdBehind = [&](const std::vector<std::size_t>& trains) {
                TimeSpan hold;
                for (std::size_t i : trains) hold = std::max(hold, HoldBehind(section, sameTimes, i, headway));
                const DateTime held = UpToHalfMinute(T + hold);
                if (held - holdsFrom.try_emplace(c, T).first->second > kLongestHold) {
                    fail(AutoTrainResult::NoProgress, name(c),
                         name(c) + "での待ち合わせが繰り返されるため、作成を中止しました");
                    return false;
                }
                setEntry(c, laidArr[static_cast<std::size_t>(c)], held);
                ++outcome.waitCount;
                T = held;
                return true;
            };
            if (crossed.sameDirection.empty() && crossed.oppositeDirection.empty()) {
                // Only trains in front: follow them.
                if (!holdBehind(found.ahead)) break;
                continue;
            }

            // Trains from behind or of the other direction: wait for them at a station behind
            // the section's end where they can pass.
            const auto newTimeAt = [&](int k) {
                if (k == c || between(k, c, n)) {
                    const std::size_t j = static_cast<std::size_t>(std::abs(k - c));
                    return section.departure[j].IsEmpty() ? section.arrival[j] : section.departure[j];
                }
                return laidTimeAt(k);
            };
            const std::vector<std::size_t>& opp = found.opposite;
            const auto departureAt = [&](std::size_t t, int k) { return oppositeTimes.RawDeparture(opp[t], k); };
            int w = FindWaitingStation(*this, bisdown, n, s0, !crossed.sameDirection.empty(), opp.size(), newTimeAt,
                                       departureAt, stnNames);
            if (w < 0 || w >= static_cast<int>(stnNames.size())) w = s0;
            if (between(w, c, n)) {
                // The waiting station lies inside this section: run there first and check that run.
                waypoint = w;
                continue;
            }
            const bool hasEntry = item.FindThisTimeTableItem(name(w));
            const DateTime E = hasEntry ? laidDep[static_cast<std::size_t>(w)] : laidTimeAt(w);
            const DateTime arrivalAtW = hasEntry ? laidArr[static_cast<std::size_t>(w)] : E;
            // Seen at w: trains of the own direction when they leave it, the others when they come.
            std::vector<SeenTime> seen;
            for (std::size_t i : found.behind) seen.push_back({OfDay(sameTimes.RawDeparture(i, w)), true});
            for (std::size_t i : opp) seen.push_back({OfDay(oppositeTimes.RawArrival(i, w)), false});
            const DateTime restart = RestartAfter(seen, &funcLibIntfc_);
            if (restart.IsEmpty() && crossed.oppositeDirection.empty()) {
                // The trains from behind do not run through the waiting station (they join the
                // line after it): let them go first from here instead.
                std::vector<std::size_t> trains = found.behind;
                trains.insert(trains.end(), found.ahead.begin(), found.ahead.end());
                if (!holdBehind(trains)) break;
                continue;
            }
            if (restart.IsEmpty() || E.IsEmpty()) {
                fail(AutoTrainResult::NoRestartTime, name(w),
                     name(w) + "で待ち合わせる列車の時刻が見つからないため、作成を中止しました");
                break;
            }
            // No restart before the train has come there; a wait across midnight is a wait.
            TimeSpan wait = funcLibIntfc_.SubtractTimes(OfDay(restart), OfDay(E));
            if (wait < TimeSpan::Zero()) wait = TimeSpan::Zero();
            const DateTime D = E + wait;
            if (!waits.insert({w, D.Ticks()}).second) {
                fail(AutoTrainResult::NoProgress, name(w),
                     name(w) + "での待ち合わせが繰り返されるため、作成を中止しました");
                break;
            }
            ++outcome.waitCount;
            // Stations between the waiting station and the section end lose their entries.
            for (int k = std::min(w, n) + 1; k < std::max(w, n); ++k) {
                item.DeleteThisTimeTableItem(name(k));
                laidArr[static_cast<std::size_t>(k)] = laidDep[static_cast<std::size_t>(k)] = DateTime();
            }
            setEntry(w, arrivalAtW, D);
            if (!hasEntry) item.SetOperationalStop(name(w));
            c = w;
            T = D;
        }
    }

    // Every station between departure and arrival without an entry is passed.
    for (int k = std::min(s0, s1); k <= std::max(s0, s1); ++k)
        if (!item.FindThisTimeTableItem(name(k))) item.SetPassage(name(k));

    if (!reached) return outcome;
    outcome.result = AutoTrainResult::Completed;
    if (check) {
        outcome.checked = true;
        outcome.conflicts = check->FindConflicts(item);
        if (!outcome.conflicts.empty()) {
            outcome.message = kAutoTrainConflictMessage;
            for (std::size_t i = 0; i < outcome.conflicts.size(); ++i)
                outcome.message += (i == 0 ? "：" : "、") + FormatAutoTrainConflict(outcome.conflicts[i]);
        }
    }
    return outcome;
}

}  // namespace velmarik
