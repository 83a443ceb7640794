/*
 * Adds the bulk timetable tools to the train menu and translates what the facade returns into an
 * effect for the host. Tools that change times or numbers of selected trains share
 * RunOnSelectedTrains, which reports just the changed trains. Tools that reorder, create or import
 * trains report the whole train list, since positions in it may shift. Most of them need a
 * timetable tab for their direction; sorting at a station picked on the diagram handles both
 * directions, and counting needs just an open diagram.
 */
#include "apps/velmarik/commands/timetabletoolcommands.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <algorithm>
#include <set>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

void TimetableToolCommands::Install() {
    QMenu* train = window_.Menu(EditorMenu::Train);
    // Creates and binds an action but does not record it. The caller has to put it into
    // gridActions_ or diagramActions_, or UpdateMenus will not reach it.
    auto add = [this, train](const char* name, const char* text, void (TimetableToolCommands::*command)()) {
        QAction* a = train->addAction(Q(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return a;
    };
    QAction* shift = add("actionAllTimeModification", "時刻の一括変更...", &TimetableToolCommands::AllTimeModification);
    QAction* order = add("actionAllTrainModification", "列車の並べ替え...", &TimetableToolCommands::AllTrainModification);
    QAction* orderAtStation = add("actionAllTrainSequenceOnStation", "駅での列車の並べ替え...",
                                  &TimetableToolCommands::AllTrainSequenceOnStation);
    QAction* pattern = add("actionPatternDiagram", "パターンダイヤ...", &TimetableToolCommands::PatternDiagram);
    QAction* numbering = add("actionAutoTrainID", "列車番号の自動設定...", &TimetableToolCommands::AutoTrainID);
    QAction* import = add("actionCSVTrainImport", "CSV取込...", &TimetableToolCommands::CSVTrainImport);
    QAction* count = add("actionTrainCount", "列車本数の集計...", &TimetableToolCommands::TrainCount);
    // These act on one direction and are enabled on a timetable tab only. Counting takes no
    // direction, so it is kept apart and stays available on the diagram tab.
    gridActions_ = {shift, order, orderAtStation, pattern, numbering, import};
    diagramActions_ = {count};

    // The commands on the grid's selection go into the grid's menu as well.
    QMenu* grid = window_.GridContextMenu();
    grid->addSeparator();
    for (QAction* a : {shift, pattern, numbering}) grid->addAction(a);

    window_.ActivateContextItem(2, [this] { TrainSequenceOnThisStation(); });
}

// Depends on the current tab as well as on the open diagram, so it has to run again after a change
// of tab for the states to be right.
void TimetableToolCommands::UpdateMenus() {
    const bool open = window_.HasDiagram();
    const bool grid = open && window_.CurrentGridDirection().has_value();
    for (QAction* a : gridActions_) a->setEnabled(grid);
    for (QAction* a : diagramActions_) a->setEnabled(open);
}

// The command returns the indexes of the trains it changed, counted within the given direction, or
// no value when nothing was done. An empty list is different from no value: it still gives a
// Trains effect.
void TimetableToolCommands::RunOnSelectedTrains(const char* stepName, const SelectedTrainsCommand& command) {
    const auto dir = window_.CurrentGridDirection();
    if (!dir || !window_.HasDiagram()) return;
    window_.RunCommand(Q(stepName), [&] {
        auto changed = command(window_.Core(), *dir, qt::QtTimetableGrid(*window_.Grid(*dir)));
        if (!changed) return CommandEffect::Nothing();
        // Numbering lists a train twice when it first gave its number away and then got one.
        std::sort(changed->begin(), changed->end());
        // unique drops neighbouring duplicates only, which is why the list is sorted first: 5, 2,
        // 5 becomes 2, 5, 5 and then 2, 5.
        changed->erase(std::unique(changed->begin(), changed->end()), changed->end());
        return CommandEffect::Trains(*dir, *changed);
    });
}

void TimetableToolCommands::AllTimeModification() {
    RunOnSelectedTrains("時刻の一括変更", [](ChartCoreInterface& core, bool bIsDown, const ITimetableGrid& grid) {
        return core.OnAllTimeModification(bIsDown, grid);
    });
}

void TimetableToolCommands::AllTrainModification() {
    const auto dir = window_.CurrentGridDirection();
    if (!dir || !window_.HasDiagram()) return;
    // The dialog gets the direction but no grid, so the reordering does not depend on the selected
    // columns.
    window_.RunCommand(Q("列車の並べ替え"), [&] {
        return window_.Core().OnAllTrainModification(*dir) ? CommandEffect::TrainList() : CommandEffect::Nothing();
    });
}

void TimetableToolCommands::AllTrainSequenceOnStation() {
    const auto dir = window_.CurrentGridDirection();
    if (!dir || !window_.HasDiagram()) return;
    window_.RunCommand(Q("駅での列車の並べ替え"), [&] {
        return window_.Core().OnAllTrainSequenceOnStation(*dir) ? CommandEffect::TrainList()
                                                                : CommandEffect::Nothing();
    });
}

void TimetableToolCommands::TrainSequenceOnThisStation() {
    const DiagramSelection& sel = window_.Diagram()->Selection();
    // The order is defined by one station, so none or several selected stations leave the trains
    // as they are.
    if (sel.stations.size() != 1) return;
    // Copied because sel refers to the diagram's live selection, which may change while the
    // command runs.
    const std::string station = sel.stations.front();
    // The diagram shows both directions: both are put in departure order at the station.
    window_.RunCommand(Q("この駅での列車の並べ替え"), [&] {
        // The results of both calls are ignored and the train list is refreshed in any case, even
        // if the order was already right.
        window_.Core().OnAllTrainSequenceOnStation(true, station);
        window_.Core().OnAllTrainSequenceOnStation(false, station);
        return CommandEffect::TrainList();
    });
}

void TimetableToolCommands::PatternDiagram() {
    const auto dir = window_.CurrentGridDirection();
    if (!dir || !window_.HasDiagram()) return;
    window_.RunCommand(Q("パターンダイヤ"), [&] {
        // The facade returns how many trains it created; zero, as after a cancelled dialog,
        // reports no change.
        const int created = window_.Core().OnPatternDiagram(*dir, qt::QtTimetableGrid(*window_.Grid(*dir)));
        return created > 0 ? CommandEffect::TrainList() : CommandEffect::Nothing();
    });
}

void TimetableToolCommands::AutoTrainID() {
    RunOnSelectedTrains("列車番号の自動設定", [](ChartCoreInterface& core, bool bIsDown, const ITimetableGrid& grid) {
        return core.OnAutoTrainID(bIsDown, grid);
    });
}

void TimetableToolCommands::CSVTrainImport() {
    const auto dir = window_.CurrentGridDirection();
    if (!dir || !window_.HasDiagram()) return;
    window_.RunCommand(Q("CSV取込"), [&] {
        // The dialog hands back the numbers it read even when the import stopped; what counts is
        // whether trains came in (taking over a number replaces a train, maybe of the other
        // direction).
        const TrainInfo& trains = window_.Core().GetTrainInfo();
        // Remembers which train objects exist before the import. They are compared by address and
        // not read through this set, so a train the import has removed does no harm here.
        std::set<const TrainItem*> before;
        for (bool down : {true, false})
            for (const auto& t : trains.GetTrains(down)) before.insert(t.get());
        window_.Core().OnCSVImport(*dir);
        // A single train that was not there before is enough. Comparing counts would miss a
        // replacement: one train out and one in leaves the number the same.
        for (bool down : {true, false})
            for (const auto& t : trains.GetTrains(down))
                if (!before.contains(t.get())) return CommandEffect::TrainList();
        return CommandEffect::Nothing();
    });
}

// Runs outside RunCommand because counting has no effect to report to the host.
void TimetableToolCommands::TrainCount() {
    if (!window_.HasDiagram()) return;
    window_.Core().OnCountTrain();
}

}  // namespace velmarik
