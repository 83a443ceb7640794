#include "runaudit/analyses/tripanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "chartcore/facade/chartcoreinterface.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/textformat.h"
#include "utilkit/workthreads.h"

namespace velmarik {

namespace {

constexpr std::uint8_t kEntry = 1;
constexpr std::uint8_t kNormal = 2;
constexpr TimeSpan kOneDay = TimeSpan::FromDays(1);
constexpr int kUnknownStation = -2;

std::int64_t WholeSeconds(TimeSpan t) { return t.Ticks() / TimeSpan::TicksPerSecond; }

// An empty list of the table made anew on the arena given (an allocator is not handed over by
// assignment).
template <class List>
void InArena(List& list, std::pmr::memory_resource* arena) {
    std::destroy_at(&list);
    std::construct_at(&list, arena);
}

}  // namespace

// ---- TripAnalysisInfo ----

void TripAnalysisInfo::AddThisResult(const std::vector<const TrainItem*>& trains,
                                     const std::vector<std::string>& exchangestnnames, float fDis) {
    for (std::size_t i = 0; i < trains.size() && i + 1 < exchangestnnames.size(); ++i) {
        const TrainItem& t = *trains[i];
        const std::string& from = exchangestnnames[i];
        const std::string& to = exchangestnnames[i + 1];
        analysisitems_.emplace_back(t.ID(), from, to, t.GetTime(from), t.GetTime(false, to));
    }
    distance_ = fDis;
}

std::vector<std::string> TripAnalysisInfo::GetTrainIDsList() const {
    std::vector<std::string> ids;
    ids.reserve(analysisitems_.size());
    for (const auto& item : analysisitems_) ids.push_back(item.ID());
    return ids;
}

std::string TripAnalysisInfo::GetTrainID(int i) const {
    if (i < 0 || i >= GetItemCount()) return {};
    return analysisitems_[static_cast<std::size_t>(i)].ID();
}

DateTime TripAnalysisInfo::GetDepartureTime() const {
    return analysisitems_.empty() ? DateTime::Empty() : analysisitems_.front().DptTime();
}

DateTime TripAnalysisInfo::GetArrivalTime() const {
    return analysisitems_.empty() ? DateTime::Empty() : analysisitems_.back().ArrTime();
}

TimeSpan TripAnalysisInfo::GetConnectionTime(int i) const {
    if (i < 0 || i + 1 >= GetItemCount()) return TimeSpan::Zero();
    return analysisitems_[static_cast<std::size_t>(i) + 1].DptTime() - analysisitems_[static_cast<std::size_t>(i)].ArrTime();
}

std::string TripAnalysisInfo::GetTimeString(bool bisdpt, int i) const {
    if (i < 0 || i >= GetItemCount()) return {};
    const auto& item = analysisitems_[static_cast<std::size_t>(i)];
    return textformat::FormatShortTime(bisdpt ? item.DptTime() : item.ArrTime());
}

std::string TripAnalysisInfo::GetStationName(bool bisdpt, int i) const {
    if (i < 0 || i >= GetItemCount()) return {};
    const auto& item = analysisitems_[static_cast<std::size_t>(i)];
    return bisdpt ? item.StartStnName() : item.EndStnName();
}

TimeSpan TripAnalysisInfo::RequiredTime(DateTime dpt, DateTime arr) {
    if (arr > dpt) return arr - dpt;
    return (arr + kOneDay) - dpt;
}

float TripAnalysisInfo::Speed(float distance, TimeSpan required) {
    // In double, rounded once: 15 km in 15 min is 60 km/h exactly.
    return static_cast<float>(static_cast<double>(distance) / required.TotalSeconds() * 3600.0);
}

TimeSpan TripAnalysisInfo::GetRequiredTime() const { return RequiredTime(GetDepartureTime(), GetArrivalTime()); }

float TripAnalysisInfo::GetTripSpeed() const { return Speed(distance_, GetRequiredTime()); }

std::string TripAnalysisInfo::GetStartStnName() const {
    return analysisitems_.empty() ? std::string() : analysisitems_.front().StartStnName();
}

std::string TripAnalysisInfo::GetEndStnName() const {
    return analysisitems_.empty() ? std::string() : analysisitems_.back().EndStnName();
}

// ---- Search data ----

// What one train looks like on the stations, by station number.
// The fields a search reads for nearly every train it looks at come first, so that they share
// the first cache lines; the rest is read once in a while.
struct alignas(64) TripAnalysis::TrainData {
    // By station number from `first` on, stationCount of them: its own (below) or those of the
    // shared table. No station outside has an entry.
    const std::uint8_t* flags = nullptr;
    const DateTime* dpt = nullptr;
    const DateTime* arr = nullptr;
    TrainItem* train = nullptr;
    int first = 0;
    int terminal = -1;  // the station where it ends in its direction, -1 when none
    std::size_t stationCount = 0;
    int idKey = 0;      // trains with the same ID share the key
    // Its previous stop before the end station of search number prevStopSearch.
    mutable int prevStopSearch = -1;
    mutable int prevStopOfEnd = -1;
    bool bPassenger = false;
    bool bDown = false;  // its direction, kept here: the model's train lies elsewhere in memory
    bool bSidingLoaded = false;
    bool nextSiding = false;  // (below)
    // The same in the route frame prevStopFrame (positions counted as SearchData::frameBase
    // says): the end was at prevStopFrom, and the stations from there back to prevStopBound were
    // looked at. The next search in the frame looks only at the stations between the two ends.
    mutable int prevStopFrame = -1;
    mutable int prevStopFrom = 0;
    mutable int prevStopBound = 0;
    // In the route frame nextSidingFrame: the position of its first siding station beyond
    // position nextSidingFrom in its direction (none when nextSiding is false), the stations up
    // to nextSidingBound looked at.
    int nextSidingFrame = -1;
    int nextSidingFrom = 0;
    int nextSidingBound = 0;
    int nextSidingAt = 0;
    // In the route frame meetingsFrame, boarded at position meetingsFrom and overtaken at station
    // meetingsAt: the station where it meets each of the trains passing it there (-1 none,
    // kUnknownStation not yet looked for).
    int meetingsFrame = -1;
    int meetingsFrom = 0;
    int meetingsAt = -1;
    int lastFollowingStation = -1;
    const std::vector<TrainData*>* meetingsWith = nullptr;  // the passing trains (of sidingTrains)
    struct Following;
    Following* lastFollowing = nullptr;  // that of lastFollowingStation (the map's nodes stay put)
    std::vector<int> sidingIds;  // the stations where it waits to be overtaken
    std::vector<int> meetings;
    const TripTrainTable::Train* shared = nullptr;  // its entry in the shared table, if any
    std::vector<char> siding;    // the siding stations by station number
    std::unordered_map<int, std::vector<TrainData*>> sidingTrains;
    std::vector<std::uint8_t> ownFlags;
    std::vector<DateTime> ownDpt;
    std::vector<DateTime> ownArr;

