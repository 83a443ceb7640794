// Operations: the automatic-train settings and generation, vehicle rosters with the
// box diagram, and split/merge information.
#pragma once

#include "apps/velmarik/commands/commandgroup.h"

namespace velmarik {

class OperationCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
};

}  // namespace velmarik
