// Train kinds, train properties, through-running, and the diagram and timetable settings.
#pragma once

#include <vector>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class TrainItem;

class SettingCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    void UpdateMenus() override;

    // The commands, as the menus call them. The train commands work on the grid of the tab
    // shown, or on the trains selected in the diagram.
    void ModifyTrainSetting();
    void ModifyDiagramSetting();
    void ModifyTimetableSetting();
    void ModifyTrain();
    void ToOtherLineSetting();
    void ModifyTrainFromDiagram();
    void ToOtherTrainFromDiagram();

private:
    // What changing the properties of these trains asks of the host.
    CommandEffect EffectForTrains(const std::vector<TrainItem*>& trains) const;

    std::vector<QAction*> actions_;
};

}  // namespace velmarik