    // The trains the departure index names one after another at a station, starting from this
    // train with a fresh list of tried trains; extended as far as a search needs.
    struct Following {
        // The shared table's list, when the table holds the train and the station; it then
        // stands for tried, current, asked and bDone below, and candidates copies it.
        TripTrainTable::FollowingList* shared = nullptr;
        bool bSharedKnown = false;
        std::vector<TrainData*> candidates;
        std::pmr::vector<TrainItem*> tried;
        const TrainItem* current = nullptr;
        std::set<std::pair<const TrainItem*, std::size_t>> asked;
        bool bDone = false;
    };
    std::unordered_map<int, Following> following;

    bool IsSiding(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < siding.size() && siding[static_cast<std::size_t>(id)];
    }
    std::uint8_t Flags(int id) const {
        const std::size_t k = At(id);
        return k < stationCount ? flags[k] : 0;
    }
    // The index of a station in the arrays (stationCount or more when outside them).
    std::size_t At(int id) const { return static_cast<std::size_t>(static_cast<unsigned>(id - first)); }
    bool IsNormalStop(int id) const { return (Flags(id) & kNormal) != 0; }
    bool HasEntry(int id) const { return (Flags(id) & kEntry) != 0; }
    DateTime Dpt(int id) const { return HasEntry(id) ? dpt[At(id)] : DateTime::Empty(); }
    DateTime Arr(int id) const { return HasEntry(id) ? arr[At(id)] : DateTime::Empty(); }
};

struct TripAnalysis::SearchData {
    const TripTrainTable* table = nullptr;  // the shared times of the trains, or null
    std::vector<std::string> names;
    std::unordered_map<std::string, int> index;
    StationMap stations;
    std::vector<int> lineOf;  // -2 until looked up
    // The station list and dictionary of each station's line, null until looked up.
    std::vector<const StationNames*> lineNamesOf;
    std::vector<const StationMap*> lineStationsOf;
    std::vector<float> distance;
    std::vector<char> bDistanceKnown;
    std::unordered_map<const TrainItem*, std::unique_ptr<TrainData>> trains;
    // The data of the shared table's trains side by side in the table's order (the searches walk
    // the trains in list order), made when first asked for.
    std::vector<TrainData> tableTrains;
    std::unordered_map<std::string, int> idKeys;
    // The train lists of both directions, as the searches walk them.
    std::vector<TrainData*> lists[2];
    bool bListed[2] = {false, false};

    // The current route, and the same as the lines' names.
    std::vector<int> route;
    std::vector<const std::string*> routeStations;
    // The numbers of the names of the lines' station lists: the lines do not change during a run.
    std::unordered_map<const std::string*, int> listedIds;
    std::vector<int> position;  // by station number, -1 off the route
    std::vector<int> nextRoute;
    // Consecutive routes that are a head or a tail of one another (the searches from one origin
    // to the stations of one line) share a frame: a station has the same position in the frame,
    // its position on the route plus frameBase, on all of them.
    int frame = 0;
    int frameBase = 0;
    int searchNo = 0;
    int end = -1;
    // The riding chance whose last leg uses a train, by ID key, for the current search: its
    // number in chances_, -1 for none.
    std::vector<int> lastByKey;
    std::vector<int> touchedKeys;

    int IdOf(const std::string& name) {
        // Looked up first: nearly every name is known, and emplace would build a node each time.
        if (auto it = index.find(name); it != index.end()) return it->second;
        const int id = static_cast<int>(names.size());
        index.emplace(name, id);
        names.push_back(name);
        return id;
    }
    int IdOfListed(const std::string* name) {
        auto [it, added] = listedIds.try_emplace(name, 0);
        if (added) it->second = IdOf(*name);
        return it->second;
    }
    int Position(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < position.size() ? position[static_cast<std::size_t>(id)] : -1;
    }
    TrainData& Of(TrainItem& train) {
        if (table) {
            auto shared = table->trains_.find(&train);
            if (shared != table->trains_.end()) return OfTable(train, shared->second);
        }
        return OfOwn(train);
    }
    // A train of the shared table, its entry there known.
    TrainData& OfTable(TrainItem& train, const TripTrainTable::Train& t) {
        if (tableTrains.empty()) tableTrains.resize(table->trains_.size());
        TrainData& d = tableTrains[t.number];
        if (!d.train) {
            d.train = &train;
            d.bDown = train.IsDown();
            d.shared = &t;
            d.idKey = idKeys.emplace(train.ID(), static_cast<int>(idKeys.size())).first->second;
            d.bPassenger = t.bPassenger;
            d.terminal = t.terminal;
            d.flags = t.flags.data();
            d.dpt = t.dpt.data();
            d.arr = t.arr.data();
            d.first = t.first;
            d.stationCount = t.flags.size();
        }
        return d;
    }
    // A train the table does not hold: its own arrays.
    TrainData& OfOwn(TrainItem& train) {
        auto [it, added] = trains.try_emplace(&train);
        if (added) {
            it->second = std::make_unique<TrainData>();
            TrainData& d = *it->second;
            d.train = &train;
            d.bDown = train.IsDown();
            d.idKey = idKeys.emplace(train.ID(), static_cast<int>(idKeys.size())).first->second;
            d.bPassenger = train.TrptType() == TransportationType::PassengerType;
            const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
            const std::string& terminal = train.IsDown() ? info.EndStnName() : info.StartStnName();
            const auto& tt = train.GetTimetables();
            std::vector<std::pair<int, const TimetableItem*>> entries;
            entries.reserve(tt.size());
            for (const auto& [name, item] : tt) entries.emplace_back(IdOf(name), &item);
            auto t = index.find(terminal);
            d.terminal = t == index.end() ? -1 : t->second;
            d.ownFlags.assign(names.size(), 0);
            d.ownDpt.assign(names.size(), DateTime::Empty());
            d.ownArr.assign(names.size(), DateTime::Empty());
            for (const auto& [id, item] : entries) {
                const auto k = static_cast<std::size_t>(id);
                d.ownFlags[k] = static_cast<std::uint8_t>(kEntry | (item->IsNormalStop() ? kNormal : 0));
                d.ownDpt[k] = item->Time();
                d.ownArr[k] = item->ArrivalTime();
            }
            d.flags = d.ownFlags.data();
            d.dpt = d.ownDpt.data();
            d.arr = d.ownArr.data();
            d.stationCount = d.ownFlags.size();
        }
        return *it->second;
    }
    const std::vector<TrainData*>& List(const TrainInfo& info, bool bIsDown) {
        const int k = bIsDown ? 0 : 1;
        if (!bListed[k]) {
            for (const auto& t : info.GetTrains(bIsDown)) lists[k].push_back(&Of(*t));
            bListed[k] = true;
        }
        return lists[k];
    }
    // The trains of one direction a passenger can board at a station, in list order: passenger
    // trains that stop there normally and do not end there; with their departures there, so that
    // a search can leave out those outside its window without reading their data.
    struct Boarding {
        TrainData* train;
        DateTime dpt;
    };
    const std::vector<Boarding>& BoardingAt(const TrainInfo& info, bool bIsDown, int station) {
        const int k = bIsDown ? 0 : 1;
        const std::vector<TrainData*>& all = List(info, bIsDown);
        const auto s = static_cast<std::size_t>(station);
        if (boarding[k].size() <= s) {
            boarding[k].resize(names.size());
            bBoardingKnown[k].resize(names.size(), 0);
        }
        if (!bBoardingKnown[k][s]) {
            for (TrainData* td : all)
                if (td->terminal != station && td->bPassenger && td->IsNormalStop(station))
                    boarding[k][s].push_back(Boarding{td, td->dpt[td->At(station)]});
            bBoardingKnown[k][s] = 1;
        }
        return boarding[k][s];
    }
    std::vector<std::vector<Boarding>> boarding[2];
    std::vector<char> bBoardingKnown[2];
    // The (train, station) boardings of the chain being searched.
    std::vector<std::pair<const TrainData*, int>> boarded;
};

// ---- TripAnalysis ----

TripAnalysis::TripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc)
    : dgInfoIntfc_(dgInfoIntfc), tempDgInfoIntfc_(tempDgInfoIntfc), tripRoute_(dgInfoIntfc) {}

