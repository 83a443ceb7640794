#include "chartcore/operations/automatictraininfo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "chartcore/model/trainitem.h"

namespace velmarik {

namespace {

// Station positions on one line station list: the first position of every name.
class StationIndex {
public:
    explicit StationIndex(const std::vector<std::string>& names) {
        index_.reserve(names.size());
        for (int i = 0; i < static_cast<int>(names.size()); ++i) index_.emplace(names[static_cast<std::size_t>(i)], i);
    }
    int Of(const std::string& name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string, int> index_;
};

// The legs of one kind laid over one line: per position the first leg (in order) that begins at
// the station there and ends on the line, with the position of its end.
class LegTable {
public:
    LegTable(const AutomaticTrainItem& kind, const std::vector<std::string>& names) : stations_(names) {
        std::unordered_map<std::string, std::pair<const AutomaticTimeItem*, int>> first;
        for (const auto& entry : kind.GetAutoTimes()) {
            const AutomaticTimeItem& leg = entry.second;
            const int end = stations_.Of(leg.EndStnName());
            if (end < 0) continue;
            first.emplace(leg.StartStnName(), std::make_pair(&leg, end));
        }
        legs_.resize(names.size(), {nullptr, -1});
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto it = first.find(names[i]);
            if (it != first.end()) legs_[i] = it->second;
        }
    }

    int Size() const { return static_cast<int>(legs_.size()); }
    int IndexOf(const std::string& name) const { return stations_.Of(name); }
    const AutomaticTimeItem* LegAt(int i) const {
        return i >= 0 && i < Size() ? legs_[static_cast<std::size_t>(i)].first : nullptr;
    }
    int EndAt(int i) const { return i >= 0 && i < Size() ? legs_[static_cast<std::size_t>(i)].second : -1; }

    // The position of the leg start behind i whose leg encloses i (the nearest leg start scanning
    // backwards in travel direction), or -1.
    int EnclosingLegStart(bool bIsDown, int i) const {
        if (i < 0 || i >= Size()) return -1;
        if (bIsDown) {
            for (int j = i - 1; j >= 0; --j)
                if (LegAt(j)) return j;
        } else {
            for (int j = i + 1; j < Size(); ++j)
                if (LegAt(j)) return j;
        }
        return -1;
    }

