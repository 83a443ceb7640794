// The departure index: for every station and direction the passenger trains departing there,
// grouped by the clock hour of their departure, and the next-train query built on it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <memory_resource>
#include <vector>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/datetime.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;
class StationTimeCache;

// The departures of one direction at one station.
class TrainTime_TrainsItem {
public:
    explicit TrainTime_TrainsItem(bool bIsDown) : bIsDown_(bIsDown) {}

    bool IsDown() const { return bIsDown_; }
    // Adds the train unless it is already listed in the hour of dpttime.
    void AddInfo(TrainItem* trnItem, DateTime dpttime);
    TrainItem* GetNearestTrain(const TrainItem& trnItem, std::pmr::vector<TrainItem*>& calculatedTrains,
                               const ChartCoreInterface& dgInfoIntfc, const std::string& stnName,
                               const StationNames& stnNames, const StationMap& stnsDic) const;
    // The trains of an hour 0 to 23 in departure order; nullptr for any other hour.
    const std::vector<TrainItem*>* GetTrainsListPtr(int nHour) const;
    // The time recorded for a train ID, the empty time when none.
    DateTime GetRecordedTime(const std::string& id) const;

private:
    void AddThisInfo(TrainItem* trnItem, DateTime dpttime);
    TrainItem* FindFirstTrainInThisHour(const TrainItem& trnItem, int nRefHour, int nHour) const;

    bool bIsDown_;
    std::array<std::vector<TrainItem*>, 24> trains_;
    std::array<std::vector<DateTime>, 24> times_;  // beside trains_: the time each listed train was sorted by
    std::unordered_map<std::string, DateTime> timesDic_;
    UtilKitInterface funcLibIntfc_;
};

// Both directions of one station.
class TrainTimeItem {
public:
    explicit TrainTimeItem(std::string stnName)
        : stnName_(std::move(stnName)), trnTime_TrnItemDown_(true), trnTime_TrnItemUp_(false) {}

    const std::string& StnName() const { return stnName_; }
    void AddInfo(TrainItem* trnItem, DateTime dpttime);
    TrainItem* GetNearestTrain(const TrainItem& trnItem, std::pmr::vector<TrainItem*>& calculatedTrains,
                               const ChartCoreInterface& dgInfoIntfc, const StationNames& stnNames,
                               const StationMap& stnsDic) const;
    const TrainTime_TrainsItem& Trains(bool bIsDown) const {
        return bIsDown ? trnTime_TrnItemDown_ : trnTime_TrnItemUp_;
    }

private:
    std::string stnName_;
    TrainTime_TrainsItem trnTime_TrnItemDown_;
    TrainTime_TrainsItem trnTime_TrnItemUp_;
};

class TrainTimeInfoManagement {
public:
    explicit TrainTimeInfoManagement(ChartCoreInterface& dgInfoIntfc) : dgInfoIntfc_(dgInfoIntfc) {}

    // Initialize works the trains' times out on this many threads: 0 (the default) for every
    // core, 1 for the calling thread alone. The index is the same.
    void SetThreadCount(int nThreads) { threadcount_ = nThreads < 0 ? 0 : nThreads; }
    void Initialize();
    // The train a passenger arriving on trnItem at the station catches next, or nullptr.
    TrainItem* GetNearestTrain(const TrainItem& trnItem, std::pmr::vector<TrainItem*>& calculatedTrains,
                               const std::string& strName, const StationNames& stnNames,
                               const StationMap& stnsDic) const;
    // The station's entry, or nullptr when no indexed train departs there.
    const TrainTimeItem* FindStation(const std::string& strName) const;

private:
    // A train's run on one line: its first and last entry on the line's list and its times there.
    struct LineRun {
        std::size_t line = 0;
        int first = -1;
        int last = -1;
        std::vector<DateTime> times;
    };
    void ClearAllInfo() { trnTimeItemsDic_.clear(); }
    void InitializeTrainTimeInfo();
    // The train's run on the cache's line list; false when it has no entry there. Reads only.
    static bool RunOnThisLine(const TrainItem& item, const StationTimeCache& cache, LineRun& run);
    // A station's departures not entered yet, in train order.
    struct Pending {
        TrainTimeItem* slot;
        std::vector<std::pair<TrainItem*, DateTime>> departures;
    };
    // The train's departures on the line from its first to its last entry there, to be entered
    // at their stations. slots: the entry of every station of the list by index, filled as they
    // are created.
    void AddThisRun(TrainItem& item, const StationTimeCache& cache, std::vector<TrainTimeItem*>& slots,
                    const LineRun& run, std::vector<Pending>& pending,
                    std::unordered_map<const TrainTimeItem*, std::size_t>& pendingAt);

    ChartCoreInterface& dgInfoIntfc_;
    int threadcount_ = 0;
    std::unordered_map<std::string, std::unique_ptr<TrainTimeItem>> trnTimeItemsDic_;
};

}  // namespace velmarik