TripAnalysis::~TripAnalysis() = default;

void TripAnalysis::SetKeepTrainDataBetweenSearches(bool bKeep) {
    bKeepData_ = bKeep;
    if (bKeep) return;
    // The names of the last search's riding chances are the data's.
    MakeNamedResults();
    data_.reset();
}

std::unique_ptr<TripAnalysis> TripAnalysis::ForRun(ChartCoreInterface& dgInfoIntfc,
                                                  TempChartCoreInterface& tempDgInfoIntfc,
                                                  std::shared_ptr<const TripTrainTable> table) {
    auto trip = std::make_unique<TripAnalysis>(dgInfoIntfc, tempDgInfoIntfc);
    trip->SetTrainTable(std::move(table));
    trip->SetKeepTrainDataBetweenSearches(true);
    return trip;
}

void TripAnalysis::SetTrainTable(std::shared_ptr<const TripTrainTable> table) {
    table_ = std::move(table);
    MakeNamedResults();
    data_.reset();
}

// ---- TripTrainTable ----

TripTrainTable::TripTrainTable(const ChartCoreInterface& dgInfoIntfc, int nThreads,
                               const TempChartCoreInterface* tempDgInfoIntfc) {
    auto intern = [this](const std::string& name) {
        if (index_.find(name) != index_.end()) return;
        index_.emplace(name, static_cast<int>(names_.size()));
        names_.push_back(name);
    };
    for (const std::string& name : dgInfoIntfc.GetAllStationNames()) intern(name);
    std::vector<std::pair<const TrainItem*, Train*>> all;
    for (bool down : {true, false})
        for (const auto& t : dgInfoIntfc.GetTrainInfo().GetTrains(down)) {
            Train& entry = trains_.try_emplace(t.get(), &arenas_).first->second;
            entry.number = all.size();
            all.emplace_back(t.get(), &entry);
        }
    // The names of the timetables that are no station name (next to none), found on the threads
    // and numbered in train and entry order, as one pass over the trains would.
    std::vector<std::vector<const std::string*>> others(all.size());
    workthreads::ForEach(nThreads, static_cast<int>(all.size()), [&](int k) {
        for (const auto& entry : all[static_cast<std::size_t>(k)].first->GetTimetables())
            if (index_.find(entry.first) == index_.end()) others[static_cast<std::size_t>(k)].push_back(&entry.first);
    });
    for (const auto& names : others)
        for (const std::string* name : names) intern(*name);
    // Each train's arrays by one thread; the names and the map are complete before.
    workthreads::ForEach(nThreads, static_cast<int>(all.size()), [&](int k) {
        const TrainItem& train = *all[static_cast<std::size_t>(k)].first;
        Train& d = *all[static_cast<std::size_t>(k)].second;
        std::pmr::memory_resource* arena = arenas_.Local();
        InArena(d.flags, arena);
        InArena(d.dpt, arena);
        InArena(d.arr, arena);
        d.bPassenger = train.TrptType() == TransportationType::PassengerType;
        const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
        const std::string& terminal = train.IsDown() ? info.EndStnName() : info.StartStnName();
        auto at = index_.find(terminal);
        d.terminal = at == index_.end() ? -1 : at->second;
        // Only the stations from its first to its last entry by number: a train runs on a part of
        // a large network, and the searches read the arrays of many trains.
        std::vector<std::pair<int, const TimetableItem*>> entries;
        entries.reserve(train.GetTimetables().size());
        int lowest = 0;
        int highest = -1;
        for (const auto& [name, item] : train.GetTimetables()) {
            const int id = index_.find(name)->second;
            if (entries.empty() || id < lowest) lowest = id;
            if (entries.empty() || id > highest) highest = id;
            entries.emplace_back(id, &item);
        }
        const auto count = static_cast<std::size_t>(highest - lowest + 1);
        d.first = entries.empty() ? 0 : lowest;
        d.flags.assign(count, 0);
        d.dpt.assign(count, DateTime::Empty());
        d.arr.assign(count, DateTime::Empty());
        for (const auto& [id, item] : entries) {
            const auto i = static_cast<std::size_t>(id - d.first);
            d.flags[i] = static_cast<std::uint8_t>(kEntry | (item->IsNormalStop() ? kNormal : 0));
            d.dpt[i] = item->Time();
            d.arr[i] = item->ArrivalTime();
        }
    });
    if (!tempDgInfoIntfc) return;
    // What every thread's searches would look up for themselves, the same for all of them.
    workthreads::ForEach(nThreads, static_cast<int>(all.size()), [&](int k) {
        const TrainItem& train = *all[static_cast<std::size_t>(k)].first;
        Train& d = *all[static_cast<std::size_t>(k)].second;
        const std::optional<std::vector<std::string>> names = tempDgInfoIntfc->GetSidingStationNames(train);
        std::vector<int> ids;
        if (names)
            for (const std::string& n : *names) {
                auto at = index_.find(n);
                if (at == index_.end()) return;  // a name the searches number themselves
                ids.push_back(at->second);
            }
        std::pmr::memory_resource* arena = arenas_.Local();
        InArena(d.sidingTrains, arena);
        InArena(d.sidingIds, arena);
        d.sidingTrains.resize(ids.size());
        for (std::size_t j = 0; j < ids.size(); ++j) {
            const std::string& name = names_[static_cast<std::size_t>(ids[j])];
            const int line = dgInfoIntfc.GetLineIDFromStationName(name);
            const StationNames* lineNames = dgInfoIntfc.GetStationNamesForThisLineID(line);
            const StationMap* lineStations = dgInfoIntfc.GetStationsDicForThisLineID(line);
            if (lineNames && lineStations) {
                const std::vector<TrainItem*> passing =
                    tempDgInfoIntfc->GetSidingTrains(train.IsDown(), name, train.ID(), *lineNames, *lineStations);
                d.sidingTrains[j].assign(passing.begin(), passing.end());
            }
        }
        d.sidingIds.assign(ids.begin(), ids.end());
        d.bSidingsKnown = true;
    });
}

TripTrainTable::FollowingList& TripTrainTable::FollowingOf(const Train& train, int station) const {
    std::lock_guard<std::mutex> lock(train.followingMutex);
    return train.following.try_emplace(station, &arenas_).first->second;
}

