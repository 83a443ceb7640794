/*
 * Finds out why each passenger train stands at the stations between its ends, and scores how well
 * the length of the stop fits the reason. StartAnalysis goes line by line: a TrainIndex is shared
 * by the whole run, a LineScan holds the times for one line, and the trains are classified on
 * several threads into separate lists. These are then merged on one thread into results kept by
 * train ID. The getters and the Contains methods read those results, so they need a finished run;
 * the score functions are plain table lookups that need none.
 */
#include "runaudit/analyses/stoptimeanalysis.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "utilkit/workthreads.h"
#include "tempchartcore/sidinginfomanagement.h"
#include "tempchartcore/stationtimecache.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {

const char* GetTrainContactTypeLabel(TrainContactType type) {
    switch (type) {
        case TrainContactType::SingleSidingType: return "待避";
        case TrainContactType::SingleExchangeType: return "交換";
        case TrainContactType::DoubleSidingType: return "二重待避";
        case TrainContactType::DoubleExchangeType: return "二重交換";
        case TrainContactType::TripleSidingType: return "三重待避";
        case TrainContactType::SplitMergeType: return "分割併合";
        case TrainContactType::MeaninglessStopType: return "無意味な停車";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

// ---- StopTimeAnalysisInfo ----

void StopTimeAnalysisInfo::AddResult(TrainContactType trncontacttype, const std::string& stnName,
                                     TimeSpan stoptimespan, TimeSpan beforetimespan, TimeSpan aftertimespan) {
    results_.emplace_back(trncontacttype, stnName, stoptimespan, beforetimespan, aftertimespan);
}

// In the order of recording. A name comes up once per result, so it can repeat when several
// results of the type belong to one station.
std::vector<std::string> StopTimeAnalysisInfo::GetStationNames(TrainContactType trncontacttype) const {
    std::vector<std::string> names;
    for (const auto& r : results_)
        if (r.TrnContactType() == trncontacttype) names.push_back(r.stnName());
    return names;
}

int StopTimeAnalysisInfo::GetResultCountForThisContactType(TrainContactType trncontacttype) const {
    int n = 0;
    for (const auto& r : results_) n += r.TrnContactType() == trncontacttype ? 1 : 0;
    return n;
}

// The first result at the station whatever its type. The three span getters below all read it, so
// their values belong together, and a station recorded twice answers with the earlier result. The
// pointer holds until the next AddResult.
const StopTimeAnalysisItem* StopTimeAnalysisInfo::FirstAt(const std::string& stnName) const {
    for (const auto& r : results_)
        if (r.stnName() == stnName) return &r;
    return nullptr;
}

TimeSpan StopTimeAnalysisInfo::GetStopTime(const std::string& stnName) const {
    const StopTimeAnalysisItem* r = FirstAt(stnName);
    return r ? r->StopTimeSpan() : TimeSpan();
}

TimeSpan StopTimeAnalysisInfo::GetBeforeTimeSpan(const std::string& stnName) const {
    const StopTimeAnalysisItem* r = FirstAt(stnName);
    return r ? r->BeforeTimeSpan() : TimeSpan();
}

TimeSpan StopTimeAnalysisInfo::GetAfterTimeSpan(const std::string& stnName) const {
    const StopTimeAnalysisItem* r = FirstAt(stnName);
    return r ? r->AfterTimeSpan() : TimeSpan();
}

// ---- One line of a run ----

// What a run knows of every train whatever the line: its run for the overlap test, its ID's hash
// and where it stands in its direction's list, by train and by ID. Worked out once per run.
struct StopTimeAnalysis::TrainIndex {
    struct Train {
        const TrainItem* train = nullptr;
        TrainRunSpan span;
        std::size_t idHash = 0;
    };
    std::vector<Train> trains[2];  // [0] down, [1] up, in list order
    // Keyed by the train's address, not its ID, because several trains may share an ID.
    std::unordered_map<const TrainItem*, std::pair<int, int>> slot;  // direction, position
    // Per direction, the list positions of each ID; ascending, since they are added in list order.
    std::unordered_map<std::string, std::vector<int>> positions[2];

    TrainIndex(const TrainList& down, const TrainList& up, int threads) {
        for (int dir = 0; dir < 2; ++dir) {
            const TrainList& list = dir == 0 ? down : up;
            std::vector<Train>& out = trains[dir];
            // Sized before the threads start, so that each call writes to its own element and no
            // lock is needed.
            out.resize(list.size());
            workthreads::ForEach(threads, static_cast<int>(list.size()), [&](int k) {
                const TrainItem& t = *list[static_cast<std::size_t>(k)];
                out[static_cast<std::size_t>(k)] = Train{&t, GetTrainRunSpan(t), std::hash<std::string>{}(t.ID())};
            });
            // Done on one thread, because inserting into the maps from several at once would be a
            // data race.
            for (std::size_t k = 0; k < list.size(); ++k) {
                slot.emplace(list[k].get(), std::pair<int, int>(dir, static_cast<int>(k)));
                positions[dir][list[k]->ID()].push_back(static_cast<int>(k));
            }
        }
    }
};

// The framed station list of the line being analysed, its single-track stations, and per train
// of either direction its times at every station, each worked out once; the trains' runs and
// positions are the run's index.
class StopTimeAnalysis::LineScan {
public:
    // The index entry of a train joined with its row of times on this line, so that the loops over
    // trains need no map lookup.
    struct TrainData {
        const TrainItem* train = nullptr;
        const StationTimeCache::Row* row = nullptr;
        TrainRunSpan span;
        std::size_t idHash = 0;
    };

    // The trains' rows are worked out on `threads` threads, each row by one of them.
    LineScan(const ChartCoreInterface& core, const AutomaticTrainInfo& atrn, const StationNames& names,
             const StationMap& stations, const TrainIndex& index, int threads)
        : names_(names), cache_(core, names, stations), index_(index) {
        std::vector<const TrainItem*> all;
        all.reserve(index.trains[0].size() + index.trains[1].size());
        for (const auto& list : index.trains)
            for (const TrainIndex::Train& t : list) all.push_back(t.train);
        // All rows are added before the threads start; the parallel step then only fills the rows
        // it was given.
        const std::vector<StationTimeCache::Row*> rows = cache_.AddRows(all);
        workthreads::ForEach(threads, static_cast<int>(rows.size()),
                             [&](int k) { cache_.FillRow(*rows[static_cast<std::size_t>(k)]); });
        single_.resize(names.size());
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            // Filled outside the threads: a vector<bool> packs its flags, so writing neighbouring
            // elements from different threads would not be safe.
            single_[i] = atrn.IsSingleTrack(i, names);
            // A name can be listed more than once. For A, B, C, A the entry of A starts as (0, 0)
            // and becomes (0, 3), while B stays (1, 1).
            auto [it, added] = indexesOf_.try_emplace(names[static_cast<std::size_t>(i)], i, i);
            if (!added) it->second.second = i;
        }
        // Comes after the rows are filled, as each entry looks up the row of its train in the
        // cache.
        for (int dir = 0; dir < 2; ++dir) {
            const std::vector<TrainIndex::Train>& trains = index.trains[dir];
            data_[dir].resize(trains.size());
            workthreads::ForEach(threads, static_cast<int>(trains.size()), [&](int k) {
                const TrainIndex::Train& t = trains[static_cast<std::size_t>(k)];
                data_[dir][static_cast<std::size_t>(k)] = TrainData{t.train, cache_.Find(*t.train), t.span, t.idHash};
            });
        }
    }

    const StationNames& Names() const { return names_; }
    bool IsSingle(int i) const { return single_[i]; }
    // The first and the last index of a name in the list, -1 when it is not there.
    int FirstIndexOf(const std::string& name) const {
        auto it = indexesOf_.find(name);
        return it == indexesOf_.end() ? -1 : it->second.first;
    }
    int LastIndexOf(const std::string& name) const {
        auto it = indexesOf_.find(name);
        return it == indexesOf_.end() ? -1 : it->second.second;
    }
    // The trains of a direction in list order.
    const std::vector<TrainData>& Trains(bool bIsDown) const { return data_[bIsDown ? 0 : 1]; }
    // A train of the lists: every train the analysis meets is one of them.
    const TrainData& Of(const TrainItem& t) const {
        // Throws std::out_of_range for a train that is not in the index, for example a copy of a
        // listed one, because the address is the key.
        const auto [dir, k] = index_.slot.at(&t);
        return data_[dir][static_cast<std::size_t>(k)];
    }
    DateTime Arrival(const TrainItem& t, int i) const { return Of(t).row->Arrival(i); }
    DateTime Departure(const TrainItem& t, int i) const { return Of(t).row->Departure(i); }
    // The list positions of the trains of a direction with this ID, ascending.
    const std::vector<int>* PositionsOf(bool bIsDown, const std::string& id) const {
        const auto& map = index_.positions[bIsDown ? 0 : 1];
        auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }

private:
    // Held by reference like the index, so both must outlive the scan.
    const StationNames& names_;
    StationTimeCache cache_;
    const TrainIndex& index_;
    std::vector<bool> single_;
    std::unordered_map<std::string, std::pair<int, int>> indexesOf_;
    std::vector<TrainData> data_[2];
};

// ---- StopTimeAnalysis ----

StopTimeAnalysis::StopTimeAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc)
    : dgInfoIntfc_(dgInfoIntfc), tempDgInfoIntfc_(tempDgInfoIntfc) {}

