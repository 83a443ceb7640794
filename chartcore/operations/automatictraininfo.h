// Automatic-train settings: per station whether trains can wait or cross there, per stretch the
// number of tracks, and per train kind and direction the legs between consecutive stops with their
// running and stop times. The generator builds a new train's timetable from them.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/traintypesetting.h"
#include "utilkit/datetime.h"
#include "utilkit/orderedmap.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class TrainItem;

class AutomaticStationItem {
public:
    AutomaticStationItem() = default;
    AutomaticStationItem(std::string name, bool siding, bool exchange)
        : strStationName_(std::move(name)), bIsSidingPossible_(siding), bIsExchangePossible_(exchange) {}

    const std::string& StationName() const { return strStationName_; }
    void SetStationName(const std::string& v) { strStationName_ = v; }
    bool IsSidingPossible() const { return bIsSidingPossible_; }
    void SetIsSidingPossible(bool v) { bIsSidingPossible_ = v; }
    bool IsExchangePossible() const { return bIsExchangePossible_; }
    void SetIsExchangePossible(bool v) { bIsExchangePossible_ = v; }

    friend bool operator==(const AutomaticStationItem&, const AutomaticStationItem&) = default;

private:
    std::string strStationName_;
    bool bIsSidingPossible_ = false;
    bool bIsExchangePossible_ = false;
};

class AutomaticTrackItem {
public:
    AutomaticTrackItem() = default;
    AutomaticTrackItem(std::string startstn, std::string endstn, int trackcount)
        : strStartStnName_(std::move(startstn)), strEndStnName_(std::move(endstn)), nTrackCount_(trackcount) {}

    // The first station is the earlier one in the line's down order.
    const std::string& StartStnName() const { return strStartStnName_; }
    void SetStartStnName(const std::string& v) { strStartStnName_ = v; }
    const std::string& EndStnName() const { return strEndStnName_; }
    void SetEndStnName(const std::string& v) { strEndStnName_ = v; }
    // 1 single, 2 double, 4 quadruple track.
    int TrackCount() const { return nTrackCount_; }
    void SetTrackCount(int v) { nTrackCount_ = v; }

    friend bool operator==(const AutomaticTrackItem&, const AutomaticTrackItem&) = default;

private:
    std::string strStartStnName_;
    std::string strEndStnName_;
    int nTrackCount_ = 0;
};

// One leg: from a stop to the next stop (in travel order), with the running time and the stop
// time at the end station.
class AutomaticTimeItem {
public:
    AutomaticTimeItem() = default;
    AutomaticTimeItem(std::string startstn, std::string endstn, TimeSpan reqtime, TimeSpan stptime)
        : strStartStnName_(std::move(startstn)), strEndStnName_(std::move(endstn)), reqtime_(reqtime),
          stptime_(stptime) {}

    const std::string& StartStnName() const { return strStartStnName_; }
    void SetStartStnName(const std::string& v) { strStartStnName_ = v; }
    const std::string& EndStnName() const { return strEndStnName_; }
    void SetEndStnName(const std::string& v) { strEndStnName_ = v; }
    TimeSpan ReqTime() const { return reqtime_; }
    void SetReqTime(TimeSpan v) { reqtime_ = v; }
    TimeSpan StpTime() const { return stptime_; }
    void SetStpTime(TimeSpan v) { stptime_ = v; }

    friend bool operator==(const AutomaticTimeItem&, const AutomaticTimeItem&) = default;

private:
    std::string strStartStnName_;
    std::string strEndStnName_;
    TimeSpan reqtime_;
    TimeSpan stptime_;
};

// Leg key ("start-end") to leg, in insertion order.
using AutomaticTimeMap = OrderedMap<std::string, AutomaticTimeItem>;

// The legs of one train kind in one direction.
class AutomaticTrainItem {
public:
    AutomaticTrainItem() = default;
    explicit AutomaticTrainItem(std::string type) : strType_(std::move(type)) {}

