/*
 * Checks the adapters that put the program's own interfaces on top of Qt: the timetable grid over
 * a table widget, the canvas over a painter, file filters and menu items. The tests act on one
 * side and read the result on the other, for example painting through the canvas and then reading
 * pixels of the image. The main function creates the QApplication that the widgets need before any
 * test runs.
 */
#include "qt/qtports.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace velmarik;
using namespace velmarik::qt;

TEST(QtTimetableGrid, TellsAbsentCellsFromEmptyText) {
    QTableWidget table(3, 5);
    table.setItem(0, 1, new QTableWidgetItem(QString::fromUtf8("東山")));
    table.setItem(1, 1, new QTableWidgetItem(QString("")));
    table.setItem(1, 3, new QTableWidgetItem(QString("605")));
    QtTimetableGrid grid(table);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColumnCount(), 5);
    EXPECT_EQ(grid.GetCellText(0, 1), std::optional<std::string>("東山"));
    EXPECT_EQ(grid.GetCellText(1, 1), std::optional<std::string>(""));
    EXPECT_EQ(grid.GetCellText(1, 3), std::optional<std::string>("605"));
    // No item was ever set at this cell, which gives nullopt, while the item with empty text above
    // gives an empty string.
    EXPECT_EQ(grid.GetCellText(2, 3), std::nullopt);

    table.setCurrentCell(1, 3);
    ASSERT_TRUE(grid.CurrentCell().has_value());
    EXPECT_EQ(*grid.CurrentCell(), (GridCell{1, 3}));
    table.clearSelection();
    // Rows 0 to 1 by columns 3 to 4 make four cells. Three of them have no item and are still
    // counted as selected.
    table.setRangeSelected(QTableWidgetSelectionRange(0, 3, 1, 4), true);
    EXPECT_EQ(grid.SelectedCells().size(), 4u);
}

TEST(QtCanvas, PaintsWithThePortsColoursAndShapes) {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.FillRectangle(Color::FromRgb(255, 0, 0), RectF{0, 0, 10, 10});
        canvas.DrawLine(Pen{Color::FromRgb(0, 0, 255), 3.0f, DashStyle::Solid}, PointF{20, 20}, PointF{39, 20});
        canvas.FillEllipse(Color::FromRgb(0, 128, 0), RectF{2, 25, 12, 12});
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    // The pen is 3 wide around y = 20 and covers 18.5 to 21.5, so pixel row 20 is fully blue.
    EXPECT_EQ(image.pixelColor(30, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(8, 31), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(30, 35), QColor(Qt::white));
}

TEST(QtFilter, BecomesQtsForm) {
    EXPECT_EQ(ToQtFilter("CSV形式(*.csv)|*.csv|すべてのファイル(*.*)|*.*"),
              QString::fromUtf8("CSV形式(*.csv);;すべてのファイル(*.*)"));
    // A label without its pattern gets the pattern added in brackets; the labels above already
    // show theirs and are not given it twice.
    EXPECT_EQ(ToQtFilter("Diagram|*.xml"), QString("Diagram (*.xml)"));
}

TEST(QtMenuItem, ReachesTheItemsOfItsDropDown) {
    QMenu menu;
    QAction* a = menu.addAction("a");
    menu.addAction("b");
    QAction top("top");
    top.setMenu(&menu);
    QtMenuItem item(top);
    auto items = item.DropDownItems();
    ASSERT_EQ(items.size(), 2u);
    // The wrapper acts on the menu's own action, so hiding it shows on a.
    items[0]->SetVisible(false);
    EXPECT_FALSE(a->isVisible());
    item.SetEnabled(false);
    EXPECT_FALSE(top.isEnabled());
}

int main(int argc, char** argv) {
    // Test discovery runs this program without the test environment: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform when the application is constructed, so the variable has to be set
    // before this.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