StopTimeAnalysis::~StopTimeAnalysis() = default;

// Starts from empty results, so a run replaces the previous one. It keeps the address of
// automatictraininfo and of the train lists, not copies.
void StopTimeAnalysis::StartAnalysis(const AutomaticTrainInfo& automatictraininfo) {
    analysisinfos_.clear();
    automatictraininfo_ = &automatictraininfo;
    trainsdown_ = &dgInfoIntfc_.GetTrainInfo().GetTrains(true);
    trainsup_ = &dgInfoIntfc_.GetTrainInfo().GetTrains(false);
    // Built before the loop because nothing in it depends on the line.
    const TrainIndex index(*trainsdown_, *trainsup_, threadcount_);
    for (int l = 0; l < dgInfoIntfc_.GetLineCount(); ++l) {
        stnnames_ = dgInfoIntfc_.GetStationNamesForThisLineID(l);
        stns_ = dgInfoIntfc_.GetStationsDicForThisLineID(l);
        // A line without station names or without a station map is left out.
        if (!stnnames_ || !stns_) continue;
        const LineScan scan(dgInfoIntfc_, automatictraininfo, *stnnames_, *stns_, index, threadcount_);
        std::vector<const TrainItem*> trains;
        for (const TrainList* list : {trainsdown_, trainsup_})
            for (const auto& t : *list)
                if (t->TrptType() == TransportationType::PassengerType) trains.push_back(t.get());
        // One list per train, created ahead, so that the threads share nothing they write to. Only
        // passenger trains are classified, but the scan covers the other trains too, and those
        // still count as passing or crossing.
        std::vector<std::vector<StopFinding>> findings(trains.size());
        workthreads::ForEach(threadcount_, static_cast<int>(trains.size()), [&](int k) {
            AnalyseThisTrain(scan, *trains[static_cast<std::size_t>(k)], findings[static_cast<std::size_t>(k)]);
        });
        // Into the results in the order of the trains and of their stops.
        for (std::size_t k = 0; k < trains.size(); ++k) {
            // A train without findings gets no entry, which is what GetTotalResultCount reports as
            // 0.
            if (findings[k].empty()) continue;
            const std::string& id = trains[k]->ID();
            // The entry may already exist, from an earlier line or from another train with the
            // same ID; the new findings are then added behind the old ones.
            StopTimeAnalysisInfo* info = analysisinfos_.find(id);
            if (!info) {
                analysisinfos_.insert(id, StopTimeAnalysisInfo());
                info = analysisinfos_.find(id);
            }
            for (const StopFinding& f : findings[k])
                info->AddResult(f.type, (*stnnames_)[static_cast<std::size_t>(f.station)], f.stop, f.before, f.after);
        }
    }
    // Valid only while a line is being worked on. The private methods dereference both the names
    // and the scan, so they may run only inside the loop above.
    stnnames_ = nullptr;
    stns_ = nullptr;
}

