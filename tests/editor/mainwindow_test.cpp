// The editor end to end on the bundled example: typing a time, copy and paste of a column,
// deleting a train, saving and reopening, the unsaved-changes question and the menu rules.
#include "apps/velmarik/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "apps/velmarik/timetablegridview.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/documentsession.h"
#include "support/editorwindow.h"
#include "utilkit/textformat.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Adds the helpers the grid tests share to the fixture that opens the example. In both grids
// columns 0 to 2 are labels and train i stands in column i + 3, which is where the literal 3s in
// these tests come from.
class EditorTest : public EditorWindowTest {
protected:
    QTableView* DownGrid() { return window->Grid(true); }
    TimetableGridModel* DownModel() { return window->GridModel(true); }

    // Row and column of the first down train's first stop after its origin, with a time.
    std::pair<int, int> EditableCell(int trainIndex, std::string* stnname) {
        // Walks the rows from the top and returns the second one that qualifies, since the first
        // is the train's origin. With qualifying departures in rows 0, 2 and 4, train 0 gives row
        // 2 and column 3, and stnname receives that row's station.
        const TrainItem* train = Core().GetTrainInfo().GetTrain(true, trainIndex);
        const TimetableGridLayout& layout = DownModel()->Layout();
        bool seenFirst = false;
        for (int r = 0; r < layout.RowCount(); ++r) {
            const TimetableGridRow& row = layout.Row(r);
            // Only departure rows where the train makes a normal stop count; the next line also
            // drops stops without a departure time.
            if (!row.bIsDeparture || !train->IsNormalStop(row.stnname)) continue;
            if (train->GetTime(true, row.stnname).IsEmpty()) continue;
            if (!seenFirst) {
                seenFirst = true;
                continue;
            }
            *stnname = row.stnname;
            return {r, trainIndex + TimetableGridLayout::kTrainColumnOffset};
        }
        // No second stop was found and stnname is left untouched, so callers assert on the row
        // before they use either.
        return {-1, -1};
    }

