// The operations commands end to end on the bundled example: a siding set in 線区設定 and a local
// generated from the menu that waits there for a limited express, found in the timetable and the
// diagram with its outcome shown; two trains connected on the diagram and their roster found in the roster list
// and the box diagram; a split/merge entry added from the diagram and seen in the overview.
#include "apps/velmarik/commands/operationcommands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/dialogs/formtrainhandling.h"
#include "chartcore/dialogs/operationdialogtesting.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementlib.h"
#include "editorcore/automatictraingeneration.h"
#include "support/editorwindow.h"
#include "support/fakes.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Rests on the window, Core() and message log of the base fixture. Tests drive the menu actions
// themselves, so a command counts as done once trigger() has returned.
class OperationCommandsTest : public EditorWindowTest {
protected:
    // Looks an action up by its object name. EXPECT is used because gtest's fatal assertions need
    // a function returning void, and the streamed name tells from the log which lookup failed.
    QAction* Action(const char* name) {
        auto* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Gives the index of the entry with exactly this text, or -1 when there is none, which
    // setCurrentIndex would take as "nothing selected". The text is converted from UTF-8 because
    // the labels are Japanese.
    static int RowOf(const QComboBox& combo, const char* text) { return combo.findText(QString::fromUtf8(text)); }
};

// 宮宮, the first station after 中岡, gets a siding: the local leaving 中岡 at 9:18 waits there
// for the limited express 5057 to pass (without it, it would be held at 中岡 till 9:23).
TEST_F(OperationCommandsTest, ALocalGeneratedFromTheMenuWaitsAtTheSidingSetInTheLineSettingsForAnExpress) {
    ASSERT_TRUE(Action("actionAutoLineSetting")->isEnabled());
    // The handler has to be registered before the action is triggered: trigger() does not return
    // until the modal dialog is closed, and the click on OKButton inside the handler is what
    // closes it.
    WhenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "自動列車追加 - 路線");
        auto* grid = dialog.findChild<QTableWidget*>("dataGridView1");
        ASSERT_NE(grid, nullptr);
        // Row 1 is the station after the first one; column 0 holds its name and column 2 whether a
        // siding is possible. The old value is checked first, so the edit below is known to change
        // something.
        ASSERT_EQ(grid->item(1, 0)->text().toStdString(), "宮宮");
        EXPECT_EQ(grid->item(1, 2)->text().toStdString(), "不可能");
        grid->item(1, 2)->setText(QString::fromUtf8("可能"));
        ClickButton(dialog, "OKButton");
    });
    Action("actionAutoLineSetting")->trigger();
    EXPECT_TRUE(Core().ATrnInfo().GetIsSidingPossible("宮宮"));
    EXPECT_TRUE(Core().Modified());

    // The count before the command doubles as the index of the new train, because generated trains
    // are appended: with 10 down trains, the new one is number 10 and the count becomes 11.
    const int before = Core().GetTrainInfo().GetTrainCount(true);
    // The command is run with the down timetable in front, and all later lookups pass true, the
    // down direction.
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    WhenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "自動列車追加");
        auto* kind = dialog.findChild<QComboBox*>("TraintypeComboBox");
        auto* end = dialog.findChild<QComboBox*>("EndStnComboBox");
        ASSERT_TRUE(kind && end);
        kind->setCurrentIndex(RowOf(*kind, "普通"));
        // The start station is not set here, just checked: the dialog has to propose the first
        // station by itself.
        EXPECT_EQ(dialog.findChild<QComboBox*>("StartStnComboBox")->currentText().toStdString(), "中岡");
        end->setCurrentIndex(RowOf(*end, "西新"));
        dialog.findChild<QSpinBox*>("HourNumericUpDown")->setValue(9);
        dialog.findChild<QSpinBox*>("MinuteNumericUpDown")->setValue(18);
        dialog.findChild<QRadioButton*>("CrossingYesRadioButton")->setChecked(true);
        ClickButton(dialog, "OKButton");
    });
    Action("actionAddAutomaticTrain")->trigger();

    ASSERT_EQ(Core().GetTrainInfo().GetTrainCount(true), before + 1);
    // Fetched after the command by its appended position. The same pointer is later compared with
    // the other trains and with the diagram selection, so identity matters and not merely an equal
    // ID.
    TrainItem* train = Core().GetTrainInfo().GetTrain(true, before);
    EXPECT_EQ(train->GetTime(true, "中岡"), DateTime::OnReferenceDay(9, 18, 0));
    // The flag picks the side of the stop: false asks for the arrival, true for the departure.
    // Arriving at 9:23 and leaving at 9:26 makes a stop of three minutes, long enough for the
    // express to go by.
    const DateTime arrival = train->GetTime(false, "宮宮"), departure = train->GetTime(true, "宮宮");
    EXPECT_EQ(arrival, DateTime::OnReferenceDay(9, 23, 0));
    EXPECT_EQ(departure, DateTime::OnReferenceDay(9, 26, 0)) << "held at the new siding";
    // The one train that passes it there is the limited express.
    const std::vector<std::string> names = Core().GetAllStationNames();
    const StationMap stations = Core().GetStationsDic();
    std::vector<const TrainItem*> passing;
    for (const auto& t : Core().GetTrainInfo().GetTrains(true)) {
        const DateTime at = Core().GetTimeAtThisStation(true, "宮宮", *t, names, stations);
        // Counts the trains whose time at 宮宮 falls within the stop, both ends included, so 9:23
        // and 9:26 would count too. The new train is left out because its own time lies in that
        // window, and trains with no time at this station give an empty value that must not be
        // compared.
        if (t.get() != train && !at.IsEmpty() && at >= arrival && at <= departure) passing.push_back(t.get());
    }
    ASSERT_EQ(passing.size(), 1u);
    EXPECT_EQ(passing[0]->ID(), "5057");
    EXPECT_EQ(Core().dgSetting().GetTrainTypeString(passing[0]->Type()), "特急");
    // The outcome, in words: one wait, and no conflict left for the crossing check.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.Last().caption, kAutomaticTrainCaption);
    EXPECT_EQ(messages.Last().icon, MessageIcon::Information);
    // The whole message is compared, so the ID, kind, direction, both end times and the number of
    // waits must all agree with the train found above.
    EXPECT_EQ(messages.Last().text, "列車 " + train->ID() +
                                        "（普通・下り）を作成しました: 中岡 9:18:00発 → 西新 9:51:00着\n"
                                        "他の列車のための待ち合わせ: 1回");
    // In the timetable: a column of its own, current; on the diagram: drawn and selected.
    TimetableGridModel* model = window->GridModel(true);
    // Three leading columns come before the trains, then one column per train. With 10 trains
    // before, the new column has index 13 and the model has 14 columns.
    ASSERT_EQ(model->columnCount(), 3 + before + 1);
    EXPECT_TRUE(model->headerData(3 + before, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .contains(QString::fromStdString(train->ID())));
    EXPECT_EQ(window->Grid(true)->currentIndex().column(), 3 + before);
    EXPECT_FALSE(window->Diagram()->Drawing().TrainPolylines(*train).empty());
    EXPECT_EQ(window->Diagram()->Selection().trains, std::vector<TrainItem*>{train});
}