void StopTimeAnalysis::AnalyseThisTrain(const LineScan& scan, const TrainItem& train,
                                        std::vector<StopFinding>& out) const {
    // TrainItem::GetStartStnID and GetEndStnID, looked up instead of searched for.
    const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
    // First position of the start and last position of the end give the widest range when a name
    // is listed twice. If the end is not on this line, e is -1 and the loop does not run.
    const int s = scan.FirstIndexOf(info.StartStnName());
    const int e = scan.LastIndexOf(info.EndStnName());
    // Both ends are left out, since a stop at a terminal is not a wait on the way: 2 and 6 leave
    // 3, 4 and 5.
    for (int i = s + 1; i < e; ++i) {
        const std::string& n = (*stnnames_)[i];
        const TimetableItem* entry = train.GetTimetableItem(n);
        // Without an entry, or with one that is neither kind of stop, there is no waiting time to
        // explain.
        if (!entry || !(entry->IsNormalStop() || entry->IsOperationalStop())) continue;
        ClassifyThisStop(scan, train, i, out);
    }
}

// The trains of the opposite direction that arrive while this one stands at station i. For a stop
// from 10:00 to 10:03 an arrival at 10:01 counts; one at 9:59 does not, even if that train is
// still there. The relation is therefore one-sided, and ClassifyThisStop asks it from the other
// trains' side as well.
std::vector<const TrainItem*> StopTimeAnalysis::GetExchangeTrains(const LineScan& scan, const TrainItem& train,
                                                                  int i) const {
    std::vector<const TrainItem*> result;
    const std::string& n = (*stnnames_)[i];
    const DateTime d = train.GetTime(n);
    const DateTime a = d - train.GetStopTimeSpan(n);
    const LineScan::TrainData& self = scan.Of(train);
    for (const LineScan::TrainData& u : scan.Trains(!train.IsDown())) {
        // Tested before the times are read, as it rules out trains whose runs cannot meet.
        if (!IsPossibleToCross(self.span, u.span)) continue;
        const DateTime uDpt = u.row->Departure(i);
        const DateTime uArr = u.row->Arrival(i);
        // Without a time here there is nothing to compare, so the train is passed over.
        if (uDpt.IsEmpty() || uArr.IsEmpty()) continue;
        if (!funcLibIntfc_.CompareTimes(a, uArr, true) || !funcLibIntfc_.CompareTimes(uArr, d, true)) continue;
        // A train does not cross one with its own ID. The hashes are compared first to spare most
        // string comparisons; the IDs still decide, because different strings can share a hash.
        if (u.idHash == self.idHash && u.train->ID() == train.ID()) continue;
        result.push_back(u.train);
    }
    return result;
}

