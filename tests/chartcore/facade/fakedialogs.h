// A scripted ChartCoreDialogs for the facade tests: every method records its name and runs the
// answer a test set for it; without an answer a dialog is cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoredialogs.h"

namespace velmarik::testing {

// Plays the user's part in facade tests. A test fills the answer members, runs a facade operation,
// and then reads the log of calls and the copies of selected arguments. Answers that are functions
// edit the caller's objects in place, while the others are returned as they stand. An answer is
// not used up, so it serves repeated calls until the test changes it, and the log keeps growing
// meanwhile.
class FakeChartCoreDialogs : public ChartCoreDialogs {
public:
    std::optional<SubCarAssignment> AssignSubCars(const TrainItem&, const TrainItem&, const CarManagementInfo&,
                                                  const TrainSplitMergeInfo&) override {
        calls.push_back("AssignSubCars");
        return subCarAssignment;
    }
    DialogResult EditTrainSplitMerge(const TrainItem& train, const TrainInfo&, const LineList&, const ExternalFuncLib&,
                                     TrainSplitMergeInfo& copy) override {
        // The ID is part of the entry, so a test can tell which train was opened: train 101 gives
        // EditTrainSplitMerge:101.
        calls.push_back("EditTrainSplitMerge:" + train.ID());
        // Cancel does not undo what the answer has already changed in copy, so a test can edit,
        // cancel and see what the caller does with the edited copy.
        return editTrainSplitMerge ? editTrainSplitMerge(copy) : DialogResult::Cancel;
    }
    void ViewTrainSplitMerge(const TrainInfo&, const TrainSplitMergeInfo&) override {
        calls.push_back("ViewTrainSplitMerge");
    }
    std::optional<int> SelectTrain(const std::vector<TrainItem*>& trains) override {
        calls.push_back("SelectTrain");
        // Only the count is kept, as the pointers belong to the caller. The preset selection is
        // returned without being checked against it.
        shownTrainCount = static_cast<int>(trains.size());
        return selectedTrain;
    }
    DialogResult EditLines(LineList& lines) override {
        calls.push_back("EditLines");
        // The answer works on the very list the caller passed, so its changes are visible to the
        // caller whatever result it returns.
        return editLines ? editLines(lines) : DialogResult::Cancel;
    }
    DialogResult EditStations(LineList& lines) override {
        calls.push_back("EditStations");
        return editStations ? editStations(lines) : DialogResult::Cancel;
    }
    void ShowStationDrawing(const std::string& stnname, const std::string& path) override {
        calls.push_back("ShowStationDrawing:" + stnname + ":" + path);
    }
    bool EditAutomaticTrainSetting(const LineList&, const std::vector<TrainTypeSetting*>& kinds,
                                   AutomaticTrainInfo& copy) override {
        calls.push_back("EditAutomaticTrainSetting");
        // The pointers in kinds lead to settings that can be changed, so an answer can alter the
        // kinds themselves as well as copy.
        return editAutomaticTrainSetting ? editAutomaticTrainSetting(kinds, copy) : false;
    }
    std::optional<AutomaticLineSettingValues> EditAutomaticLineSetting(const LineList&,
                                                                       const AutomaticTrainInfo&) override {
        calls.push_back("EditAutomaticLineSetting");
        return automaticLineSetting;
    }
    DialogResult EditCarManagementInfo(CarManagementInfo&, const TrainInfo&, const TrainSplitMergeInfo&) override {
        calls.push_back("EditCarManagementInfo");
        // The result can be preset but not an edit: the info passed in is left as it was even when
        // the result is an acceptance.
        return carManagementResult;
    }
    void ShowTrainHandling(const CarManagementInfo&, const TrainInfo&, const LineList&, const StationMap& stations,
                           const ExternalFuncLib&, const TrainSplitMergeInfo&) override {
        calls.push_back("ShowTrainHandling");
        trainHandlingStationCount = static_cast<int>(stations.size());
    }
    CsvImportOutcome RunCsvTrainImport(ChartCoreInterface& core, const std::string& path, bool bIsDown) override {
        // Path and direction are both logged: importing a.csv for down trains gives
        // RunCsvTrainImport:a.csv:down.
        calls.push_back("RunCsvTrainImport:" + path + (bIsDown ? ":down" : ":up"));
        // The answer receives the core itself, so it can add trains as an import would. Without an
        // answer the outcome is a default-constructed one, not a cancel value.
        return csvImport ? csvImport(core) : CsvImportOutcome{};
    }
    void ShowTrainCount(ChartCoreInterface&) override { calls.push_back("ShowTrainCount"); }
    DialogResult EditTrainTypes(std::vector<TrainTypeSetting>& kinds) override {
        calls.push_back("EditTrainTypes");
        return editTrainTypes ? editTrainTypes(kinds) : DialogResult::Cancel;
    }
    bool EditTrain(const std::vector<std::string>& ids, const std::vector<std::string>& kindNames,
                   TrainProperties& values) override {
        calls.push_back("EditTrain");
        shownIDs = ids;
        shownKindNames = kindNames;
        return editTrain ? editTrain(values) : false;
    }
    bool EditTrains(const std::vector<std::string>& kindNames, TrainProperties& values) override {
        calls.push_back("EditTrains");
        shownKindNames = kindNames;
        // Shares the editTrain answer with the single-train dialog, so only the log tells which of
        // the two was opened. The shown IDs are not touched here and may still be those of an
        // earlier EditTrain.
        return editTrain ? editTrain(values) : false;
    }
    DialogResult EditDiagramSetting(const std::vector<std::string>& kindNames, DiagramSettingValues& values) override {
        calls.push_back("EditDiagramSetting");
        shownKindNames = kindNames;
        return editDiagramSetting ? editDiagramSetting(values) : DialogResult::Cancel;
    }
    bool EditTimetableSetting(TimetableSetting& setting) override {
        calls.push_back("EditTimetableSetting");
        return editTimetableSetting ? editTimetableSetting(setting) : false;
    }
    std::optional<TimeShiftValues> AskTimeShift() override {
        calls.push_back("AskTimeShift");
        return timeShift;
    }
    std::optional<std::vector<int>> EditTrainSequence(bool, const LineList&, const TrainInfo&) override {
        calls.push_back("EditTrainSequence");
        // The direction and the trains are ignored, so the test itself must supply a sequence that
        // fits the trains of that direction.
        return trainSequence;
    }
    std::optional<std::string> ChooseSequenceStation(const std::vector<std::string>& stnnames) override {
        calls.push_back("ChooseSequenceStation");
        // The offered names are kept for comparison, but the answer need not be one of them.
        shownStationNames = stnnames;
        return sequenceStation;
    }
    std::optional<PatternDiagramValues> AskPatternDiagram() override {
        calls.push_back("AskPatternDiagram");
        return pattern;
    }
    std::optional<AutoTrainIDValues> AskAutoTrainID() override {
        calls.push_back("AskAutoTrainID");
        return autoTrainID;
    }
    std::optional<ToOtherLineFlags> EditToOtherLine(const ToOtherLineFlags& flags) override {
        calls.push_back("EditToOtherLine");
        shownFlags = flags;
        return toOtherLine;
    }

