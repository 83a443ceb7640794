// The route commands end to end: 駅の編集 and 路線の編集 from the menus on the bundled example and
// on a new diagram, what the grids and the diagram show afterwards, and the track-layout window.
#include "apps/velmarik/commands/routecommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/dialogs/formstationdrawing.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/documentsession.h"
#include "support/editorwindow.h"
#include "utilkit/cp932file.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Both the station dialog and its helpers go through this table: one row per station, the name in
// column 1 and the distance in column 2.
QTableWidget& Grid(QWidget& form) { return *form.findChild<QTableWidget*>("dataGridView1"); }

// In the station dialog: adds a station after the given row (none: appended) and types its
// name and distance.
void AddStation(QWidget& form, std::optional<int> afterRow, const char* name, const char* distance) {
    QTableWidget& grid = Grid(form);
    // AddButton inserts below the current row, so the current cell decides the place. Setting it
    // to (-1, -1) leaves no current cell, and the station goes to the end.
    if (afterRow) grid.setCurrentCell(*afterRow, 1, QItemSelectionModel::ClearAndSelect);
    else grid.setCurrentCell(-1, -1);
    Click(form, "AddButton");
    // Read after the click, because adding moves the current row to the new station; the texts
    // then go into that row whatever its position.
    const int row = grid.currentRow();
    grid.item(row, 1)->setText(QString::fromUtf8(name));
    grid.item(row, 2)->setText(QString::fromUtf8(distance));
}

class RouteCommandsTest : public EditorWindowTest {
protected:
    std::vector<std::string> Names(int line) { return Core().GetLineInfo(line)->GetStationInfo().GetStationNames(); }
};

TEST_F(RouteCommandsTest, AStationAddedInTheDialogIsARowOfBothTimetablesAndOnTheAxis) {
    const std::vector<std::string> before = Names(0);
    ASSERT_GE(before.size(), 2u);
    const float d0 = Core().GetLineInfo(0)->GetStationInfo().GetDistance(0);
    const float d1 = Core().GetLineInfo(0)->GetStationInfo().GetDistance(1);
    // Halfway between the first two stations, for example 0 and 4 give "2.000000", so that the new
    // station must also be drawn between them on the axis.
    const std::string between = std::to_string((d0 + d1) / 2);

    WhenModal([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("駅情報"));
        // Inserted after row 0, the station becomes number 1 in the line, which is the index
        // checked below.
        AddStation(form, 0, "新駅", between.c_str());
        Click(form, "OkButton");
    });
    ASSERT_TRUE(Action("actionEditStations")->isEnabled());
    Action("actionEditStations")->trigger();

    ASSERT_EQ(Names(0).size(), before.size() + 1);
    EXPECT_EQ(Names(0)[1], "新駅");
    EXPECT_TRUE(Core().Modified());
    // FindRow gives a negative value when the station has no such row. The flag true asks for the
    // departure row, false for the arrival row.
    EXPECT_GE(window->GridModel(true)->Layout().FindRow("新駅", true), 0);
    EXPECT_GE(window->GridModel(false)->Layout().FindRow("新駅", true), 0);
    const auto y = window->Diagram()->Drawing().YOfStation("新駅");
    const auto y0 = window->Diagram()->Drawing().YOfStation(before[0]);
    const auto y1 = window->Diagram()->Drawing().YOfStation(before[1]);
    ASSERT_TRUE(y && y0 && y1);
    // Positions on the diagram grow along the line, so the new station lies strictly between its
    // two neighbours.
    EXPECT_GT(*y, *y0);
    EXPECT_LT(*y, *y1);
}

