// The timetable tools end to end on the bundled example: each dialog opened from the editor's
// menus, driven through its named controls, and the grids checked afterwards.
#include "apps/velmarik/commands/timetabletoolcommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "support/editorwindow.h"
#include "utilkit/cp932file.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Adds short access to the down trains and their grid, typed lookup of dialog controls, and a
// check that the grid and the train list still match. The helpers for dialogs are static, so
// handlers that capture nothing can call them.
class TimetableToolsTest : public EditorWindowTest {
protected:
    // The base class must run first, because it creates the window whose tab is chosen here.
    // Starting on the down grid makes its selection the one the tools act on.
    void SetUp() override {
        EditorWindowTest::SetUp();
        window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    }

    TrainInfo& Trains() { return Core().GetTrainInfo(); }
    QTableView* DownGrid() { return window->Grid(true); }
    TimetableGridModel* DownModel() { return window->GridModel(true); }

    // The lookup matches the type as well as the object name, so a control that was renamed or
    // replaced by another kind is reported here by its name.
    template <typename W>
    static W* Child(QWidget& dialog, const char* name) {
        W* w = dialog.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sends a real mouse click instead of calling click(), so the button gets it the way a user
    // would deliver it.
    static void Click(QWidget& dialog, const char* button) {
        QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
    }
    // Needs at least one cell, since the first becomes the current one. The current cell is set
    // before the selection because setting it changes the selection as well; ClearAndSelect then
    // leaves exactly the cells asked for.
    void Select(const std::vector<std::pair<int, int>>& cells) {
        DownGrid()->setCurrentIndex(DownModel()->index(cells.front().first, cells.front().second));
        QItemSelection selection;
        for (auto [r, c] : cells) selection.select(DownModel()->index(r, c), DownModel()->index(r, c));
        DownGrid()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    std::string Header(int column) {
        return DownModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    }
    std::string Cell(int row, int column) { return DownModel()->index(row, column).data().toString().toStdString(); }
    // The grid's column of each train shows that train.
    void ExpectGridFollowsTheList() {
        // The counts are compared first, so the loop below never asks for a column the grid lacks.
        // The header also holds the name of the kind, so the number is searched for inside it.
        ASSERT_EQ(DownModel()->columnCount(), Trains().GetTrainCount(true) + 3);
        for (int i = 0; i < Trains().GetTrainCount(true); ++i)
            ASSERT_NE(Header(i + 3).find(Trains().GetTrain(true, i)->ID()), std::string::npos) << "column " << i + 3;
    }
};

TEST_F(TimetableToolsTest, FiveMinutesLaterMovesExactlyTheSelectedCells) {
    // Rows 0 to 5 of the first two trains, and every other cell as it was.
    std::vector<std::pair<int, int>> cells;
    // Two columns of six rows, twelve cells in all.
    for (int c : {3, 4})
        for (int r = 0; r <= 5; ++r) cells.push_back({r, c});
    // Keeps the text of the first four trains. Columns 5 and 6 are not selected and serve as the
    // control group that must not change.
    std::map<std::pair<int, int>, std::string> before;
    for (int r = 0; r < DownModel()->rowCount(); ++r)
        for (int c = 3; c < 7; ++c) before[{r, c}] = Cell(r, c);
    Select(cells);
    const TrainItem* first = Trains().GetTrain(true, 0);
    const std::string station = DownModel()->Layout().Row(0).stnname;
    const DateTime departure = first->GetTime(true, station);
    // An empty time could not show a shift, so the test needs the first train to have a departure
    // at this station.
    ASSERT_FALSE(departure.IsEmpty());

    WithDialog(Action("actionAllTimeModification"), [](QWidget& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("時刻一括編集"));
        Child<QSpinBox>(d, "MinuteNumericUpDown")->setValue(5);
        Child<QRadioButton>(d, "TimeDownRadioButton")->click();
        Click(d, "OKButton");
    });
    // Checks the stored time itself; the loop below looks only at the texts in the grid.
    EXPECT_EQ(first->GetTime(true, station), departure + TimeSpan(0, 5, 0));
    int moved = 0;
    for (const auto& [cell, text] : before) {
        const auto [r, c] = cell;
        const bool selected = c <= 4 && r <= 5;
        // A station's second row belongs to the entry the selected first row moved.
        const bool sameEntry = c <= 4 && r > 5 && DownModel()->Layout().Row(r).stnname == DownModel()->Layout().Row(5).stnname;
        // Cells that are empty or show only this mark have no time text to compare, so they are
        // left out and not counted as moved.
        if (selected && !text.empty() && text != " レ") {
            EXPECT_NE(Cell(r, c), text) << r << "," << c;
            ++moved;
        } else if (!selected && !sameEntry) {
            EXPECT_EQ(Cell(r, c), text) << r << "," << c;
        }
    }
    // Guards against a pass in which hardly any selected cell had a time.
    EXPECT_GT(moved, 2);
    EXPECT_TRUE(Core().Modified());
}

TEST_F(TimetableToolsTest, ThreeRepetitionsEveryFifteenMinutesAddThreeColumnsPerTrain) {
    const int count = Trains().GetTrainCount(true);
    ASSERT_EQ(Trains().GetTrain(true, 0)->ID(), "3001D");
    ASSERT_EQ(Trains().GetTrain(true, 1)->ID(), "3003D");
    // One cell in a column is enough to choose its train, so this picks the first two trains.
    Select({{0, 3}, {0, 4}});
    WithDialog(Action("actionPatternDiagram"), [](QWidget& d) {
        Child<QSpinBox>(d, "PatternMinuteNumericUpDown")->setValue(15);
        Child<QSpinBox>(d, "RepetitionNumericUpDown")->setValue(3);
        Click(d, "OKButton");
    });
    // Two trains repeated three times make six new ones, all placed behind the existing trains,
    // which keep their positions.
    ASSERT_EQ(Trains().GetTrainCount(true), count + 6);
    EXPECT_EQ(DownModel()->columnCount(), count + 6 + 3);
    // Each copy takes the next odd number of its letter not used by the pattern; 3013D is held
    // by a train of the example, so that copy gets a new train's name instead.
    std::vector<std::string> ids;
    for (int i = count; i < count + 6; ++i) ids.push_back(Trains().GetTrain(true, i)->ID());
    EXPECT_EQ(ids[0], "3005D");
    EXPECT_EQ(ids[1], "3007D");
    EXPECT_EQ(ids[2], "3009D");
    EXPECT_EQ(ids[3], "3011D");
    EXPECT_NE(ids[4], "3013D");
    EXPECT_EQ(ids[5], "3015D");
    const std::string station = DownModel()->Layout().Row(0).stnname;
    const DateTime source = Trains().GetTrain(true, 0)->GetTime(true, station);
    // The copies come in rounds of two, so count + 4 is the first train in the third round. It
    // runs three times 15 minutes, 45 in all, after its source.
    EXPECT_EQ(Trains().GetTrain(true, count + 4)->GetTime(true, station), source + TimeSpan(0, 45, 0));
    ExpectGridFollowsTheList();
}

TEST_F(TimetableToolsTest, OrderAtTheDiagramsStationPutsTheColumnsInDepartureOrder) {
    const std::string station = DownModel()->Layout().Row(DownModel()->Layout().RowCount() / 2).stnname;
    // Mix the order up first: the last train to the front.
    TrainList& list = Trains().GetTrains(true);
    // With four trains 1, 2, 3, 4 the order becomes 4, 1, 2, 3. The list is changed behind the
    // window's back, so the window has to be told on the next line before the grids are used.
    std::rotate(list.begin(), list.end() - 1, list.end());
    window->AfterTrainListChanged();
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    DiagramSelection selection;
    // The selection holds a station and no train, which is what makes the ordering item available
    // in the menu.
    selection.stations = {station};
    window->Diagram()->SetSelection(selection);
    window->UpdateContextMenu();
    QAction* item = window->ContextItem(2);
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();

    const StationNames names = Core().GetAllStationNames();
    const StationMap stations = Core().GetStationsDic();
    // The command orders both directions at once, although only the down list was mixed up.
    for (bool down : {true, false}) {
        // Begins as an empty time, which must not compare as later than a real one, or the first
        // train would fail the check.
        DateTime last;
        int timed = 0;
        for (const auto& t : Trains().GetTrains(down)) {
            const DateTime at = Core().GetTimeAtThisStation(true, station, *t, names, stations);
            // Trains without a time at the station have no place in the order and are skipped.
            // Equal times are allowed, as the comparison accepts them.
            if (at.IsEmpty()) continue;
            EXPECT_LE(last, at) << t->ID();
            last = at;
            ++timed;
        }
        // Makes sure that enough trains were compared for the order to mean something.
        EXPECT_GT(timed, 10);
    }
    ExpectGridFollowsTheList();
    EXPECT_TRUE(Core().Modified());
}

TEST_F(TimetableToolsTest, OrderAtAStationChosenInItsDialog) {
    const std::string station = DownModel()->Layout().Row(2).stnname;
    TrainList& list = Trains().GetTrains(true);
    std::rotate(list.begin(), list.end() - 1, list.end());
    window->AfterTrainListChanged();
    // The handler captures by reference because it needs the station. That is sound here, since
    // the dialog is finished before this call returns.
    WithDialog(Action("actionAllTrainSequenceOnStation"), [&](QWidget& d) {
        auto* combo = Child<QComboBox>(d, "StationNamesComboBox");
        // The station is found by its text, so the test does not depend on the order of the names
        // in the list.
        combo->setCurrentIndex(combo->findText(QString::fromStdString(station)));
        Click(d, "OKButton");
    });
    const StationNames names = Core().GetAllStationNames();
    const StationMap stations = Core().GetStationsDic();
    DateTime last;
    for (const auto& t : Trains().GetTrains(true)) {
        const DateTime at = Core().GetTimeAtThisStation(true, station, *t, names, stations);
        if (at.IsEmpty()) continue;
        EXPECT_LE(last, at) << t->ID();
        last = at;
    }
    ExpectGridFollowsTheList();
}

TEST_F(TimetableToolsTest, ManualOrderMovesTheRecordedTrainsOntoTheClickedOne) {
    // The trains are remembered by pointer, because their positions are what changes. Moving an
    // entry in the list leaves the train object where it is.
    const TrainItem* fifth = Trains().GetTrain(true, 4);
    const TrainItem* second = Trains().GetTrain(true, 1);
    WithDialog(Action("actionAllTrainModification"), [](QWidget& d) {
        auto* grid = Child<QTableWidget>(d, "dataGridView1");
        // This table has a single column before the trains, not three as in the main grid:
        // position 4 is column 5, and column 2 used below is position 1.
        grid->setCurrentCell(0, 5);  // the train at position 4
        Click(d, "MoveButton");
        // The button stays disabled between recording the train and clicking the target, and the
        // click on the target enables it again.
        EXPECT_FALSE(Child<QPushButton>(d, "MoveButton")->isEnabled());
        // A table receives mouse events on its viewport, so the click goes there, to the middle of
        // the target cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 2)).center());
        EXPECT_TRUE(Child<QPushButton>(d, "MoveButton")->isEnabled());
        EXPECT_EQ(grid->currentColumn(), 2);
        Click(d, "OKButton");
    });
    // The moved train takes the place of the clicked one, which is pushed back from position 1 to
    // 2.
    EXPECT_EQ(Trains().GetTrain(true, 1), fifth);
    EXPECT_EQ(Trains().GetTrain(true, 2), second);
    ExpectGridFollowsTheList();
}

TEST_F(TimetableToolsTest, NumberingRenumbersTheSelectedTrains) {
    Select({{0, 3}, {0, 4}, {0, 5}});
    WithDialog(Action("actionAutoTrainID"), [](QWidget& d) {
        Child<QLineEdit>(d, "NumberTextBox")->setText("9101");
        Child<QLineEdit>(d, "AlphabetTextBox")->setText("M");
        Click(d, "OKButton");
    });
    EXPECT_EQ(Trains().GetTrain(true, 0)->ID(), "9101M");
    // The numbers rise by two within a direction: 9101, 9103, 9105. The third train therefore gets
    // 9105.
    EXPECT_EQ(Trains().GetTrain(true, 2)->ID(), "9105M");
    EXPECT_NE(Header(5).find("9105M"), std::string::npos);
}

TEST_F(TimetableToolsTest, CsvImportAddsTheFilesTrainsAndTheCountFindsThem) {
    const int count = Trains().GetTrainCount(true);
    // The path is queued before the action starts, because the command takes its file from these
    // prepared answers instead of asking a user.
    files.answers.push_back(std::string(VELMARIK_TEST_DATA) + "/csv_sjis_trailing_commas.csv");
    WithDialog(Action("actionCSVTrainImport"), [](QWidget& d) {
        auto* log = Child<QListWidget>(d, "listBox1");
        // The last line of the log reports the end of the import, so the work is already done when
        // the dialog is handed to this code.
        EXPECT_EQ(log->item(log->count() - 1)->text(), QString::fromUtf8("時刻情報の追加が終了しました"));
        d.close();  // the close box counts as 閉じる: the trains are in
    });
    ASSERT_EQ(Trains().GetTrainCount(true), count + 2);
    EXPECT_EQ(Header(count + 3).find("9001M") != std::string::npos, true) << Header(count + 3);
    EXPECT_TRUE(Core().Modified());

    // A second answer, used for the export below. The file lies in the test's temporary directory.
    const std::string out = dir.filePath("count.csv").toStdString();
    files.answers.push_back(out);
    WithDialog(Action("actionTrainCount"), [](QWidget& d) {
        Child<QComboBox>(d, "LineNameComboBox")->setCurrentIndex(0);
        auto* stations = Child<QComboBox>(d, "StationNameComboBox");
        stations->setCurrentIndex(stations->findText(QString::fromUtf8("中岡")));
        Click(d, "ExecuteButton");
        auto* grid = Child<QTableWidget>(d, "dataGridView1");
        // Stays false when the train is missing from the result as well as when its time is wrong.
        bool listed = false;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text() == "9001M") listed = grid->item(r, 3)->text() == "0600-00";
        EXPECT_TRUE(listed);
        Click(d, "CSVExport");
        Click(d, "CloseButton");
    });
    // The export is written in CP932, so it is read back through the matching reader before it is
    // compared with the texts here.
    const auto lines = cp932::ReadAllLines(out);
    ASSERT_TRUE(lines.ok()) << lines.error;
    // rfind with position 0 looks only at the start of the text. The first line must already be
    // row 1, so the export has no heading line.
    EXPECT_EQ(lines.lines.front().rfind("1,", 0), 0u);
    // Only the end of the row is fixed, because the number at its start depends on the other
    // trains counted. The strict size comparison requires something before this ending and keeps
    // the subtraction from wrapping around.
    const std::string row = ",9001M,普通,0600-00,,,";
    EXPECT_TRUE(std::any_of(lines.lines.begin(), lines.lines.end(), [&row](const std::string& l) {
        return l.size() > row.size() && l.compare(l.size() - row.size(), row.size(), row) == 0;
    }));
}

TEST_F(TimetableToolsTest, CancelledDialogsChangeNothing) {
    const std::string before = Header(3) + Header(4);
    Select({{0, 3}, {0, 4}});
    // Each command runs on the same selection and the same window, so a change left behind by one
    // would also show in the later rounds.
    for (const char* name : {"actionAllTimeModification", "actionPatternDiagram", "actionAutoTrainID",
                             "actionAllTrainModification", "actionAllTrainSequenceOnStation"}) {
        SCOPED_TRACE(name);
        const int count = Trains().GetTrainCount(true);
        const std::string cell = Cell(0, 3);
        // The handler cancels at once without touching a control, so whatever differs afterwards
        // was done by opening or closing the dialog.
        WithDialog(Action(name), [](QWidget& d) { Click(d, "CancelButton"); });
        EXPECT_EQ(Trains().GetTrainCount(true), count);
        EXPECT_EQ(Cell(0, 3), cell);
        EXPECT_EQ(Header(3) + Header(4), before);
    }
}

}  // namespace
