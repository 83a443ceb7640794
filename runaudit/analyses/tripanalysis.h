// The trip search: every way (riding chance) a passenger can travel from one station to another
// within a time window, following a train and changing where it is overtaken, ends or passes the
// destination; and the statistics and scores over the riding chances of one search.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chartcore/model/externalfunclib.h"
#include "runaudit/analyses/triproute.h"
#include "utilkit/datetime.h"
#include "utilkit/sharedarena.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class TrainItem;

inline constexpr const char* kSameStationMessage = "同じ駅が指定されています";

// One leg of a riding chance: one train between boarding and alighting.
class TripAnalysisItem {
public:
    TripAnalysisItem(std::string id, std::string startstnname, std::string endstnname, DateTime dpttime,
                     DateTime arrtime)
        : trnid_(std::move(id)), startstnname_(std::move(startstnname)), endstnname_(std::move(endstnname)),
          dpttime_(dpttime), arrtime_(arrtime) {}

    // The same as a new item, in the room of this one.
    void Assign(const std::string& id, const std::string& startstnname, const std::string& endstnname,
                DateTime dpttime, DateTime arrtime) {
        trnid_ = id;
        startstnname_ = startstnname;
        endstnname_ = endstnname;
        dpttime_ = dpttime;
        arrtime_ = arrtime;
    }

    const std::string& ID() const { return trnid_; }
    const std::string& StartStnName() const { return startstnname_; }
    const std::string& EndStnName() const { return endstnname_; }
    DateTime DptTime() const { return dpttime_; }
    DateTime ArrTime() const { return arrtime_; }

private:
    std::string trnid_;
    std::string startstnname_;
    std::string endstnname_;
    DateTime dpttime_;
    DateTime arrtime_;
};

// One riding chance.
class TripAnalysisInfo {
public:
    // Arrival minus departure, a day added when the arrival is not later.
    static TimeSpan RequiredTime(DateTime dpt, DateTime arr);
    // km/h over that time.
    static float Speed(float distance, TimeSpan required);
    // Leg i uses trains[i] from exchangestnnames[i] to exchangestnnames[i + 1].
    void AddThisResult(const std::vector<const TrainItem*>& trains, const std::vector<std::string>& exchangestnnames,
                       float fDis);

    std::vector<std::string> GetTrainIDsList() const;
    std::string GetTrainID(int i) const;
    int GetItemCount() const { return static_cast<int>(analysisitems_.size()); }
    DateTime GetDepartureTime() const;
    DateTime GetArrivalTime() const;
    // Leg i+1's departure minus leg i's arrival, a plain difference.
    TimeSpan GetConnectionTime(int i) const;
    // "7:05".
    std::string GetTimeString(bool bisdpt, int i) const;
    std::string GetStationName(bool bisdpt, int i) const;
    // Arrival minus departure, a day added when the arrival is not later.
    TimeSpan GetRequiredTime() const;
    // km/h.
    float GetTripSpeed() const;
    float GetTripDistance() const { return distance_; }
    std::string GetStartStnName() const;
    std::string GetEndStnName() const;

    const std::vector<TripAnalysisItem>& Items() const { return analysisitems_; }

private:
    friend class TripAnalysis;

    std::vector<TripAnalysisItem> analysisitems_;
    float distance_ = 0.0f;
};

