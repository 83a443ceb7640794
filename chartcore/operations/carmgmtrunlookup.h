// The runs of the rosters as the roster dialogs show them: every roster train ID of the diagram
// with its train (down trains first, then up trains; an ID met twice keeps its first train), the
// consist's stations in down order, and the run's line in the roster list. A run whose ID names
// no train is unmatched.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "chartcore/model/traininfo.h"

namespace velmarik {

class CarManagementInfo;
class TrainItem;
class TrainSplitMergeInfo;

class CarMgmtRunLookup {
public:
    CarMgmtRunLookup(const TrainInfo& trains, const CarManagementInfo& rosters, const TrainSplitMergeInfo& splitmerge);

    // The train of a roster train ID, or nullptr when the run is unmatched.
    const TrainItem* FindTrain(const std::string& id) const;
    // The consist's first and last station in down order; empty for an unmatched run.
    std::string FirstStation(const std::string& id) const;
    std::string LastStation(const std::string& id) const;
    // Every roster train ID of the diagram, sorted as text.
    std::vector<std::string> SortedIDs() const;
    // "ID / 9:00:00[X] - 9:40:00[Y]" in travel order, or the ID alone when unmatched.
    std::string RunText(const std::string& id) const;

    // A station name of more than 6 characters becomes its first 5 and "...".
    static std::string ShortStationName(const std::string& name);

private:
    std::map<std::string, const TrainItem*> runs_;
    const CarManagementInfo& rosters_;
    const TrainSplitMergeInfo& splitmerge_;
};

}  // namespace velmarik
