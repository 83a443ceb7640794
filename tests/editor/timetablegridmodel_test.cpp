/*
 * Tests the table model that shows the trains of one direction as a grid, first alone and then
 * behind a QTableView and the grid port the core reads. Rows follow the stations, and three label
 * columns come before the trains, so train i is column i + 3. Typed text is not written to a train
 * by the model: setData keeps it as pending and emits timeTyped, a handler lets the core read it
 * through the port, then clears it and refreshes the column. Stations and trains added to the core
 * show up after Rebuild.
 */
#include "apps/velmarik/timetablegridmodel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {
namespace {

// The two flags decide how many rows the station takes in the grid: two when both are set, as for
// B, and one otherwise.
void AddStation(LineInfo& line, const std::string& name, float distance, bool arrival, bool departure) {
    line.GetStationInfo().AddStation(
        StationItem(name, distance, arrival, departure, LineType::NarrowSolid, StationType::NormalStationType, ""));
}

// Gives back a train without any time entries, owned by the caller until it is moved into the
// train list. The direction is stored in the train and also passed to AddTrain, so the two must
// agree.
std::unique_ptr<TrainItem> MakeTrain(const std::string& id, bool bIsDown, int type) {
    auto train = std::make_unique<TrainItem>();
    train->SetID(id);
    train->SetIsDown(bIsDown);
    train->SetType(type);
    return train;
}

// Main line A (departure), B (arrival and departure), C (departure). Down trains 101 to 105; 101
// runs A 10:58, B 11:20-11:25, 103 only A 10:58, the others have no entries; one up train 202 at
// C 7:00.
struct GridDiagram {
    // The models read from this object and do not copy it, so the tests declare the GridDiagram
    // before the model, which makes it outlive the model.
    ChartCoreInterface core;
    GridDiagram() {
        LineInfo& main = *core.GetLineInfo(0);
        AddStation(main, "A", 0, false, true);
        AddStation(main, "B", 5, true, true);
        AddStation(main, "C", 10, false, true);
        // Fetched after all three stations have been added, so that the map contains each of them.
        const StationMap stations = core.GetStationsDic();
        auto first = MakeTrain("101", true, 1);
        first->AddThisTimeTableItem("A", 10, 58, 0);
        first->AddThisTimeTableItem("B", 11, 25, 0);
        // Works on the entry for B added just before. The false selects the arrival, so 11:25
        // stays as the departure and 11:20 is put in front of it.
        first->ModifyThisTimeTableItem("B", false, 11, 20, 0, stations);
        core.GetTrainInfo().AddTrain(true, std::move(first));
        for (const char* id : {"102", "103", "104", "105"}) core.GetTrainInfo().AddTrain(true, MakeTrain(id, true, 0));
        // Index 2 is train 103, since 101 was added first and 102 second.
        core.GetTrainInfo().GetTrain(true, 2)->AddThisTimeTableItem("A", 10, 58, 0);
        auto up = MakeTrain("202", false, 2);
        up->AddThisTimeTableItem("C", 7, 0, 0);
        core.GetTrainInfo().AddTrain(false, std::move(up));
        std::vector<TrainTypeSetting*> kinds = core.dgSetting().GetTrainTypeSettings();
        // The vector is a copy, but it holds pointers, so the colour reaches the core's own kind.
        // It differs from black to let the test tell kind 1 from kind 0.
        kinds[1]->SetDrwColor(Color::FromRgb(200, 0, 30));
    }
};

// An invalid value and an empty text both come out as an empty string here, so the tests check
// isValid() themselves wherever the difference matters.
QString Text(const TimetableGridModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

TEST(TimetableGridModelTest, ShapeHeadersAndRoles) {
    GridDiagram d;
    TimetableGridModel down(d.core, true);
    ASSERT_EQ(down.rowCount(), 4);  // A, B arrival, B departure, C
    // Three label columns and the five down trains.
    ASSERT_EQ(down.columnCount(), 3 + 5);

    // Label columns hold text on every row, empty text included; column 0 names the line once.
    const char* labels[4][3] = {{"本線", "A", "発"}, {"", "B", "着"}, {"", "", "発"}, {"", "C", "発"}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QVariant v = down.data(down.index(row, column));
            ASSERT_TRUE(v.isValid()) << row << "," << column;
            EXPECT_EQ(v.toString(), QString::fromUtf8(labels[row][column])) << row << "," << column;
            EXPECT_EQ(down.data(down.index(row, column), Qt::EditRole), v);
            EXPECT_TRUE(down.data(down.index(row, column), Qt::BackgroundRole).isValid());
            EXPECT_EQ(down.flags(down.index(row, column)) & Qt::ItemIsEditable, Qt::NoItemFlags);
        }
    }

    // Train cells: the texts, no value without an entry.
    EXPECT_EQ(Text(down, 0, 3), "1058");
    EXPECT_EQ(Text(down, 1, 3), "1120");
    EXPECT_EQ(Text(down, 2, 3, Qt::EditRole), "1125");
    // Row 3 is C, where 101 has no entry. The cell must give no value at all, not an empty text as
    // a label would.
    EXPECT_FALSE(down.data(down.index(3, 3)).isValid());
    EXPECT_FALSE(down.data(down.index(0, 4)).isValid());
    EXPECT_FALSE(down.data(down.index(0, 4), Qt::EditRole).isValid());
    // Only the label cells set a background; train cells leave it to the view.
    EXPECT_FALSE(down.data(down.index(0, 3), Qt::BackgroundRole).isValid());
    // The text colour comes from the kind: 101 has kind 1 with the colour set above, while 102 has
    // kind 0 and stays black, even in a cell without an entry.
    EXPECT_EQ(down.data(down.index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(200, 0, 30));
    EXPECT_EQ(down.data(down.index(3, 4), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    EXPECT_EQ(down.data(down.index(3, 4), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    const Qt::ItemFlags trainFlags = down.flags(down.index(3, 4));
    EXPECT_TRUE(trainFlags.testFlags(Qt::ItemIsEditable | Qt::ItemIsSelectable | Qt::ItemIsEnabled));

    // Section 7 is the train at index 4, which is 105. A train header joins the number and the
    // name of the kind with a line break, and the third label column has an empty text that is
    // still valid.
    struct Header {
        int section;
        const char* text;
    } headers[] = {{0, "線区"}, {1, "駅名"}, {2, ""}, {3, "101\n急行"}, {7, "105\n普通"}};
    for (const Header& h : headers) {
        const QVariant v = down.headerData(h.section, Qt::Horizontal);
        EXPECT_TRUE(v.isValid()) << h.section;
        EXPECT_EQ(v.toString(), QString::fromUtf8(h.text)) << h.section;
    }
    EXPECT_FALSE(down.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(down.headerData(2, Qt::Vertical).isValid());

    // The up grid: its own trains, stations in reverse.
    TimetableGridModel up(d.core, false);
    ASSERT_EQ(up.columnCount(), 3 + 1);
    // With the stations reversed, C is row 0. The hour has no leading zero, so 7:00 reads 700.
    EXPECT_EQ(Text(up, 0, 1), "C");
    EXPECT_EQ(Text(up, 0, 3), "700");
    EXPECT_EQ(up.headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("202\n特急"));
}

TEST(TimetableGridModelTest, TypedTextIsPendingUntilCleared) {
    GridDiagram d;
    TimetableGridModel model(d.core, true);
    QSignalSpy typed(&model, &TimetableGridModel::timeTyped);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Label columns refuse input, and a refused text must neither be shown nor announced.
    EXPECT_FALSE(model.setData(model.index(0, 1), "X"));
    EXPECT_FALSE(model.setData(model.index(0, 2), "X"));
    EXPECT_EQ(typed.count(), 0);
    EXPECT_EQ(Text(model, 0, 1), "A");

    // A cell without an entry shows the typed text; the model's own texts are untouched.
    ASSERT_TRUE(model.setData(model.index(3, 4), "5"));
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed[0][0].toInt(), 3);
    EXPECT_EQ(typed[0][1].toInt(), 4);
    ASSERT_TRUE(model.PendingText().has_value());
    EXPECT_EQ(*model.PendingText(), "5");
    EXPECT_EQ(Text(model, 3, 4), "5");
    EXPECT_FALSE(model.data(model.index(3, 5)).isValid());
    // The typed text stays in the model: the train gets no entry and the core is not marked as
    // modified.
    EXPECT_EQ(d.core.GetTrainInfo().GetTrain(true, 1)->GetTimetableCount(), 0);
    EXPECT_FALSE(d.core.Modified());

    // Typing elsewhere moves the pending text; the old cell shows its own text again.
    ASSERT_TRUE(model.setData(model.index(0, 3), ""));
    EXPECT_EQ(typed.count(), 2);
    // An empty text is pending like any other. It hides 1058 and is a valid value, unlike a cell
    // with neither an entry nor pending text.
    EXPECT_EQ(Text(model, 0, 3), "");
    EXPECT_TRUE(model.data(model.index(0, 3)).isValid());
    EXPECT_FALSE(model.data(model.index(3, 4)).isValid());

    // Drops the signals caused by typing, so that the single one counted next belongs to
    // ClearPendingText.
    changed.clear();
    model.ClearPendingText();
    EXPECT_FALSE(model.PendingText().has_value());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 3));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(0, 3));
    EXPECT_EQ(Text(model, 0, 3), "1058");
    // With nothing pending, clearing again must stay silent.
    model.ClearPendingText();
    EXPECT_EQ(changed.count(), 1);
}

TEST(TimetableGridModelTest, RefreshSignalsAndRebuild) {
    GridDiagram d;
    TimetableGridModel model(d.core, true);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Duplicates, order and indexes that name no train do not matter; runs are joined.
    model.RefreshTrains({4, 1, 2, 2, 99, -1});
    std::vector<std::pair<QModelIndex, QModelIndex>> ranges;
    for (const QList<QVariant>& args : changed) ranges.emplace_back(args[0].toModelIndex(), args[1].toModelIndex());
    // Trains 1 and 2 are neighbours and become one range, columns 4 to 5; train 4 is a range of
    // its own, column 7. The indexes 99 and -1 add nothing. Each range runs from row 0 to the last
    // row.
    const std::vector<std::pair<QModelIndex, QModelIndex>> expected = {
        {model.index(0, 4), model.index(3, 5)}, {model.index(0, 7), model.index(3, 7)}};
    EXPECT_EQ(ranges, expected);
    ASSERT_EQ(headers.count(), 2);
    // The signal's arguments are the orientation, the first and the last section, so 1 and 2 are
    // the ends of each run.
    EXPECT_EQ(headers[0][1].toInt(), 4);
    EXPECT_EQ(headers[0][2].toInt(), 5);
    EXPECT_EQ(headers[1][1].toInt(), 7);
    EXPECT_EQ(headers[1][2].toInt(), 7);

    changed.clear();
    headers.clear();
    model.RefreshAll();
    ASSERT_EQ(changed.count(), 1);
    // A full refresh includes the label columns, so it starts at column 0 and not at 3.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(3, 7));
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers[0][2].toInt(), 7);

    // New stations and trains appear after a rebuild, which drops any pending text.
    model.setData(model.index(0, 3), "7");
    // D has an arrival only, which gives it one row, the fifth, with the arrival label.
    AddStation(*d.core.GetLineInfo(0), "D", 15, true, false);
    d.core.GetTrainInfo().AddTrain(true, MakeTrain("106", true, 0));
    model.Rebuild();
    // The rebuild is announced as one reset, which tells views to drop their old indexes when the
    // numbers of rows and columns change.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 3 + 6);
    EXPECT_EQ(Text(model, 4, 1), "D");
    EXPECT_EQ(Text(model, 4, 2), "着");
    EXPECT_FALSE(model.PendingText().has_value());
    EXPECT_EQ(Text(model, 0, 3), "1058");
}

TEST(TimetableGridModelTest, GridPortOverAViewReadsTheModel) {
    GridDiagram d;
    TimetableGridModel model(d.core, true);
    QTableView view;
    view.setModel(&model);
    // The port is built on the view and reaches the model through it, so the model must be set on
    // the view first.
    const qt::QtTimetableGrid grid(view);

    ASSERT_EQ(grid.RowCount(), model.rowCount());
    ASSERT_EQ(grid.ColumnCount(), model.columnCount());
    const TimetableGridLayout& layout = model.Layout();
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            // The texts must agree with the layout the model uses, including the cells without a
            // value: labels are compared with LabelText, train cells with CellText.
            const std::optional<std::string> text = grid.GetCellText(row, column);
            if (column < 3) {
                EXPECT_EQ(text, layout.LabelText(row, column)) << row << "," << column;
            } else {
                const TrainItem* train = d.core.GetTrainInfo().GetTrain(true, column - 3);
                EXPECT_EQ(text, layout.CellText(*train, row, d.core.TSetting())) << row << "," << column;
            }
        }
    }
    // The port keeps the difference between an empty label, which is an empty string, and a cell
    // without an entry, which is nullopt.
    EXPECT_EQ(grid.GetCellText(2, 1), std::optional<std::string>(""));
    EXPECT_EQ(grid.GetCellText(3, 3), std::nullopt);

