// Siding relations: at which station a train of one direction waits while which other trains of
// the same direction pass it. Derived from the model on request and held in memory only.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/orderedmap.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;

// A train's run as the overlap test sees it: departure at its origin and arrival at its
// terminal, times between midnight and 02:00 moved to the next day. Taken once per train, it
// lets the pair loops of the analyses ask the overlap test without looking up times again.
struct TrainRunSpan {
    bool midnight = false;
    DateTime dpt;
    DateTime arr;
};
TrainRunSpan GetTrainRunSpan(const TrainItem& item);
// SidingInfoManagement::IsPossibleToCross on the runs of two trains (inline: the pair loops ask
// it for every pair).
inline bool IsPossibleToCross(const TrainRunSpan& r1, const TrainRunSpan& r2) {
    if (r1.midnight && r2.midnight) return true;
    return (r1.dpt <= r2.dpt && r2.dpt <= r1.arr) || (r2.dpt <= r1.dpt && r1.dpt <= r2.arr);
}

// The trains that pass one waiting train at one station, in order of registration.
class SidingTrainsItem {
public:
    explicit SidingTrainsItem(std::string strStnName) : strStnName_(std::move(strStnName)) {}

    const std::string& StnName() const { return strStnName_; }
    const std::vector<std::string>& SidedTrainIDs() const { return sidedTrainIDs_; }

    void AddThisInfo(const std::string& strSidedTrainID);
    void ClearInfoOnThisTrain(const TrainItem& item);
    void ClearInfoOnTheseTrains(const std::vector<TrainItem*>& trains);
    // The passing trains of direction bIsDown in order of their departure at this station.
    std::vector<TrainItem*> GetSidingTrains(bool bIsDown, const StationNames& stnNames, const StationMap& stnsDic,
                                            const ChartCoreInterface& dgInfoIntfc) const;

private:
    std::string strStnName_;
    std::vector<std::string> sidedTrainIDs_;
    UtilKitInterface funcLibIntfc_;
};

// Every station at which one train waits, keyed by station name in order of first registration.
class SidingItem {
public:
    explicit SidingItem(std::string strTrnID) : strTrnID_(std::move(strTrnID)) {}

    const std::string& TrnID() const { return strTrnID_; }

    void AddThisInfo(const std::string& strName, const std::string& strSidedTrainID);
    void ClearInfoOnThisTrain(const TrainItem& item);
    void ClearInfoOnTheseTrains(const std::vector<TrainItem*>& trains);
    std::vector<TrainItem*> GetSidingTrains(bool bIsDown, const std::string& strName, const StationNames& stnNames,
                                            const StationMap& stnsDic, const ChartCoreInterface& dgInfoIntfc) const;
    std::vector<std::string> GetSidingStationNames(const ChartCoreInterface& dgInfoIntfc) const;
    const SidingTrainsItem* FindStation(const std::string& strName) const { return sidingTrainsItemsDic_.find(strName); }

private:
    std::string strTrnID_;
    OrderedMap<std::string, SidingTrainsItem> sidingTrainsItemsDic_;
};

class SidingInfoManagement {
public:
    explicit SidingInfoManagement(ChartCoreInterface& dgInfoIntfc);
    ~SidingInfoManagement();
    SidingInfoManagement(const SidingInfoManagement&) = delete;
    SidingInfoManagement& operator=(const SidingInfoManagement&) = delete;

    // Initialize derives the relations of all pairs on this many threads: 0 (the default) for
    // every core, 1 for the calling thread alone. The relations are the same.
    void SetThreadCount(int nThreads) { threadcount_ = nThreads < 0 ? 0 : nThreads; }
    void Initialize();
    void UpdateInfoForThisTrain(const TrainItem& item);
    // An index that names no train of the direction changes nothing.
    void UpdateInfoForThisTrain(bool bIsDown, int nTrnID);
    void UpdateInfoForTheseTrains(const std::vector<TrainItem*>& trains);
    bool IsPossibleToCross(const TrainItem& item1, const TrainItem& item2) const;
    std::vector<TrainItem*> GetSidingTrains(bool bIsDown, const std::string& strName, const std::string& strTrnID,
                                            const StationNames& stnNames, const StationMap& stnsDic) const;
    std::optional<std::vector<std::string>> GetSidingStationNames(const TrainItem& item) const;

    // The waiting train's entry, or nullptr.
    const SidingItem* FindSidingItem(const std::string& strTrnID) const { return sidingItemDic_.find(strTrnID); }

    // For the life of the scope its owner promises that the trains do not change (a run of
    // analyses): the queries then take the index of each direction as it was when the first
    // scope began, without first comparing the whole list with it. Begun and ended by the thread
    // that starts the run, before and after the queries of its threads; scopes may nest.
    class UnchangedScope {
    public:
        explicit UnchangedScope(const SidingInfoManagement& mgmt);
        ~UnchangedScope();
        UnchangedScope(const UnchangedScope&) = delete;
        UnchangedScope& operator=(const UnchangedScope&) = delete;

    private:
        const SidingInfoManagement& mgmt_;
    };

private:
    class PairScan;

    // Where the trains of one direction list stand, by ID: built on the first query after the
    // relations were derived, and rebuilt whenever the list no longer holds the same train objects
    // in the same order. Only a lookup aid; the answers are those of the plain scan.
    struct DirectionIndex {
        std::vector<const TrainItem*> trains;                          // the list as indexed
        std::unordered_map<std::string, std::vector<int>> positionsOf;  // ID -> ascending positions
    };
    // The queries are const and may come from several threads at once (the searches of the total
    // analysis): an index, once built, is never changed but replaced, and the slots that hold the
    // current ones are guarded by indexMutex_. A reader keeps the index it was given alive.
    std::shared_ptr<const DirectionIndex> IndexOf(bool bIsDown, const TrainList& trains) const;
    // The index of the direction: the one of the unchanged scope, or IndexOf's kept in holder.
    const DirectionIndex& IndexFor(bool bIsDown, const TrainList& trains,
                                   std::shared_ptr<const DirectionIndex>& holder) const;
    void InvalidateIndexes() const {
        std::lock_guard<std::mutex> lock(indexMutex_);
        for (auto& index : indexes_) index.reset();
    }
    void InvalidateIndex(bool bIsDown) const {
        std::lock_guard<std::mutex> lock(indexMutex_);
        indexes_[bIsDown ? 1 : 0].reset();
    }

    void ClearAllInfo() { sidingItemDic_.clear(); }
    void RegistThisInfo(const std::string& strName, const std::string& strWaitingID, const std::string& strSidedID);
    void ClearInfoOnThisTrain(const TrainItem& item);
    void ClearInfoOnTheseTrains(const std::vector<TrainItem*>& trains);
    void UpdateSidingInfoForThisTrain(const TrainItem& item, PairScan& scan);

    ChartCoreInterface& dgInfoIntfc_;
    UtilKitInterface funcLibIntfc_;
    OrderedMap<std::string, SidingItem> sidingItemDic_;
    int threadcount_ = 0;
    // The unchanged scopes open, and the indexes they hold ([0] up, [1] down); set and cleared
    // by the thread that opens and closes them, read by the queries of any thread in between.
    mutable int unchangedScopes_ = 0;
    mutable std::array<std::shared_ptr<const DirectionIndex>, 2> unchangedIndexes_;
    mutable std::mutex indexMutex_;
    mutable std::array<std::shared_ptr<const DirectionIndex>, 2> indexes_;  // [0] up, [1] down
};

}  // namespace velmarik