    // Shortcuts reach only the active window.
    void Activate() {
        window->activateWindow();
        // Runs the event loop until the window is active or the wait times out. The ASSERT leaves
        // only this helper, so the calling test goes on after a failure.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void SelectColumnCells(QTableView* view, int column, int firstRow, int lastRow) {
        // The current cell is set first because setCurrentIndex changes the selection too; the
        // select call then replaces that with the whole range and leaves the current cell at
        // firstRow.
        view->setCurrentIndex(view->model()->index(firstRow, column));
        view->selectionModel()->select(QItemSelection(view->model()->index(firstRow, column),
                                                      view->model()->index(lastRow, column)),
                                       QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(EditorTest, OpeningFillsBothGridsAndTheDiagram) {
    const TrainInfo& trains = Core().GetTrainInfo();
    ASSERT_GT(trains.GetTrainCount(true), 1);
    EXPECT_EQ(DownModel()->columnCount(), 3 + trains.GetTrainCount(true));
    EXPECT_EQ(window->GridModel(false)->columnCount(), 3 + trains.GetTrainCount(false));
    EXPECT_GT(DownModel()->rowCount(), 0);
    // A line for the first train shows that opening also built the diagram, although no test step
    // has asked for it.
    EXPECT_FALSE(window->Diagram()->Drawing().TrainPolylines(*trains.GetTrain(true, 0)).empty());
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorTest, ATypedTimeChangesTheTrainAndItsLineInTheDiagram) {
    std::string stn;
    const auto [row, column] = EditableCell(0, &stn);
    ASSERT_GE(row, 0);
    TrainItem* train = Core().GetTrainInfo().GetTrain(true, 0);
    const DateTime before = train->GetTime(true, stn);
    // Taken before the edit, to compare with the lines drawn after it.
    const auto linesBefore = window->Diagram()->Drawing().TrainPolylines(*train);
    // Typed as hour and minutes: the seconds become 0.
    const DateTime later = before + TimeSpan::FromMinutes(1);
    // A departure at 8:15:30 becomes 8:16:30 and, without its seconds, 8:16:00, so the typed text
    // is 816.
    const DateTime after = later - TimeSpan::FromSeconds(later.Second());
    // The minute is padded to two digits: 9:05 must be typed as 905, as 95 would read differently.
    const QString typed = QString("%1%2").arg(after.Hour()).arg(after.Minute(), 2, 10, QChar('0'));

    TypeIntoCell(DownGrid(), row, column, typed);

    EXPECT_EQ(train->GetTime(true, stn), after);
    EXPECT_EQ(DownModel()->data(DownModel()->index(row, column)).toString(), typed);
    EXPECT_EQ(DownGrid()->currentIndex(), DownModel()->index(row + 1, column)) << "ready for the next row";
    EXPECT_NE(window->Diagram()->Drawing().TrainPolylines(*train), linesBefore);
    EXPECT_TRUE(Core().Modified());
    EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
    EXPECT_TRUE(Action("actionSave")->isEnabled());
}

TEST_F(EditorTest, ASingleDigitIsCompletedWithTheHourOfTheCellAbove) {
    std::string stn;
    const auto [row, column] = EditableCell(0, &stn);
    ASSERT_GE(row, 0);
    TrainItem* train = Core().GetTrainInfo().GetTrain(true, 0);
    // The nearest time above in the column gives the hour; typing its minute + 1 keeps the hour.
    int above = row - 1;
    while (above >= 0 && !DownModel()->data(DownModel()->index(above, column)).isValid()) --above;
    // The loop steps over cells without data; running past the top would mean there is no time to
    // take the hour from.
    ASSERT_GE(above, 0);
    const QString aboveText = DownModel()->data(DownModel()->index(above, column)).toString();
    bool ok = false;
    // Keeps the part before a hyphen, or the whole text when there is none: both 815-30 and 815
    // give 815.
    const int aboveValue = aboveText.left(aboveText.indexOf('-') < 0 ? aboveText.size() : aboveText.indexOf('-'))
                               .toInt(&ok);
    ASSERT_TRUE(ok) << aboveText.toStdString();
    const int hour = aboveValue / 100;
    // With 815 above, the hour is 8 and (15 + 1) % 10 is 6, so typing 6 must give 8:06. The
    // remainder keeps the entry to one digit: 849 above gives 0, read as 8:00.
    const int minute = (aboveValue % 100 + 1) % 10;  // one digit, on the same hour
    TypeIntoCell(DownGrid(), row, column, QString::number(minute));
    const DateTime t = train->GetTime(true, stn);
    EXPECT_EQ(t.Hour(), hour);
    EXPECT_EQ(t.Minute(), minute);
}

TEST_F(EditorTest, CopyAndPasteOfAColumnGivesANewTrainTheSameTimes) {
    TrainInfo& trains = Core().GetTrainInfo();
    const TrainItem* source = trains.GetTrain(true, 0);
    const int lastRow = DownModel()->rowCount() - 1;
    // The copy and paste commands are called on the window, so the down grid's tab has to be the
    // current one.
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    SelectColumnCells(DownGrid(), 3, 0, lastRow);
    window->TimeCopy();
    // The presence check comes first and short-circuits, so an unset clipboard text is never
    // dereferenced.
    ASSERT_TRUE(clipboard.text.has_value() && !clipboard.text->empty());

    // A new train at the end of the list, then paste into its first cell.
    DownGrid()->setCurrentIndex(QModelIndex());
    // With neither a current cell nor a selection, nothing marks a place in the list, and the new
    // train has to land behind the last one.
    DownGrid()->clearSelection();
    // The count before adding is also the new train's index: with 40 trains it gets index 40 and
    // column 43.
    const int count = trains.GetTrainCount(true);
    window->AddTrain();
    ASSERT_EQ(trains.GetTrainCount(true), count + 1);
    const int newColumn = 3 + count;
    // One cell is enough as the target; the paste fills downwards from it over all copied rows.
    SelectColumnCells(DownGrid(), newColumn, 0, 0);
    window->TimePaste();

    const TrainItem* pasted = trains.GetTrain(true, count);
    // Compares the stored timetable entries as well as the displayed cells, so neither a value
    // lost in the train nor a stale grid goes unnoticed.
    for (int r = 0; r <= lastRow; ++r) {
        const std::string& stn = DownModel()->Layout().Row(r).stnname;
        EXPECT_EQ(pasted->FindThisTimeTableItem(stn), source->FindThisTimeTableItem(stn)) << stn;
        EXPECT_EQ(DownModel()->data(DownModel()->index(r, newColumn)), DownModel()->data(DownModel()->index(r, 3)))
            << "row " << r;
    }
    EXPECT_FALSE(window->Diagram()->Drawing().TrainPolylines(*pasted).empty());
}

TEST_F(EditorTest, DeletingATrainAsksAndActsOnlyOnYes) {
    TrainInfo& trains = Core().GetTrainInfo();
    const int count = trains.GetTrainCount(true);
    // Identifies the train that must move up to the front, so the test can tell which of the two
    // was deleted.
    const std::string secondId = trains.GetTrain(true, 1)->ID();
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    SelectColumnCells(DownGrid(), 3, 0, 0);

    messages.Answer(DialogResult::No);
    window->DeleteTrain();
    EXPECT_EQ(trains.GetTrainCount(true), count);
    // One question, not merely an unchanged count: the refusal has to come from the dialog.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().caption, "削除確認");

    messages.Answer(DialogResult::Yes);
    window->DeleteTrain();
    EXPECT_EQ(trains.GetTrainCount(true), count - 1);
    EXPECT_EQ(trains.GetTrain(true, 0)->ID(), secondId);
    EXPECT_EQ(DownModel()->columnCount(), 3 + count - 1);
    // The header has several lines with the train's ID on the first; section cuts at the newline,
    // so "101\nLocal" gives "101".
    EXPECT_EQ(DownModel()->headerData(3, Qt::Horizontal).toString().section('\n', 0, 0),
              QString::fromStdString(secondId));
}

TEST_F(EditorTest, SavedChangesComeBackOnReopening) {
    std::string stn;
    const auto [row, column] = EditableCell(0, &stn);
    ASSERT_GE(row, 0);
    // ID and time are kept as values, because the train itself goes when the diagram is replaced
    // further down.
    const std::string id = Core().GetTrainInfo().GetTrain(true, 0)->ID();
    // Seconds are dropped as they cannot be typed here; otherwise a stop with seconds would not
    // compare equal after reopening.
    const DateTime later = Core().GetTrainInfo().GetTrain(true, 0)->GetTime(true, stn) + TimeSpan::FromMinutes(2);
    const DateTime after = later - TimeSpan::FromSeconds(later.Second());
    TypeIntoCell(DownGrid(), row, column,
                 QString("%1%2").arg(after.Hour()).arg(after.Minute(), 2, 10, QChar('0')));
    ASSERT_TRUE(Core().Modified());

    ASSERT_TRUE(window->SaveDiagram());
    EXPECT_FALSE(Core().Modified());
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
    EXPECT_FALSE(Action("actionSave")->isEnabled());

    // Emptying the diagram first makes sure that what is checked below was read from the file and
    // is not left over in memory. The changes are saved, so no question is expected.
    window->NewDiagram();
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(true), 0);
    ASSERT_TRUE(window->OpenFile(file));
    const TrainItem* reopened = Core().GetTrainInfo().GetTrain(true, 0);
    EXPECT_EQ(reopened->ID(), id);
    EXPECT_EQ(reopened->GetTime(true, stn), after);
    // The file just opened has to head the list of recent files.
    EXPECT_EQ(window->Session().RecentFiles().Files().front(), file.toStdString());
}

TEST_F(EditorTest, TheStationColumnsStayInViewWhileTheTrainsScroll) {
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    auto* grid = qobject_cast<TimetableGridView*>(DownGrid());
    ASSERT_NE(grid, nullptr);
    // Lets pending layout events run, since the scroll ranges read next depend on the grid's final
    // size.
    QApplication::processEvents();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // Half way down, so that an unsynchronised frozen view would show a different value than at
    // the top.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    QTableView* frozen = grid->FrozenView();
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    // Rows begin below the header, so headers of different heights would shift the labels against
    // their trains.
    EXPECT_EQ(frozen->horizontalHeader()->height(), grid->horizontalHeader()->height());
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(3));
    // A row stands at the same height in both views.
    const int row = grid->rowAt(grid->viewport()->height() / 2);
    // rowAt gives -1 when no row lies at that height.
    ASSERT_GE(row, 0);
    EXPECT_EQ(frozen->visualRect(DownModel()->index(row, 1)).y(), grid->visualRect(DownModel()->index(row, 3)).y());
    // Both views share the selection: a label cell picked in the frozen view is a header selection.
    frozen->selectionModel()->select(DownModel()->index(row, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(grid->selectionModel()->isSelected(DownModel()->index(row, 1)));
    // A right click there opens the grid's menu, at the same place.
    QSignalSpy menu(grid, &QWidget::customContextMenuRequested);
    // Emits the signal directly in place of a mouse click. The grid must forward it once, with the
    // point translated into its own viewport; comparing global positions works wherever the two
    // viewports begin.
    emit frozen->customContextMenuRequested(QPoint(10, 20));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(grid->viewport()->mapToGlobal(menu.at(0).at(0).toPoint()),
              frozen->viewport()->mapToGlobal(QPoint(10, 20)));
}

TEST_F(EditorTest, TrainsSelectedInATimetableAreSelectedOnTheDiagram) {
    TrainInfo& trains = Core().GetTrainInfo();
    window->Tabs()->setCurrentIndex(MainWindow::UpTab);
    QTableView* up = window->Grid(false);
    // Columns 4 and 5 hold up trains 1 and 2. Three rows are selected in each, yet every train may
    // appear only once on the diagram.
    up->selectionModel()->select(QItemSelection(up->model()->index(0, 4), up->model()->index(2, 5)),
                                 QItemSelectionModel::ClearAndSelect);
    // Switching to the diagram tab is the step that carries the selection over.
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    EXPECT_EQ(window->Diagram()->Selection().trains,
              (std::vector<TrainItem*>{trains.GetTrain(false, 1), trains.GetTrain(false, 2)}));
    window->UpdateContextMenu();
    EXPECT_TRUE(window->ContextMenuItems()[9]->isVisible()) << "two trains: the roster connection is offered";
}

TEST_F(EditorTest, RosterDrawingIsADiagramSettingAndSubConsistsFollowIt) {
    QAction* rosters = Action("actionCarManagementDrawing");
    QAction* sub = Action("actionSubCarManagementDrawing");
    // The triggers below toggle, so the expected values hold only if the setting starts switched
    // off.
    ASSERT_FALSE(Core().dgSetting().bCarMgmt());
    EXPECT_FALSE(sub->isEnabled());
    rosters->trigger();
    EXPECT_TRUE(Core().dgSetting().bCarMgmt());
    EXPECT_TRUE(Core().Modified()) << "the roster drawing is saved with the diagram";
    ASSERT_TRUE(sub->isEnabled());
    sub->trigger();
    EXPECT_TRUE(Core().dgSetting().bSubCarMgmt());
    // Switching rosters off must also clear the sub-consist setting and its check mark; disabling
    // the action alone would leave the setting on with no way to reach it.
    rosters->trigger();
    EXPECT_FALSE(Core().dgSetting().bCarMgmt());
    EXPECT_FALSE(Core().dgSetting().bSubCarMgmt());
    EXPECT_FALSE(sub->isChecked());
    EXPECT_FALSE(sub->isEnabled());
}

TEST_F(EditorTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    SelectColumnCells(DownGrid(), 3, 0, 0);
    // This answer is for the deletion's own confirmation, which makes the diagram modified through
    // a real edit.
    messages.Answer(DialogResult::Yes);
    window->DeleteTrain();
    ASSERT_TRUE(Core().Modified());
    const int count = Core().GetTrainInfo().GetTrainCount(true);

    // Cancelling keeps the diagram open and the edit in place.
    messages.Answer(DialogResult::Cancel);
    window->CloseDiagram();
    EXPECT_EQ(messages.Last().text, kSaveChangesQuestion);
    EXPECT_TRUE(window->Session().HasDiagram());
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(true), count);

    // Each question uses up an answer, so closing the window needs one of its own. close() returns
    // false when the window refuses the close event.
    messages.Answer(DialogResult::Cancel);
    EXPECT_FALSE(window->close());

    // No drops the changes and lets the close go ahead.
    messages.Answer(DialogResult::No);
    window->CloseDiagram();
    EXPECT_FALSE(window->Session().HasDiagram());
    EXPECT_EQ(window->windowTitle(), QString("Velmarik"));
}

TEST_F(EditorTest, MenusFollowTheTabAndTheDiagramState) {
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    EXPECT_TRUE(Action("actionAddTrain")->isVisible());
    EXPECT_TRUE(Action("actionStopType")->isEnabled());
    EXPECT_TRUE(Action("actionMergeTrains")->isVisible());

    // Some commands disappear on this tab while the stop type stays and is only disabled, so
    // visibility and enabled state are checked separately.
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    EXPECT_FALSE(Action("actionAddTrain")->isVisible());
    EXPECT_FALSE(Action("actionTimePaste")->isVisible());
    EXPECT_FALSE(Action("actionStopType")->isEnabled());
    EXPECT_FALSE(Action("actionNormalStop")->isVisible());
    EXPECT_TRUE(Action("actionMergeTrains")->isVisible());
    EXPECT_TRUE(Action("actionRedraw")->isVisible());

    // Without a diagram, tab-independent commands such as merging are hidden too.
    window->CloseDiagram();
    EXPECT_FALSE(Action("actionSaveAs")->isEnabled());
    EXPECT_FALSE(Action("actionMergeTrains")->isVisible());
    EXPECT_FALSE(Action("actionDrawingOptions")->isEnabled());
}

TEST_F(EditorTest, TheDiagramContextMenuFollowsTheSelection) {
    TrainInfo& trains = Core().GetTrainInfo();
    DiagramSelection two;
    two.trains = {trains.GetTrain(true, 0), trains.GetTrain(true, 1)};
    window->Diagram()->SetSelection(two);
    // Visibility is worked out by this call, so it has to follow the change of selection.
    window->UpdateContextMenu();
    const auto& items = window->ContextMenuItems();
    // The menu is checked by position, so its length must match the table below before anything is
    // indexed. For two trains, items 3 to 7, 9 and 10 are visible.
    ASSERT_EQ(items.size(), 12u);
    const std::vector<bool> visible = {false, false, false, true, true, true, true, true, false, true, true, false};
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->isVisible(), visible[i]) << "item " << i;
    // Commands without their dialog are shown disabled; the others can be used.
    EXPECT_TRUE(items[4]->isEnabled());
    EXPECT_TRUE(items[5]->isEnabled());
    EXPECT_TRUE(items[6]->isEnabled());
    EXPECT_TRUE(items[9]->isEnabled());
}

TEST_F(EditorTest, MergingTwoTrainsOnTheDiagramKeepsTheChosenOne) {
    TrainInfo& trains = Core().GetTrainInfo();
    const int count = trains.GetTrainCount(true);
    DiagramSelection two;
    // Picked second first: the choice lists them in timetable order all the same.
    const std::string firstId = trains.GetTrain(true, 0)->ID();
    // The reverse of timetable order, so a list that followed the order of selection would begin
    // with the wrong train.
    two.trains = {trains.GetTrain(true, 1), trains.GetTrain(true, 0)};
    window->Diagram()->SetSelection(two);
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    // The train choice is a modal dialog: confirm its first train as soon as it shows.
    QString listedFirst;
    // Has to be scheduled before MergeTrains, which does not return while its dialog is open; the
    // timer then fires inside the dialog's event loop. Capturing listedFirst by reference works
    // because it outlives that call.
    QTimer::singleShot(0, [&listedFirst] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        listedFirst = dialog->findChild<QComboBox*>("comboBox1")->itemText(0);
        QTest::mouseClick(dialog->findChild<QWidget*>("OKButton"), Qt::LeftButton);
    });
    window->MergeTrains();
    EXPECT_EQ(listedFirst, QString::fromStdString(firstId));
    EXPECT_EQ(trains.GetTrainCount(true), count - 1);
    // One of the selected trains no longer exists, so the selection must not keep a pointer to it.
    EXPECT_TRUE(window->Diagram()->Selection().trains.empty());
}


