// The route: lines and stations, and the track-layout drawings.
#pragma once

#include "apps/velmarik/commands/commandgroup.h"

namespace velmarik {

class RouteCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
};

}  // namespace velmarik
