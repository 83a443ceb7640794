/*
 * Joins two chosen trains in the vehicle rosters and keeps rosters and split/merge entries in step
 * with trains and stations. The connect command settles a consist index for each train, turns away
 * a pair that is already joined and hands the rest to the roster object. Both clean-ups end in the
 * same two steps on the shared split/merge entries. Editing works on a copy, which is read back
 * only on OK.
 */
#include "chartcore/operations/carmanagementlib.h"

#include "chartcore/model/trainitem.h"

namespace velmarik {

bool CarManagementLib::AddCarManagementInfo(const std::vector<TrainItem*>& trains, IMessageBox& messages,
                                            CarManagementDialogs& dialogs) {
    if (trains.size() != 2 || !trains[0] || !trains[1]) return false;
    TrainItem* t1 = trains[0];
    TrainItem* t2 = trains[1];
    int k1 = -1;
    int k2 = -1;
    // The chooser opens as soon as one of the trains has sub-consists; otherwise both indexes stay
    // -1, the basic consist.
    if (trnsplitmergeinfo_.FindSubCars(t1->ID()) || trnsplitmergeinfo_.FindSubCars(t2->ID())) {
        const std::optional<SubCarAssignment> chosen = dialogs.AssignSubCars(*t1, *t2, carmgmtinfo_, trnsplitmergeinfo_);
        if (!chosen) return false;
        k1 = chosen->nSelectedCarIndex1;
        k2 = chosen->nSelectedCarIndex2;
    }
    if (carmgmtinfo_.IsAlreadyConnected(t1, t2, k1, k2)) {
        messages.Show(kAlreadyConnectedMessage, kAlreadyConnectedCaption, MessageButtons::OK, MessageIcon::Information);
        return false;
    }
    return carmgmtinfo_.AddCarManagementInfo(trains, k1, k2, trnsplitmergeinfo_, messages);
}

void CarManagementLib::CleanupUnnecessaryInfo(const TrainInfo& trains, const std::vector<TrainItem*>& targets,
                                              const std::vector<std::string>& allStnNames) {
    // Entries go first, because the roster test after it reads the split/merge information and
    // must not see sub-consists at vanished stations.
    trnsplitmergeinfo_.CleanupUnnecessaryInfo(allStnNames);
    carmgmtinfo_.CleanupUnnecessaryInfo(trains, targets, trnsplitmergeinfo_);
}

void CarManagementLib::CleanupUnnecessaryInfo(const TrainInfo& trains, bool bIsDown,
                                              const std::optional<std::vector<int>>& ids,
                                              const std::vector<std::string>& allStnNames) {
    const TrainList& list = trains.GetTrains(bIsDown);
    std::vector<TrainItem*> targets;
    // An empty index list is not the same as none: the first re-tests no train, the second the
    // whole direction.
    if (ids) {
        for (int i : *ids)
            if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<std::size_t>(i)])
                targets.push_back(list[static_cast<std::size_t>(i)].get());
    } else {
        for (const auto& t : list)
            if (t) targets.push_back(t.get());
    }
    CleanupUnnecessaryInfo(trains, targets, allStnNames);
}

DialogResult CarManagementLib::OnModifyTrainSplitMergeInfo(const TrainItem& train, const TrainInfo& trains,
                                                           const LineList& lines, const ExternalFuncLib& funcLib,
                                                           CarManagementDialogs& dialogs) {
    TrainSplitMergeInfo copy;
    copy.CopyAllItems(trnsplitmergeinfo_);
    const DialogResult result = dialogs.EditTrainSplitMerge(train, trains, lines, funcLib, copy);
    // Only this train's entry is read back, so changes to other trains in the copy are dropped.
    if (result == DialogResult::OK) trnsplitmergeinfo_.CopyAllItemsOnThisTrain(train, copy);
    return result;
}

void CarManagementLib::ViewTrainSplitMerge(const TrainInfo& trains, CarManagementDialogs& dialogs) const {
    dialogs.ViewTrainSplitMerge(trains, trnsplitmergeinfo_);
}

}  // namespace velmarik
