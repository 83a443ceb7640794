// The dialogs of the model facade, on Qt. Dialogs not built yet keep the headless behaviour of the
// silent dialog set (cancelled); the editor shows the commands that would open them disabled.
#pragma once

#include <memory>

#include "chartcore/facade/silentports.h"

class QWidget;

namespace velmarik {
class IFileDialog;
class IMessageBox;
}

namespace velmarik {

class QtChartCoreDialogs : public SilentDialogs {
public:
    // The dialogs' own messages go to messages; without one, to Qt message boxes.
    explicit QtChartCoreDialogs(QWidget* parent = nullptr, IMessageBox* messages = nullptr);
    ~QtChartCoreDialogs() override;
    // The message boxes and file choices the dialogs show; the Qt ones when not set.
    void SetPorts(IMessageBox* messages, IFileDialog* files);

    // "路線設定" (FormLines) and "駅情報" (FormStations), on the copies.
    DialogResult EditLines(LineList& lines) override;
    DialogResult EditStations(LineList& lines) override;
    DialogResult EditStationsAndRenames(LineList& lines, StationRenames& renames) override;
    // "配線図 - ..." (FormStationDrawing), left open beside the window.
    void ShowStationDrawing(const std::string& stnname, const std::string& path) override;

    // "列車選択" (FormSelectTrain).
    std::optional<int> SelectTrain(const std::vector<TrainItem*>& trains) override;
    // "編成指定" (FormSubCarAssignment).
    std::optional<SubCarAssignment> AssignSubCars(const TrainItem& t1, const TrainItem& t2,
                                                  const CarManagementInfo& rosters,
                                                  const TrainSplitMergeInfo& splitmerge) override;

    // "列車種別設定" (FormTrainSetting).
    DialogResult EditTrainTypes(std::vector<TrainTypeSetting>& kinds) override;
    // "列車情報変更" (FormTrain), one train and several trains.
    bool EditTrain(const std::vector<std::string>& ids, const std::vector<std::string>& kindNames,
                   TrainProperties& values) override;
    bool EditTrains(const std::vector<std::string>& kindNames, TrainProperties& values) override;
    // "他線への直通設定" (Form_ToOtherLine).
    std::optional<ToOtherLineFlags> EditToOtherLine(const ToOtherLineFlags& flags) override;
    // "ダイヤグラム設定" (FormDiagramSetting) and "時刻表設定" (FormTimetableSetting).
    DialogResult EditDiagramSetting(const std::vector<std::string>& kindNames, DiagramSettingValues& values) override;
    bool EditTimetableSetting(TimetableSetting& setting) override;

    // "CSVインポート" (FormCSVTrainImport) and "列車数カウント" (FormTrainCount).
    CsvImportOutcome RunCsvTrainImport(ChartCoreInterface& core, const std::string& path, bool bIsDown) override;
    void ShowTrainCount(ChartCoreInterface& core) override;
    // "時刻一括編集" (FormTimeModification).
    std::optional<TimeShiftValues> AskTimeShift() override;
    // "列車順序の編集" (FormTrainSequence) and "駅基準での並べ替え" (FormTrainSequenceOnStation).
    std::optional<std::vector<int>> EditTrainSequence(bool bIsDown, const LineList& lines,
                                                      const TrainInfo& trains) override;
    std::optional<std::string> ChooseSequenceStation(const std::vector<std::string>& stnnames) override;
    // "パターンダイヤ作成" (FormPatternDiagram) and "列車番号一括設定" (FormAutoTrainID).
    std::optional<PatternDiagramValues> AskPatternDiagram() override;
    std::optional<AutoTrainIDValues> AskAutoTrainID() override;

    // "自動列車追加 - 列車" (FormAutomaticTrainTrainSetting) on the copy, and "自動列車追加 - 路線"
    // (FormAutomaticTrainLineSetting).
    bool EditAutomaticTrainSetting(const LineList& lines, const std::vector<TrainTypeSetting*>& kinds,
                                   AutomaticTrainInfo& copy) override;
    std::optional<AutomaticLineSettingValues> EditAutomaticLineSetting(const LineList& lines,
                                                                       const AutomaticTrainInfo& settings) override;
    // "車両運用番号変更" (FormCarMgmtEdit) and the box diagram "車両運用" (FormTrainHandling).
    DialogResult EditCarManagementInfo(CarManagementInfo& rosters, const TrainInfo& trains,
                                       const TrainSplitMergeInfo& splitmerge) override;
    void ShowTrainHandling(const CarManagementInfo& rosters, const TrainInfo& trains, const LineList& lines,
                           const StationMap& stations, const ExternalFuncLib& funcLib,
                           const TrainSplitMergeInfo& splitmerge) override;
    // "分割/併合情報" (FormTrainSplitMergeEdit) on the copy and "分割/併合状況" (FormViewTrainSplitMerge).
    DialogResult EditTrainSplitMerge(const TrainItem& train, const TrainInfo& trains, const LineList& lines,
                                     const ExternalFuncLib& funcLib, TrainSplitMergeInfo& copy) override;
    void ViewTrainSplitMerge(const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge) override;

private:
    IMessageBox& Messages();
    IFileDialog& Files();

    QWidget* parent_;
    std::unique_ptr<IMessageBox> ownMessages_;
    std::unique_ptr<IFileDialog> ownFiles_;
    IMessageBox* messages_ = nullptr;
    IFileDialog* files_ = nullptr;
};

}  // namespace velmarik
