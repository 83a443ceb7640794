// A group of the editor's commands, by area. Each group places its actions into the window's
// menus and runs every command through MainWindow::RunCommand, which is the one place that does
// the host duties afterwards (what to redraw, TempChartCore) and records the undo step.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace velmarik {

class MainWindow;

// What a command changed, which decides the host duties after it.
struct CommandEffect {
    enum class Kind {
        None,       // nothing changed (cancelled, refused, or only shown)
        Trains,     // the times or properties of the listed trains of one direction
        TrainList,  // trains were added, removed, merged or reordered
        Diagram,    // the route, stations, kinds or settings: everything is derived anew
    };
    Kind kind = Kind::None;
    bool bIsDown = true;
    std::vector<int> indexes;

    static CommandEffect Nothing() { return {}; }
    static CommandEffect Trains(bool bIsDown, std::vector<int> indexes) {
        return {Kind::Trains, bIsDown, std::move(indexes)};
    }
    static CommandEffect TrainList() { return {Kind::TrainList, true, {}}; }
    static CommandEffect Diagram() { return {Kind::Diagram, true, {}}; }
};

class CommandGroup : public QObject {
public:
    explicit CommandGroup(MainWindow& window) : QObject(nullptr), window_(window) {}
    // Places the group's actions into the window's menus; called once, after the window's own.
    virtual void Install() = 0;
    // Called whenever the window updates its menus (tab switch, open, close, after a command).
    virtual void UpdateMenus() {}

protected:
    MainWindow& window_;
};

}  // namespace velmarik
