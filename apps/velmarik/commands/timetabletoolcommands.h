// The timetable tools: CSV train import and train count, the bulk time shift, train
// order, pattern timetables and automatic numbering.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class ChartCoreInterface;
class ITimetableGrid;

class TimetableToolCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    // The commands that work on a direction are offered while a timetable is shown.
    void UpdateMenus() override;

private:
    // A command on the grid's selection that gives back the trains it changed.
    using SelectedTrainsCommand =
        std::function<std::optional<std::vector<int>>(ChartCoreInterface&, bool bIsDown, const ITimetableGrid&)>;
    void RunOnSelectedTrains(const char* stepName, const SelectedTrainsCommand& command);
    void AllTimeModification();
    void AllTrainModification();
    void AllTrainSequenceOnStation();
    void TrainSequenceOnThisStation();
    void PatternDiagram();
    void AutoTrainID();
    void CSVTrainImport();
    void TrainCount();

    std::vector<QAction*> gridActions_;
    std::vector<QAction*> diagramActions_;
};

}  // namespace velmarik