    // The position of the next stop after position i, or -1.
    int NextStop(bool bIsDown, int i) const {
        if (LegAt(i)) return EndAt(i);
        return EndAt(EnclosingLegStart(bIsDown, i));
    }

private:
    StationIndex stations_;
    std::vector<std::pair<const AutomaticTimeItem*, int>> legs_;
};

float DistanceOf(const StationMap& stations, const std::string& name) {
    const auto it = stations.find(name);
    return it == stations.end() || !it->second ? 0.0f : it->second->Distance();
}

std::vector<float> Distances(const std::vector<std::string>& names, const StationMap& stations) {
    std::vector<float> d;
    d.reserve(names.size());
    for (const std::string& n : names) d.push_back(DistanceOf(stations, n));
    return d;
}

// num / den, and 0 where two stations at the same distance leave it undefined.
double Fraction(double num, double den) { return den == 0.0 ? 0.0 : num / den; }

// A share of a running time, rounded to the millisecond.
TimeSpan ScaleSpan(TimeSpan span, double fraction) {
    const double ms = std::round(span.TotalSeconds() * fraction * 1000.0);
    return TimeSpan(static_cast<std::int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}

constexpr int kMaximumGenerationSteps = 100000;

// The arrival and departure times of every train of a list at the stations of the line, looked up
// once per station on first use, so that the conflict search of each step reads arrays instead
// of looking station names up in every train.
class TrainTimes {
public:
    struct Column {
        std::vector<DateTime> arrival, departure;
        bool ready = false;
    };
    TrainTimes(const TrainList& trains, const std::vector<std::string>& names)
        : trains_(trains), names_(names), columns_(names.size()) {}

    const TrainList& Trains() const { return trains_; }
    const Column& At(int k) {
        Column& c = columns_[static_cast<std::size_t>(k)];
        if (!c.ready) {
            const std::string& stn = names_[static_cast<std::size_t>(k)];
            c.arrival.resize(trains_.size());
            c.departure.resize(trains_.size());
            for (std::size_t i = 0; i < trains_.size(); ++i) {
                const TimetableItem* e = trains_[i] ? trains_[i]->GetTimetableItem(stn) : nullptr;
                c.arrival[i] = e ? e->ArrivalTime() : DateTime::Empty();
                c.departure[i] = e ? e->Time() : DateTime::Empty();
            }
            c.ready = true;
        }
        return c;
    }

private:
    const TrainList& trains_;
    const std::vector<std::string>& names_;
    std::vector<Column> columns_;
};

AutomaticTrainInfo::CrossedTrains FindCrossedTrains(const AutomaticTrainInfo& settings, bool bisdown,
                                                    const std::string& newTrainID, int p, int q, DateTime T,
                                                    TimeSpan R, TrainTimes& same, TrainTimes& opposite,
                                                    const std::vector<float>& distances,
                                                    const std::vector<std::string>& stnNames) {
    AutomaticTrainInfo::CrossedTrains crossed;
    const int size = static_cast<int>(stnNames.size());
    if (p < 0 || p >= size || q < 0 || q >= size) return crossed;
    const DateTime end = T + R;
    const TimeSpan margin = TimeSpan::FromMinutes(1);

    {
        const TrainTimes::Column& cp = same.At(p);
        const TrainTimes::Column& cq = same.At(q);
        const std::vector<DateTime>& tps = bisdown ? cp.departure : cp.arrival;
        const std::vector<DateTime>& tqs = bisdown ? cq.arrival : cq.departure;
        for (std::size_t i = 0; i < tps.size(); ++i) {
            const DateTime tp = tps[i], tq = tqs[i];
            if (tp.IsEmpty() || tq.IsEmpty() || !(tp > T && tq > T && (tq - T) - R < margin)) continue;
            const TrainItem* t = same.Trains()[i].get();
            if (t->ID() != newTrainID) crossed.sameDirection.push_back(t);
        }
    }
    {
        const TrainTimes::Column& cp = opposite.At(p);
        const TrainTimes::Column& cq = opposite.At(q);
        const std::vector<DateTime>& tps = bisdown ? cp.arrival : cp.departure;
        const std::vector<DateTime>& tqs = bisdown ? cq.departure : cq.arrival;
        const double dp = distances[static_cast<std::size_t>(p)];
        const double dq = distances[static_cast<std::size_t>(q)];
        for (std::size_t i = 0; i < tps.size(); ++i) {
            const DateTime tp = tps[i], tq = tqs[i];
            if (tp.IsEmpty() || tq.IsEmpty() || !(tp > T && tq < end)) continue;
            const double a = (tp - T).TotalSeconds();
            const double b = (end - tq).TotalSeconds();
            const float x = static_cast<float>((b * dp + a * dq) / (a + b));
            if (settings.IsSingleTrackAtDistance(x, distances, stnNames))
                crossed.oppositeDirection.push_back(opposite.Trains()[i].get());
        }
    }
    return crossed;
}

}  // namespace

// ---- AutomaticTrainItem ----

void AutomaticTrainItem::CopyAllItems(const AutomaticTrainItem& other) {
    if (&other == this) return;
    strType_ = other.strType_;
    autotimes_ = other.autotimes_;
}

void AutomaticTrainItem::AddThisTrainItem(const std::string& startstn, const std::string& endstn, TimeSpan reqtime,
                                          TimeSpan stptime) {
    const std::string key = MakeKey(startstn, endstn);
    if (AutomaticTimeItem* leg = autotimes_.find(key)) {
        leg->SetReqTime(reqtime);
        leg->SetStpTime(stptime);
        return;
    }
    autotimes_.insert(key, AutomaticTimeItem(startstn, endstn, reqtime, stptime));
}

void AutomaticTrainItem::ModifyThisTimeItem(const std::string& key, const AutomaticTimeItem& item) {
    autotimes_.insert_or_assign(key, item);
}

void AutomaticTrainItem::DeleteThisTimeItem(const std::string& startstn, const std::string& endstn) {
    autotimes_.erase(MakeKey(startstn, endstn));
}

void AutomaticTrainItem::ClearAllTimeInfoForThisLine(const std::vector<std::string>& stnnames) {
    const std::unordered_set<std::string> line(stnnames.begin(), stnnames.end());
    std::vector<std::string> gone;
    for (const auto& [key, leg] : autotimes_)
        if (line.contains(leg.StartStnName()) && line.contains(leg.EndStnName())) gone.push_back(key);
    for (const std::string& key : gone) autotimes_.erase(key);
}

void AutomaticTrainItem::SetStpTime(const std::string& stnname, TimeSpan stptime) {
    for (auto& entry : autotimes_) {
        if (entry.second.EndStnName() == stnname) {
            entry.second.SetStpTime(stptime);
            return;
        }
    }
}

void AutomaticTrainItem::SetPassage(const std::string& startstn, const std::string& endstn,
                                    const std::vector<std::string>& stnnames) {
    const int s = funcLibIntfc_.GetStationIDFromName(startstn, stnnames);
    const auto last = std::find(stnnames.rbegin(), stnnames.rend(), endstn);
    if (s < 0 || last == stnnames.rend()) return;
    const int e = static_cast<int>(stnnames.rend() - last) - 1;
    const int lo = std::min(s, e), hi = std::max(s, e);
    const std::unordered_set<std::string> span(stnnames.begin() + lo, stnnames.begin() + hi + 1);
    TimeSpan total;
    std::vector<std::string> gone;
    for (const auto& [key, leg] : autotimes_) {
        if (span.contains(leg.StartStnName()) && span.contains(leg.EndStnName())) {
            total += leg.ReqTime();
            gone.push_back(key);
        }
    }
    for (const std::string& key : gone) autotimes_.erase(key);
    AddThisTrainItem(startstn, endstn, total, TimeSpan::Zero());
}

std::string AutomaticTrainItem::GetNextStop(bool bIsDown, const std::string& stnname,
                                            const std::vector<std::string>& stnnames) const {
    const LegTable legs(*this, stnnames);
    const int next = legs.NextStop(bIsDown, legs.IndexOf(stnname));
    return next < 0 ? std::string() : stnnames[static_cast<std::size_t>(next)];
}

const AutomaticTimeItem* AutomaticTrainItem::GetAutomaticTimeItem(const std::string& stnname,
                                                                  const std::vector<std::string>& stnnames) const {
    for (const auto& entry : autotimes_) {
        const AutomaticTimeItem& leg = entry.second;
        if (leg.StartStnName() == stnname && funcLibIntfc_.GetStationIDFromName(leg.EndStnName(), stnnames) >= 0)
            return &leg;
    }
    return nullptr;
}

TimeSpan AutomaticTrainItem::GetReqTime(bool, int index, const std::vector<std::string>& stnnames,
                                        const StationMap&) const {
    if (index < 0 || index >= static_cast<int>(stnnames.size())) return TimeSpan::Zero();
    const AutomaticTimeItem* leg = GetAutomaticTimeItem(stnnames[static_cast<std::size_t>(index)], stnnames);
    return leg ? leg->ReqTime() : TimeSpan::Zero();
}

TimeSpan AutomaticTrainItem::GetStpTime(int index, const std::vector<std::string>& stnnames) const {
    if (index < 0 || index >= static_cast<int>(stnnames.size())) return TimeSpan::Zero();
    const AutomaticTimeItem* leg = GetAutomaticTimeItem(stnnames[static_cast<std::size_t>(index)], stnnames);
    return leg ? leg->StpTime() : TimeSpan::Zero();
}

bool AutomaticTrainItem::IsValidTimeInfo(bool bIsDown, int nStartIndex, int nEndIndex,
                                         const std::vector<std::string>& stnnames) const {
    const int size = static_cast<int>(stnnames.size());
    if (nStartIndex < 0 || nStartIndex >= size || nEndIndex < 0 || nEndIndex >= size) return false;
    const LegTable legs(*this, stnnames);
    std::vector<bool> visited(stnnames.size(), false);
    int current = nStartIndex;
    while (true) {
        visited[static_cast<std::size_t>(current)] = true;
        const int next = legs.NextStop(bIsDown, current);
        if (next < 0 || next == current) return false;
        if (next == nEndIndex) return true;
        // A chain that comes back to a station it has left never gets anywhere.
        if (visited[static_cast<std::size_t>(next)]) return false;
        current = next;
    }
}

TimeSpan AutomaticTrainItem::GetRequiredTimeBetweenTheseStations(int i, int j, const std::vector<std::string>& stnnames,
                                                                 const StationMap&) const {
    const int size = static_cast<int>(stnnames.size());
    if (i < 0 || i >= size) return TimeSpan::Zero();
    const bool down = i < j;
    const LegTable legs(*this, stnnames);
    std::vector<bool> visited(stnnames.size(), false);
    TimeSpan total;
    int current = i;
    while (!visited[static_cast<std::size_t>(current)]) {
        visited[static_cast<std::size_t>(current)] = true;
        const int next = legs.NextStop(down, current);
        if (next < 0 || next == current) break;
        if (const AutomaticTimeItem* leg = legs.LegAt(current)) total += leg->ReqTime() + leg->StpTime();
        if (down ? next >= j : next <= j) break;
        current = next;
        if (current == size - 1) break;
    }
    return total;
}

// ---- AutomaticTrainInfo: settings ----

void AutomaticTrainInfo::Clear() {
    downitems_.clear();
    upitems_.clear();
    trackitems_.clear();
    stationitems_.clear();
}

void AutomaticTrainInfo::ClearAllTrackItems() {
    trackitems_.clear();
    stationitems_.clear();
}

void AutomaticTrainInfo::ClearAllTimeInfo() {
    for (AutomaticTrainItem& item : downitems_) item.ClearAllTimeInfo();
    for (AutomaticTrainItem& item : upitems_) item.ClearAllTimeInfo();
}

void AutomaticTrainInfo::CopyAllItems(const AutomaticTrainInfo& other) {
    if (&other == this) return;
    downitems_ = other.downitems_;
    upitems_ = other.upitems_;
    trackitems_ = other.trackitems_;
    stationitems_ = other.stationitems_;
}

void AutomaticTrainInfo::AddThisTrainItem(bool bIsDown, const AutomaticTrainItem& item) {
    GetTrainItems(bIsDown).push_back(item);
}

void AutomaticTrainInfo::AddThisTrainItem(bool bIsDown, const std::string& traintype, const std::string& startstn,
                                          const std::string& endstn, TimeSpan reqtime, TimeSpan stptime) {
    AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype);
    if (!kind) {
        GetTrainItems(bIsDown).emplace_back(traintype);
        kind = &GetTrainItems(bIsDown).back();
    }
    kind->AddThisTrainItem(startstn, endstn, reqtime, stptime);
}

void AutomaticTrainInfo::DeleteThisTimeItem(bool bIsDown, const std::string& traintype, const std::string& startstn,
                                            const std::string& endstn) {
    if (AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype)) kind->DeleteThisTimeItem(startstn, endstn);
}