    const std::string& Type() const { return strType_; }
    void SetType(const std::string& v) { strType_ = v; }
    AutomaticTimeMap& GetAutoTimes() { return autotimes_; }
    const AutomaticTimeMap& GetAutoTimes() const { return autotimes_; }
    static std::string MakeKey(const std::string& startstn, const std::string& endstn) {
        return startstn + "-" + endstn;
    }

    void CopyAllItems(const AutomaticTrainItem& other);
    void AddThisTrainItem(const std::string& startstn, const std::string& endstn, TimeSpan reqtime,
                          TimeSpan stptime);
    void ModifyThisTimeItem(const std::string& key, const AutomaticTimeItem& item);
    void DeleteThisTimeItem(const std::string& startstn, const std::string& endstn);
    void ClearAllTimeInfo() { autotimes_.clear(); }
    void ClearAllTimeInfoForThisLine(const std::vector<std::string>& stnnames);
    void SetStpTime(const std::string& stnname, TimeSpan stptime);
    // Replaces the legs between the two stations by one leg start -> end.
    void SetPassage(const std::string& startstn, const std::string& endstn, const std::vector<std::string>& stnnames);

    // The stop after the station (empty when none).
    std::string GetNextStop(bool bIsDown, const std::string& stnname, const std::vector<std::string>& stnnames) const;
    // The first leg that begins at the station and ends on the line, or nullptr.
    const AutomaticTimeItem* GetAutomaticTimeItem(const std::string& stnname,
                                                  const std::vector<std::string>& stnnames) const;
    TimeSpan GetReqTime(bool bIsDown, int index, const std::vector<std::string>& stnnames,
                        const StationMap& stations) const;
    TimeSpan GetStpTime(int index, const std::vector<std::string>& stnnames) const;
    bool IsValidTimeInfo(bool bIsDown, int nStartIndex, int nEndIndex, const std::vector<std::string>& stnnames) const;
    TimeSpan GetRequiredTimeBetweenTheseStations(int i, int j, const std::vector<std::string>& stnnames,
                                                 const StationMap& stations) const;

    friend bool operator==(const AutomaticTrainItem& a, const AutomaticTrainItem& b) {
        return a.strType_ == b.strType_ && a.autotimes_ == b.autotimes_;
    }

private:
    std::string strType_;
    AutomaticTimeMap autotimes_;
    UtilKitInterface funcLibIntfc_;
};

// How a generation came out. Every outcome leaves a timetable that has at most one entry per
// station; the train is usable only when it is Completed.
enum class AutoTrainResult {
    Completed,          // the walk reached the arrival station
    InvalidInput,       // no departure station or time, a station not on the line, or entries present
    NoNextStop,         // the legs end before the arrival station
    StationRevisited,   // the legs lead back to a station that already has an entry
    PassedArrival,      // the legs pass over the arrival station without stopping there
    NoProgress,         // waiting for other trains kept repeating without getting further
    NoRestartTime,      // none of the trains waited for has a time at the waiting station
};

// A finding of the train crossing analysis that names a generated train: the other train and
// the station (too near) or the two stations bounding the stretch, in line order.
struct AutoTrainConflict {
    enum class Kind { TooNear, IncorrectSiding, IncorrectExchange };
    Kind kind = Kind::TooNear;
    std::string otherTrainID;
    std::string stationName1;
    std::string stationName2;  // empty for TooNear

    friend bool operator==(const AutoTrainConflict&, const AutoTrainConflict&) = default;
};

// "過接近 1001M[中岡]", "不正交換 2002M[中岡-宮谷]": the crossing analysis' own words.
std::string FormatAutoTrainConflict(const AutoTrainConflict& conflict);

// Checks a completed train against the other trains of the diagram once it is laid. The host
// supplies it: the crossing analysis that does the check lives above ChartCore (RunAudit's
// TrainCrossingCheck), so the generator only sees this port.
class IAutoTrainCheck {
public:
    virtual ~IAutoTrainCheck() = default;
    // The findings that name the train, which is not (or not yet) in the train collection.
    virtual std::vector<AutoTrainConflict> FindConflicts(const TrainItem& newTrain) = 0;
    // How far apart trains of one direction must stay at a station for the check to pass; the
    // generator holds the new train by it (without a check, by the default).
    static constexpr TimeSpan kDefaultHeadway = TimeSpan(0, 1, 0);
    virtual TimeSpan MinimumHeadway() const { return kDefaultHeadway; }
};

