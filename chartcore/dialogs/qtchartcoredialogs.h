// The dialogs of the model facade, on Qt. Dialogs not built yet keep the headless behaviour of the
// silent dialog set (cancelled); the editor shows the commands that would open them disabled.
#pragma once

#include "chartcore/facade/silentports.h"

class QWidget;

namespace velmarik {

class QtChartCoreDialogs : public SilentDialogs {
public:
    explicit QtChartCoreDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    // "列車選択" (FormSelectTrain).
    std::optional<int> SelectTrain(const std::vector<TrainItem*>& trains) override;
    // "編成指定" (FormSubCarAssignment).
    std::optional<SubCarAssignment> AssignSubCars(const TrainItem& t1, const TrainItem& t2,
                                                  const CarManagementInfo& rosters,
                                                  const TrainSplitMergeInfo& splitmerge) override;

private:
    QWidget* parent_;
};

}  // namespace velmarik