void AutomaticTrainInfo::SetPassage(bool bIsDown, const std::string& traintype, const std::string& startstn,
                                    const std::string& endstn, const std::vector<std::string>& stnnames) {
    if (funcLibIntfc_.GetStationIDFromName(startstn, stnnames) < 0 ||
        funcLibIntfc_.GetStationIDFromName(endstn, stnnames) < 0)
        return;
    if (AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype)) kind->SetPassage(startstn, endstn, stnnames);
}

void AutomaticTrainInfo::CleanupUnnecessaryItems(const std::vector<TrainTypeSetting*>& kinds) {
    std::unordered_set<std::string> names;
    for (const TrainTypeSetting* k : kinds)
        if (k) names.insert(k->Type());
    const auto gone = [&](const AutomaticTrainItem& item) { return !names.contains(item.Type()); };
    std::erase_if(downitems_, gone);
    std::erase_if(upitems_, gone);
}

void AutomaticTrainInfo::CleanupUnnecessaryItems(const std::vector<TrainTypeSetting>& kinds) {
    std::unordered_set<std::string> names;
    for (const TrainTypeSetting& k : kinds) names.insert(k.Type());
    const auto gone = [&](const AutomaticTrainItem& item) { return !names.contains(item.Type()); };
    std::erase_if(downitems_, gone);
    std::erase_if(upitems_, gone);
}

