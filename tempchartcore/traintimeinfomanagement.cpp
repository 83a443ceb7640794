/*
 * Builds an index of passenger train departures by station, direction and hour, and answers
 * next-train queries from it. The build computes each train's run on its lines in parallel, sorts
 * the departures into one pending list per station on the calling thread, and then enters those
 * lists in parallel, one thread to a station. A query goes from the station's entry to the
 * arriving train's direction, searches the hour of arrival and then moves on to later hours.
 * Initialize replaces the whole index, so queries must not run at the same time.
 */
#include "tempchartcore/traintimeinfomanagement.h"

#include <algorithm>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/lineinfo.h"
#include "tempchartcore/stationtimecache.h"
#include "utilkit/workthreads.h"

namespace velmarik {

// ---- TrainTime_TrainsItem ----

void TrainTime_TrainsItem::AddInfo(TrainItem* trnItem, DateTime dpttime) {
    // The hour indexes an array of 24, so dpttime must hold a real time; AddThisRun filters out
    // empty ones. Only this hour's list is checked, so a train entered with times in two different
    // hours is listed in both.
    const auto& list = trains_[dpttime.Hour()];
    if (std::find(list.begin(), list.end(), trnItem) != list.end()) return;
    AddThisInfo(trnItem, dpttime);
}

void TrainTime_TrainsItem::AddThisInfo(TrainItem* trnItem, DateTime dpttime) {
    const int h = dpttime.Hour();
    auto& list = trains_[h];
    auto& times = times_[h];
    // Finds the place by a linear scan, and the two inserts below use the same position, because
    // GetNearestTrain reads trains_ and times_ in parallel.
    std::size_t at = 0;
    while (at < times.size() && !funcLibIntfc_.CompareTimes(dpttime, times[at], false)) ++at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), trnItem);
    times.insert(times.begin() + static_cast<std::ptrdiff_t>(at), dpttime);
    // One time is kept per train ID, so a later entry in another hour overwrites the earlier one.
    timesDic_[trnItem->ID()] = dpttime;
}

const std::vector<TrainItem*>* TrainTime_TrainsItem::GetTrainsListPtr(int nHour) const {
    if (nHour < 0 || nHour > 23) return nullptr;
    return &trains_[nHour];
}

DateTime TrainTime_TrainsItem::GetRecordedTime(const std::string& id) const {
    auto it = timesDic_.find(id);
    return it == timesDic_.end() ? DateTime() : it->second;
}

// Takes the first train in the hour of arrival that leaves late enough, is not trnItem and is not
// yet in calculatedTrains. For an arrival at 08:40 and departures at 08:10, 08:45 and 08:55, the
// first call gives 08:45 and the next, with the same list, 08:55. After that the search goes on
// from hour 9, where calculatedTrains is neither consulted nor extended.
TrainItem* TrainTime_TrainsItem::GetNearestTrain(const TrainItem& trnItem, std::pmr::vector<TrainItem*>& calculatedTrains,
                                                 const ChartCoreInterface& dgInfoIntfc, const std::string& stnName,
                                                 const StationNames& stnNames, const StationMap& stnsDic) const {
    const DateTime ref = dgInfoIntfc.GetTimeAtThisStation(false, stnName, trnItem, stnNames, stnsDic);
    if (ref.IsEmpty()) return nullptr;
    const int h = ref.Hour();
    const auto& list = trains_[h];
    const auto& times = times_[h];
    for (std::size_t k = 0; k < list.size(); ++k) {
        TrainItem* t = list[k];
        if (!funcLibIntfc_.CompareTimes(ref, times[k], false)) continue;
        if (t == &trnItem) continue;
        if (std::find(calculatedTrains.begin(), calculatedTrains.end(), t) != calculatedTrains.end()) continue;
        calculatedTrains.push_back(t);
        return t;
    }
    return FindFirstTrainInThisHour(trnItem, h, h + 1);
}

// Returns the first train other than trnItem from nHour onwards, without wrapping past midnight.
// With an arrival in hour 1 only hour 2 is searched; with one in hour 2 the search ends at once;
// with one in hour 22 it ends after hour 23.
TrainItem* TrainTime_TrainsItem::FindFirstTrainInThisHour(const TrainItem& trnItem, int nRefHour, int nHour) const {
    for (; nHour <= 23; ++nHour) {
        // After midnight the search ends at 02:59:59.
        if (nRefHour <= 2 && nHour == 3) return nullptr;
        const auto& list = trains_[nHour];
        if (list.empty()) continue;
        if (list[0] != &trnItem) return list[0];
        // AddInfo lists a train once per hour, so the second entry is certain to be a different
        // train.
        if (list.size() > 1) return list[1];
        // The arriving train alone in this hour: look further on.
    }
    return nullptr;
}