// TempChartCoreInterface::GetSidingTrains for the station of index i of the line: the listed
// trains whose IDs pass the waiting train there, in list order, sorted by their departure.
std::vector<const TrainItem*> StopTimeAnalysis::GetPassingTrains(const LineScan& scan, const TrainItem& train,
                                                                 int i) const {
    std::vector<const TrainItem*> result;
    // Searched by ID. With no siding record for the train, or none for this station, nothing
    // passes it.
    const SidingItem* siding = tempDgInfoIntfc_.SidingInfoMngmt().FindSidingItem(train.ID());
    if (!siding) return result;
    const SidingTrainsItem* stn = siding->FindStation((*stnnames_)[i]);
    if (!stn || stn->SidedTrainIDs().empty()) return result;
    std::vector<int> positions;
    for (const std::string& id : stn->SidedTrainIDs())
        if (const std::vector<int>* at = scan.PositionsOf(train.IsDown(), id))
            positions.insert(positions.end(), at->begin(), at->end());
    // Several IDs, each with its own positions, were strung together; sorting brings back list
    // order, and unique drops a train named twice.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    const std::vector<LineScan::TrainData>& trains = scan.Trains(train.IsDown());
    std::vector<DateTime> times;
    for (int k : positions) {
        const DateTime dpt = trains[k].row->Departure(i);
        // Insertion sort with times kept parallel to result. For departures 10:05, 10:02 and 10:04
        // the second goes to the front, and the third is not before 10:02 but is before 10:05, so
        // it lands between them.
        std::size_t at = 0;
        while (at < times.size() && !funcLibIntfc_.CompareTimes(dpt, times[at], false)) ++at;
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), trains[k].train);
        times.insert(times.begin() + static_cast<std::ptrdiff_t>(at), dpt);
    }
    return result;
}

