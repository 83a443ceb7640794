// The timetable tools: CSV train import and train count, the bulk time shift, train
// order, pattern timetables and automatic numbering.
#pragma once

#include "apps/velmarik/commands/commandgroup.h"

namespace velmarik {

class TimetableToolCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
};

}  // namespace velmarik