    // Answers.
    std::optional<SubCarAssignment> subCarAssignment;
    // An empty std::function tests as false, which is how the methods detect a missing answer;
    // calling it unchecked would throw std::bad_function_call.
    std::function<DialogResult(TrainSplitMergeInfo&)> editTrainSplitMerge;
    std::optional<int> selectedTrain;
    std::function<DialogResult(LineList&)> editLines;
    std::function<DialogResult(LineList&)> editStations;
    std::function<bool(const std::vector<TrainTypeSetting*>&, AutomaticTrainInfo&)> editAutomaticTrainSetting;
    std::optional<AutomaticLineSettingValues> automaticLineSetting;
    DialogResult carManagementResult = DialogResult::Cancel;
    std::function<CsvImportOutcome(ChartCoreInterface&)> csvImport;
    std::function<DialogResult(std::vector<TrainTypeSetting>&)> editTrainTypes;
    std::function<bool(TrainProperties&)> editTrain;
    std::function<DialogResult(DiagramSettingValues&)> editDiagramSetting;
    std::function<bool(TimetableSetting&)> editTimetableSetting;
    std::optional<TimeShiftValues> timeShift;
    std::optional<std::vector<int>> trainSequence;
    std::optional<std::string> sequenceStation;
    std::optional<PatternDiagramValues> pattern;
    std::optional<AutoTrainIDValues> autoTrainID;
    std::optional<ToOtherLineFlags> toOtherLine;

    // What was asked.
    std::vector<std::string> calls;
    std::vector<std::string> shownIDs;
    // Written by EditTrain, EditTrains and EditDiagramSetting alike, so it holds the names from
    // whichever ran last.
    std::vector<std::string> shownKindNames;
    std::vector<std::string> shownStationNames;
    // Being optional, it separates a dialog that was never opened from one that was shown default
    // flags.
    std::optional<ToOtherLineFlags> shownFlags;
    // The start value -1 means the dialog was never shown, which a count of 0 could not express.
    int trainHandlingStationCount = -1;
    int shownTrainCount = -1;
};

}  // namespace velmarik::testing