// What the trip searches read of every train of the diagram, by station number: its entries,
// normal stops and times, and the station where it ends. Worked out once (the trains shared among
// nThreads threads) and then only read, by the searches of any number of threads at once.
class TripTrainTable {
public:
    // With the derived information given, the trains' siding stations and the trains that pass
    // them there are looked up once for all searches too.
    TripTrainTable(const ChartCoreInterface& dgInfoIntfc, int nThreads,
                   const TempChartCoreInterface* tempDgInfoIntfc = nullptr);
    TripTrainTable(const TripTrainTable&) = delete;
    TripTrainTable& operator=(const TripTrainTable&) = delete;

private:
    friend class TripAnalysis;
    struct Train;
    // The trains the departure index names one after another at a station, starting from one
    // train (each asked with the trains named before): the same for every search, so worked out
    // by whichever search needs a train of it first and read by the searches of every thread.
    // Guarded by its own lock, which a search takes only when it has read every train it copied.
    // Its memory comes from the table's arenas (of the threads that make and extend it).
    struct FollowingList {
        explicit FollowingList(std::pmr::memory_resource* arena) : trains(arena), tried(arena), asked(arena) {}
        std::mutex mutex;
        std::pmr::vector<std::pair<TrainItem*, const Train*>> trains;
        // How it goes on: the train named last, those named so far, the questions asked (one
        // per train of the list; a list is short).
        const TrainItem* current = nullptr;
        std::pmr::vector<TrainItem*> tried;
        std::pmr::vector<std::pair<const TrainItem*, std::size_t>> asked;
        bool bDone = false;
    };
    struct Train {
        explicit Train(std::pmr::memory_resource* arena) : following(arena) {}
        std::size_t number = 0;  // in the order of the lists, down then up
        int terminal = -1;
        bool bPassenger = false;
        // From station number `first` to its last entry's; in the arena of the thread that made
        // them, as the lists below.
        int first = 0;
        std::pmr::vector<std::uint8_t> flags;
        std::pmr::vector<DateTime> dpt;
        std::pmr::vector<DateTime> arr;
        // The stations where it waits to be overtaken, and the trains that pass it at each (in
        // the same order), when looked up here; else each search looks them up itself.
        bool bSidingsKnown = false;
        std::pmr::vector<int> sidingIds;
        std::pmr::vector<std::pmr::vector<TrainItem*>> sidingTrains;
        // Its following lists by station number, made on first request (the map guarded by
        // followingMutex; a list, once made, stays where it is), in the table's arenas.
        mutable std::mutex followingMutex;
        mutable std::pmr::unordered_map<int, FollowingList> following;
    };
    FollowingList& FollowingOf(const Train& train, int station) const;
    // The trains' arrays, made on the threads, and the following lists, made by the searches of
    // every thread, each piece in the arena of the thread that makes it: let go all at once with
    // the table (the arenas go after the trains).
    mutable ThreadArenas arenas_;
    // Every station name first, then the other names of the timetables, in list order.
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> index_;
    std::unordered_map<const TrainItem*, Train> trains_;
};

class TripAnalysis {
public:
    TripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc);
    ~TripAnalysis();
    TripAnalysis(const TripAnalysis&) = delete;
    TripAnalysis& operator=(const TripAnalysis&) = delete;

    // One search; false when the stations are the same (after the message) or no route joins them.
    bool StartAnalysis(bool bisdpt, const std::string& strStartStnName, const std::string& strEndStnName,
                       int nStartHour, int nStartMinute, int nEndHour, int nEndMinute);

    // While on, what the searches learn about the trains (their times by station, the trains to
    // board at each station, siding relations, the following trains at a station) is kept from
    // one search to the next. Only for a run of searches during which neither the diagram nor the
    // derived information changes.
    void SetKeepTrainDataBetweenSearches(bool bKeep);
    // While data is kept, the trains' times come from the table, shared with the searches of other
    // threads, instead of being worked out by this search for itself. Only for a table of the
    // diagram as it is during the run; set before the first search.
    void SetTrainTable(std::shared_ptr<const TripTrainTable> table);
    // A search for one thread of a run: reading the shared table and keeping what it learns.
    static std::unique_ptr<TripAnalysis> ForRun(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                                                std::shared_ptr<const TripTrainTable> table);

    int GetTripCount() const { return static_cast<int>(order_.size()); }
    // The riding chance with its legs' names: valid until the next search, and only while the
    // diagram stays as it was during the search.
    const TripAnalysisInfo& GetResult(int n) const;
    int GetTrainCount(int n) const { return Of(n).legCount; }
    std::string GetTrainID(int n, int i) const { return GetResult(n).GetTrainID(i); }
    std::string GetTimeString(bool bisdpt, int n, int i) const { return GetResult(n).GetTimeString(bisdpt, i); }
    std::string GetStationString(bool bisdpt, int n, int i) const { return GetResult(n).GetStationName(bisdpt, i); }
    DateTime GetDepartureTime(int n) const { return Of(n).dpt; }
    DateTime GetArrivalTime(int n) const { return Of(n).arr; }
    TimeSpan GetConnectionTime(int n, int i) const;
    std::string GetStartStnName() const;
    std::string GetEndStnName() const;
    const TripRoute& GetTripRoute() const { return tripRoute_; }

    // Statistics over the riding chances R0..Rn-1 and their pairs (Rk, Rk+1).
    TimeSpan GetTripChanceSpan(int k) const;
    float GetTripChanceSpeed(int k) const;
    TimeSpan GetMaximumTripChanceSpan() const;
    TimeSpan GetMinimumTripChanceSpan() const;
    TimeSpan GetMeanTripChanceSpan() const;
    TimeSpan GetStandardDeviationTripChanceSpan(TimeSpan mean) const;
    TimeSpan GetMaximumRequiredTime() const;
    TimeSpan GetMinimumRequiredTime() const;
    // Zero when there is no riding chance.
    TimeSpan GetMeanRequiredTime() const;
    TimeSpan GetStandardDeviationRequiredTime(TimeSpan mean) const;
    float GetMaximumTripChanceSpeed() const;
    float GetMinimumTripChanceSpeed() const;
    float GetMeanTripChanceSpeed() const;
    // The three above in one pass over the riding chances, each the same value.
    void GetTripChanceSpeedSummary(float& mean, float& maximum, float& minimum) const;
    float GetStandardDeviationTripChanceSpeed(float mean) const;
    float GetMeanTripSpeed() const;
    float GetStandardDeviationTripSpeed(float mean) const;

    // Scores between 0 and 1.
    float GetScoreOfTripChanceSpeed(float speed, const std::string& strTargetStnName, const std::string& strName);
    static float GetScoreOfTripChanceSpeedForDistance(float speed, float distance);
    static float GetScoreOfConnectionTime(TimeSpan connectiontimespan);