TripAnalysis::SearchData& TripAnalysis::PrepareSearchData() {
    if (!data_ || !bKeepData_) {
        data_ = std::make_unique<SearchData>();
        data_->stations = dgInfoIntfc_.GetStationsDic();
        if (table_ && bKeepData_) {
            // The table's station numbers, so that its arrays read as this search's own.
            data_->table = table_.get();
            data_->names = table_->names_;
            data_->index = table_->index_;
        } else {
            for (const std::string& name : dgInfoIntfc_.GetAllStationNames()) data_->IdOf(name);
        }
    }
    return *data_;
}

float TripAnalysis::StationDistance(const std::string& name) {
    if (!data_ || !bKeepData_) {
        const StationMap stations = dgInfoIntfc_.GetStationsDic();
        return diExternalFuncLib_.GetThisStationDistance(name, dgInfoIntfc_.GetLineInfoList(), stations);
    }
    SearchData& d = *data_;
    const auto id = static_cast<std::size_t>(d.IdOf(name));
    if (d.distance.size() <= id) {
        d.distance.resize(d.names.size(), 0.0f);
        d.bDistanceKnown.resize(d.names.size(), 0);
    }
    if (!d.bDistanceKnown[id]) {
        d.distance[id] = diExternalFuncLib_.GetThisStationDistance(name, dgInfoIntfc_.GetLineInfoList(), d.stations);
        d.bDistanceKnown[id] = 1;
    }
    return d.distance[id];
}

std::pair<const StationNames*, const StationMap*> TripAnalysis::LineListsOf(int station) {
    SearchData& d = *data_;
    const auto sid = static_cast<std::size_t>(station);
    if (d.lineNamesOf.size() <= sid) {
        d.lineNamesOf.resize(d.names.size(), nullptr);
        d.lineStationsOf.resize(d.names.size(), nullptr);
    }
    if (!d.lineNamesOf[sid] || !d.lineStationsOf[sid]) {
        const int line = LineOf(station);
        d.lineNamesOf[sid] = dgInfoIntfc_.GetStationNamesForThisLineID(line);
        d.lineStationsOf[sid] = dgInfoIntfc_.GetStationsDicForThisLineID(line);
    }
    return {d.lineNamesOf[sid], d.lineStationsOf[sid]};
}

int TripAnalysis::LineOf(int station) {
    SearchData& d = *data_;
    const auto sid = static_cast<std::size_t>(station);
    if (d.lineOf.size() <= sid) d.lineOf.resize(d.names.size(), -2);
    if (d.lineOf[sid] == -2) d.lineOf[sid] = dgInfoIntfc_.GetLineIDFromStationName(d.names[sid]);
    return d.lineOf[sid];
}

bool TripAnalysis::StartAnalysis(bool bisdpt, const std::string& strStartStnName, const std::string& strEndStnName,
                                 int nStartHour, int nStartMinute, int nEndHour, int nEndMinute) {
    // The riding chances of the last search are kept for reuse by this one.
    for (auto& r : analysisresults_) spareresults_.push_back(std::move(r));
    analysisresults_.clear();
    bNamed_ = false;
    chances_.clear();
    legs_.clear();
    order_.clear();
    if (strStartStnName == strEndStnName) {
        dgInfoIntfc_.Messages().ShowError(kSameStationMessage);
        return false;
    }
    tripRoute_.Initialize(strStartStnName, strEndStnName);
    // The route's stations as the lines' own names: each name once.
    const std::vector<const std::string*>& route = tripRoute_.GetRouteStations();

    SearchData& d = PrepareSearchData();
    for (int key : d.touchedKeys) d.lastByKey[static_cast<std::size_t>(key)] = -1;
    d.touchedKeys.clear();
    for (int id : d.route) d.position[static_cast<std::size_t>(id)] = -1;
    // Consecutive searches share most of their route, at its head or its tail: only the names
    // between are looked up.
    {
        const std::size_t m = route.size();
        const std::size_t prev = d.routeStations.size();
        std::size_t head = 0;
        while (head < m && head < prev && route[head] == d.routeStations[head]) ++head;
        std::size_t tail = 0;
        while (tail < m - head && tail < prev - head && route[m - 1 - tail] == d.routeStations[prev - 1 - tail])
            ++tail;
        std::vector<int>& ids = d.nextRoute;
        ids.clear();
        ids.insert(ids.end(), d.route.begin(), d.route.begin() + static_cast<std::ptrdiff_t>(head));
        for (std::size_t k = head; k < m - tail; ++k) ids.push_back(d.IdOfListed(route[k]));
        ids.insert(ids.end(), d.route.end() - static_cast<std::ptrdiff_t>(tail), d.route.end());
        if (head == std::min(m, prev)) {
            // The one route begins the other: the same positions.
        } else if (tail == std::min(m, prev)) {
            d.frameBase -= static_cast<int>(m) - static_cast<int>(prev);
        } else {
            ++d.frame;
            d.frameBase = 0;
        }
        std::swap(d.route, ids);
        d.routeStations = route;
    }
    d.position.resize(d.names.size(), -1);
    for (std::size_t k = 0; k < d.route.size(); ++k) {
        int& p = d.position[static_cast<std::size_t>(d.route[k])];
        if (p < 0) p = static_cast<int>(k);
    }
    const int start = d.IdOf(strStartStnName);
    const int end = d.IdOf(strEndStnName);
    const int ps = d.Position(start);
    const int pe = d.Position(end);
    if (ps < 0 || pe < 0) return false;
    const bool bIsDown = ps < pe;
    ++d.searchNo;
    d.end = end;
    const float fDis = std::fabs(StationDistance(strEndStnName) - StationDistance(strStartStnName));
    distance_ = fDis;

    const DateTime windowStart = DateTime::OnReferenceDay(nStartHour, nStartMinute, 0);
    const DateTime windowEnd =
        nEndHour < 24 ? DateTime::OnReferenceDay(nEndHour, nEndMinute, 0) : DateTime(2009, 1, 2);

    std::vector<TrainData*>& chain = chain_;
    std::vector<int>& transfers = transfers_;
    const std::vector<SearchData::Boarding>& boarding = d.BoardingAt(dgInfoIntfc_.GetTrainInfo(), bIsDown, start);
    for (std::size_t b = 0; b < boarding.size(); ++b) {
        TrainData* td = boarding[b].train;
        if (bisdpt) {
            const DateTime dpt = boarding[b].dpt;
            if (!funcLibIntfc_.CompareTimes(windowStart, dpt, true) ||
                !funcLibIntfc_.CompareTimes(dpt, windowEnd, true))
                continue;
        }
        // The next train's data is asked for from memory while this one is followed.
        if (b + 1 < boarding.size()) __builtin_prefetch(boarding[b + 1].train);
        chain.clear();
        transfers.clear();
        AnalyzeThisTrain(td, start, end, chain, transfers);
        if (chain.empty()) continue;
        if (bisdpt && chain.front() != td) {
            // Changed at the start itself: the riding chance leaves with the other train.
            const DateTime dpt = chain.front()->Dpt(start);
            if (!funcLibIntfc_.CompareTimes(windowStart, dpt, true) ||
                !funcLibIntfc_.CompareTimes(dpt, windowEnd, true))
                continue;
        }
        if (!bisdpt) {
            const DateTime arr = chain.back()->Arr(end);
            if (!funcLibIntfc_.CompareTimes(windowStart, arr, true) ||
                !funcLibIntfc_.CompareTimes(arr, windowEnd, true))
                continue;
        }
        AddThisResult(chain, transfers, start, end);
    }
    return true;
}

