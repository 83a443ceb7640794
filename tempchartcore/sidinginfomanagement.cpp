/*
 * Derives at which stations a train waits while others of its direction overtake it, and answers
 * queries about these relations. A full rebuild or an update builds a PairScan, which looks up the
 * station times and compares trains pair by pair; each finding goes into one map: waiting train
 * ID, then station, then passing train IDs. Queries read that map, turn the IDs back into trains
 * through an index per direction and order them by departure. The relations show the trains as
 * they were when derived, so a changed train needs an update before it is queried. The mutex
 * guards the index slots and not the relations, so no rebuild or update may run beside a query.
 */
#include "tempchartcore/sidinginfomanagement.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "chartcore/facade/chartcoreinterface.h"
#include "tempchartcore/stationtimecache.h"
#include "utilkit/workthreads.h"

namespace velmarik {

namespace {

constexpr TimeSpan kOneMinute(0, 1, 0);

// Both bounds are exclusive: 00:00:00 and 02:00:00 stay on the reference day, while 00:20 becomes
// 00:20 of the next day. A run from 23:40 to 00:20 thus ends after it begins; unmoved, its arrival
// would lie before its departure and the overlap test would fail for it.
DateTime MoveEarlyMorning(DateTime t) {
    const DateTime midnight = DateTime::ReferenceDay();
    const DateTime two = DateTime::OnReferenceDay(2, 0, 0);
    return (t > midnight && t < two) ? t.AddDays(1) : t;
}

// The answer of a siding query as it grows: the trains taken so far in ascending order of their
// departure; a train goes before the first placed one that departs strictly later, so trains with
// equal times keep the order in which they were taken.
struct DepartureOrder {
    // The two vectors run in parallel: times[k] is the departure of result[k], so an insertion
    // must go to the same place in both.
    std::vector<TrainItem*> result;
    std::vector<DateTime> times;
    void Place(TrainItem* train, DateTime dpt, const UtilKitInterface& funcLib) {
        // With 08:00 and 08:10 placed, another 08:00 passes the first entry, stops at 08:10 and
        // lands at index 1, behind the train of equal time taken before it.
        std::size_t at = 0;
        while (at < times.size() && !funcLib.CompareTimes(dpt, times[at], false)) ++at;
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), train);
        times.insert(times.begin() + static_cast<std::ptrdiff_t>(at), dpt);
    }
};

}  // namespace

// Start and end station are named in the down direction, so an up train begins its run at the end
// station and finishes at the start station.
TrainRunSpan GetTrainRunSpan(const TrainItem& item) {
    const StartStopStationsInfo& info = item.GetStartStopStationsInfo();
    const std::string& origin = item.IsDown() ? info.StartStnName() : info.EndStnName();
    const std::string& terminal = item.IsDown() ? info.EndStnName() : info.StartStnName();
    return TrainRunSpan{info.IsMidnightTrain(), MoveEarlyMorning(item.GetTime(true, origin)),
                        MoveEarlyMorning(item.GetTime(false, terminal))};
}

// ---- SidingTrainsItem ----

void SidingTrainsItem::AddThisInfo(const std::string& strSidedTrainID) {
    // The same relation can be derived more than once, for instance when a station stands in the
    // lists of two lines or when both trains of a pair are in one update. The ID is kept at its
    // first place.
    if (std::find(sidedTrainIDs_.begin(), sidedTrainIDs_.end(), strSidedTrainID) == sidedTrainIDs_.end())
        sidedTrainIDs_.push_back(strSidedTrainID);
}

void SidingTrainsItem::ClearInfoOnThisTrain(const TrainItem& item) {
    std::erase(sidedTrainIDs_, item.ID());
}

void SidingTrainsItem::ClearInfoOnTheseTrains(const std::vector<TrainItem*>& trains) {
    std::erase_if(sidedTrainIDs_, [&](const std::string& id) {
        return std::any_of(trains.begin(), trains.end(), [&](const TrainItem* t) { return t && t->ID() == id; });
    });
}