// ---- TrainTimeItem ----

void TrainTimeItem::AddInfo(TrainItem* trnItem, DateTime dpttime) {
    (trnItem->IsDown() ? trnTime_TrnItemDown_ : trnTime_TrnItemUp_).AddInfo(trnItem, dpttime);
}

// Only trains running in the same direction as the arriving one are considered.
TrainItem* TrainTimeItem::GetNearestTrain(const TrainItem& trnItem, std::pmr::vector<TrainItem*>& calculatedTrains,
                                          const ChartCoreInterface& dgInfoIntfc, const StationNames& stnNames,
                                          const StationMap& stnsDic) const {
    return Trains(trnItem.IsDown()).GetNearestTrain(trnItem, calculatedTrains, dgInfoIntfc, stnName_, stnNames,
                                                    stnsDic);
}

// ---- TrainTimeInfoManagement ----

void TrainTimeInfoManagement::Initialize() {
    // Without clearing first, AddInfo would find the trains already listed in their hour and keep
    // their old times.
    ClearAllInfo();
    InitializeTrainTimeInfo();
}

void TrainTimeInfoManagement::InitializeTrainTimeInfo() {
    // A train is indexed only where it runs: on each line where it calls at one of the line's own
    // stations, from its first to its last entry on that line's list, with the times of that
    // list. Over the list of all stations a branch train would get interpolated departures at
    // main-line stations it never reaches, and the other way round.
    struct LineIndex {
        // This pointer stays null for a line that could not be set up, as does the cache, which is
        // what the loops test.
        const StationNames* names;
        std::unique_ptr<StationTimeCache> cache;
        std::vector<TrainTimeItem*> slots;  // the entry of every station of the list by index
    };
    std::vector<LineIndex> lines;
    std::unordered_map<std::string, int> ownLine;  // station name -> the line it belongs to
    for (int l = 0; l < dgInfoIntfc_.GetLineCount(); ++l) {
        const StationNames* names = dgInfoIntfc_.GetStationNamesForThisLineID(l);
        const StationMap* stations = dgInfoIntfc_.GetStationsDicForThisLineID(l);
        const LineInfo* line = dgInfoIntfc_.GetLineInfo(l);
        if (!names || !stations || !line) {
            // The placeholder keeps positions in lines equal to line IDs, on which ownLine and
            // onLine depend.
            lines.push_back({nullptr, nullptr, {}});
            continue;
        }
        // emplace keeps the first line found for a name, so a station shared by several lines
        // counts as belonging to the lowest line ID.
        for (const std::string& name : line->GetStationInfo().GetStationNames()) ownLine.emplace(name, l);
        // The cache serves here for its name index and ComputeTimes alone. No rows are stored in
        // it, so the threads can share it through const calls.
        lines.push_back({names, std::make_unique<StationTimeCache>(dgInfoIntfc_, *names, *stations),
                         std::vector<TrainTimeItem*>(names->size(), nullptr)});
    }
    std::vector<TrainItem*> trains;
    for (bool down : {true, false})
        for (const auto& t : dgInfoIntfc_.GetTrainInfo().GetTrains(down))
            if (t->TrptType() == TransportationType::PassengerType) trains.push_back(t.get());
    // The trains' runs on their lines are worked out on the threads, a block of trains at a time
    // (each train by one thread). Their departures are then entered station by station on the
    // threads, each station's in train order by one thread (the stations' entries are made by the
    // calling thread first).
    constexpr std::size_t kBlock = 512;
    std::vector<Pending> pending;
    // The pending list of each station's entry (an entry may serve the lists of several lines).
    std::unordered_map<const TrainTimeItem*, std::size_t> pendingAt;
    // The buffers are reused from block to block, which limits the runs held at once: 1300 trains
    // are handled as 512, 512 and 276.
    std::vector<std::vector<LineRun>> runs(std::min(kBlock, trains.size()));
    for (std::size_t from = 0; from < trains.size(); from += kBlock) {
        const std::size_t count = std::min(kBlock, trains.size() - from);
        // Each call writes only to runs[k] and reads the shared lines and ownLine, so no locking
        // is needed.
        workthreads::ForEach(threadcount_, static_cast<int>(count), [&](int k) {
            const TrainItem& t = *trains[from + static_cast<std::size_t>(k)];
            std::vector<LineRun>& out = runs[static_cast<std::size_t>(k)];
            out.clear();
            std::vector<char> onLine(lines.size(), 0);
            for (const auto& entry : t.GetTimetables()) {
                auto it = ownLine.find(entry.first);
                if (it != ownLine.end()) onLine[static_cast<std::size_t>(it->second)] = 1;
            }
            for (std::size_t l = 0; l < lines.size(); ++l)
                if (onLine[l] && lines[l].cache) {
                    LineRun run;
                    run.line = l;
                    if (RunOnThisLine(t, *lines[l].cache, run)) out.push_back(std::move(run));
                }
        });
        // Stays on the calling thread because it adds to the station map, the slots and the
        // pending lists, which are shared by all trains. Going through the trains in order also
        // fixes the order of each station's departures, whatever the number of threads.
        for (std::size_t k = 0; k < count; ++k)
            for (const LineRun& run : runs[k])
                AddThisRun(*trains[from + k], *lines[run.line].cache, lines[run.line].slots, run, pending,
                           pendingAt);
        // pendingAt gives each station entry exactly one Pending, so no two threads insert into
        // the same TrainTimeItem.
        workthreads::ForEach(threadcount_, static_cast<int>(pending.size()), [&](int k) {
            Pending& p = pending[static_cast<std::size_t>(k)];
            for (const auto& [train, dpt] : p.departures) p.slot->AddInfo(train, dpt);
            // Only the departures are emptied; the Pending itself must keep its position, since
            // pendingAt refers to it by index in later blocks.
            p.departures.clear();
        });
    }
}

