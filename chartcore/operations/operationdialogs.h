// The dialogs the operations open, as narrow ports taking and giving plain model values. The
// facade's dialog set implements them; tests answer them with scripted fakes.
#pragma once

#include <optional>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

class CarManagementInfo;
class ExternalFuncLib;
class TrainItem;
class TrainSplitMergeInfo;

// The consists chosen in the consist chooser: -1 is the basic consist (or nothing chosen).
struct SubCarAssignment {
    int nSelectedCarIndex1 = -1;
    int nSelectedCarIndex2 = -1;
};

class CarManagementDialogs {
public:
    virtual ~CarManagementDialogs() = default;
    // The consist chooser "編成指定" for the two trains; nullopt on Cancel.
    virtual std::optional<SubCarAssignment> AssignSubCars(const TrainItem& t1, const TrainItem& t2,
                                                          const CarManagementInfo& rosters,
                                                          const TrainSplitMergeInfo& splitmerge) = 0;
    // The split/merge editor "分割/併合情報" for one train, on a deep copy of all entries.
    virtual DialogResult EditTrainSplitMerge(const TrainItem& train, const TrainInfo& trains,
                                             const LineList& lines, const ExternalFuncLib& funcLib,
                                             TrainSplitMergeInfo& copy) = 0;
    // The read-only overview "分割/併合状況".
    virtual void ViewTrainSplitMerge(const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge) = 0;
};

class MergeTrainsDialogs {
public:
    virtual ~MergeTrainsDialogs() = default;
    // The train choice "列車選択" over the trains (listed by number, the first preselected): the
    // position of the chosen train, or nullopt on Cancel or OK without a choice.
    virtual std::optional<int> SelectTrain(const std::vector<TrainItem*>& trains) = 0;
};

}  // namespace velmarik