std::vector<TrainItem*> SidingTrainsItem::GetSidingTrains(bool bIsDown, const StationNames& stnNames,
                                                          const StationMap& stnsDic,
                                                          const ChartCoreInterface& dgInfoIntfc) const {
    // Walks the whole direction list rather than the stored IDs, so trains with equal departures
    // come out in list order. IDs that no train of this direction carries simply drop out.
    DepartureOrder order;
    if (sidedTrainIDs_.empty()) return order.result;
    for (const auto& train : dgInfoIntfc.GetTrainInfo().GetTrains(bIsDown)) {
        if (std::find(sidedTrainIDs_.begin(), sidedTrainIDs_.end(), train->ID()) == sidedTrainIDs_.end()) continue;
        order.Place(train.get(), dgInfoIntfc.GetTimeAtThisStation(true, strStnName_, *train, stnNames, stnsDic),
                    funcLibIntfc_);
    }
    // The result is a member of a local object, which a plain return would copy; std::move hands
    // the vector over.
    return std::move(order.result);
}

// ---- SidingItem ----

void SidingItem::AddThisInfo(const std::string& strName, const std::string& strSidedTrainID) {
    // The second lookup fetches the entry stored in the map, so that the ID goes into it and not
    // into the temporary that was inserted.
    SidingTrainsItem* item = sidingTrainsItemsDic_.find(strName);
    if (!item) {
        sidingTrainsItemsDic_.insert(strName, SidingTrainsItem(strName));
        item = sidingTrainsItemsDic_.find(strName);
    }
    item->AddThisInfo(strSidedTrainID);
}

// Removes the train only in its role as passing train. Its entry as waiting train belongs to the
// map one level up and is erased there.
void SidingItem::ClearInfoOnThisTrain(const TrainItem& item) {
    for (auto& [name, stn] : sidingTrainsItemsDic_) stn.ClearInfoOnThisTrain(item);
}

void SidingItem::ClearInfoOnTheseTrains(const std::vector<TrainItem*>& trains) {
    for (auto& [name, stn] : sidingTrainsItemsDic_) stn.ClearInfoOnTheseTrains(trains);
}

std::vector<TrainItem*> SidingItem::GetSidingTrains(bool bIsDown, const std::string& strName,
                                                    const StationNames& stnNames, const StationMap& stnsDic,
                                                    const ChartCoreInterface& dgInfoIntfc) const {
    const SidingTrainsItem* item = sidingTrainsItemsDic_.find(strName);
    if (!item) return {};
    return item->GetSidingTrains(bIsDown, stnNames, stnsDic, dgInfoIntfc);
}

std::vector<std::string> SidingItem::GetSidingStationNames(const ChartCoreInterface&) const {
    std::vector<std::string> names;
    names.reserve(sidingTrainsItemsDic_.size());
    for (const auto& [name, stn] : sidingTrainsItemsDic_) names.push_back(name);
    return names;
}

// ---- The pair derivation ----

// Works through pairs of trains over the stations of every line's own list. The times of a train
// at a station are looked up once; a train's long stops (stop time over one minute) are listed
// once, and only these stations can hold a relation of a pair.
class SidingInfoManagement::PairScan {
public:
    // A place in the network: the line's number in the line list and the station's index in that
    // line's own list. Ordering by line first and index second is what lets Derive merge two
    // sorted lists of stops.
    struct Position {
        int line;
        int index;
        friend bool operator<(const Position& a, const Position& b) {
            return a.line != b.line ? a.line < b.line : a.index < b.index;
        }
        friend bool operator==(const Position&, const Position&) = default;
    };

    // The lines over which a train joins (from) and leaves towards (to) at a junction position.
    struct Junction {
        // Where a train has no junction both sides stay -1, so two trains without one compare as
        // coming from and going to the same line.
        Position at;
        int from = -1, to = -1;
    };

    // Everything a pair comparison needs to know of one train. A null train pointer marks an entry
    // that has been created but not yet filled, which Prepare relies on.
    struct TrainData {
        const TrainItem* train = nullptr;
        std::vector<Position> longStops;  // in line order
        std::vector<const StationTimeCache::Row*> rows;  // one per line
        std::vector<Junction> junctions;  // only positions with another line on either side
        Junction JunctionAt(Position p) const {
            for (const Junction& j : junctions)
                if (j.at == p) return j;
            return Junction{p};
        }
    };