TEST_F(EditorTest, MovingATrainTakesItsColumnAlongAndTheCurrentCellFollowsIt) {
    Activate();
    TrainInfo& trains = Core().GetTrainInfo();
    ASSERT_GE(trains.GetTrainCount(true), 3);
    // The third train, in column 5. Alt+Left takes A B C to A C B and then C A B, so the current
    // cell goes from column 5 to 4 and 3; a later Alt+Right gives A C B again.
    TrainItem* moved = trains.GetTrain(true, 2);
    TrainItem* first = trains.GetTrain(true, 0);
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    DownGrid()->setFocus();
    SelectColumnCells(DownGrid(), 5, 0, 0);
    QSignalSpy changed(DownModel(), &QAbstractItemModel::dataChanged);

    // Alt+Left twice takes the same train to the front: the cell went along with it.
    QTest::keyClick(DownGrid(), Qt::Key_Left, Qt::AltModifier);
    // Spreads each signal's range, from its top-left to its bottom-right cell, into single
    // columns. One signal for columns 4 to 5 and two signals of one column each therefore both
    // pass.
    std::set<int> announced;
    for (const QList<QVariant>& args : changed)
        for (int c = args.at(0).toModelIndex().column(); c <= args.at(1).toModelIndex().column(); ++c) announced.insert(c);
    EXPECT_TRUE(announced.count(4) && announced.count(5)) << "both exchanged columns are redrawn";
    QTest::keyClick(DownGrid(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(trains.GetTrain(true, 0), moved);
    EXPECT_EQ(trains.GetTrain(true, 1), first);
    EXPECT_EQ(DownGrid()->currentIndex().column(), 3);

    // At the front there is nowhere to go; Alt+Right takes it back one place.
    QTest::keyClick(DownGrid(), Qt::Key_Left, Qt::AltModifier);
    // The extra Alt+Left must neither wrap the train round to the end nor move the cell onto the
    // labels.
    EXPECT_EQ(trains.GetTrain(true, 0), moved);
    EXPECT_EQ(DownGrid()->currentIndex().column(), 3);
    QTest::keyClick(DownGrid(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(trains.GetTrain(true, 1), moved);
    EXPECT_EQ(DownGrid()->currentIndex().column(), 4);
    EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
}

TEST_F(EditorTest, ATrainCellReachedByKeyComesOutFromUnderTheLabelColumns) {
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    auto* grid = qobject_cast<TimetableGridView*>(DownGrid());
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QApplication::processEvents();
    // Width of the strip at the left that the frozen label columns cover. A cell starting at 50
    // when the labels take 180 would lie hidden beneath them, even though the grid itself counts
    // it as visible.
    const int labels = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
    // Two ways into a covered cell: stepping right from the last label column, and stepping back
    // from a train column to the one before it.
    const struct {
        int fromColumn;
        Qt::Key key;
        int toColumn;
    } cases[] = {{2, Qt::Key_Right, 3}, {8, Qt::Key_Backtab, 7}};
    for (const auto& c : cases) {
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->setCurrentIndex(DownModel()->index(0, c.fromColumn));
        // Setting the current cell can scroll the grid to show it, so the bar is pushed to the far
        // end again; otherwise the key would start from a view that already shows the target.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QTest::keyClick(grid, c.key);
        ASSERT_EQ(grid->currentIndex().column(), c.toColumn);
        EXPECT_GE(grid->visualRect(grid->currentIndex()).left(), labels) << "column " << c.toColumn;
    }
}

TEST_F(EditorTest, SavingOnTheQuestionThenCancellingTheOpenShowsTheSavedState) {
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    SelectColumnCells(DownGrid(), 3, 0, 0);
    // Answers the deletion's confirmation; the Yes queued after it belongs to the unsaved-changes
    // question.
    messages.Answer(DialogResult::Yes);
    window->DeleteTrain();
    ASSERT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
    messages.Answer(DialogResult::Yes);  // save the changes, then cancel the choice of file
    window->OpenDiagram();
    // The save has already happened when the file choice is cancelled, so flag, title and Save
    // action must show the saved state although no other diagram was opened.
    EXPECT_FALSE(Core().Modified());
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
    EXPECT_FALSE(Action("actionSave")->isEnabled());
}

}  // namespace
