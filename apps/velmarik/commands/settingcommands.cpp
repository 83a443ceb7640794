/*
 * Connects the setting and train-property commands to the menus and works out how much of the
 * window has to be refreshed after each edit. The three setting dialogs report a change of the
 * whole diagram. Train edits report the narrowest effect that still covers them: the changed
 * trains of one direction, or the whole train list when a number changed or both directions are
 * involved. The train commands read the grid of the current tab and fall back to the diagram's
 * selection when that tab has no direction.
 */
#include "apps/velmarik/commands/settingcommands.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoredialogs.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {

constexpr const char* kNoTrainSelected = "列車が選択されていません";

// The numbers of the trains, to see whether an edit renamed one (rosters follow numbers).
std::vector<std::string> IDsOf(const std::vector<TrainItem*>& trains) {
    // Keeps the order of the trains, so two lists taken from the same selection can be compared
    // position by position.
    std::vector<std::string> ids;
    for (const TrainItem* t : trains) ids.push_back(t->ID());
    return ids;
}

}  // namespace

void SettingCommands::Install() {
    // Creates an action, binds it to a member function and records it in actions_, from which
    // UpdateMenus sets the enabled state. It returns the action so that a second menu can share
    // it.
    auto make = [this](QMenu* menu, const char* name, const char* text, void (SettingCommands::*command)()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        actions_.push_back(a);
        return a;
    };
    QMenu* settings = window_.Menu(EditorMenu::Settings);
    make(settings, "actionModifyTrainSetting", "列車種別の設定...", &SettingCommands::ModifyTrainSetting);
    make(settings, "actionModifyDiagramSetting", "ダイヤグラム設定...", &SettingCommands::ModifyDiagramSetting);
    make(settings, "actionModifyTimetableSetting", "時刻表設定...", &SettingCommands::ModifyTimetableSetting);
    QMenu* train = window_.Menu(EditorMenu::Train);
    QAction* modifyTrain = make(train, "actionModifyTrain", "列車情報の変更...", &SettingCommands::ModifyTrain);
    QAction* toOther = make(train, "actionToOtherLineSetting", "直通設定...", &SettingCommands::ToOtherLineSetting);

    // The same train commands on the timetable grids' menu.
    QMenu* grid = window_.GridContextMenu();
    grid->addSeparator();
    // The same action objects are used as in the train menu, so enabling or disabling one takes
    // effect in both places.
    grid->addAction(modifyTrain);
    grid->addAction(toOther);

    window_.ActivateContextItem(4, [this] { ModifyTrainFromDiagram(); });
    window_.ActivateContextItem(5, [this] { ToOtherTrainFromDiagram(); });
}

void SettingCommands::UpdateMenus() {
    const bool open = window_.HasDiagram();
    for (QAction* a : actions_) a->setEnabled(open);
}

void SettingCommands::ModifyTrainSetting() {
    if (!window_.HasDiagram()) return;
    window_.RunCommand(QString::fromUtf8("列車種別の設定"), [this] {
        return window_.Core().OnModifyTrainSetting() == DialogResult::OK ? CommandEffect::Diagram()
                                                                         : CommandEffect::Nothing();
    });
}

void SettingCommands::ModifyDiagramSetting() {
    if (!window_.HasDiagram()) return;
    window_.RunCommand(QString::fromUtf8("ダイヤグラム設定"), [this] {
        return window_.Core().OnModifyDiagramSetting() == DialogResult::OK ? CommandEffect::Diagram()
                                                                           : CommandEffect::Nothing();
    });
}

void SettingCommands::ModifyTimetableSetting() {
    if (!window_.HasDiagram()) return;
    window_.RunCommand(QString::fromUtf8("時刻表設定"), [this] {
        return window_.Core().OnModifyTimetableSetting() ? CommandEffect::Diagram() : CommandEffect::Nothing();
    });
}