    // Builds one time cache per line, in line order, so that Position::line indexes caches_ and a
    // train's rows alike. A station that stands in several lines gets one position for each.
    explicit PairScan(SidingInfoManagement& owner) : owner_(owner) {
        const LineList& lines = owner_.dgInfoIntfc_.GetLineInfoList();
        for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
            const StationInfo& info = lines[l]->GetStationInfo();
            caches_.push_back(std::make_unique<StationTimeCache>(owner_.dgInfoIntfc_, info.GetStationNames(),
                                                                 info.GetStations()));
            const auto& names = info.GetStationNames();
            for (int i = 0; i < static_cast<int>(names.size()); ++i) positionsOf_[names[i]].push_back({l, i});
        }
    }

    // Fills the entry on first request and returns the stored one later. An unordered_map keeps
    // its elements in place when it grows, so a reference from an earlier call stays valid while
    // further trains are added.
    TrainData& Of(const TrainItem& train) {
        auto [it, added] = data_.try_emplace(&train);
        TrainData& d = it->second;
        if (added) {
            d.rows.reserve(caches_.size());
            for (auto& cache : caches_) d.rows.push_back(&cache->Of(train));
            Fill(d, train);
        }
        return d;
    }

    // The data of every train of the list, worked out on `threads` threads (each train's rows
    // and data by one of them; the entries are made before, so that the maps do not change
    // while the threads fill them). Of() then finds them.
    std::vector<TrainData*> Prepare(const TrainList& trains, int threads) {
        std::vector<const TrainItem*> all;
        all.reserve(trains.size());
        for (const auto& t : trains) all.push_back(t.get());
        for (auto& cache : caches_) {
            // The rows are created on the calling thread and only then filled by the workers, each
            // row by one of them.
            const std::vector<StationTimeCache::Row*> rows = cache->AddRows(all);
            workthreads::ForEach(threads, static_cast<int>(rows.size()),
                                 [&](int k) { cache->FillRow(*rows[static_cast<std::size_t>(k)]); });
        }
        std::vector<TrainData*> data;
        data.reserve(all.size());
        // All map entries exist before the threads start. The collected pointers survive later
        // insertions because a rehash does not move the elements.
        for (const TrainItem* t : all) data.push_back(&data_[t]);
        workthreads::ForEach(threads, static_cast<int>(all.size()), [&](int k) {
            const auto i = static_cast<std::size_t>(k);
            TrainData& d = *data[i];
            if (d.train) return;  // made before, by Of()
            d.rows.reserve(caches_.size());
            for (auto& cache : caches_) d.rows.push_back(cache->Find(*all[i]));
            Fill(d, *all[i]);
        });
        return data;
    }

private:
    void Fill(TrainData& d, const TrainItem& train) {
        d.train = &train;
        for (const auto& [name, entry] : train.GetTimetables()) {
            // The limit itself does not count: a stop of exactly one minute is skipped, a longer
            // one is kept.
            if (train.GetStopTimeSpan(name) <= kOneMinute) continue;
            auto pos = positionsOf_.find(name);
            // A station that is in no line's list has no position to compare at and is left out.
            if (pos == positionsOf_.end()) continue;
            d.longStops.insert(d.longStops.end(), pos->second.begin(), pos->second.end());
        }
        // The timetable need not follow line order, and a station on several lines adds positions
        // far apart; Derive's merge needs them ascending.
        std::sort(d.longStops.begin(), d.longStops.end());
        const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
        // Looks up both sides whichever dictionary the name came from. A station found in both is
        // therefore complete after the first call, and the second adds nothing.
        auto addJunction = [&](const std::string& name) {
            auto pos = positionsOf_.find(name);
            if (pos == positionsOf_.end()) return;
            const int from = info.GetLineIDForThisFromOtherStation(name);
            const int to = info.GetLineIDForThisToOtherStation(name);
            for (const Position& at : pos->second)
                if (std::none_of(d.junctions.begin(), d.junctions.end(),
                                 [&](const Junction& j) { return j.at == at; }))
                    d.junctions.push_back(Junction{at, from, to});
        };
        for (const auto& [line, name] : info.FromOtherStnNameDic()) addJunction(name);
        for (const auto& [line, name] : info.ToOtherStnNameDic()) addJunction(name);
    }

