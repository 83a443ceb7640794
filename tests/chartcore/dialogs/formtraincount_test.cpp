/*
 * Checks the train count dialog against the counting class behind it. The fixture opens an example
 * diagram in a real core, with fakes for messages and file choice. The test picks a line and a
 * station, runs the count and compares the grid and the exported file with the rows that
 * TrainCount returns for the same position.
 */
#include "chartcore/dialogs/formtraincount.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "chartcore/facade/chartcoreinterface.h"
#include "support/fakes.h"
#include "utilkit/cp932file.h"
#include "utilkit/wholefile.h"

namespace velmarik {
namespace {

struct FormTrainCountTest : ::testing::Test {
    FormTrainCountTest() {
        core.SetPlatform(ChartCorePlatform{&messages, nullptr, nullptr, &files});
        // The path starts from the source directory, so the working directory does not matter.
        // EXPECT is used because ASSERT returns from its function, which a constructor does not
        // allow.
        EXPECT_TRUE(core.OnOpenFile(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml"));
    }
    ChartCoreInterface core;
    testing::FakeMessageBox messages;
    testing::FakeFileDialog files;
};

TEST_F(FormTrainCountTest, ListsTheStationsTrainsAndExportsThemAsShown) {
    FormTrainCount form(core);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("列車数カウント"));
    auto* lines = form.findChild<QComboBox*>("LineNameComboBox");
    auto* stations = form.findChild<QComboBox*>("StationNameComboBox");
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    ASSERT_TRUE(lines && stations && grid);
    EXPECT_EQ(lines->currentIndex(), -1);
    EXPECT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), QString::fromUtf8("他線から"));
    // Nothing chosen: the grid stays empty.
    QTest::mouseClick(form.findChild<QPushButton*>("ExecuteButton"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 0);

    // Choosing a line fills the station list and selects its first entry, so the count can run
    // without a further choice.
    lines->setCurrentIndex(0);
    EXPECT_EQ(stations->currentIndex(), 0);
    EXPECT_EQ(stations->count(), static_cast<int>(core.GetStationNamesForThisLineID(0)->size()));
    QTest::mouseClick(form.findChild<QPushButton*>("ExecuteButton"), Qt::LeftButton);
    const auto rows = TrainCount(core).Count(0, 0);
    // Without this check an empty count would match an empty grid and prove nothing.
    ASSERT_GT(grid->rowCount(), 0);
    ASSERT_EQ(grid->rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(grid->item(0, 0)->text(), "1");

    QTemporaryDir dir;
    const std::string out = dir.filePath("count.csv").toStdString();
    files.answers.push_back(out);
    QTest::mouseClick(form.findChild<QPushButton*>("CSVExport"), Qt::LeftButton);
    EXPECT_EQ(files.asked.back().second, "CSV形式(*.csv)|*.csv");
    std::string bytes, error;
    ASSERT_TRUE(wholefile::ReadWholeFile(out, bytes, error)) << error;
    // Shift-JIS, in the export format: compared decoded, and without printing 240 lines.
    const cp932::TextResult text = cp932::ToUtf8(bytes);
    ASSERT_TRUE(text.ok()) << text.error;
    EXPECT_TRUE(text.text == TrainCount::ToCsv(rows));
    // The raw bytes must differ from the decoded text; a file written as UTF-8 would otherwise go
    // unnoticed if it decoded without an error.
    EXPECT_NE(bytes, text.text);
}

}  // namespace
}  // namespace velmarik