// For the list A, B, C, D, E and a train with entries at B and D, first is 1 and last is 3.
// ComputeTimes still fills the whole list, but AddThisRun reads only that range, so an
// interpolated time at C is indexed and anything at A or E is not.
bool TrainTimeInfoManagement::RunOnThisLine(const TrainItem& item, const StationTimeCache& cache, LineRun& run) {
    const StationNames& names = cache.Names();
    run.first = -1;
    run.last = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (item.GetTimetableItem(names[i])) {
            if (run.first < 0) run.first = static_cast<int>(i);
            run.last = static_cast<int>(i);
        }
    if (run.first < 0) return false;
    cache.ComputeTimes(item, run.times);
    return true;
}

// Collects departures without entering them, and creates a station's entry when its first
// departure turns up.
void TrainTimeInfoManagement::AddThisRun(TrainItem& item, const StationTimeCache& cache,
                                         std::vector<TrainTimeItem*>& slots, const LineRun& run,
                                         std::vector<Pending>& pending,
                                         std::unordered_map<const TrainTimeItem*, std::size_t>& pendingAt) {
    const StationNames& names = cache.Names();
    const StartStopStationsInfo& info = item.GetStartStopStationsInfo();
    // The station lists run in the down direction, so an up train ends at the station recorded as
    // its start. Nothing departs from there for a connecting passenger.
    const std::string& terminal = item.IsDown() ? info.EndStnName() : info.StartStnName();
    for (int k = run.first; k <= run.last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const DateTime dpt = run.times[2 * i + 1];
        if (dpt.IsEmpty() || names[i] == terminal) continue;
        // IndexOf cannot give -1 here because the name comes from the same list. A repeated name
        // leads to its first slot, so both places share one entry.
        TrainTimeItem*& slot = slots[static_cast<std::size_t>(cache.IndexOf(names[i]))];
        if (!slot) {
            // Lists of several lines can name the same station, and they meet in this one entry.
            // It is held by unique_ptr, so its address stays fixed while the map grows, as slots
            // and pendingAt require.
            auto& owned = trnTimeItemsDic_[names[i]];
            if (!owned) owned = std::make_unique<TrainTimeItem>(names[i]);
            slot = owned.get();
        }
        // The size before the push is the index the new element will get.
        auto [at, added] = pendingAt.try_emplace(slot, pending.size());
        if (added) pending.push_back(Pending{slot, {}});
        pending[at->second].departures.emplace_back(&item, dpt);
    }
}

// A station without an entry gives nullptr, the same answer as when no later train is found.
TrainItem* TrainTimeInfoManagement::GetNearestTrain(const TrainItem& trnItem, std::pmr::vector<TrainItem*>& calculatedTrains,
                                                    const std::string& strName, const StationNames& stnNames,
                                                    const StationMap& stnsDic) const {
    const TrainTimeItem* item = FindStation(strName);
    if (!item) return nullptr;
    return item->GetNearestTrain(trnItem, calculatedTrains, dgInfoIntfc_, stnNames, stnsDic);
}

const TrainTimeItem* TrainTimeInfoManagement::FindStation(const std::string& strName) const {
    auto it = trnTimeItemsDic_.find(strName);
    return it == trnTimeItemsDic_.end() ? nullptr : it->second.get();
}

}  // namespace velmarik
