// The analyses.
#pragma once

#include "apps/velmarik/commands/commandgroup.h"

namespace velmarik {

class AnalysisCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
};

}  // namespace velmarik
