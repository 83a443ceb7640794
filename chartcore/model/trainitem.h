// One train: number, name, kind settings, through-running flags, direction, its timetable
// entries keyed by station name (insertion order, so documents round-trip byte for byte) and its
// derived start and stop stations.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/diagramenums.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/linestationindex.h"
#include "chartcore/model/startstopstationsinfo.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/timetableitem.h"
#include "utilkit/datetime.h"
#include "utilkit/orderedmap.h"

namespace velmarik {

using TimetableMap = OrderedMap<std::string, TimetableItem>;

// What ClearThisTime did; the worker that called it shows the message of a refusal.
enum class ClearTimeOutcome { Cleared, NotPassage };
// Text to show for NotPassage. ClearThisTime only returns the outcome and displays nothing itself.
inline constexpr const char* kClearTimeNotPassageMessage = "通過設定がされていないので、初期化ができません";

// Holds the stored data of a train next to results derived from it. Setters and timetable edits
// change only the stored part; the derived stations stay as they were until they are cleared and
// set up again.
class TrainItem {
public:
    // Gives an unnamed down train for passengers, running every day, with no entries.
    TrainItem() = default;
    // Takes the settings only. The timetable starts empty and the start and stop stations are
    // unset until a setup call.
    TrainItem(std::string id, std::string name, int namenum, PowerType pwtype,
              TransportationType trpttype, int type, OperationDateType opdatetype,
              bool toother_begin, bool toother_begin_reverse, bool toother_end,
              bool toother_end_reverse, bool toother_middle, bool bisdown);

