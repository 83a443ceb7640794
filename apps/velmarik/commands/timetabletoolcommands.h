// The timetable tools: CSV train import and train count, the bulk time shift, train
// order, pattern timetables and automatic numbering.
#pragma once

#include <vector>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class TimetableToolCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    // The commands that work on a direction are offered while a timetable is shown.
    void UpdateMenus() override;

private:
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