public:
    // Derives the relations of a pair, train 1 tried first as the waiting train at every station.
    void Derive(TrainData& t1, TrainData& t2) {
        // Writes straight into the owner's map, which has no lock, so this form is for one thread
        // at a time; the threads of Initialize use the other form and collect.
        Derive(t1, t2, [this](const std::string& name, const std::string& waiting, const std::string& sided) {
            owner_.RegistThisInfo(name, waiting, sided);
        });
    }
    // The same, each relation handed to registration(station, waiting ID, passing ID). Reads
    // only what Prepare or Of made: threads may derive pairs at once.
    template <class Registration>
    void Derive(const TrainData& t1, const TrainData& t2, Registration&& registration) const {
        // Merges the two sorted stop lists so that each position is visited once. With (0,2),
        // (0,5) for train 1 and (0,5), (1,1) for train 2, the visits are (0,2) for train 1 alone,
        // (0,5) for both and (1,1) for train 2 alone.
        std::size_t i = 0, j = 0;
        while (i < t1.longStops.size() || j < t2.longStops.size()) {
            Position p;
            bool in1 = false, in2 = false;
            // On a tie the position is taken from train 1; the test for in2 below then notices
            // that train 2 stops long there too, and both indexes advance.
            if (j >= t2.longStops.size() || (i < t1.longStops.size() && !(t2.longStops[j] < t1.longStops[i]))) {
                p = t1.longStops[i];
                in1 = true;
            } else {
                p = t2.longStops[j];
            }
            if (j < t2.longStops.size() && t2.longStops[j] == p) in2 = true;
            if (in1) ++i;
            if (in2) ++j;
            const std::string& name = caches_[p.line]->Names()[p.index];
            // Only a train with a long stop here is tried as the waiting one; the other may pass
            // without stopping. Train 2 gets its turn only if train 1 is not waiting, so a
            // position yields at most one relation.
            if (in1 && IsSiding(p, t1, t2)) {
                registration(name, t1.train->ID(), t2.train->ID());
            } else if (in2 && IsSiding(p, t2, t1)) {
                registration(name, t2.train->ID(), t1.train->ID());
            }
        }
    }

private:
    // Is train 1 waiting at the station while train 2 passes it?
    bool IsSiding(Position p, const TrainData& t1, const TrainData& t2) const {
        const StationTimeCache& cache = *caches_[p.line];
        const DateTime a1 = cache.Arrival(*t1.rows[p.line], p.index);
        const DateTime d1 = cache.Departure(*t1.rows[p.line], p.index);
        const DateTime a2 = cache.Arrival(*t2.rows[p.line], p.index);
        const DateTime d2 = cache.Departure(*t2.rows[p.line], p.index);
        const Junction j1 = t1.JunctionAt(p);
        const Junction j2 = t2.JunctionAt(p);
        const int f1 = j1.from, f2 = j2.from, to1 = j1.to, to2 = j2.to;
        const bool down = t1.train->IsDown();
        // Equal times count only if the trains use different lines on that side of the station.
        // For up trains the sides swap: arrival is judged by the to line, departure by the from
        // line.
        const bool sameArrivalAllowed = down ? f1 != f2 : to1 != to2;
        const bool sameDepartureAllowed = down ? to1 != to2 : f1 != f2;
        // The waiting train must arrive first and leave last. A stop from 10:00 to 10:08 contains
        // a pass from 10:03 to 10:04. If both arrive at 10:00, down trains pass the first test
        // only with different from lines, say -1 and 3.
        return owner_.funcLibIntfc_.CompareTimes(a1, a2, sameArrivalAllowed) &&
               owner_.funcLibIntfc_.CompareTimes(d2, d1, sameDepartureAllowed);
    }

    SidingInfoManagement& owner_;
    std::vector<std::unique_ptr<StationTimeCache>> caches_;
    std::unordered_map<std::string, std::vector<Position>> positionsOf_;
    // Keyed by the train's address and never refreshed, so a scan is usable only while the trains
    // stay alive and unchanged. Each rebuild or update therefore makes its own.
    std::unordered_map<const TrainItem*, TrainData> data_;
};