struct AutoTrainOutcome {
    AutoTrainResult result = AutoTrainResult::Completed;
    std::string message;       // empty for a clean completion; otherwise a sentence for the user
    std::string stationName;   // where the walk stopped, when it did not complete
    int waitCount = 0;         // how often the train was held for other trains

    // Filled when a check was given and the train completed. A completed train with conflicts
    // also gets a message naming them (kAutoTrainConflictMessage and the findings).
    bool checked = false;
    std::vector<AutoTrainConflict> conflicts;

    bool Succeeded() const { return result == AutoTrainResult::Completed; }
    bool HasConflicts() const { return !conflicts.empty(); }
    // Completed, and the check (when one was run) found nothing.
    bool IsCleanSuccess() const { return Succeeded() && conflicts.empty(); }
};

inline constexpr const char* kAutoTrainConflictMessage = "作成した列車は他の列車と競合しています";

class AutomaticTrainInfo {
public:
    // The lists and the map.
    std::vector<AutomaticTrainItem>& GetTrainItems(bool bIsDown) { return bIsDown ? downitems_ : upitems_; }
    const std::vector<AutomaticTrainItem>& GetTrainItems(bool bIsDown) const { return bIsDown ? downitems_ : upitems_; }
    std::vector<AutomaticTrainItem>& GetDownTrainItems() { return downitems_; }
    const std::vector<AutomaticTrainItem>& GetDownTrainItems() const { return downitems_; }
    std::vector<AutomaticTrainItem>& GetUpTrainItems() { return upitems_; }
    const std::vector<AutomaticTrainItem>& GetUpTrainItems() const { return upitems_; }
    std::vector<AutomaticTrackItem>& GetTrackItems() { return trackitems_; }
    const std::vector<AutomaticTrackItem>& GetTrackItems() const { return trackitems_; }
    void AddTrackItem(AutomaticTrackItem item) { trackitems_.push_back(std::move(item)); }
    OrderedMap<std::string, AutomaticStationItem>& GetStationItems() { return stationitems_; }
    const OrderedMap<std::string, AutomaticStationItem>& GetStationItems() const { return stationitems_; }
    // Adds or replaces the station's setting (keyed by its name).
    void SetStationItem(const AutomaticStationItem& item) { stationitems_.insert_or_assign(item.StationName(), item); }

    void Clear();
    void ClearAllTrackItems();
    void ClearAllTimeInfo();
    void CopyAllItems(const AutomaticTrainInfo& other);
    void AddThisTrainItem(bool bIsDown, const AutomaticTrainItem& item);
    void AddThisTrainItem(bool bIsDown, const std::string& traintype, const std::string& startstn,
                          const std::string& endstn, TimeSpan reqtime, TimeSpan stptime);
    void DeleteThisTimeItem(bool bIsDown, const std::string& traintype, const std::string& startstn,
                            const std::string& endstn);
    void SetPassage(bool bIsDown, const std::string& traintype, const std::string& startstn,
                    const std::string& endstn, const std::vector<std::string>& stnnames);
    void CleanupUnnecessaryItems(const std::vector<TrainTypeSetting*>& kinds);
    void CleanupUnnecessaryItems(const std::vector<TrainTypeSetting>& kinds);
    AutomaticTrainItem* GetAutoTrainItem(bool bIsDown, const std::string& traintype);
    const AutomaticTrainItem* GetAutoTrainItem(bool bIsDown, const std::string& traintype) const;
    bool GetIsSidingPossible(const std::string& stnname) const;
    bool GetIsExchangePossible(const std::string& stnname) const;
    bool IsSingleTrack(int i, int j, const std::vector<std::string>& stnnames) const;
    bool IsSingleTrack(int i, const std::vector<std::string>& stnnames) const;
    bool IsDoubleTrack(int i, int j, const std::vector<std::string>& stnnames) const;
    bool IsValidTimeInfo(bool bIsDown, const std::string& traintype, int nStartIndex, int nEndIndex,
                         const std::vector<std::string>& stnnames) const;

