/*
 * Adds the operation commands to the settings, train and context menus and passes them on to the
 * facade or, for an automatic train, to the generator. Commands that may edit go through
 * RunCommand, whose lambda returns the effect the host should apply. Roster and split/merge edits
 * redraw the diagram themselves through AfterRostersChanged and then report no further effect.
 * Commands started from a timetable take their direction from the current tab, while those started
 * from the diagram take its selection.
 */
#include "apps/velmarik/commands/operationcommands.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "runaudit/runauditinterface.h"
#include "chartcore/dialogs/formautomatictrain.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/automatictraingeneration.h"
#include "editorcore/timetablegridlayout.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

void OperationCommands::Install() {
    // Creates an action, binds it to a member function and records it in actions_, so that
    // UpdateMenus enables or disables it with the others. An action made without this helper would
    // miss that update.
    auto add = [this](QMenu* menu, const char* name, const char* text, void (OperationCommands::*command)()) {
        QAction* a = menu->addAction(Q(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        actions_.push_back(a);
        return a;
    };
    QMenu* settings = window_.Menu(EditorMenu::Settings);
    add(settings, "actionAutoTrainSetting", "自動列車設定...", &OperationCommands::ModifyAutoTrainSetting);
    add(settings, "actionAutoLineSetting", "線区設定...", &OperationCommands::ModifyAutoLineSetting);
    add(settings, "actionCarManagementInfo", "車両運用の一覧...", &OperationCommands::ModifyCarManagementInfo);
    add(settings, "actionTrainHandling", "車両運用の箱ダイヤ...", &OperationCommands::ViewTrainHandling);
    add(settings, "actionViewTrainSplitMerge", "分割/併合状況...", &OperationCommands::ViewTrainSplitMerge);
    QMenu* train = window_.Menu(EditorMenu::Train);
    add(train, "actionAddAutomaticTrain", "自動列車の追加...", &OperationCommands::AddAutomaticTrain);
    QMenu* grid = window_.GridContextMenu();
    grid->addSeparator();
    add(grid, "actionTrainSplitMergeFromTimetable", "分割/併合情報...",
        &OperationCommands::EditTrainSplitMergeFromTimetable);
    // The diagram has an entry of its own because it works on the selected trains instead of a
    // grid. It is not in actions_, so UpdateMenus leaves it alone.
    window_.ActivateContextItem(8, [this] { EditTrainSplitMergeFromDiagram(); });
}

void OperationCommands::UpdateMenus() {
    const bool open = window_.HasDiagram();
    for (QAction* a : actions_) a->setEnabled(open);
}

// The rebuild is done here, inside the running command, which is why the host is then asked for
// nothing more.
CommandEffect OperationCommands::AfterRostersChanged() {
    window_.Diagram()->Rebuild();
    return CommandEffect::Nothing();
}

// No effect is reported whether the dialog was accepted or cancelled, because the facade's result
// is not looked at.
void OperationCommands::ModifyAutoTrainSetting() {
    if (!window_.HasDiagram()) return;
    window_.RunCommand(Q("自動列車設定"), [this] {
        window_.Core().OnModifyAutoTrainSetting();
        return CommandEffect::Nothing();
    });
}

void OperationCommands::ModifyAutoLineSetting() {
    if (!window_.HasDiagram()) return;
    window_.RunCommand(Q("線区設定"), [this] {
        // Rebuilds after a cancelled dialog too, since the result is not looked at; that costs one
        // redraw.
        window_.Core().OnModifyAutoLineSetting();
        // The siding stations drawn in red follow the settings.
        window_.Diagram()->Rebuild();
        return CommandEffect::Nothing();
    });
}

void OperationCommands::AddAutomaticTrain() {
    if (!window_.HasDiagram()) return;
    ChartCoreInterface& core = window_.Core();
    AutomaticTrainRequest request;
    // The diagram tab has no grid direction, and true stands for down.
    request.bIsDown = window_.CurrentGridDirection().value_or(true);
    const DiagramSelection& selection = window_.Diagram()->Selection();
    // Just the first selected station decides the line. A negative answer from the lookup is
    // raised to 0, the same line that is used when no station is selected, so -1 gives 0.
    if (!selection.stations.empty())
        request.nLineID = std::max(core.GetLineIDFromStationName(selection.stations.front()), 0);
    const std::vector<std::string> stnnames =
        AutomaticTrainInfo::GetLineStationNames(core.GetLineInfoList(), request.nLineID);
    // The dialog runs before RunCommand, so cancelling it returns without a command having been
    // started.
    FormAutomaticTrain form(request.bIsDown, core.dgSetting().GetTrainTypes(), stnnames, &window_);
    if (form.exec() != QDialog::Accepted) return;
    request.traintype = form.TrainType();
    request.startstn = form.StartStnName();
    request.endstn = form.EndStnName();
    request.starttime = form.StartTime();
    request.bIsCrossingConsidered = form.IsCrossingConsidered();
    // Declared outside the lambda because the index of the new train is needed once the command is
    // over.
    AutomaticTrainGeneration generated;
    window_.RunCommand(Q("自動列車の追加"), [&] {
        // The laid train is checked against every other train by the crossing analysis (urban
        // thresholds, as the analyses' own default); a conflict it still has is reported.
        const std::unique_ptr<IAutoTrainCheck> check = window_.Audit().CreateTrainCrossingCheck(true);
        generated = GenerateAutomaticTrain(core, request, window_.Messages(), check.get());
        return generated.added ? CommandEffect::TrainList() : CommandEffect::Nothing();
    });
    if (!generated.added) return;
    // The new train is selected on the diagram and current in its timetable.
    TrainItem* added = core.GetTrainInfo().GetTrain(request.bIsDown, generated.index);
    DiagramSelection picked;
    picked.trains = {added};
    window_.Diagram()->SetSelection(std::move(picked));
    QTableView* view = window_.Grid(request.bIsDown);
    // The grid has other columns in front of the trains, so the train with index 3 is at column 3
    // plus the offset. Row 0 merely gives the current cell a place in that column.
    view->setCurrentIndex(view->model()->index(0, generated.index + TimetableGridLayout::kTrainColumnOffset));
}

void OperationCommands::ModifyCarManagementInfo() {
    if (!window_.HasDiagram()) return;
    window_.RunCommand(Q("車両運用の一覧"), [this] {
        if (window_.Core().OnModifyCarManagementInfo() != DialogResult::OK) return CommandEffect::Nothing();
        return AfterRostersChanged();
    });
}

// Called directly instead of through RunCommand, as there is no effect to report; the same holds
// for ViewTrainSplitMerge.
void OperationCommands::ViewTrainHandling() {
    if (window_.HasDiagram()) window_.Core().ViewTrainHandling();
}

void OperationCommands::ViewTrainSplitMerge() {
    if (window_.HasDiagram()) window_.Core().ViewTrainSplitMerge();
}

void OperationCommands::EditTrainSplitMergeFromDiagram() {
    // A copy, so the list handed to the dialog stays the same even if the diagram's selection
    // changes before the command ends.
    const std::vector<TrainItem*> selected = window_.Diagram()->Selection().trains;
    window_.RunCommand(Q("分割/併合情報"), [&] {
        if (window_.Core().OnEditTrainSplitMergeFromDiagram(&selected) != DialogResult::OK)
            return CommandEffect::Nothing();
        return AfterRostersChanged();
    });
}

void OperationCommands::EditTrainSplitMergeFromTimetable() {
    const auto dir = window_.CurrentGridDirection();
    // On the diagram tab there is no grid to read the selection from, so the command does nothing
    // there.
    if (!dir || !window_.HasDiagram()) return;
    window_.RunCommand(Q("分割/併合情報"), [&] {
        // Wraps the grid of the current direction so that the facade can read it as a timetable
        // grid. It is built inside the command and lives just for this call.
        const qt::QtTimetableGrid grid(*window_.Grid(*dir));
        if (window_.Core().OnEditTrainSplitMergeFromTimetable(*dir, grid) != DialogResult::OK)
            return CommandEffect::Nothing();
        return AfterRostersChanged();
    });
}

}  // namespace velmarik