// ---- SidingInfoManagement ----

SidingInfoManagement::SidingInfoManagement(ChartCoreInterface& dgInfoIntfc) : dgInfoIntfc_(dgInfoIntfc) {}

SidingInfoManagement::~SidingInfoManagement() = default;

// Starts from an empty map and handles the directions one after the other, since only trains of
// the same direction can form a relation.
void SidingInfoManagement::Initialize() {
    InvalidateIndexes();
    ClearAllInfo();
    PairScan scan(*this);
    for (bool down : {true, false}) {
        const TrainList& trains = dgInfoIntfc_.GetTrainInfo().GetTrains(down);
        if (trains.size() < 2) continue;
        // Must be complete before the pairs are shared out: the threads below only read this data,
        // and filling it on demand would change the maps under them.
        const std::vector<PairScan::TrainData*> data = scan.Prepare(trains, threadcount_);
        std::vector<TrainRunSpan> spans(trains.size());
        // Each thread writes only the element of its own train, in a vector already at full size,
        // so no lock is needed.
        workthreads::ForEach(threadcount_, static_cast<int>(trains.size()), [&](int k) {
            spans[static_cast<std::size_t>(k)] = GetTrainRunSpan(*trains[static_cast<std::size_t>(k)]);
        });
        // The pairs by their first train on the threads, each first train's relations into a
        // list of its own; registered in the order of the single loop over (i, j).
        struct Relation {
            // Pointers instead of copies, so the station names held by the scan and the IDs of the
            // trains must stay in place until the relations are registered below.
            const std::string* station;
            const std::string* waiting;
            const std::string* sided;
        };
        std::vector<Relation> relations;
        workthreads::CollectInOrder(
            threadcount_, static_cast<int>(trains.size()), relations, [&](int k, std::vector<Relation>& out) {
                const auto i = static_cast<std::size_t>(k);
                // Starting after i gives each pair once, with the train earlier in the list as
                // train 1; four trains make six pairs.
                for (std::size_t j = i + 1; j < trains.size(); ++j) {
                    if (data[i]->longStops.empty() && data[j]->longStops.empty()) continue;
                    // The qualifier is needed because the member function of the same name hides
                    // the free one, which takes the ready-made spans.
                    if (!velmarik::IsPossibleToCross(spans[i], spans[j])) continue;
                    scan.Derive(*data[i], *data[j],
                                [&out](const std::string& station, const std::string& waiting, const std::string& sided) {
                                    out.push_back(Relation{&station, &waiting, &sided});
                                });
                }
            });
        // Registered on this thread alone, as the map has no lock. The fixed order keeps stations
        // and passing trains in the same sequence whatever the number of threads.
        for (const Relation& r : relations) RegistThisInfo(*r.station, *r.waiting, *r.sided);
    }
}

void SidingInfoManagement::RegistThisInfo(const std::string& strName, const std::string& strWaitingID,
                                          const std::string& strSidedID) {
    SidingItem* item = sidingItemDic_.find(strWaitingID);
    if (!item) {
        sidingItemDic_.insert(strWaitingID, SidingItem(strWaitingID));
        item = sidingItemDic_.find(strWaitingID);
    }
    item->AddThisInfo(strName, strSidedID);
}

void SidingInfoManagement::ClearInfoOnThisTrain(const TrainItem& item) {
    // A train can appear in two roles: as a passing train in the entries of others, and as the
    // waiting train of its own entry. Both must go, or old relations would outlive the change.
    for (auto& [id, siding] : sidingItemDic_) siding.ClearInfoOnThisTrain(item);
    sidingItemDic_.erase(item.ID());
}