TEST_F(OperationCommandsTest, TwoTrainsConnectedOnTheDiagramShowInTheRosterListAndTheBoxDiagram) {
    // A down train and an up train that turns back after it, neither in a roster yet.
    const CarManagementLib& lib = Core().CarMgmtLib();
    TrainItem* first = nullptr;
    TrainItem* second = nullptr;
    for (const auto& d : Core().GetTrainInfo().GetTrains(true)) {
        // The break in the inner loop leaves just that loop; this check ends the outer one once a
        // pair has been found.
        if (first) break;
        // Trains that already belong to a roster or have sub cars are skipped, so the roster found
        // later can only come from this test's command.
        if (lib.CarMgmtInfo().FindCarManagementItem(d->ID()) || lib.TrnSplitMergeInfo().FindSubCars(d->ID())) continue;
        for (const auto& u : Core().GetTrainInfo().GetTrains(false)) {
            if (lib.CarMgmtInfo().FindCarManagementItem(u->ID()) || lib.TrnSplitMergeInfo().FindSubCars(u->ID())) continue;
            // The pair must be one that the library itself accepts as connected in this order,
            // down train first. Otherwise the command could refuse it for reasons this test is not
            // about.
            if (lib.CarMgmtInfo().IsConnected(d.get(), u.get(), -1, -1, lib.TrnSplitMergeInfo()) ==
                CarTurnConnectionType::Connected) {
                first = d.get();
                second = u.get();
                break;
            }
        }
    }
    // The example data has to contain such a pair; without one the test stops here and does not
    // dereference null pointers below.
    ASSERT_TRUE(first && second);
    DiagramSelection two;
    two.trains = {first, second};
    window->Diagram()->SetSelection(two);
    window->ContextItem(9)->trigger();
    const CarManagementItem* roster = lib.CarMgmtInfo().FindCarManagementItem(first->ID());
    // If no roster was made, the last message shown is printed, as it may say why the command
    // refused.
    ASSERT_NE(roster, nullptr) << (messages.shown.empty() ? "" : messages.Last().text);
    EXPECT_EQ(roster->GetTrainIDs(), (std::vector<std::string>{first->ID(), second->ID()}));
    const std::string number = roster->CarMgmtNumber();
    // The index in the library is used as the row in the list boxes of both dialogs, which
    // therefore have to list the rosters in library order.
    const int row = lib.CarMgmtInfo().GetCarManagementItemIndex(first->ID());

    // Filled inside the handler and checked after trigger() has returned, because the list box can
    // be read only while the dialog is open.
    std::vector<std::string> runs;
    WhenModal([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "車両運用番号変更");
        auto* list = dialog.findChild<QListWidget*>("CarMgmtListBox");
        ASSERT_GT(list->count(), row);
        list->setCurrentRow(row);
        runs = ListTexts(*dialog.findChild<QListWidget*>("TrainsListBox"));
        ClickButton(dialog, "CloseButton");
    });
    Action("actionCarManagementInfo")->trigger();
    ASSERT_EQ(runs.size(), 2u);
    // rfind with position 0 looks for the text at the very start only, so this is a "starts with"
    // check; the rest of the entry is left open.
    EXPECT_EQ(runs[0].rfind(first->ID() + " / ", 0), 0u) << runs[0];
    EXPECT_EQ(runs[1].rfind(second->ID() + " / ", 0), 0u) << runs[1];

    int pictureHeight = 0;
    std::string drawn;
    WhenModal([&](QWidget& dialog) {
        dialog.findChild<QListWidget*>("CarMgmtListBox")->setCurrentRow(row);
        // Read after the row has been selected, so it is the height that goes with this roster of
        // two trains.
        pictureHeight = dialog.findChild<QWidget*>("BoxDiagramPictureBox")->height();
        if (auto* form = qobject_cast<FormTrainHandling*>(&dialog); form && form->CurrentRoster())
            drawn = form->CurrentRoster()->CarMgmtNumber();
        ClickButton(dialog, "CloseButton");
    });
    Action("actionTrainHandling")->trigger();
    EXPECT_EQ(drawn, number);
    EXPECT_EQ(pictureHeight, 120);
}