void SettingCommands::ModifyTrain() {
    if (!window_.HasDiagram()) return;
    const auto dir = window_.CurrentGridDirection();
    // No direction means the diagram tab is shown, so its selected trains are edited instead.
    if (!dir) {
        ModifyTrainFromDiagram();
        return;
    }
    window_.RunCommand(QString::fromUtf8("列車情報の変更"), [this, dir] {
        const TrainInfo& trains = window_.Core().GetTrainInfo();
        // The numbers are copied before the dialog opens. The trains reference sees the state
        // after the edit, so asking it again below shows whether a number changed.
        const std::vector<std::string> before = trains.GetTrainIDs();
        const auto changed = window_.Core().OnModifyTrain(*dir, qt::QtTimetableGrid(*window_.Grid(*dir)));
        if (!changed) return CommandEffect::Nothing();
        // A new number may have ended roster runs: their drawing goes with them.
        if (trains.GetTrainIDs() != before) return CommandEffect::TrainList();
        // With the numbers unchanged it is enough to refresh the trains the facade listed for this
        // direction.
        return CommandEffect::Trains(*dir, *changed);
    });
}

void SettingCommands::ToOtherLineSetting() {
    if (!window_.HasDiagram()) return;
    const auto dir = window_.CurrentGridDirection();
    if (!dir) {
        ToOtherTrainFromDiagram();
        return;
    }
    window_.RunCommand(QString::fromUtf8("直通設定"), [this, dir] {
        const auto changed = window_.Core().OnToOtherLineSetting(*dir, qt::QtTimetableGrid(*window_.Grid(*dir)));
        return changed ? CommandEffect::Trains(*dir, *changed) : CommandEffect::Nothing();
    });
}

void SettingCommands::ModifyTrainFromDiagram() {
    if (!window_.HasDiagram()) return;
    // A copy, because the same trains are needed in the same order before and after the dialog,
    // whatever happens to the diagram's selection meanwhile.
    const std::vector<TrainItem*> selected = window_.Diagram()->Selection().trains;
    window_.RunCommand(QString::fromUtf8("列車情報の変更"), [this, &selected] {
        // The outcome is judged by comparing properties, not by the facade's answer: a dialog
        // accepted without a change counts as no edit. Entry i belongs to selected[i].
        std::vector<TrainProperties> before;
        for (const TrainItem* t : selected) before.push_back(TrainProperties::FromTrain(*t));
        const std::vector<std::string> ids = IDsOf(selected);
        // The trains have to be edited in place here, since the pointers in selected are read
        // again below.
        window_.Core().OnModifyTrainFromDiagram(&selected);
        bool changed = false;
        // One differing train is enough. With an empty selection the loop does not run, and the
        // command reports nothing.
        for (std::size_t i = 0; i < selected.size(); ++i)
            changed = changed || !(TrainProperties::FromTrain(*selected[i]) == before[i]);
        if (!changed) return CommandEffect::Nothing();
        // Checked before the narrower effect because rosters refer to trains by number, so a
        // renumbering reaches beyond the selected trains.
        if (IDsOf(selected) != ids) return CommandEffect::TrainList();
        return EffectForTrains(selected);
    });
}

void SettingCommands::ToOtherTrainFromDiagram() {
    if (!window_.HasDiagram()) return;
    const std::vector<TrainItem*> selected = window_.Diagram()->Selection().trains;
    // Reported before RunCommand, so an empty selection starts no command.
    if (selected.empty()) {
        window_.Messages().ShowError(kNoTrainSelected);
        return;
    }
    window_.RunCommand(QString::fromUtf8("直通設定"), [this, &selected] {
        return window_.Core().OnToOtherTrainContextMenu(selected) ? EffectForTrains(selected)
                                                                  : CommandEffect::Nothing();
    });
}

// A Trains effect covers a single direction. Down trains at 4 and 7 give that direction with
// indexes 4 and 7, while one down and one up train widen the effect to the whole train list.
CommandEffect SettingCommands::EffectForTrains(const std::vector<TrainItem*>& trains) const {
    if (trains.empty()) return CommandEffect::Nothing();
    const TrainInfo& info = window_.Core().GetTrainInfo();
    std::vector<int> indexes;
    for (const TrainItem* t : trains) {
        if (t->IsDown() != trains.front()->IsDown()) return CommandEffect::TrainList();
        const int index = info.GetTrainID(t->IsDown(), t);
        // A train not found in its direction's list has a negative index and is left out, as it
        // has no column to refresh.
        if (index >= 0) indexes.push_back(index);
    }
    return CommandEffect::Trains(trains.front()->IsDown(), indexes);
}

}  // namespace velmarik
