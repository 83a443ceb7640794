#include "apps/velmarik/commands/routecommands.h"

#include <QMenu>

#include "apps/velmarik/mainwindow.h"

namespace velmarik {

void RouteCommands::Install() {
    // Listed so that users find them, disabled until their dialogs exist.
    QMenu* settings = window_.Menu(EditorMenu::Settings);
    window_.AddUnavailable(settings, "路線の編集...");
    window_.AddUnavailable(settings, "駅の編集...");
}

}  // namespace velmarik
