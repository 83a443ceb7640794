/*
 * Builds the station choices and the display texts for sub-consists. The start list walks the
 * lines and keeps the stops of the train; the end list filters that same list by time, so both
 * share their order and their stop rules. The text functions below only format what they are
 * given.
 */
#include "chartcore/operations/trainsplitmergestations.h"

#include <algorithm>

#include "chartcore/model/trainitem.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

std::vector<std::string> GetSplitMergeStartStations(const TrainItem& train, const LineList& lines) {
    std::vector<std::string> stops;
    for (const auto& line : lines) {
        if (!line) continue;
        // A copy, because up trains need the names reversed in place. A stop that stands on two
        // lines is listed twice.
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

#include "chartcore/operations/trainsplitmergeinfo.h"

namespace velmarik {

std::vector<std::string> GetSubConsistTexts(const TrainSplitMergeInfo& splitmerge, const std::string& trnid) {
    std::vector<std::string> texts;
    // The count is -1 for a train without an entry, so the loop does not run and the result is
    // empty.
    const int count = splitmerge.GetItemCount(trnid);
    for (int k = 0; k < count; ++k) {
        texts.push_back("付属編成" + std::to_string(k + 1) + "：" + splitmerge.GetStartStnName(trnid, k) + "-" +
                        splitmerge.GetEndStnName(trnid, k));
    }
    return texts;
}

std::string GetTrainDisplayName(const TrainItem& train) {
    if (train.Name().empty()) return train.ID();
    return train.ID() + "(" + train.GetCombinedTrainName() + ")";
}

}  // namespace velmarik
