// The stations a sub-consist can join or leave a train at, as the split/merge entry dialog
// offers them: for each line in list order, the line's own stations in the train's travel order
// at which it makes a normal or an operational stop; for the end, only those it leaves later
// than it leaves the chosen start.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"

namespace velmarik {

class TrainItem;

std::vector<std::string> GetSplitMergeStartStations(const TrainItem& train, const LineList& lines);
// With an empty start every stop qualifies (the empty time is the reference).
std::vector<std::string> GetSplitMergeEndStations(const TrainItem& train, const LineList& lines,
                                                  const std::string& startstn);

}  // namespace velmarik

namespace velmarik {

class TrainSplitMergeInfo;

// "付属編成" + number + "：" + start + "-" + end for each sub-consist of the train.
std::vector<std::string> GetSubConsistTexts(const TrainSplitMergeInfo& splitmerge, const std::string& trnid);
// The train's number, followed by its combined name in parentheses when it has a name.
std::string GetTrainDisplayName(const TrainItem& train);

}  // namespace velmarik