AutomaticTrainItem* AutomaticTrainInfo::GetAutoTrainItem(bool bIsDown, const std::string& traintype) {
    for (AutomaticTrainItem& item : GetTrainItems(bIsDown))
        if (item.Type() == traintype) return &item;
    return nullptr;
}

const AutomaticTrainItem* AutomaticTrainInfo::GetAutoTrainItem(bool bIsDown, const std::string& traintype) const {
    for (const AutomaticTrainItem& item : GetTrainItems(bIsDown))
        if (item.Type() == traintype) return &item;
    return nullptr;
}

bool AutomaticTrainInfo::GetIsSidingPossible(const std::string& stnname) const {
    const AutomaticStationItem* s = stationitems_.find(stnname);
    return s && s->IsSidingPossible();
}

bool AutomaticTrainInfo::GetIsExchangePossible(const std::string& stnname) const {
    const AutomaticStationItem* s = stationitems_.find(stnname);
    return s && s->IsExchangePossible();
}

bool AutomaticTrainInfo::IsSingleTrack(int i, int j, const std::vector<std::string>& stnnames) const {
    for (const AutomaticTrackItem& t : trackitems_) {
        const int s = funcLibIntfc_.GetStationIDFromName(t.StartStnName(), stnnames);
        const int e = funcLibIntfc_.GetStationIDFromName(t.EndStnName(), stnnames);
        if (s < 0 || e < 0) continue;
        if (s <= i && e >= j) return t.TrackCount() == 1;
    }
    return false;
}