void TripAnalysis::AnalyzeThisTrain(TrainData* train, int boarding, int end, std::vector<TrainData*>& chain,
                                    std::vector<int>& transfers) {
    SearchData& d = *data_;
    // Boarding the same train at the same station twice would repeat the chain for ever.
    std::vector<std::pair<const TrainData*, int>>& boarded = d.boarded;
    boarded.clear();
    auto fail = [&] {
        chain.clear();
        transfers.clear();
    };
    // Leaves the train at station x for the other one.
    auto changeTo = [&](TrainData* other, int x) {
        // At the station where it was boarded the passenger never rides the train: no leg from a
        // station to itself, the other train is boarded right there instead.
        if (x != boarding) {
            chain.push_back(train);
            transfers.push_back(x);
        }
        // Back onto a train ridden before: the passenger stays aboard it, and the detour after
        // its earlier leg is cut out; it arrives all the same.
        auto again = std::find(chain.begin(), chain.end(), other);
        if (again != chain.end()) {
            transfers.resize(static_cast<std::size_t>(again - chain.begin()));
            chain.erase(again, chain.end());
        }
        train = other;
        boarding = x;
    };
    for (;;) {
        if (std::find(boarded.begin(), boarded.end(), std::pair<const TrainData*, int>(train, boarding)) !=
            boarded.end()) {
            fail();
            return;
        }
        boarded.emplace_back(train, boarding);
        TrainData& td = *train;

        // Overtaken on the way: change to an overtaking train where that gains something.
        if (!td.bSidingLoaded) {
            td.bSidingLoaded = true;
            if (td.shared && td.shared->bSidingsKnown) {
                td.sidingIds.assign(td.shared->sidingIds.begin(), td.shared->sidingIds.end());
            } else if (auto names = tempDgInfoIntfc_.GetSidingStationNames(*td.train)) {
                for (const std::string& n : *names) td.sidingIds.push_back(d.IdOf(n));
            }
            for (int id : td.sidingIds) {
                const auto k = static_cast<std::size_t>(id);
                if (td.siding.size() <= k) td.siding.resize(k + 1, 0);
                td.siding[k] = 1;
            }
        }
        // The first of its siding stations after the boarding station and before the end, in its
        // direction along the route.
        int sidingStation = -1;
        const int pb = d.Position(boarding);
        if (!td.sidingIds.empty() && pb >= 0) {
            const bool down = td.bDown;
            // The first beyond the boarding station whatever the end, once for all searches along
            // the same route (those from one origin to the stations of one line).
            const int n = static_cast<int>(d.route.size());
            // The route's far end in its direction, in the frame.
            const int bound = down ? d.frameBase + n - 1 : d.frameBase;
            if (td.nextSidingFrame != d.frame || td.nextSidingFrom != pb + d.frameBase ||
                (!td.nextSiding && (down ? td.nextSidingBound < bound : td.nextSidingBound > bound))) {
                const int p = NextSidingPosition(td, pb, down);
                td.nextSidingFrame = d.frame;
                td.nextSidingFrom = pb + d.frameBase;
                td.nextSidingBound = bound;
                td.nextSiding = p >= 0;
                td.nextSidingAt = p + d.frameBase;
            }
            if (td.nextSiding) {
                // Beyond the route's end on a shorter route than the one it was found on.
                const int p = td.nextSidingAt - d.frameBase;
                const int pe = d.Position(end);
                if (p >= 0 && p < n && (pe < 0 || (down ? p < pe : p > pe)))
                    sidingStation = d.route[static_cast<std::size_t>(p)];
            }
        }
        if (sidingStation >= 0) {
            // Where it meets each of them lies between the siding and the boarding station, the
            // same on every route of the frame: worked out as far as a search needs, and kept.
            const int from = pb + d.frameBase;
            if (td.meetingsFrame != d.frame || td.meetingsFrom != from || td.meetingsAt != sidingStation) {
                td.meetingsFrame = d.frame;
                td.meetingsFrom = from;
                td.meetingsAt = sidingStation;
                td.meetingsWith = &GetSidingTrains(td, sidingStation);
                td.meetings.assign(td.meetingsWith->size(), kUnknownStation);
            }
            const std::vector<TrainData*>& others = *td.meetingsWith;
            bool bChanged = false;
            for (std::size_t k = 0; k < others.size(); ++k) {
                int& x = td.meetings[k];
                if (x == kUnknownStation) x = GetExchangeStationName(td, *others[k], sidingStation, boarding);
                if (x < 0) continue;
                if (x != GetPreviousStop(*others[k], end)) {
                    changeTo(others[k], x);
                    bChanged = true;
                    break;
                }
            }
            if (bChanged) continue;
        }

        const int q = GetPreviousStop(td, end);
        TrainData* next = nullptr;
        if (!td.HasEntry(end)) {
            // Ends before the destination or leaves the route: change at its last stop.
            next = GetNearestTrain(td, q, end);
            if (!next) {
                fail();
                return;
            }
            if (GetExchangeStationName(td, *next, q, boarding) >= 0) {
                changeTo(next, q);
                continue;
            }
        } else if (td.IsNormalStop(end)) {
            chain.push_back(train);
            return;
        } else {
            next = GetNearestTrain(td, q, end);
            if (!next) {
                fail();
                return;
            }
        }
        // Passes the destination: change to the following train that stops there.
        const int x = GetExchangeStationName(td, *next, end, boarding);
        const int last = transfers.empty() ? -1 : transfers.back();
        if (x >= 0 && x != last) {
            changeTo(next, x);
            continue;
        }
        fail();
        return;
    }
}

int TripAnalysis::NextSidingPosition(const TrainData& td, int from, bool down) const {
    const SearchData& d = *data_;
    const int n = static_cast<int>(d.route.size());
    // A few siding stations are looked up on the route; with many, the route is walked from the
    // boarding station to the first of them.
    if (td.sidingIds.size() <= 8) {
        int best = -1;
        for (int id : td.sidingIds) {
            const int p = d.Position(id);
            if (p >= 0 && (down ? p > from && (best < 0 || p < best) : p < from && (best < 0 || p > best))) best = p;
        }
        return best;
    }
    const int step = down ? 1 : -1;
    for (int k = from + step; k >= 0 && k < n; k += step)
        if (td.IsSiding(d.route[static_cast<std::size_t>(k)])) return k;
    return -1;
}

