// The check a host hands to the train generator: a generated train against every other train of
// the diagram with the train crossing analysis of the chosen line type.
#pragma once

#include <vector>

#include "chartcore/operations/automatictraininfo.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;

class TrainCrossingCheck : public IAutoTrainCheck {
public:
    TrainCrossingCheck(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc, bool bisurban)
        : dgInfoIntfc_(dgInfoIntfc), tempDgInfoIntfc_(tempDgInfoIntfc), bisurban_(bisurban) {}

    // Too near, incorrect siding and incorrect exchange findings of the train, in that order.
    std::vector<AutoTrainConflict> FindConflicts(const TrainItem& newTrain) override;

private:
    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    bool bisurban_;
};

}  // namespace velmarik