bool AutomaticTrainInfo::IsSingleTrack(int i, const std::vector<std::string>& stnnames) const {
    for (const AutomaticTrackItem& t : trackitems_) {
        const int s = funcLibIntfc_.GetStationIDFromName(t.StartStnName(), stnnames);
        const int e = funcLibIntfc_.GetStationIDFromName(t.EndStnName(), stnnames);
        if (s < 0 || e < 0) continue;
        if (s <= i && i <= e) return t.TrackCount() == 1;
    }
    return false;
}

bool AutomaticTrainInfo::IsDoubleTrack(int i, int j, const std::vector<std::string>& stnnames) const {
    for (const AutomaticTrackItem& t : trackitems_) {
        const int s = funcLibIntfc_.GetStationIDFromName(t.StartStnName(), stnnames);
        const int e = funcLibIntfc_.GetStationIDFromName(t.EndStnName(), stnnames);
        if (s < 0 || e < 0) continue;
        if (s <= i && e >= j) return false;
    }
    return true;
}

bool AutomaticTrainInfo::IsValidTimeInfo(bool bIsDown, const std::string& traintype, int nStartIndex, int nEndIndex,
                                         const std::vector<std::string>& stnnames) const {
    const AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype);
    return kind && kind->IsValidTimeInfo(bIsDown, nStartIndex, nEndIndex, stnnames);
}

bool AutomaticTrainInfo::AddAutomaticTrain(bool, const LineList&) const { return false; }