[[gnu::always_inline]] inline int TripAnalysis::GetPreviousStop(const TrainData& td, int station) const {
    const SearchData& d = *data_;
    if (station == d.end) {
        // Asked again and again for the same train within one search.
        if (td.prevStopSearch != d.searchNo) {
            td.prevStopOfEnd = PreviousStopOfEnd(td);
            td.prevStopSearch = d.searchNo;
        }
        return td.prevStopOfEnd;
    }
    return FindPreviousStop(td, station);
}

int TripAnalysis::PreviousStopOfEnd(const TrainData& td) const {
    const SearchData& d = *data_;
    const int from = d.Position(d.end);
    if (from < 0) return FindPreviousStop(td, d.end);
    const bool down = td.bDown;
    const int n = static_cast<int>(d.route.size());
    // Looked at back to the route's end against its direction, in the frame.
    const int bound = down ? d.frameBase : d.frameBase + n - 1;
    const int last = td.prevStopFrom - d.frameBase;  // the last end, on this route
    int stop;
    // The last end's stop holds when it is on this route too; none holds when this route reaches
    // no further back than the one it was looked for on.
    if (td.prevStopFrame == d.frame && (down ? last <= from : last >= from) && last >= 0 && last < n &&
        (td.prevStopOfEnd >= 0 ? d.Position(td.prevStopOfEnd) >= 0
                               : (down ? bound >= td.prevStopBound : bound <= td.prevStopBound))) {
        // The stations from this end back to the last one: a stop among them, or the last end's.
        stop = td.prevStopOfEnd;
        const int step = down ? -1 : 1;
        for (int k = from; k != last; k += step) {
            const int id = d.route[static_cast<std::size_t>(k)];
            if (td.IsNormalStop(id)) {
                stop = id;
                break;
            }
        }
    } else {
        stop = FindPreviousStop(td, d.end);
    }
    td.prevStopFrame = d.frame;
    td.prevStopFrom = from + d.frameBase;
    td.prevStopBound = bound;
    return stop;
}

int TripAnalysis::FindPreviousStop(const TrainData& td, int station) const {
    const SearchData& d = *data_;
    const int n = static_cast<int>(d.route.size());
    const int from = d.Position(station);
    if (from < 0) {
        // The station of the route at the train's last stop.
        if (td.bDown) {
            for (int k = n - 1; k >= 0; --k)
                if (td.HasEntry(d.route[static_cast<std::size_t>(k)])) return d.route[static_cast<std::size_t>(k)];
        } else {
            for (int k = 0; k < n; ++k)
                if (td.HasEntry(d.route[static_cast<std::size_t>(k)])) return d.route[static_cast<std::size_t>(k)];
        }
        return -1;
    }
    const int step = td.bDown ? -1 : 1;
    for (int k = from; k >= 0 && k < n; k += step) {
        const int id = d.route[static_cast<std::size_t>(k)];
        if (td.IsNormalStop(id)) return id;
    }
    return -1;
}

int TripAnalysis::GetExchangeStationName(const TrainData& a, const TrainData& b, int station, int boarding) const {
    const SearchData& d = *data_;
    const int from = d.Position(station);
    const int to = d.Position(boarding);
    if (from < 0 || to < 0) return -1;
    const int step = to >= from ? 1 : -1;
    for (int k = from;; k += step) {
        const int id = d.route[static_cast<std::size_t>(k)];
        if (a.IsNormalStop(id) && b.IsNormalStop(id) && b.dpt[b.At(id)] > a.arr[a.At(id)]) return id;
        if (k == to) break;
    }
    return -1;
}

TripAnalysis::TrainData* TripAnalysis::GetNearestTrain(TrainData& td, int station, int end) {
    if (station < 0) return nullptr;
    SearchData& d = *data_;
    // Mostly asked at the same station of a train as the last time.
    if (station != td.lastFollowingStation) {
        td.lastFollowing = &td.following[station];
        td.lastFollowingStation = station;
    }
    TrainData::Following& f = *td.lastFollowing;
    if (!f.current) f.current = td.train;
    for (std::size_t i = 0;; ++i) {
        if (i == f.candidates.size()) {
            if (f.bDone) return nullptr;
            // Only a station of a line has following trains (none are listed without one).
            const auto [lineNames, lineStations] = LineListsOf(station);
            if (!lineNames || !lineStations) return nullptr;
            if (!f.bSharedKnown) {
                f.bSharedKnown = true;
                if (td.shared && static_cast<std::size_t>(station) < d.table->names_.size())
                    f.shared = &d.table->FollowingOf(*td.shared, station);
            }
            if (f.shared) {
                if (!CopyFollowing(*f.shared, f.candidates, *td.train, station, *lineNames, *lineStations)) {
                    f.bDone = true;
                    return nullptr;
                }
                --i;  // the candidates copied are looked at from i on
                continue;
            }
            // The same question with the same tried trains would give the same answers for ever.
            if (!f.asked.emplace(f.current, f.tried.size()).second) {
                f.bDone = true;
                return nullptr;
            }
            TrainItem* c = tempDgInfoIntfc_.GetNearestTrain(*f.current, f.tried,
                                                             d.names[static_cast<std::size_t>(station)], *lineNames,
                                                             *lineStations);
            if (!c) {
                f.bDone = true;
                return nullptr;
            }
            f.candidates.push_back(&d.Of(*c));
            f.current = c;
        }
        TrainData* c = f.candidates[i];
        if (!c->HasEntry(station)) continue;
        if (IsIncludedThisStationBetweenTheseStations(GetPreviousStop(*c, end), station, end)) return c;
    }
}

bool TripAnalysis::CopyFollowing(TripTrainTable::FollowingList& list, std::vector<TrainData*>& candidates,
                                 const TrainItem& start, int station, const StationNames& lineNames,
                                 const StationMap& lineStations) {
    SearchData& d = *data_;
    std::lock_guard<std::mutex> lock(list.mutex);
    if (list.trains.size() == candidates.size()) {
        // No search has gone further: the next train, as the search would have asked for it.
        if (list.bDone) return false;
        if (!list.current) list.current = &start;
        const std::pair<const TrainItem*, std::size_t> question(list.current, list.tried.size());
        if (std::find(list.asked.begin(), list.asked.end(), question) != list.asked.end()) {
            list.bDone = true;
            return false;
        }
        list.asked.push_back(question);
        TrainItem* c = tempDgInfoIntfc_.GetNearestTrain(*list.current, list.tried,
                                                         d.names[static_cast<std::size_t>(station)], lineNames,
                                                         lineStations);
        if (!c) {
            list.bDone = true;
            return false;
        }
        auto at = d.table->trains_.find(c);
        list.trains.emplace_back(c, at == d.table->trains_.end() ? nullptr : &at->second);
        list.current = c;
    }
    for (std::size_t k = candidates.size(); k < list.trains.size(); ++k) {
        const auto [train, entry] = list.trains[k];
        candidates.push_back(entry ? &d.OfTable(*train, *entry) : &d.OfOwn(*train));
    }
    return true;
}

[[gnu::always_inline]] inline bool TripAnalysis::IsIncludedThisStationBetweenTheseStations(int p, int q, int dst) const {
    if (p == q) return false;
    if (p == dst) return true;
    const int pp = data_->Position(p);
    if (pp < 0) return false;
    const int pq = data_->Position(q);
    const int pd = data_->Position(dst);
    return (pq < pp && pp < pd) || (pd < pp && pp < pq);
}