// Chooses one type from the number of passing and crossing trains and records the spans. The order
// of the cases decides: two crossing trains outrank a single passing one, and splitting or a
// needless stop is considered only when no case above fits. before runs from this train's arrival
// to the first arrival of the others, after from their last time to its departure.
void StopTimeAnalysis::ClassifyThisStop(const LineScan& scan, const TrainItem& train, int i,
                                        std::vector<StopFinding>& out) const {
    const std::string& n = (*stnnames_)[i];
    const bool splitMerge = dgInfoIntfc_.CarMgmtLib().TrnSplitMergeInfo().IsSplitMergeStation(train, n);
    const std::vector<const TrainItem*> passing = GetPassingTrains(scan, train, i);
    std::vector<const TrainItem*> crossing;
    // At any other station the list stays empty, so the exchange types cannot come up there.
    if (scan.IsSingle(i)) crossing = GetExchangeTrains(scan, train, i);

    auto stopsHere = [&](const TrainItem& t) { return t.IsNormalStop(n) || t.IsOperationalStop(n); };
    auto earlier = [&](DateTime x, DateTime y) { return funcLibIntfc_.CompareTimes(x, y, false) ? x : y; };
    auto later = [&](DateTime x, DateTime y) { return funcLibIntfc_.CompareTimes(y, x, false) ? x : y; };

    const DateTime a = train.GetTime(false, n);
    const DateTime d = train.GetTime(true, n);
    // The full stop from arrival to departure; the siding and exchange cases record it unchanged.
    const TimeSpan stop = funcLibIntfc_.SubtractTimes(d, a);
    auto arr = [&](const TrainItem* t) { return scan.Arrival(*t, i); };
    auto dpt = [&](const TrainItem* t) { return scan.Departure(*t, i); };

    TrainContactType type;
    TimeSpan stopSpan = stop, before, after;
    // For a stop from 10:00 to 10:09, with trains passing at 10:02 to 10:03 and 10:05 to 10:06,
    // before is 2 minutes and after is 3.
    if (crossing.empty() && passing.size() == 2) {
        type = TrainContactType::DoubleSidingType;
        before = funcLibIntfc_.SubtractTimes(earlier(arr(passing[0]), arr(passing[1])), a);
        after = funcLibIntfc_.SubtractTimes(d, later(dpt(passing[0]), dpt(passing[1])));
    } else if (crossing.size() == 1 && passing.size() == 1) {
        const TrainItem* x = crossing[0];
        const TrainItem* p = passing[0];
        // One train passes and one crosses, so their own exchanges tell the situations apart. A
        // train that does not stop here has no standing time in which another could arrive, and
        // its list is left empty.
        const std::vector<const TrainItem*> xp = stopsHere(*p) ? GetExchangeTrains(scan, *p, i)
                                                               : std::vector<const TrainItem*>{};
        const std::vector<const TrainItem*> xx = stopsHere(*x) ? GetExchangeTrains(scan, *x, i)
                                                               : std::vector<const TrainItem*>{};
        auto only = [](const std::vector<const TrainItem*>& v, const TrainItem* t) {
            return v.size() == 1 && v[0] == t;
        };
        // Single siding when the passing train stops and crosses just x, or when x stops and
        // crosses just one train, be it this one or the passing one. The spans are then measured
        // against the passing train alone.
        if (only(xp, x) || only(xx, &train) || only(xx, p)) {
            type = TrainContactType::SingleSidingType;
            before = funcLibIntfc_.SubtractTimes(arr(p), a);
            after = funcLibIntfc_.SubtractTimes(d, dpt(p));
        } else {
            type = TrainContactType::DoubleExchangeType;
            before = funcLibIntfc_.SubtractTimes(earlier(arr(x), arr(p)), a);
            // Measured from the later arrival, while the siding cases measure after from a
            // departure.
            after = funcLibIntfc_.SubtractTimes(d, later(arr(x), arr(p)));
        }
    } else if (crossing.size() == 2) {
        type = TrainContactType::DoubleExchangeType;
        before = funcLibIntfc_.SubtractTimes(earlier(arr(crossing[0]), arr(crossing[1])), a);
        after = funcLibIntfc_.SubtractTimes(d, later(arr(crossing[0]), arr(crossing[1])));
    } else if (passing.size() == 1) {
        type = TrainContactType::SingleSidingType;
        before = funcLibIntfc_.SubtractTimes(arr(passing[0]), a);
        after = funcLibIntfc_.SubtractTimes(d, dpt(passing[0]));
    } else if (crossing.size() == 1) {
        type = TrainContactType::SingleExchangeType;
        before = funcLibIntfc_.SubtractTimes(arr(crossing[0]), a);
        after = funcLibIntfc_.SubtractTimes(d, dpt(crossing[0]));
    } else if (passing.size() == 3) {
        type = TrainContactType::TripleSidingType;
        before = funcLibIntfc_.SubtractTimes(
            funcLibIntfc_.GetEarliestTime(arr(passing[0]), arr(passing[1]), arr(passing[2])), a);
        after = funcLibIntfc_.SubtractTimes(
            d, funcLibIntfc_.GetLatestTime(dpt(passing[0]), dpt(passing[1]), dpt(passing[2])));
    } else if (splitMerge) {
        type = TrainContactType::SplitMergeType;
        stopSpan = train.GetStopTimeSpan(n);
    } else if (train.GetStopTimeSpan(n) > TimeSpan(0, 1, 0)) {
        type = TrainContactType::MeaninglessStopType;
        stopSpan = train.GetStopTimeSpan(n);
    } else {
        // A short stop without a cause leaves no finding at all.
        return;
    }
    // The station is kept as an index and turned into a name by StartAnalysis while the names of
    // the same line are still set.
    out.push_back(StopFinding{type, i, stopSpan, before, after});
}

