// The dialog commands of the different menus together on the bundled example: after each one the
// grids and the diagram show the diagram as it is now, the derived information answers as one
// built afresh, the diagram is marked modified, and a station renamed in the station dialog is
// the name the other tools know from then on.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "editorcore/timetablegridlayout.h"
#include "support/editorwindow.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/cp932file.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Checks state that the window carries along from command to command against the same state
// computed afresh from the current diagram. The fixture's helpers build a second grid layout,
// drawing and set of derived information from Core() and compare them with the window's own. The
// first test runs a table of dialog commands in sequence on one window, so each starts from what
// the previous ones left, and repeats the comparison after each. The other tests follow a rename
// through several tools, walk the enabled state of the menu actions across tabs, and run tools on
// an empty diagram. Dialogs are driven by callbacks that run while the dialog is open.
std::vector<std::string> IDsOf(const std::vector<TrainItem*>& trains) {
    std::vector<std::string> ids;
    for (const TrainItem* t : trains) ids.push_back(t ? t->ID() : "(null)");
    return ids;
}

// Turns a missing list into an empty one and removes the order, so two answers count as equal when
// they hold the same names. The argument is taken by value, which lets it be sorted in place.
std::vector<std::string> Sorted(std::optional<std::vector<std::string>> names) {
    if (!names) return {};
    std::sort(names->begin(), names->end());
    return *names;
}

// The Expect helpers use ASSERT macros, which leave only the helper itself when they fail. A
// caller that must stop as well has to ask HasFatalFailure() afterwards.
class CommandIntegrationTest : public EditorWindowTest {
protected:
    // The base set-up has to run first, because the tab is then chosen on the window it provides.
    // Each test therefore starts on the down timetable.
    void SetUp() override {
        EditorWindowTest::SetUp();
        window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    }

    TrainInfo& Trains() { return Core().GetTrainInfo(); }