const std::vector<TripAnalysis::TrainData*>& TripAnalysis::GetSidingTrains(TrainData& td, int station) {
    auto it = td.sidingTrains.find(station);
    if (it != td.sidingTrains.end()) return it->second;
    SearchData& d = *data_;
    std::vector<TrainData*> trains;
    if (td.shared && td.shared->bSidingsKnown) {
        // Only a siding station of the train is asked for.
        const auto& ids = td.shared->sidingIds;
        const auto at = std::find(ids.begin(), ids.end(), station);
        if (at != ids.end())
            for (TrainItem* t : td.shared->sidingTrains[static_cast<std::size_t>(at - ids.begin())])
                trains.push_back(&d.Of(*t));
        return td.sidingTrains.emplace(station, std::move(trains)).first->second;
    }
    const auto [lineNames, lineStations] = LineListsOf(station);
    if (lineNames && lineStations)
        for (TrainItem* t : tempDgInfoIntfc_.GetSidingTrains(td.train->IsDown(), d.names[static_cast<std::size_t>(station)],
                                                             td.train->ID(), *lineNames, *lineStations))
            trains.push_back(&d.Of(*t));
    return td.sidingTrains.emplace(station, std::move(trains)).first->second;
}

void TripAnalysis::AddThisResult(const std::vector<TrainData*>& chain, const std::vector<int>& transfers, int start,
                                 int end) {
    SearchData& d = *data_;
    const int key = chain.back()->idKey;
    if (d.lastByKey.size() <= static_cast<std::size_t>(key)) d.lastByKey.resize(d.idKeys.size(), -1);
    int& last = d.lastByKey[static_cast<std::size_t>(key)];
    const DateTime dpt = chain.front()->Dpt(start);
    if (last >= 0) {
        // Only the riding chance that leaves latest on a last train remains.
        if (!(chances_[static_cast<std::size_t>(last)].dpt < dpt)) return;
        // Mostly one of the latest.
        order_.erase(std::find(order_.rbegin(), order_.rend(), last).base() - 1);
    } else {
        d.touchedKeys.push_back(key);
    }
    // Leg i rides chain[i] from stop i to stop i + 1 of [start, transfers..., end].
    Chance c{legs_.size(), static_cast<int>(chain.size()), dpt, chain.back()->Arr(end)};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const int from = i == 0 ? start : transfers[i - 1];
        const int to = i < transfers.size() ? transfers[i] : end;
        const TrainData& t = *chain[i];
        legs_.push_back(Leg{t.train, from, to, t.Dpt(from), t.Arr(to)});
    }
    const int number = static_cast<int>(chances_.size());
    chances_.push_back(c);
    // After the riding chances that leave at the same time; the boarding trains come mostly in
    // order of departure, so mostly at the end.
    if (order_.empty() || !(dpt < chances_[static_cast<std::size_t>(order_.back())].dpt)) {
        order_.push_back(number);
    } else {
        auto at = std::upper_bound(order_.begin(), order_.end(), dpt, [this](DateTime t, int r) {
            return t < chances_[static_cast<std::size_t>(r)].dpt;
        });
        order_.insert(at, number);
    }
    last = number;
}

void TripAnalysis::MakeNamedResults() const {
    if (bNamed_ || !data_) return;
    bNamed_ = true;
    const SearchData& d = *data_;
    analysisresults_.reserve(order_.size());
    for (int number : order_) {
        const Chance& c = chances_[static_cast<std::size_t>(number)];
        std::unique_ptr<TripAnalysisInfo> info;
        if (spareresults_.empty()) {
            info = std::make_unique<TripAnalysisInfo>();
        } else {
            info = std::move(spareresults_.back());
            spareresults_.pop_back();
        }
        // A reused riding chance keeps its legs' strings, so that their room is reused as well.
        std::vector<TripAnalysisItem>& items = info->analysisitems_;
        const auto legs = static_cast<std::size_t>(c.legCount);
        if (items.size() > legs) items.erase(items.begin() + static_cast<std::ptrdiff_t>(legs), items.end());
        for (std::size_t i = 0; i < legs; ++i) {
            const Leg& leg = legs_[c.firstLeg + i];
            const std::string& fromName = d.names[static_cast<std::size_t>(leg.from)];
            const std::string& toName = d.names[static_cast<std::size_t>(leg.to)];
            if (i < items.size())
                items[i].Assign(leg.train->ID(), fromName, toName, leg.dpt, leg.arr);
            else
                items.emplace_back(leg.train->ID(), fromName, toName, leg.dpt, leg.arr);
        }
        info->distance_ = distance_;
        analysisresults_.push_back(std::move(info));
    }
}

const TripAnalysisInfo& TripAnalysis::GetResult(int n) const {
    MakeNamedResults();
    return *analysisresults_[static_cast<std::size_t>(n)];
}

TimeSpan TripAnalysis::GetConnectionTime(int n, int i) const {
    const Chance& c = Of(n);
    if (i < 0 || i + 1 >= c.legCount) return TimeSpan::Zero();
    const std::size_t k = c.firstLeg + static_cast<std::size_t>(i);
    return legs_[k + 1].dpt - legs_[k].arr;
}

std::string TripAnalysis::GetStartStnName() const {
    return order_.empty() ? std::string() : GetResult(0).GetStartStnName();
}

std::string TripAnalysis::GetEndStnName() const {
    return order_.empty() ? std::string() : GetResult(0).GetEndStnName();
}

// ---- Statistics ----

TimeSpan TripAnalysis::GetTripChanceSpan(int k) const {
    const DateTime a = GetDepartureTime(k);
    const DateTime b = GetDepartureTime(k + 1);
    const DateTime two = DateTime::OnReferenceDay(2, 0, 0);
    // The pair that spans the night has no interval.
    if (b > two && a < two) return TimeSpan::Zero();
    const TimeSpan diff = b - a;
    return diff >= TimeSpan::Zero() ? diff : diff + kOneDay;
}

float TripAnalysis::GetTripChanceSpeed(int k) const {
    const TimeSpan span = GetTripChanceSpan(k);
    if (span == TimeSpan::Zero()) return 0.0f;
    const auto denominator = static_cast<float>(span.TotalSeconds() / 2.0 + RequiredTime(k + 1).TotalSeconds());
    return distance_ / denominator * 3600.0f;
}

TimeSpan TripAnalysis::GetMaximumTripChanceSpan() const {
    TimeSpan best = TimeSpan::Zero();
    for (int k = 0; k + 1 < GetTripCount(); ++k) {
        const TimeSpan s = GetTripChanceSpan(k);
        if (s != TimeSpan::Zero() && s > best) best = s;
    }
    return best;
}

TimeSpan TripAnalysis::GetMinimumTripChanceSpan() const {
    bool bAny = false;
    TimeSpan best = TimeSpan::Zero();
    for (int k = 0; k + 1 < GetTripCount(); ++k) {
        const TimeSpan s = GetTripChanceSpan(k);
        if (s == TimeSpan::Zero()) continue;
        if (!bAny || s < best) best = s;
        bAny = true;
    }
    return best;
}