    // The generator: fills the entries of the new train `item` (which has none yet). It always
    // terminates and never gives a station a second entry; the outcome says whether it reached
    // the arrival station.
    AutoTrainOutcome AddTimetableItems(bool bisdown, const std::string& mytrnname, const std::string& traintype,
                                       TrainItem& item, const TrainList& trainsdown, const TrainList& trainsup,
                                       const std::vector<std::string>& stopstnnames,
                                       const std::vector<DateTime>& dpttimes, const std::vector<DateTime>& arrtimes,
                                       bool biscrossingconsidered, const std::vector<std::string>& stnNames,
                                       const StationMap& stnsDic) const;
    // The same, then the completed train is checked against the others (`check` may be null).
    AutoTrainOutcome AddTimetableItems(bool bisdown, const std::string& mytrnname, const std::string& traintype,
                                       TrainItem& item, const TrainList& trainsdown, const TrainList& trainsup,
                                       const std::vector<std::string>& stopstnnames,
                                       const std::vector<DateTime>& dpttimes, const std::vector<DateTime>& arrtimes,
                                       bool biscrossingconsidered, const std::vector<std::string>& stnNames,
                                       const StationMap& stnsDic, IAutoTrainCheck* check) const;

    // Kept for the facade's command: does nothing.
    bool AddAutomaticTrain(bool bIsDown, const LineList& lines) const;

    // The line station list: the line's stations in down order, framed on branch lines by their
    // junction stations where given.
    static std::vector<std::string> GetLineStationNames(const LineList& lines, int nLineID);

    friend bool operator==(const AutomaticTrainInfo& a, const AutomaticTrainInfo& b) {
        return a.downitems_ == b.downitems_ && a.upitems_ == b.upitems_ && a.trackitems_ == b.trackitems_ &&
               a.stationitems_ == b.stationitems_;
    }

    // The parts of the generator, public for the editor's preview and for tests. `sameDirection`
    // are the trains of the new train's direction, `oppositeDirection` the others; p and q are
    // the section's stations by index into stnNames, T the departure at p, R the running time.
    // In CrossedTrains, sameDirection are the trains of the new train's direction that come up
    // from behind it, aheadSameDirection those in front that it would catch up, follow too
    // closely or leave with; all are tested at every station and stretch of the section.
    struct CrossedTrains {
        std::vector<const TrainItem*> sameDirection;
        std::vector<const TrainItem*> oppositeDirection;
        std::vector<const TrainItem*> aheadSameDirection;
        bool empty() const { return sameDirection.empty() && oppositeDirection.empty() && aheadSameDirection.empty(); }
    };
    CrossedTrains GetCrossedTrains(bool bisdown, const std::string& newTrainID, int p, int q, DateTime T,
                                   TimeSpan R, const TrainList& sameDirection, const TrainList& oppositeDirection,
                                   const std::vector<std::string>& stnNames, const StationMap& stnsDic) const;
    int GetFirstModifiedStationID(bool bisdown, int p, int q, DateTime T, TimeSpan R, const CrossedTrains& crossed,
                                  const std::vector<std::string>& stnNames, const StationMap& stnsDic) const;
    // The empty time when the waiting station lies in no leg of the kind.
    DateTime GetExpectedTimeAtThisStation(bool bisdown, const AutomaticTrainItem* kind, int w, DateTime T,
                                          TimeSpan R, const std::vector<std::string>& stnNames,
                                          const StationMap& stnsDic) const;
    // The empty time when none of the trains has a time at the station.
    static DateTime GetStartTime(bool bisdown, const std::string& stnname, const CrossedTrains& crossed);
    // Whether the stretch around a distance is single track.
    bool IsSingleTrackAtDistance(float x, const std::vector<float>& distances,
                                 const std::vector<std::string>& stnNames) const;

private:
    std::vector<AutomaticTrainItem> downitems_;
    std::vector<AutomaticTrainItem> upitems_;
    std::vector<AutomaticTrackItem> trackitems_;
    OrderedMap<std::string, AutomaticStationItem> stationitems_;
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
