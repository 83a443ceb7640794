// The route: lines and stations, and the track-layout drawings.
#pragma once

#include <QString>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class RouteCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    void UpdateMenus() override;

private:
    void EditLines();
    void EditStations();
    // The track layout of the station picked on the diagram, in a window left open.
    void ShowStationDrawing();

    QAction* editLines_ = nullptr;
    QAction* editStations_ = nullptr;
};

}  // namespace velmarik
