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
    explicit QtChartCoreDialogs(QWidget* parent = nullptr);
    ~QtChartCoreDialogs() override;
    // The message boxes and file choices the dialogs show; the Qt ones when not set.
    void SetPorts(IMessageBox* messages, IFileDialog* files);

    // "列車選択" (FormSelectTrain).
    std::optional<int> SelectTrain(const std::vector<TrainItem*>& trains) override;
    // "編成指定" (FormSubCarAssignment).
    std::optional<SubCarAssignment> AssignSubCars(const TrainItem& t1, const TrainItem& t2,
                                                  const CarManagementInfo& rosters,
                                                  const TrainSplitMergeInfo& splitmerge) override;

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