TEST_F(RouteCommandsTest, ARepeatedNameOnOkKeepsTheDialogOpenOnItsEditsToBeCorrected) {
    const std::vector<std::string> before = Names(0);
    auto branch = std::make_unique<LineInfo>();  // the fixture: an empty branch line
    branch->SetName("新支線");
    Core().GetLineInfoList().push_back(std::move(branch));
    // The branch was appended, so the last index is its line number, and it is also its index in
    // LineComboBox.
    const int id = Core().GetLineCount() - 1;
    WhenModal([&](QWidget& form) {
        // Made on the main line before the dialog is switched to the branch. The check on -1 at
        // the end shows that this edit outlives both the switch and the refused OK.
        Grid(form).item(0, 2)->setText("-1");  // an edit on the main line
        form.findChild<QComboBox*>("LineComboBox")->setCurrentIndex(id);
        AddStation(form, std::nullopt, before[1].c_str(), "1");  // a main-line name
        // The repeated name is reported as soon as it is typed, yet it stays in the cell, so OK
        // has to catch it again with a message of its own.
        EXPECT_EQ(messages.Last().text, "駅名が重複しています");
        Click(form, "OkButton");
        EXPECT_EQ(messages.Last().text, "駅名の重複を発見しました：駅名 - " + before[1]);
        ASSERT_TRUE(form.isVisible());
        // Row 0 is the station just added: this branch has no start station, so no junction row
        // comes before it.
        Grid(form).item(0, 1)->setText(QString::fromUtf8("支線駅"));
        Click(form, "OkButton");
        EXPECT_FALSE(form.isVisible()) << messages.Last().text;
        // A way out if OK is refused a second time: the dialog would stay open and trigger() would
        // never return, hanging the run instead of failing it.
        if (form.isVisible()) Click(form, "CancelButton");
    });
    Action("actionEditStations")->trigger();
    EXPECT_EQ(Names(id), std::vector<std::string>{"支線駅"});
    EXPECT_FLOAT_EQ(Core().GetLineInfo(0)->GetStationInfo().GetStationFromName(before[0])->Distance(), -1.0f);
    EXPECT_TRUE(Core().Modified());
}