// No value means that the train has no results at all; an empty list means that it has none of
// this type.
std::optional<std::vector<std::string>> StopTimeAnalysis::GetStationNames(const std::string& ID,
                                                                          TrainContactType trncontacttype) const {
    const StopTimeAnalysisInfo* info = analysisinfos_.find(ID);
    if (!info) return std::nullopt;
    return info->GetStationNames(trncontacttype);
}

int StopTimeAnalysis::GetTotalResultCount(const std::string& ID) const {
    const StopTimeAnalysisInfo* info = analysisinfos_.find(ID);
    return info ? info->GetTotalResultCount() : 0;
}

// A default span stands for both an unknown train and an unknown station; a caller that must tell
// them apart has to ask for the station names first.
TimeSpan StopTimeAnalysis::GetStopTime(const std::string& ID, const std::string& stnName) const {
    const StopTimeAnalysisInfo* info = analysisinfos_.find(ID);
    return info ? info->GetStopTime(stnName) : TimeSpan();
}

TimeSpan StopTimeAnalysis::GetBeforeTimeSpan(const std::string& ID, const std::string& stnName) const {
    const StopTimeAnalysisInfo* info = analysisinfos_.find(ID);
    return info ? info->GetBeforeTimeSpan(stnName) : TimeSpan();
}

TimeSpan StopTimeAnalysis::GetAfterTimeSpan(const std::string& ID, const std::string& stnName) const {
    const StopTimeAnalysisInfo* info = analysisinfos_.find(ID);
    return info ? info->GetAfterTimeSpan(stnName) : TimeSpan();
}

// Lists each ID once, however many results of the type it has, in the order of analysisinfos_.
std::vector<std::string> StopTimeAnalysis::GetTrainIDsForThisContactType(TrainContactType trncontacttype) const {
    std::vector<std::string> ids;
    for (const auto& [id, info] : analysisinfos_)
        if (info.GetResultCountForThisContactType(trncontacttype) > 0) ids.push_back(id);
    return ids;
}

// ---- Score tables ----

