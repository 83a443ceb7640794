// The order of one direction's trains by their departure time at a chosen station: hours 0 to 23
// in turn, within an hour by time, equal times in list order. Trains without a time there are
// left out and keep their places when the order is applied.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/traininfo.h"

namespace velmarik {

class TrainSequenceOnStation {
public:
    TrainSequenceOnStation(bool bIsDown, const StationNames& stnnames, const StationMap& stations,
                           const ExternalFuncLib& funcLib)
        : bIsDown_(bIsDown), stnnames_(stnnames), stations_(stations), funcLib_(funcLib) {}

    // The train indexes in their new order.
    std::vector<int> GetOrderedTrainIDs(const TrainInfo& trains, const std::string& stnname) const;
    // Reorders the direction's list; true when at least one train has a time at the station.
    bool Apply(TrainInfo& trains, const std::string& stnname) const;

private:
    bool bIsDown_;
    const StationNames& stnnames_;
    const StationMap& stations_;
    const ExternalFuncLib& funcLib_;
};

}  // namespace velmarik