private:
    struct SearchData;
    struct TrainData;

    SearchData& PrepareSearchData();
    void AnalyzeThisTrain(TrainData* train, int boarding, int end, std::vector<TrainData*>& chain,
                          std::vector<int>& transfers);
    int NextSidingPosition(const TrainData& train, int from, bool down) const;
    // (Inline: defined and used in the search's own source only.)
    inline int GetPreviousStop(const TrainData& train, int station) const;
    int PreviousStopOfEnd(const TrainData& train) const;
    int FindPreviousStop(const TrainData& train, int station) const;
    int GetExchangeStationName(const TrainData& train, const TrainData& other, int station, int boarding) const;
    TrainData* GetNearestTrain(TrainData& train, int station, int end);
    // Copies the trains of a shared following list past those the search has, extending the list
    // by one where it has them all; false at its end.
    bool CopyFollowing(TripTrainTable::FollowingList& list, std::vector<TrainData*>& candidates, const TrainItem& start,
                       int station, const StationNames& lineNames, const StationMap& lineStations);
    inline bool IsIncludedThisStationBetweenTheseStations(int p, int q, int d) const;
    const std::vector<TrainData*>& GetSidingTrains(TrainData& train, int station);
    void AddThisResult(const std::vector<TrainData*>& chain, const std::vector<int>& transfers, int start, int end);
    int LineOf(int station);
    std::pair<const StationNames*, const StationMap*> LineListsOf(int station);
    float StationDistance(const std::string& name);

    // A riding chance as the search finds it: its legs by station number, the names looked up
    // only when the caller asks for them (most callers want times alone).
    struct Leg {
        const TrainItem* train;
        int from;
        int to;
        DateTime dpt;
        DateTime arr;
    };
    struct Chance {
        std::size_t firstLeg;
        int legCount;
        DateTime dpt;
        DateTime arr;
    };
    const Chance& Of(int n) const { return chances_[static_cast<std::size_t>(order_[static_cast<std::size_t>(n)])]; }
    TimeSpan RequiredTime(int n) const { return TripAnalysisInfo::RequiredTime(Of(n).dpt, Of(n).arr); }
    // The named riding chances of the last search, made on the first request.
    void MakeNamedResults() const;

    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    TripRoute tripRoute_;
    // This search's riding chances (some replaced by later ones), their legs, and the numbers
    // of the chances that remain, by departure.
    std::vector<Chance> chances_;
    std::vector<Leg> legs_;
    std::vector<int> order_;
    float distance_ = 0.0f;
    mutable std::vector<std::unique_ptr<TripAnalysisInfo>> analysisresults_;
    mutable bool bNamed_ = false;
    // Riding chances no longer in the results, reused by the next ones.
    mutable std::vector<std::unique_ptr<TripAnalysisInfo>> spareresults_;
    // The chain being searched and its transfer stations.
    std::vector<TrainData*> chain_;
    std::vector<int> transfers_;
    ExternalFuncLib diExternalFuncLib_;
    UtilKitInterface funcLibIntfc_;
    std::unique_ptr<SearchData> data_;
    std::shared_ptr<const TripTrainTable> table_;
    bool bKeepData_ = false;
};

}  // namespace velmarik
