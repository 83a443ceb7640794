#include "chartcore/operations/trainsplitmergestations.h"

#include <algorithm>

#include "chartcore/model/trainitem.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

std::vector<std::string> GetSplitMergeStartStations(const TrainItem& train, const LineList& lines) {
    std::vector<std::string> stops;
    for (const auto& line : lines) {
        if (!line) continue;
        std::vector<std::string> names = line->GetStationInfo().GetStationNames();
        if (!train.IsDown()) std::reverse(names.begin(), names.end());
        for (const std::string& name : names)
            if (train.IsNormalStop(name) || train.IsOperationalStop(name)) stops.push_back(name);
    }
    return stops;
}

std::vector<std::string> GetSplitMergeEndStations(const TrainItem& train, const LineList& lines,
                                                  const std::string& startstn) {
    const UtilKitInterface util;
    const DateTime start = startstn.empty() ? DateTime::Empty() : train.GetTime(true, startstn);
    std::vector<std::string> stops;
    for (const std::string& name : GetSplitMergeStartStations(train, lines))
        if (util.CompareTimes(start, train.GetTime(true, name), false)) stops.push_back(name);
    return stops;
}

}  // namespace velmarik