    // Properties.
    const std::string& ID() const { return id_; }
    // Stores the number as given; whether another train already uses it is not checked here.
    void SetID(const std::string& v) { id_ = v; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    int NameNum() const { return namenum_; }
    void SetNameNum(int v) { namenum_ = v; }
    PowerType PwType() const { return pwtype_; }
    void SetPwType(PowerType v) { pwtype_ = v; }
    TransportationType TrptType() const { return trpttype_; }
    void SetTrptType(TransportationType v) { trpttype_ = v; }
    int Type() const { return type_; }
    void SetType(int v) { type_ = v; }
    OperationDateType OpDateType() const { return opdatetype_; }
    void SetOpDateType(OperationDateType v) { opdatetype_ = v; }
    bool ToOther_Begin() const { return toother_begin_; }
    void SetToOther_Begin(bool v) { toother_begin_ = v; }
    bool ToOther_Begin_Reverse() const { return toother_begin_reverse_; }
    void SetToOther_Begin_Reverse(bool v) { toother_begin_reverse_ = v; }
    bool ToOther_End() const { return toother_end_; }
    void SetToOther_End(bool v) { toother_end_ = v; }
    bool ToOther_End_Reverse() const { return toother_end_reverse_; }
    void SetToOther_End_Reverse(bool v) { toother_end_reverse_ = v; }
    bool ToOther_Middle() const { return toother_middle_; }
    // Takes effect at the next setup, which looks for a gap on the main line only while this is
    // set.
    void SetToOther_Middle(bool v) { toother_middle_ = v; }
    bool IsDown() const { return bisdown_; }
    // Queries such as IsFirstStation and GetFirstStopID follow the new direction at once, but the
    // midnight flag was worked out with the old one and needs a new setup.
    void SetIsDown(bool v) { bisdown_ = v; }

    // Timetable access; a station without an entry is never an error.
    bool FindThisTimeTableItem(const std::string& stnname) const { return timetables_.contains(stnname); }
    // Counts entries of every kind, including passing and untimed ones.
    int GetTimetableCount() const { return static_cast<int>(timetables_.size()); }
    // The entry, or nullptr.
    const TimetableItem* GetTimetableItem(const std::string& stnname) const { return timetables_.find(stnname); }
    // Points into the timetable, so changes through it are changes to the train. Do not keep it
    // across a removal of the entry or a cleanup, which can rebuild the map.
    TimetableItem* GetTimetableItem(const std::string& stnname) { return timetables_.find(stnname); }
    const TimetableMap& GetTimetables() const { return timetables_; }
    // Direct access skips the rules of the editing methods, such as keeping the arrival still or
    // wrapping at midnight.
    TimetableMap& GetTimetables() { return timetables_; }
    DateTime GetTime(const std::string& stnname) const;
    // A false flag asks for the arrival, which equals the departure when the stop span is zero.
    DateTime GetTime(bool bIsDeparture, const std::string& stnname) const;
    TimeSpan GetStopTimeSpan(const std::string& stnname) const;
    bool IsNormalStop(const std::string& stnname) const;
    bool IsOperationalStop(const std::string& stnname) const;
    bool IsPassage(const std::string& stnname) const;
    std::string GetCombinedTrainName() const;
    StartStopStationsInfo& GetStartStopStationsInfo() { return stspStationsInfo_; }
    const StartStopStationsInfo& GetStartStopStationsInfo() const { return stspStationsInfo_; }

    // Timetable editing.
    void AddThisTimeTableItem(const std::string& stnname, int h, int m, int s);
    // Ignored when the station has no entry. The map of stations decides whether arrival and
    // departure can be edited apart.
    void ModifyThisTimeTableItem(const std::string& stnname, bool bIsDeparture, int h, int m, int s,
                                 const StationMap& stations);
    void DeleteThisTimeTableItem(const std::string& stnname);
    // Makes the arrival equal to the departure by moving the arrival; the departure stays.
    void AssignZeroStopTime(const std::string& stnname);
    void SetStopTime(const std::string& stnname, TimeSpan stptime);
    void SetNormalStop(const std::string& stnname);
    void SetOperationalStop(const std::string& stnname);
    void SetPassage(const std::string& stnname);
    ClearTimeOutcome ClearThisTime(const std::string& stnname);
    void ModifyStationName(const std::string& oldName, const std::string& newName);
    // Adds the entries of the other train to those already here without clearing first; call
    // ClearAllTimeTables before it for a plain copy.
    void CopyAllTimeTables(const TrainItem& other);
    void ClearAllTimeTables();
    // Removes entries whose station is not in the given list. An empty list removes them all.
    void CleanupUnnecessaryTimetables(const std::vector<std::string>& stnnames);
    // One time of one entry.
    void SetTimeUp(const std::string& stnname, bool bIsDeparture, int h, int m, int s);
    // Down means later and up means earlier, independent of the direction of the train.
    void SetTimeDown(const std::string& stnname, bool bIsDeparture, int h, int m, int s);
    // The whole train.
    void SetTimeUp(int h, int m, int s);
    void SetTimeDown(int h, int m, int s);

    // Display and drawing.
    std::string GetThisTime(const std::string& stnname, bool bIsDeparture, bool bOperationalStopType,
                            bool bSecondDisplay, const StationMap& stations) const;
    float GetThisFloatTime(const std::string& stnname, bool bIsDeparture, int nStartHour) const;
    // Returns the first drawable station at or after the index, in list order for both directions.
    int GetStationIDWithTimetableItemFromThisID(const std::vector<std::string>* stnnames, int index) const;
    std::vector<int> GetStationIDsForDrawTrains(const std::vector<std::string>* stnnames) const;

    // Derived start and stop stations; every index query returns -1 for a null list or no match.
    void SetupStartStopStationsInfo(const LineList& lines);
    // The same, with the stations of `lines` indexed once for many trains.
    void SetupStartStopStationsInfo(const LineList& lines, LineStationIndex& index);
    // Call before repeating a setup: junctions are added to those present and names without a new
    // match are left alone.
    void ClearAllStSpStnInfo() { stspStationsInfo_.ClearAllInfo(); }
    // First and last are meant in running order, so for an up train the first station is the
    // stored end name.
    bool IsFirstStation(const std::string& name) const;
    bool IsLastStation(const std::string& name) const;
    bool IsMiddleStartStation(const std::string& name) const;
    bool IsMiddleEndStation(const std::string& name) const;
    int GetStartStnID(const std::vector<std::string>* stnnames) const;
    int GetEndStnID(const std::vector<std::string>* stnnames) const;
    // Reads the timetable directly and works without a setup, unlike GetStartStnID, which searches
    // for the derived name.
    int GetFirstStopID(const std::vector<std::string>* stnnames) const;
    int GetLastStopID(const std::vector<std::string>* stnnames) const;
    int GetMiddleStartStnID(const std::vector<std::string>* stnnames) const;
    int GetMiddleEndStnID(const std::vector<std::string>* stnnames) const;

private:
    // Shared by both setup overloads, which differ only in how they test for an entry. Its body is
    // in the source file, so it can be instantiated only there.
    template <class Has>
    void SetupStartStopStations(const LineList& lines, const Has& has);

    std::string id_;
    std::string name_;
    // 0 means no number, and GetCombinedTrainName then leaves the suffix off.
    int namenum_ = 0;
    PowerType pwtype_ = PowerType::NoPower;
    TransportationType trpttype_ = TransportationType::PassengerType;
    int type_ = 0;
    OperationDateType opdatetype_ = OperationDateType::EverydayOperation;
    bool toother_begin_ = false;
    bool toother_begin_reverse_ = false;
    bool toother_end_ = false;
    bool toother_end_reverse_ = false;
    // The only one of the through-running flags that the derivation of start and stop stations
    // reads.
    bool toother_middle_ = false;
    // Decides which end of a station list is the beginning of the run; true means from the lowest
    // index upwards.
    bool bisdown_ = true;
    TimetableMap timetables_;
    // Derived from timetables_, toother_middle_, bisdown_ and the lines, so a change to any of
    // them makes it out of date.
    StartStopStationsInfo stspStationsInfo_;
};

}  // namespace velmarik
