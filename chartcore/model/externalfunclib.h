// The time of a train at any station (interpolating where it passes without a stored time), a
// station's distance on the main line's scale, and the time-editing commands of the timetable grids.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/ports/clipboard.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/ports/timetablegrid.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

using StationNames = std::vector<std::string>;

// Answers where and when a train runs, and edits train times picked in a timetable grid. The
// lookups are const and work from the train, station names and station map handed to them. The
// edits change the caller's TrainInfo, reached by direction and train index, or a TrainItem passed
// directly. Grids come in as const references, so an edit lands in the train data rather than in
// the cells. Apart from one helper object the class holds no state, so nothing about a train or
// grid is remembered between calls.
class ExternalFuncLib {
public:
    // Lookups.
    bool IsPassingTimeSpecified(const TrainItem& train, const std::string& stnname) const;
    // (previous stop, next stop) around the index; either may be -1.
    std::pair<int, int> GetNearestTrainStops(const TrainItem& train, int index, const StationNames& stnnames) const;
    // The train is const here, so an interpolated time is handed back as the result and not
    // entered in the timetable through this reference.
    DateTime GetTimeAtThisStation(bool bIsDeparture, const std::string& stnname, const TrainItem& train,
                                  const StationNames& stnnames, const StationMap& stations) const;
    bool FindTimetableItemInThisLine(const TrainItem& train, const StationNames& stnnames) const;
    // -1.0 when no distance can be given.
    float GetThisStationDistance(const std::string& stnname, const LineList& lines, const StationMap& allStations) const;
    bool IsOnThisLine(const LineInfo& line, const TrainItem& train, int index1, int index2,
                      const StationNames& stnnames) const;
    // Forwards to the helper, so callers need no UtilKitInterface of their own.
    std::array<int, 3> SplitTimeValue(int nValue) const { return funcLibIntfc_.SplitTimeValue(nValue); }

    // Single edits.
    void UpdateTime(bool bIsDown, const ITimetableGrid& grid, int trainIndex, int row,
                    const std::string& stnname, const std::string& rowLabel, std::string typedText,
                    bool bAutoComplete, TrainInfo& trains, const StationNames& stnnames,
                    const StationMap& stations, IMessageBox& messages);
    // Takes the train itself instead of a direction and index, so the caller must have found the
    // right TrainItem first.
    bool ModifyTime(bool bBoth, TrainItem& train, const std::string& stnname, bool bIsDeparture, int h,
                    int m, int s, const StationNames& stnnames, const StationMap& stations);
    // There is no message box parameter, so the bool is what tells the caller the outcome.
    bool DeleteTime(bool bIsDown, int trainIndex, const std::string& stnname, bool bIsDeparture,
                    TrainInfo& trains, const StationNames& stnnames, const StationMap& stations);
    void SetNormalStop(bool bIsDown, int trainIndex, const std::string& stnname, TrainInfo& trains);
    void SetOperationalStop(bool bIsDown, int trainIndex, const std::string& stnname, TrainInfo& trains);
    void SetPassage(bool bIsDown, int trainIndex, const std::string& stnname, TrainInfo& trains);
    void SetTimeUp(bool bIsDown, int trainIndex, const std::string& stnname, bool bIsDeparture, int h, int m,
                   int s, TrainInfo& trains, const StationNames& stnnames, const StationMap& stations);
    void SetTimeDown(bool bIsDown, int trainIndex, const std::string& stnname, bool bIsDeparture, int h, int m,
                     int s, TrainInfo& trains, const StationNames& stnnames, const StationMap& stations);

    // Grid commands. nullopt stands for the null result of a refusal.
    int ModifyTimeOnGridView(bool bIsDown, const ITimetableGrid& grid, bool bAutoComplete, TrainInfo& trains,
                             const StationNames& stnnames, const StationMap& stations, IMessageBox& messages);
    // Test the optional before reading the vector: nullopt is a refusal, which differs from an
    // empty vector.
    std::optional<std::vector<int>> ModifyStopType(bool bIsDown, const ITimetableGrid& grid, StopType stoptype,
                                                   TrainInfo& trains, IMessageBox& messages);
    // Unlike TimeDelete, this receives neither the station names nor the station map, so the
    // caller supplies no station order or distances.
    std::optional<std::vector<int>> TimeClear(bool bIsDown, const ITimetableGrid& grid, TrainInfo& trains,
                                              IMessageBox& messages);
    std::optional<std::vector<int>> TimeDelete(bool bIsDown, const ITimetableGrid& grid, TrainInfo& trains,
                                               const StationNames& stnnames, const StationMap& stations,
                                               IMessageBox& messages);
    // The trains are const: the result goes to the clipboard and the timetable stays as it is.
    // With a void return, a refusal cannot be seen by the caller.
    void DoTimeCopy(bool bIsDown, const ITimetableGrid& grid, const TrainInfo& trains, IClipboard& clipboard,
                    IMessageBox& messages);
    std::optional<std::vector<int>> DoTimePaste(bool bIsDown, const ITimetableGrid& grid, TrainInfo& trains,
                                                const StationNames& stnnames, const StationMap& stations,
                                                IClipboard& clipboard, IMessageBox& messages);

    // The station of a grid row: column 1 of the row, or of the row above when that is empty.
    static std::string GetStationNameOfRow(const ITimetableGrid& grid, int row);

private:
    // The only data member; SplitTimeValue calls it from a const method, so that helper call must
    // stay const.
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
