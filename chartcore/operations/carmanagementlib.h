// The roster worker of the facade: holds the rosters and the split/merge information, runs the
// connect command and the clean-ups that keep rosters consistent with trains and stations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/operationdialogs.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

class ExternalFuncLib;

class CarManagementLib {
public:
    explicit CarManagementLib(const ExternalFuncLib* funcLib = nullptr) : funcLib_(funcLib) {}

    CarManagementInfo& CarMgmtInfo() { return carmgmtinfo_; }
    const CarManagementInfo& CarMgmtInfo() const { return carmgmtinfo_; }
    TrainSplitMergeInfo& TrnSplitMergeInfo() { return trnsplitmergeinfo_; }
    const TrainSplitMergeInfo& TrnSplitMergeInfo() const { return trnsplitmergeinfo_; }

    // The connect command for the two trains chosen on the diagram.
    bool AddCarManagementInfo(const std::vector<TrainItem*>& trains, IMessageBox& messages,
                              CarManagementDialogs& dialogs);
    // Drops split/merge entries whose stations are gone, then re-tests the trains' connections.
    void CleanupUnnecessaryInfo(const TrainInfo& trains, const std::vector<TrainItem*>& targets,
                                const std::vector<std::string>& allStnNames);
    // The same for trains of one direction by index (all of them when no indexes are given).
    void CleanupUnnecessaryInfo(const TrainInfo& trains, bool bIsDown, const std::optional<std::vector<int>>& ids,
                                const std::vector<std::string>& allStnNames);
    // Opens the split/merge editor; on OK the train's entry takes the edited copy.
    DialogResult OnModifyTrainSplitMergeInfo(const TrainItem& train, const TrainInfo& trains, const LineList& lines,
                                             const ExternalFuncLib& funcLib, CarManagementDialogs& dialogs);
    void ViewTrainSplitMerge(const TrainInfo& trains, CarManagementDialogs& dialogs) const;

    const ExternalFuncLib* FuncLib() const { return funcLib_; }

private:
    const ExternalFuncLib* funcLib_ = nullptr;
    CarManagementInfo carmgmtinfo_;
    TrainSplitMergeInfo trnsplitmergeinfo_;
};

}  // namespace velmarik