    // Selects one cell in each of the given train columns of the down grid.
    void SelectDownTrains(const std::vector<int>& indexes) {
        window->Tabs()->setCurrentIndex(MainWindow::DownTab);
        QTableView* view = window->Grid(true);
        QAbstractItemModel* model = view->model();
        // Three label columns stand before the trains, so train 4 is in column 7. The list must
        // not be empty, since front() is read without a check. The current cell is set before the
        // selection because moving it can itself change what is selected.
        view->setCurrentIndex(model->index(0, indexes.front() + 3));
        QItemSelection selection;
        for (int i : indexes) selection.select(model->index(0, i + 3), model->index(0, i + 3));
        // ClearAndSelect drops whatever was selected before, so exactly the listed trains' cells
        // remain selected.
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    // The down trains that wait somewhere for another train, first the ones with the most stations.
    std::vector<int> DownTrainsWithSidings() {
        // The indexes come out in ascending order, as the loop walks the trains, so the first one
        // found is also the leftmost of them in the grid.
        std::vector<int> found;
        for (int i = 0; i < Trains().GetTrainCount(true); ++i)
            if (!Sorted(window->Temp().GetSidingStationNames(*Trains().GetTrain(true, i))).empty())
                found.push_back(i);
        return found;
    }

    // Both grids and the diagram show what a window opened on the diagram now would show.
    void ExpectViewsShowTheDiagram() {
        for (bool bIsDown : {true, false}) {
            // A layout built here from the diagram is the reference. A grid that missed an update
            // after a command differs from it in its row count or in a label.
            TimetableGridLayout fresh;
            fresh.Build(Core(), bIsDown);
            const TimetableGridModel& model = *window->GridModel(bIsDown);
            // The row counts are compared before the labels, because the loops below index the
            // model by the fresh layout's rows.
            ASSERT_EQ(model.rowCount(), fresh.RowCount()) << bIsDown;
            ASSERT_EQ(model.columnCount(), Trains().GetTrainCount(bIsDown) + 3) << bIsDown;
            // Only the three label columns are compared cell by cell. For the train columns, this
            // helper checks how many there are, not the times in them.
            for (int r = 0; r < fresh.RowCount(); ++r)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(model.index(r, c).data().toString().toStdString(), fresh.LabelText(r, c))
                        << bIsDown << " row " << r;
        }
        DiagramDrawing fresh(Core());
        const DiagramDrawing& shown = window->Diagram()->Drawing();
        // The fresh drawing takes over the scale of the one shown before it is rebuilt. The
        // coordinates below are compared for exact equality, so both drawings must be worked out
        // at the same scale.
        fresh.SetViewScale(shown.ViewScale());
        fresh.Rebuild();
        for (const std::string& stn : Core().GetAllStationNames())
            ASSERT_EQ(shown.YOfStation(stn), fresh.YOfStation(stn)) << stn;
        // Polylines are compared train by train, so a line left at its old place by a command is
        // reported under that train's number.
        for (bool bIsDown : {true, false})
            for (const auto& train : Trains().GetTrains(bIsDown))
                ASSERT_EQ(shown.TrainPolylines(*train), fresh.TrainPolylines(*train)) << train->ID();
    }

    // The window's departure index is that of the diagram as it is now, and so are the siding
    // relations after a command that builds them anew. (An update of some trains' relations
    // derives them against every train of the direction, the full build only against the trains
    // whose runs overlap: the two may differ by design.)
    void ExpectDerivedInformationIsCurrent(bool bSidingsRebuilt) {
        // This second instance is filled from the diagram in one go and serves as the reference
        // for the instance the window has kept up to date.
        TempChartCoreInterface fresh(Core());
        fresh.InitializeTempChartCore();
        const StationNames names = Core().GetAllStationNames();
        const StationMap stations = Core().GetStationsDic();
        for (bool bIsDown : {true, false}) {
            // Leaves the loop before any siding is compared. The departure index further down is
            // still checked, whatever the flag says.
            if (!bSidingsRebuilt) break;
            for (const auto& train : Trains().GetTrains(bIsDown)) {
                const std::vector<std::string> sidings = Sorted(fresh.GetSidingStationNames(*train));
                ASSERT_EQ(Sorted(window->Temp().GetSidingStationNames(*train)), sidings) << train->ID();
                // Once the station lists agree, the trains at each of those stations are compared
                // too, this time in order, since IDsOf keeps the sequence it is given.
                for (const std::string& stn : sidings)
                    ASSERT_EQ(IDsOf(window->Temp().GetSidingTrains(bIsDown, stn, train->ID(), names, stations)),
                              IDsOf(fresh.GetSidingTrains(bIsDown, stn, train->ID(), names, stations)))
                        << train->ID() << " at " << stn;
            }
        }
        for (const std::string& stn : names) {
            const TrainTimeItem* mine = window->Temp().TrnTmInfoMngmt().FindStation(stn);
            const TrainTimeItem* theirs = fresh.TrnTmInfoMngmt().FindStation(stn);
            // A station must be present in both indexes or absent from both. After that, testing
            // one pointer is enough to skip the absent ones.
            ASSERT_EQ(mine == nullptr, theirs == nullptr) << stn;
            if (!mine) continue;
            // Each station has one train list per direction and hour, 0 to 23. The lists must
            // agree in order as well as in content, so a train filed under the wrong hour fails in
            // both hours concerned.
            for (bool bIsDown : {true, false})
                for (int hour = 0; hour < 24; ++hour)
                    ASSERT_EQ(IDsOf(*mine->Trains(bIsDown).GetTrainsListPtr(hour)),
                              IDsOf(*theirs->Trains(bIsDown).GetTrainsListPtr(hour)))
                        << stn << " at " << hour;
        }
    }
};

TEST_F(CommandIntegrationTest, TheViewsAndTheDerivedInformationFollowEveryDialogCommand) {
    // The indexes are taken once, before any command runs. Only the first four steps read them,
    // the last being the pattern step, so trains added or reordered from there on cannot make a
    // later step pick the wrong one.
    const std::vector<int> sided = DownTrainsWithSidings();
    ASSERT_GE(sided.size(), 2u) << "the example has trains waiting for others";
    ExpectViewsShowTheDiagram();
    ExpectDerivedInformationIsCurrent(true);
    // The comparison is made once before any command, so a difference that exists on opening is
    // not blamed on the first step.
    ASSERT_FALSE(HasFatalFailure()) << "on opening";
    // One command with its own checks. The flag says whether the siding relations may be compared
    // with a full build afterwards; it is false for the automatic numbering and the bulk time
    // change.
    struct Step {
        const char* name;
        bool bSidingsRebuilt;
        std::function<void()> run;
    };
    const Step steps[] = {
        // Numbering that gives one selected train the number of the other.
        {"列車番号の自動設定", false,
         [&] {
             const std::string second = Trains().GetTrain(true, sided[1])->ID();
             // Splits the number at its first character that is not a digit: for "101M" the
             // position is 3, giving "101" for the number box and "M" for the letter box. A
             // position of 0 would leave the number box empty, hence the assertion.
             const std::size_t digits = second.find_first_not_of("0123456789");
             ASSERT_GT(digits, 0u) << second;
             SelectDownTrains({sided[0], sided[1]});
             FromMenu("actionAutoTrainID", [&](QWidget& d) {
                 d.findChild<QLineEdit*>("NumberTextBox")->setText(QString::fromStdString(second.substr(0, digits)));
                 d.findChild<QLineEdit*>("AlphabetTextBox")->setText(QString::fromStdString(second.substr(digits)));
                 Click(d, "OKButton");
             });
             ASSERT_EQ(Trains().GetTrain(true, sided[0])->ID(), second) << messages.Texts().size();
         }},
        // A train renumbered in its properties.
        {"列車情報の変更", true,
         [&] {
             SelectDownTrains({sided[1]});
             FromMenu("actionModifyTrain", [](QWidget& d) {
                 d.findChild<QLineEdit*>("IDTextBox")->setText("8001X");
                 Click(d, "OKButton");
             });
             ASSERT_EQ(Trains().GetTrain(true, sided[1])->ID(), "8001X");
         }},
        {"時刻の一括変更", false,
         [&] {
             SelectDownTrains({sided[0]});
             FromMenu("actionAllTimeModification", [](QWidget& d) {
                 d.findChild<QSpinBox*>("HourNumericUpDown")->setValue(2);
                 d.findChild<QSpinBox*>("MinuteNumericUpDown")->setValue(7);
                 Click(d, "OKButton");
             });
         }},
        {"パターンダイヤ", true,
         [&] {
             // Counted before the dialog opens, because the step checks growth: with 2
             // repetitions, 40 down trains become 42, the selected train itself staying in place.
             const int count = Trains().GetTrainCount(true);
             SelectDownTrains({sided[0]});
             FromMenu("actionPatternDiagram", [](QWidget& d) {
                 d.findChild<QSpinBox*>("PatternMinuteNumericUpDown")->setValue(30);
                 d.findChild<QSpinBox*>("RepetitionNumericUpDown")->setValue(2);
                 Click(d, "OKButton");
             });
             ASSERT_EQ(Trains().GetTrainCount(true), count + 2);
         }},
        {"列車種別の設定", true,
         [&] {
             FromMenu("actionModifyTrainSetting", [](QWidget& d) {
                 Click(d, "AddButton");
                 Click(d, "OKButton");
             });
         }},
        {"ダイヤグラム設定", true,
         [&] {
             FromMenu("actionModifyDiagramSetting", [](QWidget& d) {
                 d.findChild<QSpinBox*>("StartHourNumericUpDown")->setValue(4);
                 d.findChild<QSpinBox*>("ZoomNumericUpDown")->setValue(150);
                 Click(d, "OkButton");
             });
             ASSERT_EQ(Core().dgSetting().StartHour(), 4);
         }},
        {"路線の編集", true,
         [&] {
             const int lines = Core().GetLineCount();
             FromMenu("actionEditLines", [](QWidget& d) {
                 ClickAndName(d, "AddButton", "新支線");
                 // The start station is picked by position, so the list needs at least four
                 // entries. An index out of range would leave the combo box with no choice.
                 d.findChild<QComboBox*>("StartStationComboBox")->setCurrentIndex(3);
                 Click(d, "OKButton");
             });
             ASSERT_EQ(Core().GetLineCount(), lines + 1);
         }},
        {"駅での列車の並べ替え", true,
         [&] {
             window->Tabs()->setCurrentIndex(MainWindow::DownTab);
             FromMenu("actionAllTrainSequenceOnStation", [](QWidget& d) {
                 auto* stations = d.findChild<QComboBox*>("StationNamesComboBox");
                 // Takes the entry in the middle of the list, for example index 4 of 9, so the
                 // step depends on no particular station name.
                 stations->setCurrentIndex(stations->count() / 2);
                 Click(d, "OKButton");
             });
         }},
        {"CSV取込", true,
         [&] {
             window->Tabs()->setCurrentIndex(MainWindow::DownTab);
             const int count = Trains().GetTrainCount(true);
             // The answer is queued before the command is triggered, because the file is asked for
             // while the command runs. The callback then only has to close the dialog.
             files.answers.push_back(std::string(VELMARIK_TEST_DATA) + "/csv_sjis_trailing_commas.csv");
             FromMenu("actionCSVTrainImport", [](QWidget& d) { Click(d, "CloseButton"); });
             ASSERT_EQ(Trains().GetTrainCount(true), count + 2);
         }},
        {"駅の編集", true,
         [&] {
             FromMenu("actionEditStations", [](QWidget& d) {
                 auto* grid = d.findChild<QTableWidget*>("dataGridView1");
                 // Column 1 of the station grid holds the name, so this renames the station in the
                 // second row.
                 grid->item(1, 1)->setText(QString::fromUtf8("改名駅"));
                 Click(d, "OkButton");
             });
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // Nothing saves the diagram between the steps, so the modified mark and the star in the
        // title must last from the first step to the end.
        EXPECT_TRUE(Core().Modified());
        EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*")) << window->windowTitle().toStdString();
        ExpectViewsShowTheDiagram();
        ExpectDerivedInformationIsCurrent(step.bSidingsRebuilt);
        // A failed ASSERT inside a step returns only from that step's function, and the checks
        // after it still run. This line ends the test, so later commands are not run on a diagram
        // in an unexpected state.
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(CommandIntegrationTest, ARenamedStationAndANewKindAreTheNamesTheOtherToolsKnow) {
    // The old name is copied before the rename, because later checks need it to show that the
    // tools no longer offer it.
    const std::string old = Core().GetLineInfo(0)->GetStationInfo().GetStationNames()[0];
    FromMenu("actionEditStations", [](QWidget& d) {
        d.findChild<QTableWidget*>("dataGridView1")->item(0, 1)->setText(QString::fromUtf8("新中岡"));
        Click(d, "OkButton");
    });
    ASSERT_EQ(Core().GetLineInfo(0)->GetStationInfo().GetStationNames()[0], "新中岡");
    FromMenu("actionModifyTrainSetting", [](QWidget& d) {
        Click(d, "AddButton");
        ClickAndName(d, "NameChangeButton", "快速");
        Click(d, "OKButton");
    });

    // The station-based order lists the new name only.
    FromMenu("actionAllTrainSequenceOnStation", [&](QWidget& d) {
        auto* stations = d.findChild<QComboBox*>("StationNamesComboBox");
        EXPECT_GE(stations->findText(QString::fromUtf8("新中岡")), 0);
        // findText returns -1 when there is no match, so a negative result means the old name is
        // gone.
        EXPECT_LT(stations->findText(QString::fromStdString(old)), 0);
        Click(d, "CancelButton");
    });

    // A CSV file written with the new names puts its train on the new kind and its time at the
    // renamed station.
    const std::string csv = dir.filePath("renamed.csv").toStdString();
    // Each row starts with a label and an empty second column, and the third column is the train.
    // Its kind and station are spelled with the new names, so the import can place it only if it
    // looks them up in the changed diagram.
    ASSERT_TRUE(cp932::WriteAllText(csv, "種別,,快速\r\n番号,,7001M\r\n名前,,\r\n号数,,\r\n新中岡,,5:01\r\n").ok());
    files.answers.push_back(csv);
    FromMenu("actionCSVTrainImport", [](QWidget& d) {
        auto* log = d.findChild<QListWidget*>("listBox1");
        // The closing message is expected as the last log entry, so by the time the callback runs
        // the import has already finished.
        EXPECT_EQ(log->item(log->count() - 1)->text(), QString::fromUtf8("時刻情報の追加が終了しました"));
        d.close();
    });
    const TrainItem* imported = nullptr;
    // The train is looked up by its number, as the test does not assume where in the order the
    // import puts it.
    for (const auto& t : Trains().GetTrains(true))
        if (t->ID() == "7001M") imported = t.get();
    ASSERT_NE(imported, nullptr);
    // Kinds are numbered from 0, so 3 is the fourth, the one added above. The header check below
    // ties that index to its name.
    EXPECT_EQ(imported->Type(), 3);
    EXPECT_EQ(imported->GetTime(true, "新中岡"), DateTime(2009, 1, 1, 5, 1, 0));
    const int row = window->GridModel(true)->Layout().FindRow("新中岡", true);
    ASSERT_GE(row, 0);
    // The train's position becomes a grid column by adding the three label columns: position 12 is
    // column 15.
    const int column = Trains().GetTrainID(true, imported) + 3;
    // The grid writes 5:01 as "501", without colon or leading zero, whereas the train count below
    // gives the same time as "0501-00".
    EXPECT_EQ(window->GridModel(true)->index(row, column).data().toString(), "501");
    EXPECT_EQ(window->GridModel(true)->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("7001M\n快速"));

    // The train count finds the trains beginning there under the new name, the new one with its kind.
    FromMenu("actionTrainCount", [&](QWidget& d) {
        d.findChild<QComboBox*>("LineNameComboBox")->setCurrentIndex(0);
        auto* stations = d.findChild<QComboBox*>("StationNameComboBox");
        EXPECT_LT(stations->findText(QString::fromStdString(old)), 0);
        stations->setCurrentIndex(stations->findText(QString::fromUtf8("新中岡")));
        Click(d, "ExecuteButton");
        auto* grid = d.findChild<QTableWidget*>("dataGridView1");
        // Becomes true only when the row with the imported number also carries the right kind and
        // time, so a row that is merely present is not enough.
        bool listed = false;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text() == "7001M")
                listed = grid->item(r, 2)->text() == QString::fromUtf8("快速") && grid->item(r, 3)->text() == "0501-00";
        EXPECT_TRUE(listed);
        // More than one row shows that trains which began at the station before the rename are
        // still found there, beside the imported one.
        EXPECT_GT(grid->rowCount(), 1);
        Click(d, "CloseButton");
    });
}


TEST_F(CommandIntegrationTest, TheDialogCommandsAreEnabledByTabAndDiagram) {
    const std::vector<const char*> anyTab = {"actionEditLines", "actionEditStations", "actionModifyTrainSetting",
                                             "actionModifyDiagramSetting", "actionModifyTimetableSetting",
                                             "actionModifyTrain", "actionToOtherLineSetting", "actionTrainCount"};
    const std::vector<const char*> gridTab = {"actionAllTimeModification", "actionAllTrainModification",
                                              "actionAllTrainSequenceOnStation", "actionPatternDiagram",
                                              "actionAutoTrainID", "actionCSVTrainImport"};
    struct State {
        const char* name;
        std::function<void()> enter;
        bool bAnyTab, bGridTab;
    };
    // The states are entered in this order on one window. "closed" needs the diagram still open
    // before it, and "new" starts from the closed window and expects the grid commands enabled
    // without choosing a tab itself.
    const State states[] = {
        {"down timetable", [&] { window->Tabs()->setCurrentIndex(MainWindow::DownTab); }, true, true},
        {"diagram", [&] { window->Tabs()->setCurrentIndex(MainWindow::DiagramTab); }, true, false},
        {"up timetable", [&] { window->Tabs()->setCurrentIndex(MainWindow::UpTab); }, true, true},
        {"closed", [&] { window->CloseDiagram(); }, false, false},
        {"new", [&] { window->NewDiagram(); }, true, true},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.enter();
        for (const char* name : anyTab) EXPECT_EQ(Action(name)->isEnabled(), state.bAnyTab) << name;
        for (const char* name : gridTab) EXPECT_EQ(Action(name)->isEnabled(), state.bGridTab) << name;
    }
}

// A new diagram has no stations and no trains: every tool opens on the empty lists (or says why
// not), can be confirmed as it stands, and adds no train.
TEST_F(CommandIntegrationTest, TheToolsOnANewEmptyDiagramAddNothing) {
    window->NewDiagram();
    ASSERT_TRUE(window->HasDiagram());
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    for (const char* name : {"actionAllTimeModification", "actionAllTrainModification",
                             "actionAllTrainSequenceOnStation", "actionPatternDiagram", "actionAutoTrainID",
                             "actionModifyTrain", "actionToOtherLineSetting", "actionTrainCount"}) {
        SCOPED_TRACE(name);
        // Cleared for each tool, so the message check below sees only what this one reported.
        messages.shown.clear();
        // The timer is set before the action is triggered because a modal dialog keeps trigger()
        // from returning until it is closed. The callback runs inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            // The tools name their buttons differently, so each name is tried in turn and those a
            // dialog lacks are skipped.
            for (const char* ok : {"OKButton", "ExecuteButton", "CloseButton"})
                if (auto* b = modal->findChild<QPushButton*>(ok)) QTest::mouseClick(b, Qt::LeftButton);
            // A dialog still open after the clicks is closed here; otherwise trigger() would not
            // return and the test would hang.
            if (modal->isVisible()) modal->close();
        });
        Action(name)->trigger();
        // When a tool opens no dialog, the timer has not fired yet. Running it now, where it finds
        // no modal window and returns, keeps it from acting on the next tool's dialog.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Trains().GetTrainCount(true), 0);
        EXPECT_EQ(Trains().GetTrainCount(false), 0);
        for (const ShownMessage& m : messages.shown) EXPECT_FALSE(m.text.empty());
        // Three columns are the labels alone, so the grid too shows no train.
        EXPECT_EQ(window->GridModel(true)->columnCount(), 3);
    }
}

}  // namespace
