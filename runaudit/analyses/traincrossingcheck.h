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
    // The too-near limit of the line type rounded up to whole half minutes with at least a
    // minute: 1:00 on an urban line (limit 0:30), 1:30 on a rural one (limit 1:30).
    TimeSpan MinimumHeadway() const override;

private:
    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    bool bisurban_;
};

}  // namespace velmarik