void SidingInfoManagement::ClearInfoOnTheseTrains(const std::vector<TrainItem*>& trains) {
    for (auto& [id, siding] : sidingItemDic_) siding.ClearInfoOnTheseTrains(trains);
    for (const TrainItem* t : trains)
        if (t) sidingItemDic_.erase(t->ID());
}

// Pairs the train, as train 1, with every other one of its direction. The reference to its data
// stays valid although the loop may add entries for the others.
void SidingInfoManagement::UpdateSidingInfoForThisTrain(const TrainItem& item, PairScan& scan) {
    PairScan::TrainData& self = scan.Of(item);
    for (const auto& other : dgInfoIntfc_.GetTrainInfo().GetTrains(item.IsDown())) {
        // The train is recognised by its address, not its ID, so the caller is expected to pass
        // the object that stands in the list.
        if (other.get() == &item) continue;
        PairScan::TrainData& d = scan.Of(*other);
        if (self.longStops.empty() && d.longStops.empty()) continue;
        scan.Derive(self, d);
    }
}

void SidingInfoManagement::UpdateInfoForThisTrain(const TrainItem& item) {
    InvalidateIndexes();
    // Clearing comes first because registration only adds: relations that no longer hold would
    // otherwise stay. The scan is made afresh so that it reads the changed times.
    ClearInfoOnThisTrain(item);
    PairScan scan(*this);
    UpdateSidingInfoForThisTrain(item, scan);
}

void SidingInfoManagement::UpdateInfoForThisTrain(bool bIsDown, int nTrnID) {
    const TrainItem* item = dgInfoIntfc_.GetTrainInfo().GetTrain(bIsDown, nTrnID);
    if (!item) return;
    UpdateInfoForThisTrain(*item);
}

void SidingInfoManagement::UpdateInfoForTheseTrains(const std::vector<TrainItem*>& trains) {
    InvalidateIndexes();
    ClearInfoOnTheseTrains(trains);
    // One scan serves the whole batch, so the data of the unchanged trains is worked out once and
    // not again for each changed train.
    PairScan scan(*this);
    for (const TrainItem* t : trains)
        if (t) UpdateSidingInfoForThisTrain(*t, scan);
}

bool SidingInfoManagement::IsPossibleToCross(const TrainItem& item1, const TrainItem& item2) const {
    return velmarik::IsPossibleToCross(GetTrainRunSpan(item1), GetTrainRunSpan(item2));
}

std::vector<TrainItem*> SidingInfoManagement::GetSidingTrains(bool bIsDown, const std::string& strName,
                                                              const std::string& strTrnID,
                                                              const StationNames& stnNames,
                                                              const StationMap& stnsDic) const {
    const SidingItem* item = sidingItemDic_.find(strTrnID);
    if (!item) return {};
    const SidingTrainsItem* station = item->FindStation(strName);
    // The station entry can outlive its last passing train, since clearing removes the IDs and
    // leaves the entry in place.
    if (!station || station->SidedTrainIDs().empty()) return {};
    // The same answer as SidingTrainsItem::GetSidingTrains, which scans the whole direction list:
    // the trains whose ID is listed, taken in list order, then placed by departure.
    const TrainList& trains = dgInfoIntfc_.GetTrainInfo().GetTrains(bIsDown);
    // Keeps the index alive while it is used by reference; another thread may replace the shared
    // slot in the meantime.
    std::shared_ptr<const DirectionIndex> held;
    const DirectionIndex& index = IndexFor(bIsDown, trains, held);
    std::vector<int> positions;
    for (const std::string& id : station->SidedTrainIDs()) {
        auto it = index.positionsOf.find(id);
        if (it == index.positionsOf.end()) continue;
        // An ID may stand at several positions, and all of them count, as they would in a scan by
        // ID.
        for (int p : it->second) {
            // The index is compared with the list by train address only, so a changed ID goes
            // unnoticed there and is checked here at each hit.
            if (trains[static_cast<std::size_t>(p)]->ID() != id) {
                // A train was renamed since the index was built: scan, and index anew next time.
                InvalidateIndex(bIsDown);
                return station->GetSidingTrains(bIsDown, stnNames, stnsDic, dgInfoIntfc_);
            }
            positions.push_back(p);
        }
    }
    // The positions were gathered in the order in which the IDs were registered, but ties in
    // departure must follow list order. If positions 7 and 3 both leave at 09:15, the scan returns
    // 3 first, and so must this.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    DepartureOrder order;
    for (int p : positions) {
        TrainItem* train = trains[static_cast<std::size_t>(p)].get();
        order.Place(train, dgInfoIntfc_.GetTimeAtThisStation(true, strName, *train, stnNames, stnsDic), funcLibIntfc_);
    }
    return std::move(order.result);
}