namespace {

struct Band {
    TimeSpan limit;  // the band holds durations strictly below it (at most it when inclusive)
    double score;
    bool inclusive = false;
};

constexpr TimeSpan MS(int m, int s) { return TimeSpan(0, m, s); }

// The first band that fits wins, so the limits of a table must ascend. Against the urban siding
// table, 0:43 fails 0:40 and 0:42 and falls below 0:45, which gives 0.4. A span beyond the last
// limit gets otherwise.
float Score(TimeSpan span, const std::vector<Band>& bands, double otherwise) {
    for (const Band& b : bands)
        if (b.inclusive ? span <= b.limit : span < b.limit) return static_cast<float>(b.score);
    return static_cast<float>(otherwise);
}

// Split and merge stops and needless stops belong to neither this group nor the exchange group.
bool IsSidingKind(TrainContactType t) {
    return t == TrainContactType::SingleSidingType || t == TrainContactType::DoubleSidingType ||
           t == TrainContactType::TripleSidingType;
}
bool IsExchangeKind(TrainContactType t) {
    return t == TrainContactType::SingleExchangeType || t == TrainContactType::DoubleExchangeType;
}

// Best from 1:00 up to but not including 1:30. A span of exactly 1:30 already falls into the next
// band and gets 0.9; from 6:00 on the score is 0.
const std::vector<Band> kBeforeSidingUrban = {
    {MS(0, 40), 0.0}, {MS(0, 42), 0.2}, {MS(0, 45), 0.4}, {MS(0, 50), 0.6}, {MS(0, 55), 0.8}, {MS(1, 0), 0.9},
    {MS(1, 30), 1.0}, {MS(2, 0), 0.9},  {MS(2, 15), 0.8}, {MS(2, 30), 0.7}, {MS(3, 0), 0.6},  {MS(3, 30), 0.5},
    {MS(4, 0), 0.4},  {MS(4, 30), 0.3}, {MS(5, 0), 0.2},  {MS(6, 0), 0.1}};
// The same shape shifted to longer waits: best from 2:00 to below 2:30, and 0 under 1:45 or from
// 9:00 on.
const std::vector<Band> kBeforeSidingRural = {
    {MS(1, 45), 0.0}, {MS(1, 50), 0.2}, {MS(1, 52), 0.4}, {MS(1, 55), 0.6}, {MS(2, 0), 0.8},
    {MS(2, 30), 1.0}, {MS(2, 45), 0.9}, {MS(3, 0), 0.8},  {MS(3, 30), 0.7}, {MS(4, 0), 0.6},
    {MS(5, 0), 0.5},  {MS(6, 0), 0.4},  {MS(7, 0), 0.3},  {MS(8, 0), 0.2},  {MS(9, 0), 0.1}};
// The first band catches only negative spans, so a span of zero gets 0.5. Best from 0:30 to below
// 1:00.
const std::vector<Band> kBeforeExchange = {
    {MS(0, 0), 0.0}, {MS(0, 15), 0.5}, {MS(0, 30), 0.7}, {MS(1, 0), 1.0}, {MS(1, 30), 0.9},
    {MS(2, 0), 0.8}, {MS(3, 0), 0.7},  {MS(4, 0), 0.6},  {MS(5, 0), 0.5}, {MS(6, 0), 0.4},
    {MS(7, 0), 0.3}, {MS(8, 0), 0.2},  {MS(9, 0), 0.1}};
// Best from 1:00 to below 1:30, then 0.1 less for each further quarter of an hour-minute step
// until 3:45, where 0 begins.
const std::vector<Band> kAfterSidingUrban = {
    {MS(0, 40), 0.0}, {MS(0, 45), 0.2}, {MS(0, 50), 0.4}, {MS(0, 55), 0.6}, {MS(1, 0), 0.8},  {MS(1, 30), 1.0},
    {MS(1, 45), 0.9}, {MS(2, 0), 0.8},  {MS(2, 15), 0.7}, {MS(2, 30), 0.6}, {MS(2, 45), 0.5}, {MS(3, 0), 0.4},
    {MS(3, 15), 0.3}, {MS(3, 30), 0.2}, {MS(3, 45), 0.1}};
// Best from 1:45 to below 2:00, with a steep rise before it and a slow fall up to 13:00.
const std::vector<Band> kAfterSidingRural = {
    {MS(1, 15), 0.0}, {MS(1, 18), 0.1}, {MS(1, 20), 0.2}, {MS(1, 22), 0.3}, {MS(1, 25), 0.4}, {MS(1, 27), 0.5},
    {MS(1, 30), 0.6}, {MS(1, 35), 0.7}, {MS(1, 40), 0.8}, {MS(1, 45), 0.9}, {MS(2, 0), 1.0},  {MS(2, 30), 0.9},
    {MS(3, 0), 0.8},  {MS(3, 30), 0.7}, {MS(4, 0), 0.6},  {MS(5, 0), 0.5},  {MS(7, 0), 0.4},  {MS(9, 0), 0.3},
    {MS(11, 0), 0.2}, {MS(13, 0), 0.1}};
// Unlike the table for the time before an exchange, a span of zero is already best here, as is
// anything under 1:00.
const std::vector<Band> kAfterExchange = {
    {MS(0, 0), 0.0}, {MS(1, 0), 1.0}, {MS(1, 10), 0.9}, {MS(1, 20), 0.8}, {MS(1, 30), 0.7}, {MS(2, 0), 0.6},
    {MS(3, 0), 0.5}, {MS(4, 0), 0.4}, {MS(5, 0), 0.3},  {MS(6, 0), 0.2},  {MS(7, 0), 0.1}};
// The first two bands include their limits: 0:30 still scores 0 and 2:00 still scores 1.
const std::vector<Band> kStopSplitMergeUrban = {
    {MS(0, 30), 0.0, true}, {MS(2, 0), 1.0, true}, {MS(4, 0), 0.8}, {MS(6, 0), 0.6}, {MS(8, 0), 0.4},
    {MS(10, 0), 0.2}};
// Differs from the urban table only after 2:00, where it is more lenient: 9:00 scores 0.4 here and
// 0.2 there.
const std::vector<Band> kStopSplitMergeRural = {
    {MS(0, 30), 0.0, true}, {MS(2, 0), 1.0, true}, {MS(5, 0), 0.8}, {MS(8, 0), 0.6}, {MS(11, 0), 0.4},
    {MS(14, 0), 0.2}};
// ClassifyThisStop records such stops only above 1:00, so a recorded one scores 0.9 at best; 1:30
// falls below 2:00 and gets that.
const std::vector<Band> kStopMeaningless = {
    {MS(1, 0), 1.0, true}, {MS(2, 0), 0.9}, {MS(3, 0), 0.8}, {MS(4, 0), 0.7}, {MS(5, 0), 0.6},
    {MS(6, 0), 0.5},       {MS(7, 0), 0.4}, {MS(8, 0), 0.3}, {MS(9, 0), 0.2}, {MS(10, 0), 0.1}};

}  // namespace