std::vector<std::string> AutomaticTrainInfo::GetLineStationNames(const LineList& lines, int nLineID) {
    std::vector<std::string> names;
    if (nLineID < 0 || nLineID >= static_cast<int>(lines.size()) || !lines[static_cast<std::size_t>(nLineID)])
        return names;
    const LineInfo& line = *lines[static_cast<std::size_t>(nLineID)];
    if (nLineID > 0 && !line.StartStnName().empty()) names.push_back(line.StartStnName());
    const auto& own = line.GetStationInfo().GetStationNames();
    names.insert(names.end(), own.begin(), own.end());
    if (nLineID > 0 && !line.EndStnName().empty()) names.push_back(line.EndStnName());
    return names;
}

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
    TrainTimes same(sameDirection, stnNames);
    TrainTimes opposite(oppositeDirection, stnNames);
    return FindCrossedTrains(*this, bisdown, newTrainID, p, q, T, R, same, opposite, Distances(stnNames, stnsDic),
                             stnNames);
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
        const double f = Fraction(static_cast<double>(d[static_cast<std::size_t>(k)]) - dc, dn - dc);
        return T + ScaleSpan(R, f);
    };
    // Stations behind the section end, nearest first.
    std::vector<int> behind;
    if (bisdown) {
        for (int k = q - 1; k >= 0; --k) behind.push_back(k);
    } else {
        for (int k = q + 1; k < size; ++k) behind.push_back(k);
    }

    int s = -1;
    if (!crossed.sameDirection.empty()) {
        for (int k : behind) {
            if (GetIsSidingPossible(stnNames[static_cast<std::size_t>(k)])) {
                s = k;
                break;
            }
        }
    }
    int e = size;
    for (const TrainItem* t : crossed.oppositeDirection) {
        int k = -1;
        std::size_t at = 0;
        for (; at < behind.size(); ++at) {
            const int i = behind[at];
            const DateTime dep = t->GetTime(true, stnNames[static_cast<std::size_t>(i)]);
            if (!dep.IsEmpty() && dep > newTimeAt(i)) {
                k = i;
                break;
            }
        }
        if (k >= 0) {
            for (std::size_t j = at; j < behind.size(); ++j) {
                if (GetIsExchangePossible(stnNames[static_cast<std::size_t>(behind[j])])) {
                    k = behind[j];
                    break;
                }
            }
        }
        e = std::min(e, k);
    }
    return (s != -1 && s <= e) ? s : e;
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
    DateTime latest;
    bool latestSame = false;
    bool found = false;
    const auto consider = [&](const std::vector<const TrainItem*>& trains, bool same) {
        for (const TrainItem* t : trains) {
            const DateTime time = t->GetTime(!bisdown, stnname);
            if (time < dayStart) continue;
            if (!found || time >= latest) {
                latest = time;
                latestSame = same;
                found = true;
            }
        }
    };
    consider(crossed.sameDirection, true);
    consider(crossed.oppositeDirection, false);
    if (!found) return DateTime::Empty();

    const int sec = latest.Second();
    TimeSpan margin;
    if (latestSame)
        margin = sec == 0 ? TimeSpan(0, 1, 0) : sec <= 30 ? TimeSpan(0, 1, 30) : TimeSpan(0, 2, 0);
    else
        margin = sec == 0 ? TimeSpan(0, 0, 0) : sec <= 30 ? TimeSpan(0, 0, 30) : TimeSpan(0, 1, 0);
    return DateTime::OnReferenceDay(latest.Hour(), latest.Minute(), 0) + margin;
}

// ---- The generator ----

