// Operations: the automatic-train settings and generation, vehicle rosters with the box diagram,
// and split/merge information.
#pragma once

#include <vector>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class OperationCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    void UpdateMenus() override;

    // The commands, as the menus call them.
    void ModifyAutoTrainSetting();
    void ModifyAutoLineSetting();
    // Opens the input dialog and generates one train of the grid tab's direction (down on the
    // diagram tab) on the line of the station selected on the diagram (the main line otherwise).
    void AddAutomaticTrain();
    void ModifyCarManagementInfo();
    void ViewTrainHandling();
    void ViewTrainSplitMerge();
    void EditTrainSplitMergeFromDiagram();
    void EditTrainSplitMergeFromTimetable();

private:
    // Rosters and split/merge entries are drawn on the diagram.
    CommandEffect AfterRostersChanged();

    std::vector<QAction*> actions_;
};

}  // namespace velmarik