    model.setData(model.index(3, 5), "12");
    // The port returns pending text too. The core depends on this to read what was typed before
    // any train has it.
    EXPECT_EQ(grid.GetCellText(3, 5), std::optional<std::string>("12"));

    EXPECT_EQ(grid.CurrentCell(), std::nullopt);
    view.setCurrentIndex(model.index(2, 4));
    // The Select flag adds to the selection. The current cell (2, 4) was selected by
    // setCurrentIndex and stays, so with the block of rows 1 to 2 and columns 5 to 6 there are
    // five cells.
    view.selectionModel()->select(QItemSelection(model.index(1, 5), model.index(2, 6)), QItemSelectionModel::Select);
    EXPECT_EQ(grid.CurrentCell(), std::optional<GridCell>(GridCell{2, 4}));
    std::vector<GridCell> selected = grid.SelectedCells();
    auto byPosition = [](const GridCell& a, const GridCell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    };
    // Sorted by row and then column, so the comparison does not depend on the order in which the
    // view reports its cells.
    std::sort(selected.begin(), selected.end(), byPosition);
    const std::vector<GridCell> expected = {{1, 5}, {1, 6}, {2, 4}, {2, 5}, {2, 6}};
    EXPECT_EQ(selected, expected);
}

// The editor's way of entering a time: the view's editor commits the text, the model holds it as
// pending text, and the facade reads it back through the grid port.
TEST(TimetableGridModelTest, TimeTypedInTheViewReachesTheTrain) {
    GridDiagram d;
    TimetableGridModel model(d.core, true);
    QTableView view;
    view.setModel(&model);
    view.resize(800, 400);
    view.show();
    const qt::QtTimetableGrid grid(view);
    // Starts at a value that neither check below expects, so a handler that never ran is noticed.
    int result = -2;
    QObject::connect(&model, &TimetableGridModel::timeTyped, [&](int row, int column) {
        EXPECT_EQ(grid.CurrentCell(), std::optional<GridCell>(GridCell{row, column}));
        // The order matters: the core reads the typed text through the port, so the pending text
        // may be cleared only afterwards. Clearing it first would hand the core the old content of
        // the cell. The result is the index of the changed train, which names the column to
        // refresh.
        result = d.core.OnModifyTime(true, grid, true);
        model.ClearPendingText();
        model.RefreshTrains({result});
    });

    // 103's departure cell at C lies under empty cells and 1058, and is the last row: typing 5
    // gives 10:05.
    const QModelIndex cell = model.index(3, 5);
    view.setCurrentIndex(cell);
    view.edit(cell);
    QLineEdit* editor = view.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor's text in a queued call

    EXPECT_EQ(result, 2);
    EXPECT_EQ(Text(model, 3, 5), "1005");
    // The train stores the time with its seconds, while the grid shows only 1005.
    EXPECT_EQ(d.core.GetTrainInfo().GetTrain(true, 2)->GetThisTime("C", true, true, true, d.core.GetStationsDic()),
              "1005-00");
    EXPECT_TRUE(d.core.Modified());
    EXPECT_FALSE(model.PendingText().has_value());

    // In 101's column the nearest time above C is B's departure 1125.
    view.setCurrentIndex(model.index(3, 3));
    // This time the text goes to the model without an editor. The current cell has to be set
    // beforehand, because the handler compares it with the cell that was typed in.
    ASSERT_TRUE(model.setData(model.index(3, 3), "5"));
    EXPECT_EQ(result, 0);
    // Only the hour is taken from 1125; the typed 5 becomes minute 05. The result is 11:05, even
    // though that is earlier than the time above it.
    EXPECT_EQ(Text(model, 3, 3), "1105");
}

}  // namespace
}  // namespace velmarik
