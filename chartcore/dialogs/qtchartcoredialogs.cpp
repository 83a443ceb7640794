#include "chartcore/dialogs/qtchartcoredialogs.h"

#include "chartcore/dialogs/formselecttrain.h"
#include "chartcore/dialogs/formsubcarassignment.h"

namespace velmarik {

std::optional<int> QtChartCoreDialogs::SelectTrain(const std::vector<TrainItem*>& trains) {
    FormSelectTrain form(trains, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.SelectedIndex();
}

std::optional<SubCarAssignment> QtChartCoreDialogs::AssignSubCars(const TrainItem& t1, const TrainItem& t2,
                                                                 const CarManagementInfo& rosters,
                                                                 const TrainSplitMergeInfo& splitmerge) {
    FormSubCarAssignment form(t1, t2, rosters, splitmerge, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return SubCarAssignment{form.nSelectedCarIndex1, form.nSelectedCarIndex2};
}

}  // namespace velmarik