AutoTrainOutcome AutomaticTrainInfo::AddTimetableItems(
    bool bisdown, const std::string& /*mytrnname*/, const std::string& traintype, TrainItem& item,
    const TrainList& trainsdown, const TrainList& trainsup, const std::vector<std::string>& stopstnnames,
    const std::vector<DateTime>& dpttimes, const std::vector<DateTime>& arrtimes, bool biscrossingconsidered,
    const std::vector<std::string>& stnNames, const StationMap& stnsDic) const {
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

    // 2. The departure.
    static const AutomaticTrainItem noLegs;
    const AutomaticTrainItem* kindPtr = GetAutoTrainItem(bisdown, traintype);
    const AutomaticTrainItem& kind = kindPtr ? *kindPtr : noLegs;
    const LegTable legs(kind, stnNames);
    const auto name = [&](int i) -> const std::string& { return stnNames[static_cast<std::size_t>(i)]; };
    const auto addStop = [&](int i, DateTime t, TimeSpan stop) {
        item.AddThisTimeTableItem(name(i), t.Hour(), t.Minute(), t.Second());
        item.SetStopTime(name(i), stop);
    };
    const auto beyondArrival = [&](int n) { return bisdown ? n > s1 : n < s1; };
    const auto beforeArrival = [&](int n) { return bisdown ? n < s1 : n > s1; };

    int c = s0;
    DateTime T = dpttimes.front();
    addStop(c, T, TimeSpan::Zero());
    bool reached = false;

    if (!biscrossingconsidered) {
        // 3. Stop by stop with the kind's times.
        while (true) {
            const int n = legs.NextStop(bisdown, c);
            // A walk that stands inside the last leg has nowhere to go either.
            if (n < 0 || n == c) {
                fail(AutoTrainResult::NoNextStop, name(c),
                     name(c) + "から先の停車駅が設定されていないため、到着駅まで作成できませんでした");
                break;
            }
            if (beyondArrival(n)) {
                fail(AutoTrainResult::PassedArrival, name(c),
                     "到着駅に停車しない設定のため、到着駅まで作成できませんでした");
                break;
            }
            if (item.FindThisTimeTableItem(name(n))) {
                fail(AutoTrainResult::StationRevisited, name(n),
                     name(n) + "に再び到達する設定のため、作成を中止しました");
                break;
            }
            const AutomaticTimeItem* leg = legs.LegAt(c);
            const TimeSpan run = leg ? leg->ReqTime() : TimeSpan::Zero();
            TimeSpan stop = leg ? leg->StpTime() : TimeSpan::Zero();
            if (minStopAt(name(n)) > stop) stop = minStopAt(name(n));
            T = T + run + stop;
            addStop(n, T, stop);
            c = n;
            if (!beforeArrival(n)) {
                reached = true;
                break;
            }
        }
    } else {
        // 4. Stop by stop, holding the train for trains that would overtake or meet it.
        const TrainList& same = bisdown ? trainsdown : trainsup;
        const TrainList& opposite = bisdown ? trainsup : trainsdown;
        const std::vector<float> distances = Distances(stnNames, stnsDic);
        TrainTimes sameTimes(same, stnNames);
        TrainTimes oppositeTimes(opposite, stnNames);
        std::set<std::pair<int, std::int64_t>> waits;
        int loopIndex = s0;
        int steps = 0;
        while (true) {
            if (++steps > kMaximumGenerationSteps) {
                fail(AutoTrainResult::NoProgress, name(c), name(c) + "での待ち合わせが終わらないため、作成を中止しました");
                break;
            }
            const int n = legs.NextStop(bisdown, c);
            // A walk that stands inside the last leg has nowhere to go either.
            if (n < 0 || n == c) {
                fail(AutoTrainResult::NoNextStop, name(c),
                     name(c) + "から先の停車駅が設定されていないため、到着駅まで作成できませんでした");
                break;
            }
            if (beyondArrival(n)) {
                fail(AutoTrainResult::PassedArrival, name(c),
                     "到着駅に停車しない設定のため、到着駅まで作成できませんでした");
                break;
            }
            TimeSpan run, stop;
            if (const AutomaticTimeItem* leg = legs.LegAt(c)) {
                run = leg->ReqTime();
                stop = leg->StpTime();
            } else if (const int a = legs.EnclosingLegStart(bisdown, c); a >= 0) {
                // Restarted where the kind passes: the rest of the enclosing leg.
                const AutomaticTimeItem* enclosing = legs.LegAt(a);
                const int b = legs.EndAt(a);
                const double span = static_cast<double>(distances[static_cast<std::size_t>(b)]) -
                                    distances[static_cast<std::size_t>(a)];
                const double rest = static_cast<double>(distances[static_cast<std::size_t>(b)]) -
                                    distances[static_cast<std::size_t>(c)];
                const double share = span == 0.0 ? 1.0 : std::clamp(rest / span, 0.0, 1.0);
                run = ScaleSpan(enclosing->ReqTime(), share);
                stop = enclosing->StpTime();
            }
            const DateTime next = T + run + stop;
            const CrossedTrains crossed =
                FindCrossedTrains(*this, bisdown, item.ID(), c, n, T, run, sameTimes, oppositeTimes, distances, stnNames);
            if (crossed.empty()) {
                if (item.FindThisTimeTableItem(name(n))) {
                    fail(AutoTrainResult::StationRevisited, name(n),
                         name(n) + "に再び到達する設定のため、作成を中止しました");
                    break;
                }
                addStop(n, next, stop);
                c = n;
                T = next;
                loopIndex = n;
            } else {
                int w = GetFirstModifiedStationID(bisdown, c, n, T, run, crossed, stnNames, stnsDic);
                if (w == -1 || w == static_cast<int>(stnNames.size())) w = s0;
                DateTime E;
                TimeSpan S;
                const bool hasEntry = item.FindThisTimeTableItem(name(w));
                if (hasEntry) {
                    E = item.GetTime(true, name(w));
                    S = item.GetStopTimeSpan(name(w));
                } else {
                    E = GetExpectedTimeAtThisStation(bisdown, &kind, w, T, run, stnNames, stnsDic);
                }
                DateTime D = GetStartTime(bisdown, name(w), crossed);
                if (D.IsEmpty()) {
                    fail(AutoTrainResult::NoRestartTime, name(w),
                         name(w) + "で待ち合わせる列車の時刻が見つからないため、作成を中止しました");
                    break;
                }
                // A train never leaves before it has come: no restart before the expected time.
                if (!E.IsEmpty() && D < E) D = E;
                if (E.IsEmpty()) E = D;
                if (waits.contains({w, D.Ticks()})) {
                    // The same wait again: a train waited for stands at the station longer than
                    // the margin. Wait until the trains have left the station instead.
                    DateTime after = GetStartTime(false, name(w), crossed);
                    if (!after.IsEmpty() && !E.IsEmpty() && after < E) after = E;
                    if (after.IsEmpty() || after <= D || waits.contains({w, after.Ticks()})) {
                        // Waiting at w cannot help: the trains waited for had left it before the
                        // new train got there. The new train caught them up on the way (a train
                        // ahead is never a conflict) and they now leave the section's first
                        // station after it. It follows them out of that station instead.
                        const DateTime follow =
                            crossed.oppositeDirection.empty() ? GetStartTime(false, name(c), crossed) : DateTime();
                        if (follow.IsEmpty() || follow <= T || waits.contains({c, follow.Ticks()})) {
                            fail(AutoTrainResult::NoProgress, name(w),
                                 name(w) + "での待ち合わせが繰り返されるため、作成を中止しました");
                            break;
                        }
                        waits.insert({c, follow.Ticks()});
                        ++outcome.waitCount;
                        const TimeSpan held = item.GetStopTimeSpan(name(c)) + (follow - T);
                        item.ModifyThisTimeTableItem(name(c), true, follow.Hour(), follow.Minute(), follow.Second(),
                                                     stnsDic);
                        item.SetStopTime(name(c), held);
                        T = follow;
                        loopIndex = c;
                        continue;
                    }
                    D = after;
                }
                // Stations between the waiting station and the section end lose their entries.
                for (int k = std::min(w, n) + 1; k < std::max(w, n); ++k) item.DeleteThisTimeTableItem(name(k));
                waits.insert({w, D.Ticks()});
                ++outcome.waitCount;
                if (!hasEntry) {
                    item.AddThisTimeTableItem(name(w), D.Hour(), D.Minute(), D.Second());
                    item.SetOperationalStop(name(w));
                } else {
                    item.ModifyThisTimeTableItem(name(w), true, D.Hour(), D.Minute(), D.Second(), stnsDic);
                }
                item.SetStopTime(name(w), S + (D - E));
                c = w;
                T = D;
                loopIndex = w;
            }
            if (!beforeArrival(loopIndex)) {
                reached = loopIndex == s1;
                break;
            }
        }
    }

    // 5. Every station between departure and arrival without an entry is passed.
    for (int k = std::min(s0, s1); k <= std::max(s0, s1); ++k)
        if (!item.FindThisTimeTableItem(name(k))) item.SetPassage(name(k));

    if (reached) outcome.result = AutoTrainResult::Completed;
    return outcome;
}

}  // namespace velmarik