std::shared_ptr<const SidingInfoManagement::DirectionIndex> SidingInfoManagement::IndexOf(bool bIsDown,
                                                                                      const TrainList& trains) const {
    // Compares the number of trains and their addresses in order, which notices trains added,
    // removed or moved, but not a change inside a train.
    auto same = [&trains](const DirectionIndex& index) {
        return index.trains.size() == trains.size() &&
               std::equal(trains.begin(), trains.end(), index.trains.begin(),
                          [](const std::unique_ptr<TrainItem>& t, const TrainItem* known) { return t.get() == known; });
    };
    std::shared_ptr<const DirectionIndex>& slot = indexes_[bIsDown ? 1 : 0];
    std::shared_ptr<const DirectionIndex> current;
    {
        // The lock covers just the copy of the pointer; comparing and building happen outside it,
        // so queries do not hold each other up.
        std::lock_guard<std::mutex> lock(indexMutex_);
        current = slot;
    }
    if (current && same(*current)) return current;
    // Two threads may both get here and build an index. Each returns its own, built from the same
    // list, and the last one stored stays in the slot.
    auto index = std::make_shared<DirectionIndex>();
    index->trains.reserve(trains.size());
    for (std::size_t i = 0; i < trains.size(); ++i) {
        index->trains.push_back(trains[i].get());
        // A null entry keeps its place in trains, so that the positions still match the list, but
        // gets no ID.
        if (trains[i]) index->positionsOf[trains[i]->ID()].push_back(static_cast<int>(i));
    }
    std::lock_guard<std::mutex> lock(indexMutex_);
    slot = index;
    return index;
}

const SidingInfoManagement::DirectionIndex& SidingInfoManagement::IndexFor(
    bool bIsDown, const TrainList& trains, std::shared_ptr<const DirectionIndex>& holder) const {
    // Inside an unchanged scope the holder stays empty, as the scope itself keeps the index alive.
    // The list is not compared here, so the answer relies on the promise that the trains do not
    // change.
    if (unchangedScopes_ > 0) return *unchangedIndexes_[bIsDown ? 1 : 0];
    holder = IndexOf(bIsDown, trains);
    return *holder;
}

SidingInfoManagement::UnchangedScope::UnchangedScope(const SidingInfoManagement& mgmt) : mgmt_(mgmt) {
    // Only the outermost scope takes the indexes; a nested one just raises the count and shares
    // them.
    if (mgmt_.unchangedScopes_++ > 0) return;
    for (bool down : {false, true})
        mgmt_.unchangedIndexes_[down ? 1 : 0] = mgmt_.IndexOf(down, mgmt_.dgInfoIntfc_.GetTrainInfo().GetTrains(down));
}

SidingInfoManagement::UnchangedScope::~UnchangedScope() {
    // With two nested scopes the count falls from 2 to 1 when the inner one ends and the indexes
    // stay; at 0 they are released. InvalidateIndexes does not touch them, so they last as long as
    // the outermost scope.
    if (--mgmt_.unchangedScopes_ > 0) return;
    for (auto& index : mgmt_.unchangedIndexes_) index.reset();
}

// No value means that the train has no entry as a waiting train. An entry is created together with
// its first station, so a list that is returned holds at least one name.
std::optional<std::vector<std::string>> SidingInfoManagement::GetSidingStationNames(const TrainItem& item) const {
    const SidingItem* siding = sidingItemDic_.find(item.ID());
    if (!siding) return std::nullopt;
    return siding->GetSidingStationNames(dgInfoIntfc_);
}

}  // namespace velmarik
