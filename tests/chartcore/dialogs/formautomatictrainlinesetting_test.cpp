// The line settings dialog through its controls: the grid of a line, a refused and an accepted
// choice, the track buttons, the bulk edit and the values read after OK.
#include "chartcore/dialogs/formautomatictrainlinesetting.h"

#include <QComboBox>
#include <QLineEdit>

#include "chartcore/dialogs/formautotrainmodification.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/opsfixture.h"
#include "operationdialogtesting.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// The tests open the line settings dialog on two small lines, edit its grid by cell, by button and
// in bulk, and compare the column texts and the values read back. The fixture owns the lines, the
// settings and a message box fake that records messages instead of waiting for a user. Grid rows
// are stations; the track column describes the section that ends at the row's station, so the
// first row has none.
class FormAutomaticTrainLineSettingTest : public ::testing::Test {
protected:
    FormAutomaticTrainLineSettingTest() : lines(MainLineOnly({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}})) {
        lines.push_back(MakeLine("支線", {{"P", 0}, {"Q", 1}}));
        // The branch starts at B of the main line, which is why its grid later shows B, P and Q
        // although only P and Q were given.
        lines[1]->SetStartStnName("B");
        // This gives B its 可能 in column 2; C and D have no item and show 不可能.
        settings.SetStationItem(AutomaticStationItem("B", true, false));
    }
    LineList lines;
    AutomaticTrainInfo settings;
    FakeMessageBox messages;
};

TEST_F(FormAutomaticTrainLineSettingTest, ShowsTheChosenLineAndRefusesCellsThatCannotChange) {
    FormAutomaticTrainLineSetting form(lines, settings, messages);
    EXPECT_EQ(form.windowTitle().toStdString(), "自動列車追加 - 路線");
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    auto* line = form.findChild<QComboBox*>("LineComboBox");
    ASSERT_TRUE(grid && line);
    EXPECT_EQ(line->count(), 2);
    EXPECT_EQ(ColumnTexts(*grid, 0), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"", "||", "||", "||", "||"}));
    // The two end stations, A and E, have no siding or exchange setting, so their cells stay
    // empty.
    EXPECT_EQ(ColumnTexts(*grid, 2), (std::vector<std::string>{"", "可能", "不可能", "不可能", ""}));
    EXPECT_EQ(ColumnTexts(*grid, 3), (std::vector<std::string>{"", "無効", "無効", "無効", ""}));
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);

    // C lies between double tracks, where the exchange cell reads 無効. The edit is undone and
    // reported instead of being kept.
    grid->item(2, 3)->setText("可能");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "指定したセルは変更できません");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(grid->item(2, 3)->text().toStdString(), "無効");

    // Rows 1 and 3 are B and D, so the sections between them, B-C and C-D in rows 2 and 3, become
    // single. B, C and D now touch single track, and their exchange cells change from 無効 to 不可能.
    SelectRows(*grid, {1, 3}, 0);
    ClickButton(form, "SingleButton");
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"", "||", "|", "|", "||"}));
    EXPECT_EQ(ColumnTexts(*grid, 3), (std::vector<std::string>{"", "不可能", "不可能", "不可能", ""}));
    // The same edit that was refused before is accepted now, because C has single track beside it.
    grid->item(2, 3)->setText("可能");
    EXPECT_EQ(grid->item(2, 3)->text().toStdString(), "可能");
    // One row alone encloses no section, so the track buttons ask for several.
    SelectRows(*grid, {2}, 0);
    ClickButton(form, "FourTracksButton");
    EXPECT_EQ(messages.Last().text, "複数の行を選択してください");

    line->setCurrentIndex(1);
    EXPECT_EQ(ColumnTexts(*grid, 0), (std::vector<std::string>{"B", "P", "Q"}));
    EXPECT_EQ(form.GetTrackCount(0, 1), 1);
    EXPECT_TRUE(form.GetExchangePossible(0, 1));
    EXPECT_TRUE(form.GetSidingPossible(0, 0));
}

TEST_F(FormAutomaticTrainLineSettingTest, BulkEditTakesTheChosenTextsForTheSelectedRows) {
    FormAutomaticTrainLineSetting form(lines, settings, messages);
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    SelectRows(*grid, {0, 1, 2, 3}, 2);
    // The handler must be set before the click, because the click opens a modal dialog and returns
    // only once that is closed.
    WhenModal([](QWidget& bulk) {
        EXPECT_EQ(bulk.windowTitle().toStdString(), "一括編集");
        auto* siding = bulk.findChild<QComboBox*>("SidingComboBox");
        auto* exchange = bulk.findChild<QComboBox*>("ExchangeComboBox");
        ASSERT_TRUE(siding && exchange);
        EXPECT_EQ(siding->currentText().toStdString(), "不可能");
        EXPECT_EQ(exchange->currentText().toStdString(), "不可能");
        siding->setCurrentIndex(1);
        ClickButton(bulk, "OKButton");
    });
    ClickButton(form, "AllModButton");
    // Row 0 was selected too but has no siding cell to fill, so it is passed over without a
    // message. E was not selected.
    EXPECT_EQ(ColumnTexts(*grid, 2), (std::vector<std::string>{"", "可能", "可能", "可能", ""}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(FormAutoTrainModificationTest, TypedTextMustBeOneOfTheItems) {
    FormAutoTrainModification form;
    auto* siding = form.findChild<QComboBox*>("SidingComboBox");
    ASSERT_TRUE(siding && siding->isEditable());
    siding->lineEdit()->clear();
    TypeText(siding->lineEdit(), QString::fromUtf8("可x能"));
    EXPECT_EQ(siding->currentText().toStdString(), "可能") << "a character that leads to no item is refused";
    // setText does not emit editingFinished, so the signal is sent by hand to play the user
    // leaving the field.
    siding->lineEdit()->setText(QString::fromUtf8("無"));
    emit siding->lineEdit()->editingFinished();
    // The text goes back to 不可能, not to the 可能 that was typed before it, and Siding() returns the
    // same after OK.
    EXPECT_EQ(siding->currentText().toStdString(), "不可能") << "an unfinished text goes back to the item";
    EXPECT_EQ(form.findChild<QPushButton*>("CancelButton")->text().toStdString(), "Cancel");
    ClickButton(form, "OKButton");
    EXPECT_EQ(form.Siding(), "不可能");
    EXPECT_EQ(form.Exchange(), "不可能");
}

}  // namespace
}  // namespace velmarik