TimeSpan TripAnalysis::GetMeanTripChanceSpan() const {
    const int n = GetTripCount();
    if (n <= 1) return TimeSpan::Zero();
    std::int64_t sum = 0;
    for (int k = 0; k + 1 < n; ++k) sum += WholeSeconds(GetTripChanceSpan(k));
    return TimeSpan::FromSeconds(sum / (n - 1));
}

TimeSpan TripAnalysis::GetStandardDeviationTripChanceSpan(TimeSpan mean) const {
    const int n = GetTripCount();
    if (n <= 1) return TimeSpan::Zero();
    const std::int64_t m = WholeSeconds(mean);
    std::int64_t sum = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const std::int64_t v = WholeSeconds(GetTripChanceSpan(k)) - m;
        sum += v < 0 ? -v : v;
    }
    return TimeSpan::FromSeconds(sum / (n - 1));
}

TimeSpan TripAnalysis::GetMaximumRequiredTime() const {
    TimeSpan best = TimeSpan::Zero();
    for (int k = 0; k < GetTripCount(); ++k) {
        const TimeSpan t = RequiredTime(k);
        if (k == 0 || t > best) best = t;
    }
    return best;
}

TimeSpan TripAnalysis::GetMinimumRequiredTime() const {
    TimeSpan best = TimeSpan::Zero();
    for (int k = 0; k < GetTripCount(); ++k) {
        const TimeSpan t = RequiredTime(k);
        if (k == 0 || t < best) best = t;
    }
    return best;
}

TimeSpan TripAnalysis::GetMeanRequiredTime() const {
    const int n = GetTripCount();
    if (n == 0) return TimeSpan::Zero();
    std::int64_t sum = 0;
    for (int k = 0; k < n; ++k) sum += WholeSeconds(RequiredTime(k));
    return TimeSpan::FromSeconds(sum / n);
}

TimeSpan TripAnalysis::GetStandardDeviationRequiredTime(TimeSpan mean) const {
    const int n = GetTripCount();
    if (n == 0) return TimeSpan::Zero();
    const std::int64_t m = WholeSeconds(mean);
    std::int64_t sum = 0;
    for (int k = 0; k < n; ++k) {
        const std::int64_t v = WholeSeconds(RequiredTime(k)) - m;
        sum += v < 0 ? -v : v;
    }
    return TimeSpan::FromSeconds(sum / n);
}

float TripAnalysis::GetMaximumTripChanceSpeed() const {
    if (GetTripCount() == 0) return -1.0f;
    float best = 0.0f;
    for (int k = 0; k + 1 < GetTripCount(); ++k) {
        const float v = GetTripChanceSpeed(k);
        if (v != 0.0f && v > best) best = v;
    }
    return best;
}

float TripAnalysis::GetMinimumTripChanceSpeed() const {
    if (GetTripCount() == 0) return -1.0f;
    float best = 300.0f;
    for (int k = 0; k + 1 < GetTripCount(); ++k) {
        const float v = GetTripChanceSpeed(k);
        if (v != 0.0f && v < best) best = v;
    }
    return best;
}

float TripAnalysis::GetMeanTripChanceSpeed() const {
    const int n = GetTripCount();
    if (n <= 1) return -1.0f;
    float sum = 0.0f;
    for (int k = 0; k + 1 < n; ++k) sum += GetTripChanceSpeed(k);
    return sum / static_cast<float>(n - 1);
}

void TripAnalysis::GetTripChanceSpeedSummary(float& mean, float& maximum, float& minimum) const {
    const int n = GetTripCount();
    if (n == 0) {
        mean = maximum = minimum = -1.0f;
        return;
    }
    float sum = 0.0f;
    maximum = 0.0f;
    minimum = 300.0f;
    for (int k = 0; k + 1 < n; ++k) {
        const float v = GetTripChanceSpeed(k);
        sum += v;
        if (v != 0.0f && v > maximum) maximum = v;
        if (v != 0.0f && v < minimum) minimum = v;
    }
    mean = n <= 1 ? -1.0f : sum / static_cast<float>(n - 1);
}

float TripAnalysis::GetStandardDeviationTripChanceSpeed(float mean) const {
    const int n = GetTripCount();
    if (n <= 1) return -1.0f;
    float sum = 0.0f;
    for (int k = 0; k + 1 < n; ++k) sum += std::fabs(GetTripChanceSpeed(k) - mean);
    return sum / static_cast<float>(n - 1);
}

float TripAnalysis::GetMeanTripSpeed() const {
    const int n = GetTripCount();
    if (n == 0) return -1.0f;
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) sum += TripAnalysisInfo::Speed(distance_, RequiredTime(k));
    return sum / static_cast<float>(n);
}

float TripAnalysis::GetStandardDeviationTripSpeed(float mean) const {
    const int n = GetTripCount();
    if (n == 0) return -1.0f;
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) sum += std::fabs(TripAnalysisInfo::Speed(distance_, RequiredTime(k)) - mean);
    return sum / static_cast<float>(n);
}

// ---- Scores ----

float TripAnalysis::GetScoreOfTripChanceSpeed(float speed, const std::string& strTargetStnName,
                                              const std::string& strName) {
    const float d = std::fabs(StationDistance(strTargetStnName) - StationDistance(strName));
    return GetScoreOfTripChanceSpeedForDistance(speed, d);
}

float TripAnalysis::GetScoreOfTripChanceSpeedForDistance(float speed, float distance) {
    static constexpr float kScores[10] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    static constexpr int kShort[10] = {3, 4, 5, 6, 8, 10, 12, 15, 20, 25};
    static constexpr int kMiddle[10] = {10, 11, 12, 13, 14, 15, 20, 25, 30, 35};
    static constexpr int kLong[10] = {16, 18, 20, 23, 25, 28, 30, 35, 40, 50};
    const int* bounds = distance <= 3.0f ? kShort : (distance <= 10.0f ? kMiddle : kLong);
    for (int i = 0; i < 10; ++i)
        if (static_cast<double>(speed) < bounds[i]) return kScores[i];
    return 1.0f;
}

float TripAnalysis::GetScoreOfConnectionTime(TimeSpan t) {
    struct Band {
        TimeSpan longer;
        float score;
    };
    static constexpr Band kBands[] = {
        {TimeSpan(1, 0, 0), 0.0f},  {TimeSpan(0, 50, 0), 0.1f}, {TimeSpan(0, 40, 0), 0.2f},
        {TimeSpan(0, 30, 0), 0.3f}, {TimeSpan(0, 25, 0), 0.4f}, {TimeSpan(0, 20, 0), 0.5f},
        {TimeSpan(0, 15, 0), 0.6f}, {TimeSpan(0, 10, 0), 0.7f}, {TimeSpan(0, 5, 0), 0.8f},
        {TimeSpan(0, 3, 0), 0.9f},
    };
    for (const Band& b : kBands)
        if (t > b.longer) return b.score;
    return 1.0f;
}

}  // namespace velmarik
