// The dialogs the model facade opens, one method each. They take and give back plain model values:
// the facade makes the working copies, calls one method, and does the follow-up itself. The Qt
// library implements this port with the Form classes; tests answer it with a scripted fake.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/model/diagramenums.h"
#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/traintypesetting.h"
#include "chartcore/operations/operationdialogs.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

class AutomaticTrainInfo;
class CarManagementInfo;
class ChartCoreInterface;
class ExternalFuncLib;

// The values the train properties dialog edits.
struct TrainProperties {
    std::string id;
    std::string name;
    int namenum = 0;
    int type = 0;
    PowerType pwtype = PowerType::NoPower;
    TransportationType trpttype = TransportationType::PassengerType;
    OperationDateType opdatetype = OperationDateType::EverydayOperation;
    bool toother_begin = false;
    bool toother_begin_reverse = false;
    bool toother_end = false;
    bool toother_end_reverse = false;
    bool toother_middle = false;

    static TrainProperties FromTrain(const TrainItem& train);
    // Number, name, name number, kind, power, transport, operating days and the five flags.
    void CopyAllTo(TrainItem& train) const;
    // Kind, power, transport and operating days only (several-train mode).
    void CopyCommonTo(TrainItem& train) const;
    // Why the single-train dialog may not close with these values (its message, shown with the
    // caption "エラー発生"), or nullopt. otherIDs are the numbers of all other trains.
    std::optional<std::string> CheckSingleTrain(const std::vector<std::string>& otherIDs) const;
    // All numbers without the edited train's own (its first occurrence).
    static std::vector<std::string> OtherTrainIDs(std::vector<std::string> allIDs, const std::string& ownID);
    friend bool operator==(const TrainProperties&, const TrainProperties&) = default;
};

inline constexpr const char* kTrainCheckCaption = "エラー発生";
inline constexpr const char* kTrainIDEmptyMessage = "列車番号が設定されていません";
inline constexpr const char* kTrainIDDuplicateMessage = "列車番号が重複しています";
inline constexpr const char* kTrainIDSubConsistMessage = "文字[付]を含む列車番号は指定できません";

// The five through-running flags.
struct ToOtherLineFlags {
    bool toother_begin = false;
    bool toother_begin_reverse = false;
    bool toother_end = false;
    bool toother_end_reverse = false;
    bool toother_middle = false;

    static ToOtherLineFlags FromTrain(const TrainItem& train);
    void CopyTo(TrainItem& train) const;
    friend bool operator==(const ToOtherLineFlags&, const ToOtherLineFlags&) = default;
};

// The drawing settings the diagram settings dialog edits (the kind list is not among them).
struct DiagramSettingValues {
    int scale = 60;
    int zoom = 100;
    int starthour = 0;
    int endhour = 24;
    int defaulttraintype = 0;
    bool bCarMgmt = false;
    bool bSubCarMgmt = false;
    bool bSmallTrnID = false;
    bool bSmallStopCircle = false;
    bool bSidingDrawing = false;
    bool bHourDrawing = false;

    static DiagramSettingValues FromSetting(const DiagramSetting& setting);
    void CopyTo(DiagramSetting& setting) const;
    friend bool operator==(const DiagramSettingValues&, const DiagramSettingValues&) = default;
};

// How far and which way the bulk time shift moves the selected times.
struct TimeShiftValues {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool isTimeDown = false;  // true: later
};

// Interval and repetitions of a pattern timetable.
struct PatternDiagramValues {
    int minute = 0;
    int second = 0;
    int repetition = 0;
};

// The pattern of automatic numbering.
struct AutoTrainIDValues {
    int nTrainID_Number = 0;
    std::string strTrainID_Alphabet;
    std::string strTrainName;
    int nTrainName_Num = 1;
};

// What the automatic-train line settings dialog gives back after OK: for every line (in list
// order) one entry per adjacent pair of its line station list.
class AutomaticLineSettingValues {
public:
    struct Pair {
        int trackCount = 2;
        bool sidingPossible = false;    // of the pair's second station
        bool exchangePossible = false;  // of the pair's second station
    };
    std::vector<std::vector<Pair>>& Lines() { return lines_; }
    const std::vector<std::vector<Pair>>& Lines() const { return lines_; }
    // Double track and no flags for a pair the dialog did not describe.
    int GetTrackCount(int nLineID, int k) const;
    bool GetSidingPossible(int nLineID, int k) const;
    bool GetExchangePossible(int nLineID, int k) const;

private:
    const Pair* Find(int nLineID, int k) const;
    std::vector<std::vector<Pair>> lines_;
};

