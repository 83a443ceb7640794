// Train kinds, train properties, through-running, and the diagram and timetable settings.
#pragma once

#include "apps/velmarik/commands/commandgroup.h"

namespace velmarik {

class SettingCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
};

}  // namespace velmarik