// bisurban matters for the siding types alone, as exchanges share one table. Types without a
// before span get the full score, so that they are not marked down for it.
float StopTimeAnalysis::GetScoreOfBeforeTimeSpan(TimeSpan span, bool bisurban, TrainContactType type) {
    if (IsSidingKind(type)) return Score(span, bisurban ? kBeforeSidingUrban : kBeforeSidingRural, 0.0);
    if (IsExchangeKind(type)) return Score(span, kBeforeExchange, 0.0);
    return 1.0f;
}

float StopTimeAnalysis::GetScoreOfAfterTimeSpan(TimeSpan span, bool bisurban, TrainContactType type) {
    if (IsSidingKind(type)) return Score(span, bisurban ? kAfterSidingUrban : kAfterSidingRural, 0.0);
    if (IsExchangeKind(type)) return Score(span, kAfterExchange, 0.0);
    return 1.0f;
}

// Only the two types judged by the length of the stop itself have a table; the siding and exchange
// types get 0 here and are scored by the spans around the other trains.
float StopTimeAnalysis::GetScoreOfStopTime(TimeSpan span, bool bisurban, TrainContactType type) {
    if (type == TrainContactType::SplitMergeType)
        return Score(span, bisurban ? kStopSplitMergeUrban : kStopSplitMergeRural, 0.0);
    if (type == TrainContactType::MeaninglessStopType) return Score(span, kStopMeaningless, 0.0);
    return 0.0f;
}

// Asks pred for the stations of the given type, down trains first, and stops at the first hit.
// pred receives a station name and not a result, so the spans it reads are those of the first
// result at that station. Trains without results are skipped.
template <class Pred>
bool StopTimeAnalysis::AnyFirstItem(TrainContactType type, Pred pred) const {
    for (bool down : {true, false}) {
        for (const auto& t : dgInfoIntfc_.GetTrainInfo().GetTrains(down)) {
            const StopTimeAnalysisInfo* info = analysisinfos_.find(t->ID());
            if (!info) continue;
            for (const std::string& stn : info->GetStationNames(type))
                if (pred(*info, stn)) return true;
        }
    }
    return false;
}

bool StopTimeAnalysis::ContainsLongAfterExchangeTime(bool bisurban, TrainContactType type) const {
    if (!IsExchangeKind(type)) return false;
    return AnyFirstItem(type, [&](const StopTimeAnalysisInfo& info, const std::string& stn) {
        // A score of exactly 0 means 7:00 or more, or a negative span. The comparison is exact,
        // since the tables hold the literal 0.
        return GetScoreOfAfterTimeSpan(info.GetAfterTimeSpan(stn), bisurban, type) == 0.0f;
    });
}

bool StopTimeAnalysis::ContainsLongBeforeSidingTime(bool bisurban, TrainContactType type) const {
    if (!IsSidingKind(type)) return false;
    return AnyFirstItem(type, [&](const StopTimeAnalysisInfo& info, const std::string& stn) {
        // A score of 0 comes from both ends of the table, so an urban span under 0:40 answers true
        // just as one of 6:00 or more does.
        return GetScoreOfBeforeTimeSpan(info.GetBeforeTimeSpan(stn), bisurban, type) == 0.0f;
    });
}

// True for a stop of 0:30 or less, and for one of at least 10:00 in the urban table or 14:00 in
// the rural one.
bool StopTimeAnalysis::ContainsIncorrectSplitMergeStop(bool bisurban) const {
    const TrainContactType type = TrainContactType::SplitMergeType;
    return AnyFirstItem(type, [&](const StopTimeAnalysisInfo& info, const std::string& stn) {
        return GetScoreOfStopTime(info.GetStopTime(stn), bisurban, type) == 0.0f;
    });
}

}  // namespace velmarik