// The outcome of the CSV train import dialog. The import runs before the dialog shows, so the
// dialog should close with OK however it is closed; imported says whether trains were added.
struct CsvImportOutcome {
    DialogResult result = DialogResult::Cancel;
    bool imported = false;
    std::vector<std::string> addedTrainIDs;
};

// Stations renamed in the station dialog: (name on opening, name on OK).
using StationRenames = std::vector<std::pair<std::string, std::string>>;

// Besides its own dialogs it opens those of the operations: the consist chooser, the
// split/merge editor and overview, and the train choice of merging.
class ChartCoreDialogs : public CarManagementDialogs, public MergeTrainsDialogs {
public:
    virtual ~ChartCoreDialogs() = default;

    // Line and station dialogs, on the facade's deep copies; any result other than OK means
    // nothing is taken over (the station dialog does not close on a duplicate station name).
    virtual DialogResult EditLines(LineList& lines) = 0;
    virtual DialogResult EditStations(LineList& lines) = 0;
    // The station dialog that also tells which stations it renamed, so that the trains' times
    // go along with the names; a dialog that cannot tell renames nothing.
    virtual DialogResult EditStationsAndRenames(LineList& lines, StationRenames& renames) {
        renames.clear();
        return EditStations(lines);
    }
    // Opens the track-layout window without waiting for it.
    virtual void ShowStationDrawing(const std::string& stnname, const std::string& path) = 0;

    // Automatic-train settings: the leg settings on a copy (true on OK), the line settings
    // read from the model and returned after OK.
    virtual bool EditAutomaticTrainSetting(const LineList& lines, const std::vector<TrainTypeSetting*>& kinds,
                                           AutomaticTrainInfo& copy) = 0;
    virtual std::optional<AutomaticLineSettingValues> EditAutomaticLineSetting(
        const LineList& lines, const AutomaticTrainInfo& settings) = 0;

    // Roster list (on the live rosters) and box diagram; the split/merge information names the
    // sub-consist runs.
    virtual DialogResult EditCarManagementInfo(CarManagementInfo& rosters, const TrainInfo& trains,
                                               const TrainSplitMergeInfo& splitmerge) = 0;
    virtual void ShowTrainHandling(const CarManagementInfo& rosters, const TrainInfo& trains,
                                   const LineList& lines, const StationMap& stations,
                                   const ExternalFuncLib& funcLib, const TrainSplitMergeInfo& splitmerge) = 0;

    // CSV import runs inside its dialog (it changes the diagram before the dialog shows).
    virtual CsvImportOutcome RunCsvTrainImport(ChartCoreInterface& core, const std::string& path,
                                               bool bIsDown) = 0;
    virtual void ShowTrainCount(ChartCoreInterface& core) = 0;

    // Train kinds, on a copy of the list.
    virtual DialogResult EditTrainTypes(std::vector<TrainTypeSetting>& kinds) = 0;
    // Train properties of one train (ids: every train number of the diagram) or, in several-train
    // mode, the common properties; true on OK with the values edited in place.
    virtual bool EditTrain(const std::vector<std::string>& ids, const std::vector<std::string>& kindNames,
                           TrainProperties& values) = 0;
    virtual bool EditTrains(const std::vector<std::string>& kindNames, TrainProperties& values) = 0;

    virtual DialogResult EditDiagramSetting(const std::vector<std::string>& kindNames,
                                            DiagramSettingValues& values) = 0;
    virtual bool EditTimetableSetting(TimetableSetting& setting) = 0;

    virtual std::optional<TimeShiftValues> AskTimeShift() = 0;
    // The manual train order: the new order as indexes into the direction's current list.
    virtual std::optional<std::vector<int>> EditTrainSequence(bool bIsDown, const LineList& lines,
                                                              const TrainInfo& trains) = 0;
    // The station the order at a station is based on.
    virtual std::optional<std::string> ChooseSequenceStation(const std::vector<std::string>& stnnames) = 0;
    virtual std::optional<PatternDiagramValues> AskPatternDiagram() = 0;
    virtual std::optional<AutoTrainIDValues> AskAutoTrainID() = 0;
    virtual std::optional<ToOtherLineFlags> EditToOtherLine(const ToOtherLineFlags& flags) = 0;
};

}  // namespace velmarik
