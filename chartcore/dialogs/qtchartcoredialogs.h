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