TEST_F(RouteCommandsTest, ARenamedStationKeepsEveryTrainsTimes) {
    const std::string old = Names(0)[1];
    // Keeps the train pointers together with copies of their times. The rename must keep the train
    // objects in place, as they are used again after the command.
    std::vector<std::pair<TrainItem*, DateTime>> times;
    for (bool bIsDown : {true, false})
        for (const auto& t : Core().GetTrainInfo().GetTrains(bIsDown))
            if (const TimetableItem* e = t->GetTimetableItem(old)) times.emplace_back(t.get(), e->Time());
    // At least one train must have a time at the station, or the loop below would check nothing.
    ASSERT_FALSE(times.empty());
    WhenModal([](QWidget& form) {
        Grid(form).item(1, 1)->setText(QString::fromUtf8("改名駅"));
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    EXPECT_EQ(Names(0)[1], "改名駅");
    for (const auto& [train, time] : times) {
        // The entry must have moved and not been copied: nothing may be left under the old name,
        // and the new name must carry the same time.
        EXPECT_EQ(train->GetTimetableItem(old), nullptr);
        const TimetableItem* e = train->GetTimetableItem("改名駅");
        ASSERT_NE(e, nullptr) << train->ID();
        EXPECT_EQ(e->Time(), time) << train->ID();
    }
    EXPECT_GE(window->GridModel(true)->Layout().FindRow("改名駅", true), 0);
}

TEST_F(RouteCommandsTest, ACancelledStationDialogTakesNothingOver) {
    const std::vector<std::string> before = Names(0);
    WhenModal([&](QWidget& form) {
        // Typed into the grid and then cancelled. Edits live in the dialog until OK, so the names,
        // the modified flag and the timetable rows must all be as before.
        AddStation(form, std::nullopt, "新駅", "1");
        Click(form, "CancelButton");
    });
    Action("actionEditStations")->trigger();
    EXPECT_EQ(Names(0), before);
    EXPECT_FALSE(Core().Modified());
    EXPECT_LT(window->GridModel(true)->Layout().FindRow("新駅", true), 0);
}

TEST_F(RouteCommandsTest, ABranchLineFromTheLineDialogGetsItsStationsInTheStationDialog) {
    const std::string junction = Names(0)[1];
    // The line count before the command is the index the new branch will get.
    const int id = Core().GetLineCount();
    WhenModal([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("路線設定"));
        // AddButton asks for the line's name in a dialog of its own, so this inner handler has to
        // be registered before the click.
        WhenModal([](QWidget& name) {
            name.findChild<QLineEdit*>()->setText(QString::fromUtf8("新支線"));
            Click(name, "OKButton");
        });
        Click(form, "AddButton");
        // Used after AddButton has returned, when the added line is the one being edited; the
        // junction thus becomes the start of the new branch.
        auto* start = form.findChild<QComboBox*>("StartStationComboBox");
        start->setCurrentIndex(start->findText(QString::fromStdString(junction)));
        Click(form, "OKButton");
    });
    Action("actionEditLines")->trigger();
    ASSERT_EQ(Core().GetLineCount(), id + 1);
    EXPECT_EQ(Core().GetLineInfo(id)->Name(), "新支線");
    EXPECT_EQ(Core().GetLineInfo(id)->StartStnName(), junction);

    WhenModal([&](QWidget& form) {
        form.findChild<QComboBox*>("LineComboBox")->setCurrentIndex(id);
        // A branch with a start station shows the junction as row 0, even before it has stations
        // of its own. Adding after row 0 therefore gives the branch its first own station.
        ASSERT_EQ(Grid(form).rowCount(), 1);  // the junction row
        AddStation(form, 0, "支線駅", "4");
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    EXPECT_EQ(Names(id), std::vector<std::string>{"支線駅"});
    ASSERT_NE(Core().GetStationNamesForThisLineID(id), nullptr);
    // This list puts the junction in front of the branch's own stations, whereas Names(id) leaves
    // it out.
    EXPECT_EQ(*Core().GetStationNamesForThisLineID(id), (std::vector<std::string>{junction, "支線駅"}));
    EXPECT_GE(window->GridModel(true)->Layout().FindRow("支線駅", true), 0);
}

TEST_F(RouteCommandsTest, ANewDiagramGetsItsRouteThroughTheDialogsAndKeepsItWhenSaved) {
    window->NewDiagram();
    ASSERT_TRUE(window->Session().HasDiagram());
    // The order of the three commands matters: the branch needs a main-line station to start from,
    // and its stations can be entered once the line exists.
    WhenModal([](QWidget& form) {
        AddStation(form, std::nullopt, "甲", "0");
        AddStation(form, std::nullopt, "乙", "12.5");
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    WhenModal([](QWidget& form) {
        WhenModal([](QWidget& name) {
            name.findChild<QLineEdit*>()->setText(QString::fromUtf8("支線"));
            Click(name, "OKButton");
        });
        Click(form, "AddButton");
        // Index 2 is 乙, as the check after reopening shows: the list has one entry ahead of 甲, so
        // the main-line stations begin at index 1.
        form.findChild<QComboBox*>("StartStationComboBox")->setCurrentIndex(2);
        Click(form, "OKButton");
    });
    Action("actionEditLines")->trigger();
    WhenModal([](QWidget& form) {
        form.findChild<QComboBox*>("LineComboBox")->setCurrentIndex(1);
        AddStation(form, std::nullopt, "丙", "3");
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    ASSERT_EQ(Names(0), (std::vector<std::string>{"甲", "乙"}));
    ASSERT_EQ(Names(1), std::vector<std::string>{"丙"});
    EXPECT_TRUE(window->Diagram()->Drawing().YOfStation("乙").has_value());

    const QString saved = dir.filePath("new.xml");
    // The answer for the file prompt is queued beforehand, because SaveDiagramAs takes its path
    // from there.
    files.answers.push_back(saved.toStdString());
    ASSERT_TRUE(window->SaveDiagramAs());
    // Closing and opening again makes the checks below read what was written to the file, not what
    // was still in memory.
    window->CloseDiagram();
    ASSERT_TRUE(window->OpenFile(saved));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"甲", "乙"}));
    ASSERT_EQ(Core().GetLineCount(), 2);
    EXPECT_EQ(Core().GetLineInfo(1)->Name(), "支線");
    EXPECT_EQ(Core().GetLineInfo(1)->StartStnName(), "乙");
    EXPECT_EQ(Names(1), std::vector<std::string>{"丙"});
    EXPECT_FLOAT_EQ(Core().GetLineInfo(0)->GetStationInfo().GetDistance(1), 12.5f);
}

TEST_F(RouteCommandsTest, ABulkEditGivesTheSelectedStationsTheirArrivalRowsInBothTimetables) {
    const std::vector<std::string> names = Names(0);
    const LineInfo& main = *Core().GetLineInfo(0);
    // Both stations must start without an arrival row, or finding one afterwards would prove
    // nothing. The line is fetched anew after the command, and this reference is not used again.
    ASSERT_FALSE(main.GetStationInfo().GetStationFromName(names[1])->Arrival());
    ASSERT_FALSE(main.GetStationInfo().GetStationFromName(names[2])->Arrival());
    WhenModal([](QWidget& form) {
        QTableWidget& grid = Grid(form);
        grid.setCurrentCell(1, 1);
        // The range is given as top, left, bottom, right: rows 1 and 2 in the name column, which
        // are stations 1 and 2 of the main line.
        grid.setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
        WhenModal([](QWidget& bulk) {
            EXPECT_EQ(bulk.windowTitle(), QString::fromUtf8("駅情報編集"));
            bulk.findChild<QComboBox*>("ArrivalComboBox")->setCurrentIndex(1);
            // Index 3 in this box stands for the signal station type, which is checked on both
            // stations below.
            bulk.findChild<QComboBox*>("StationTypeComboBox")->setCurrentIndex(3);
            Click(bulk, "OKButton");
        });
        // AllModButton applies the bulk choice to the selected rows of the grid; the diagram gets
        // it with OkButton.
        Click(form, "AllModButton");
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    for (int i : {1, 2}) {
        const StationItem* station = Core().GetLineInfo(0)->GetStationInfo().GetStationFromName(names[i]);
        ASSERT_NE(station, nullptr) << names[i];
        EXPECT_TRUE(station->Arrival()) << names[i];
        EXPECT_EQ(station->StnType(), StationType::SignalStationType) << names[i];
        for (bool bIsDown : {true, false}) {
            const TimetableGridLayout& layout = window->GridModel(bIsDown)->Layout();
            EXPECT_GE(layout.FindRow(names[i], false), 0) << names[i];
            // The arrival row stands directly above the departure row of the same station.
            EXPECT_EQ(layout.FindRow(names[i], false) + 1, layout.FindRow(names[i], true)) << names[i];
        }
    }
    // Station 3 is the first one outside the selected range, so its type must not have become the
    // one set in bulk.
    EXPECT_FALSE(Core().GetLineInfo(0)->GetStationInfo().GetStationFromName(names[3])->StnType() ==
                 StationType::SignalStationType);
    EXPECT_TRUE(Core().Modified());
}

TEST_F(RouteCommandsTest, AStationCsvReplacesTheBranchStationsAndTheirRows) {
    ASSERT_GE(Core().GetLineCount(), 2);
    const std::vector<std::string> old = Names(1);
    ASSERT_FALSE(old.empty());
    const std::string csv = dir.filePath("branch.csv").toStdString();
    // The file is written in CP932, the encoding the import is tested with. The second line
    // carries a third field, x, which must not disturb the name and distance before it.
    ASSERT_TRUE(cp932::WriteAllText(csv, "北口,1.5\r\n南口,3,x\r\n").ok());
    // Both the path and the Yes to the question are queued before the dialog opens, as the import
    // asks for them while the handler is still running.
    files.answers.push_back(csv);
    messages.Answer(DialogResult::Yes);  // 既存の情報は削除されます。続けますか?
    WhenModal([](QWidget& form) {
        form.findChild<QComboBox*>("LineComboBox")->setCurrentIndex(1);
        Click(form, "CSVImportButton");
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    EXPECT_EQ(Names(1), (std::vector<std::string>{"北口", "南口"}));
    EXPECT_FLOAT_EQ(Core().GetLineInfo(1)->GetStationInfo().GetDistance(1), 3.0f);
    for (bool bIsDown : {true, false}) {
        const TimetableGridLayout& layout = window->GridModel(bIsDown)->Layout();
        EXPECT_GE(layout.FindRow("北口", true), 0);
        // The replaced station must be gone from the timetable rows, and the trains must not keep
        // times for it either.
        EXPECT_LT(layout.FindRow(old.front(), true), 0);
        for (const auto& t : Core().GetTrainInfo().GetTrains(bIsDown))
            EXPECT_EQ(t->GetTimetableItem(old.front()), nullptr) << t->ID();
    }
    EXPECT_TRUE(window->Diagram()->Drawing().YOfStation("南口").has_value());
}

TEST_F(RouteCommandsTest, TheStationItemsOfTheDiagramMenuOpenTheDialogAndTheDrawing) {
    const std::string name = Names(0)[0];
    // The station is linked to a file that does not exist, so the window has to open without an
    // image.
    Core().GetStationFromName(name)->SetLinkedDrawingPath(dir.filePath("missing.jpg").toStdString());
    DiagramSelection one;
    one.stations = {name};
    window->Diagram()->SetSelection(one);
    window->UpdateContextMenu();
    QAction* drawing = window->ContextItem(1);
    ASSERT_TRUE(drawing->isVisible());
    ASSERT_TRUE(drawing->isEnabled());
    drawing->trigger();
    // Left open beside the window, saying why there is no picture.
    FormStationDrawing* shown = nullptr;
    // This window is not modal, so no handler can be given it; it is searched for among the
    // top-level widgets after the trigger has returned.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<FormStationDrawing*>(top); d && d->isVisible()) shown = d;
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->windowTitle(), QString::fromStdString("配線図 - " + name));
    EXPECT_FALSE(shown->HasImage());
    // Closed before the next command, which opens a modal dialog.
    shown->close();

    // Stays false if no dialog appears or another one does, so the check below covers both cases.
    bool opened = false;
    WhenModal([&](QWidget& form) {
        opened = form.windowTitle() == QString::fromUtf8("駅情報");
        Click(form, "CancelButton");
    });
    window->ContextItem(0)->trigger();
    EXPECT_TRUE(opened);
}

// The window holds the name and the file, not the station: renaming the station, undoing that
// and closing the diagram leave it showing what it showed.
TEST_F(RouteCommandsTest, TheDrawingWindowOutlivesARenameOfItsStationAndTheDiagram) {
    const std::string name = Names(0)[0];
    DiagramSelection one;
    one.stations = {name};
    window->Diagram()->SetSelection(one);
    window->ContextItem(1)->trigger();
    FormStationDrawing* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<FormStationDrawing*>(top); d && d->isVisible()) shown = d;
    ASSERT_NE(shown, nullptr);
    const QString title = shown->windowTitle();
    // Becomes null by itself when the window is destroyed, so it can be asked safely at each
    // stage, which a plain pointer could not.
    QPointer<FormStationDrawing> alive(shown);
    // Checks the window after each change to the diagram. The forced repaint makes it draw now, so
    // a reference to a station that has since gone would show up at this stage; the trace names
    // the stage in a failure.
    auto poke = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_FALSE(alive.isNull());
        shown->repaint();
        QApplication::processEvents();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowTitle(), title);
        EXPECT_EQ(shown->Name(), name);
    };

    WhenModal([](QWidget& form) {
        Grid(form).item(0, 1)->setText(QString::fromUtf8("改名駅"));
        Click(form, "OkButton");
    });
    Action("actionEditStations")->trigger();
    ASSERT_EQ(Names(0)[0], "改名駅");
    poke("renamed");
    // Undo brings back the old station name and also clears the modified flag, without which
    // closing the diagram would ask about saving.
    window->findChild<QAction*>("actionUndo")->trigger();
    ASSERT_EQ(Names(0)[0], name);
    poke("undone");
    ASSERT_FALSE(Core().Modified()) << "back at the opened file: closing asks nothing";
    window->CloseDiagram();
    poke("closed");
    shown->close();
    // Closing merely schedules the deletion, and deferred deletes wait for the event loop, which
    // the test does not return to. Sending them by hand destroys the window before the pointer is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closed, it is gone";
}

// The commands are available while the opened example is loaded and must turn off as soon as it is
// closed.
TEST_F(RouteCommandsTest, TheRouteCommandsNeedADiagram) {
    EXPECT_TRUE(Action("actionEditLines")->isEnabled());
    window->CloseDiagram();
    EXPECT_FALSE(Action("actionEditLines")->isEnabled());
    EXPECT_FALSE(Action("actionEditStations")->isEnabled());
}

}  // namespace
