/*
 * Offers the route dialogs in the settings menu and on the diagram's context menu and turns their
 * outcome into an effect for the host. Editing lines or stations runs through RunCommand and
 * reports a change of the whole diagram when the dialog ends with OK, otherwise nothing. The
 * station drawing is opened directly, as it reports no effect.
 */
#include "apps/velmarik/commands/routecommands.h"

#include <QAction>
#include <QMenu>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

void RouteCommands::Install() {
    QMenu* settings = window_.Menu(EditorMenu::Settings);
    editLines_ = settings->addAction(QString::fromUtf8("路線の編集..."));
    editLines_->setObjectName("actionEditLines");
    connect(editLines_, &QAction::triggered, this, [this] { EditLines(); });
    editStations_ = settings->addAction(QString::fromUtf8("駅の編集..."));
    editStations_->setObjectName("actionEditStations");
    connect(editStations_, &QAction::triggered, this, [this] { EditStations(); });

    // Opens the same station dialog as the settings menu; the station picked on the diagram is not
    // passed on.
    window_.ActivateContextItem(0, [this] { EditStations(); });
    window_.ActivateContextItem(1, [this] { ShowStationDrawing(); });
}

// Install has to run first, since both pointers are null until then.
void RouteCommands::UpdateMenus() {
    const bool open = window_.HasDiagram();
    editLines_->setEnabled(open);
    editStations_->setEnabled(open);
}

// A cancelled dialog leaves the route as it was; the facade has rebuilt its station cache and
// derived stations from the same lines either way.
void RouteCommands::EditLines() {
    window_.RunCommand(QString::fromUtf8("路線の編集"), [this] {
        return window_.Core().OnEditLines() == DialogResult::OK ? CommandEffect::Diagram() : CommandEffect::Nothing();
    });
}

void RouteCommands::EditStations() {
    window_.RunCommand(QString::fromUtf8("駅の編集"), [this] {
        return window_.Core().OnEditStations() == DialogResult::OK ? CommandEffect::Diagram()
                                                                   : CommandEffect::Nothing();
    });
}

// Needs exactly one selected station; with none or several it does nothing, as there would be no
// single layout to show.
void RouteCommands::ShowStationDrawing() {
    const DiagramSelection& selection = window_.Diagram()->Selection();
    if (selection.stations.size() != 1) return;
    const std::string& name = selection.stations.front();
    const StationItem* station = window_.Core().GetStationFromName(name);
    // A name the facade cannot resolve gives a null station, and the dialog then starts with an
    // empty drawing path.
    window_.Core().OnConfirmStationDrawing(name, station ? station->LinkedDrawingPath() : std::string());
}

}  // namespace velmarik
