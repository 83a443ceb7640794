// Ports for a facade that runs without a user interface (the command-line tool, benchmarks):
// nothing is shown, questions are answered No, dialogs are cancelled, files are not chosen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoredialogs.h"
#include "utilkit/ports/clipboard.h"
#include "utilkit/ports/filedialog.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

// Answers from the button set alone and ignores the texts and the icon, so a command that asks a
// question continues at once instead of waiting.
class SilentMessageBox : public IMessageBox {
public:
    DialogResult Show(const std::string&, const std::string&, MessageButtons buttons, MessageIcon) override {
        // Each answer is one the buttons really offer. Sets with a Cancel button give Cancel,
        // which includes YesNoCancel, so No is the answer for YesNo alone.
        switch (buttons) {
            case MessageButtons::OK: return DialogResult::OK;
            case MessageButtons::OKCancel:
            case MessageButtons::YesNoCancel: return DialogResult::Cancel;
            case MessageButtons::YesNo: return DialogResult::No;
        }
        // Reached just for a value outside the enumerators listed above; it also gives every path
        // a return value.
        return DialogResult::None;
    }
};

// A clipboard of its own, so copy and paste still work between two commands of one session.
class SilentClipboard : public IClipboard {
public:
    // Tells "never set" from "set to empty": after SetText with an empty string this is true,
    // although GetText returns an empty string in both cases.
    bool ContainsText() const override { return text_.has_value(); }
    std::string GetText() const override { return text_.value_or(""); }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::optional<std::string> text_;
};

// An empty optional stands for a dialog closed without a choice, so callers need no special case
// for running without a user interface.
class SilentFileDialog : public IFileDialog {
public:
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToSave(const std::string&, const std::string&,
                                                const std::string&) override {
        return std::nullopt;
    }
};

// Each override takes the path of a user who cancels: Cancel, false or an empty optional, and an
// empty body where there is nothing to answer. Arguments passed by non-const reference are left as
// they came, so no half-made edit can reach the model. A new dialog added to the interface should
// follow the same pattern.
class SilentDialogs : public ChartCoreDialogs {
public:
    std::optional<SubCarAssignment> AssignSubCars(const TrainItem&, const TrainItem&, const CarManagementInfo&,
                                                  const TrainSplitMergeInfo&) override {
        return std::nullopt;
    }
    // The facade runs its roster follow-up for OK alone, so this answer skips it.
    DialogResult EditTrainSplitMerge(const TrainItem&, const TrainInfo&, const LineList&, const ExternalFuncLib&,
                                     TrainSplitMergeInfo&) override {
        return DialogResult::Cancel;
    }
    void ViewTrainSplitMerge(const TrainInfo&, const TrainSplitMergeInfo&) override {}
    std::optional<int> SelectTrain(const std::vector<TrainItem*>&) override { return std::nullopt; }
    // OnEditLines passes a working copy, which is dropped unless the result is OK.
    DialogResult EditLines(LineList&) override { return DialogResult::Cancel; }
    DialogResult EditStations(LineList&) override { return DialogResult::Cancel; }
    void ShowStationDrawing(const std::string&, const std::string&) override {}
    // With false, OnModifyAutoTrainSetting returns before it copies the settings back.
    bool EditAutomaticTrainSetting(const LineList&, const std::vector<TrainTypeSetting*>&,
                                   AutomaticTrainInfo&) override {
        return false;
    }
    std::optional<AutomaticLineSettingValues> EditAutomaticLineSetting(const LineList&,
                                                                       const AutomaticTrainInfo&) override {
        return std::nullopt;
    }
    // Here the facade passes the rosters themselves rather than a copy, so leaving the argument
    // alone is what keeps them unchanged.
    DialogResult EditCarManagementInfo(CarManagementInfo&, const TrainInfo&, const TrainSplitMergeInfo&) override {
        return DialogResult::Cancel;
    }
    void ShowTrainHandling(const CarManagementInfo&, const TrainInfo&, const LineList&, const StationMap&,
                           const ExternalFuncLib&, const TrainSplitMergeInfo&) override {}
    // Returns a value-initialised outcome without reading the file or calling the facade it is
    // given.
    CsvImportOutcome RunCsvTrainImport(ChartCoreInterface&, const std::string&, bool) override { return {}; }
    void ShowTrainCount(ChartCoreInterface&) override {}
    DialogResult EditTrainTypes(std::vector<TrainTypeSetting>&) override { return DialogResult::Cancel; }
    // With false, the facade's train editing stops before the values are copied to the train;
    // EditTrains does the same for several.
    bool EditTrain(const std::vector<std::string>&, const std::vector<std::string>&, TrainProperties&) override {
        return false;
    }
    bool EditTrains(const std::vector<std::string>&, TrainProperties&) override { return false; }
    DialogResult EditDiagramSetting(const std::vector<std::string>&, DiagramSettingValues&) override {
        return DialogResult::Cancel;
    }
    bool EditTimetableSetting(TimetableSetting&) override { return false; }
    // This and the similar overrides below return an empty optional rather than default values,
    // which a caller could take for confirmed input.
    std::optional<TimeShiftValues> AskTimeShift() override { return std::nullopt; }
    std::optional<std::vector<int>> EditTrainSequence(bool, const LineList&, const TrainInfo&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSequenceStation(const std::vector<std::string>&) override {
        return std::nullopt;
    }
    std::optional<PatternDiagramValues> AskPatternDiagram() override { return std::nullopt; }
    std::optional<AutoTrainIDValues> AskAutoTrainID() override { return std::nullopt; }
    std::optional<ToOtherLineFlags> EditToOtherLine(const ToOtherLineFlags&) override { return std::nullopt; }
};

}  // namespace velmarik