TEST_F(OperationCommandsTest, ASplitMergeEntryAddedFromTheDiagramShowsInTheOverview) {
    TrainItem* train = Core().GetTrainInfo().GetTrain(true, 0);
    // Below 1 rather than equal to 0, so a negative count for a train without entries is accepted
    // as well.
    ASSERT_LT(Core().CarMgmtLib().TrnSplitMergeInfo().GetItemCount(train->ID()), 1);
    DiagramSelection one;
    one.trains = {train};
    window->Diagram()->SetSelection(one);
    // Brings the context menu in line with the new selection; the visible and enabled states
    // checked next depend on it.
    window->UpdateContextMenu();
    ASSERT_TRUE(window->ContextItem(8)->isVisible());
    ASSERT_TRUE(window->ContextItem(8)->isEnabled());
    std::string added;
    WhenModal([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "分割/併合情報");
        // A handler within a handler: AddButton opens a second dialog on top of the first, so its
        // handler must be in place before that click, and the click returns once the choice has
        // been confirmed.
        WhenModal([](QWidget& choice) {
            choice.findChild<QComboBox*>("StartStationComboBox")->setCurrentIndex(0);
            choice.findChild<QComboBox*>("EndStationComboBox")->setCurrentIndex(0);
            ClickButton(choice, "OKButton");
        });
        ClickButton(dialog, "AddButton");
        const auto items = ListTexts(*dialog.findChild<QListWidget*>("SplitMergeListBox"));
        // The new entry is taken from the end of the list. Its exact text is kept, to be compared
        // with what the overview dialog shows later.
        if (!items.empty()) added = items.back();
        ClickButton(dialog, "CloseButton");
    });
    window->ContextItem(8)->trigger();
    ASSERT_EQ(Core().CarMgmtLib().TrnSplitMergeInfo().GetItemCount(train->ID()), 1);
    EXPECT_TRUE(Core().Modified());
    EXPECT_EQ(added.rfind("付属編成1：", 0), 0u) << added;

    std::vector<std::string> shown;
    WhenModal([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "分割/併合状況");
        dialog.findChild<QListWidget*>("TrainIDListBox")->setCurrentRow(0);
        shown = ListTexts(*dialog.findChild<QListWidget*>("TrainSplitMergeListBox"));
        ClickButton(dialog, "CloseButton");
    });
    Action("actionViewTrainSplitMerge")->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{added});
}

}  // namespace

namespace {

TEST_F(OperationCommandsTest, TheTimetableMenuEditsTheSplitMergeOfTheOneSelectedTrain) {
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    QTableView* grid = window->Grid(true);
    QAbstractItemModel* model = grid->model();
    // Train columns begin at 3, so columns 3 and 4 are down trains 0 and 1. Selecting both must
    // bring the refusal message and no dialog, which is why no handler is registered for this
    // trigger.
    grid->setCurrentIndex(model->index(0, 3));
    grid->selectionModel()->select(QItemSelection(model->index(0, 3), model->index(0, 4)),
                                   QItemSelectionModel::ClearAndSelect);
    Action("actionTrainSplitMergeFromTimetable")->trigger();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.Last().text, "複数選択は許可されていません");

    // select() changes the selection but not the current cell, which stays in column 3. The dialog
    // must therefore show train 1, the selected one (4 - 3), and not train 0 under the current
    // cell.
    grid->selectionModel()->select(model->index(0, 4), QItemSelectionModel::ClearAndSelect);
    std::string shown;
    WhenModal([&](QWidget& dialog) {
        shown = dialog.findChild<QLineEdit*>("TrainIDTextBox")->text().toStdString();
        ClickButton(dialog, "CancelButton");
    });
    Action("actionTrainSplitMergeFromTimetable")->trigger();
    EXPECT_EQ(shown.rfind(Core().GetTrainInfo().GetTrain(true, 1)->ID(), 0), 0u) << shown;
    EXPECT_FALSE(Core().Modified()) << "cancelled";
}

}  // namespace
