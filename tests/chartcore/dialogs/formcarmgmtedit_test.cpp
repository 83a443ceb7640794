// The roster list and the box diagram dialogs on live rosters: run texts (unmatched runs by their
// ID), renaming, deletion and the search through FormCarMgmtTrnSelect; the box diagram's picture.
#include "chartcore/dialogs/formcarmgmtedit.h"

#include <QComboBox>
#include <QLineEdit>

#include "chartcore/dialogs/formtrainhandling.h"
#include "chartcore/model/externalfunclib.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/opsfixture.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "operationdialogtesting.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// Two trains form a round trip: A leaves X at 9:00 and reaches Y at 9:40, B leaves Y at 9:50. The
// three rosters mix them with runs that have no train, GONE and C, so the tests cover matched and
// unmatched entries. A is in rosters 1 and 2, B in 1 and 3, and the search test relies on that
// spread.
class FormCarMgmtEditTest : public ::testing::Test {
protected:
    FormCarMgmtEditTest() : lines(MainLineOnly({{"X", 0}, {"Y", 10}})) {
        AddTrain(trains, MakeTrain("A", true, {{"X", "", "9:00"}, {"Y", "9:40", "9:40"}}, lines));
        AddTrain(trains, MakeTrain("B", false, {{"Y", "", "9:50"}, {"X", "10:30", "10:30"}}, lines));
        Roster("[車両運用1]", {"A", "B"});
        Roster("[車両運用2]", {"GONE", "A"});
        Roster("[車両運用3]", {"B", "C"});
        // The dictionary is updated after the last roster is added, so that it is built from all
        // three.
        rosters.UpdateCarManagementDictionary();
    }
    void Roster(const std::string& number, std::vector<std::string> runs) {
        CarManagementItem item(number);
        item.SetTrainIDs(std::move(runs));
        rosters.AddCarManagementItem(std::move(item));
    }
    LineList lines;
    TrainInfo trains;
    CarManagementInfo rosters;
    TrainSplitMergeInfo splitmerge;
    FakeMessageBox messages;
};

// The dialog works on the rosters passed in, without a copy and without an OK step. A rename is
// therefore read back from the fixture's own member straight after the click.
TEST_F(FormCarMgmtEditTest, SelectingARosterListsItsRunsAndRenamingActsOnTheLiveRosters) {
    FormCarMgmtEdit form(rosters, trains, splitmerge, messages);
    EXPECT_EQ(form.windowTitle().toStdString(), "車両運用番号変更");
    auto* list = form.findChild<QListWidget*>("CarMgmtListBox");
    auto* runs = form.findChild<QListWidget*>("TrainsListBox");
    auto* number = form.findChild<QLineEdit*>("MgmtNumberTextBox");
    ASSERT_TRUE(list && runs && number);
    EXPECT_EQ(ListTexts(*list), (std::vector<std::string>{"[車両運用1]", "[車両運用2]", "[車両運用3]"}));
    // Choosing a row fills both the number box and the list of runs.
    list->setCurrentRow(1);
    EXPECT_EQ(number->text().toStdString(), "[車両運用2]");
    // GONE has no train to take times from and is shown by its bare ID, while A gets its times and
    // end stations.
    EXPECT_EQ(ListTexts(*runs), (std::vector<std::string>{"GONE", "A / 9:00:00[X] - 9:40:00[Y]"}));

    // An empty name is refused with a message, and the roster keeps the number it had.
    number->clear();
    ClickButton(form, "ModifyButton");
    EXPECT_EQ(messages.Last().text, "文字列が指定されていません");
    EXPECT_EQ(rosters.GetCarManagementNumber(1), "[車両運用2]");
    number->setText(QString::fromUtf8("朝の運用"));
    ClickButton(form, "ModifyButton");
    EXPECT_EQ(rosters.GetCarManagementNumber(1), "朝の運用");
    // The list shows the new name and the same row is still current, so the user can go on editing
    // the same roster.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(1)->text().toStdString(), "朝の運用");
}

// The steps depend on each other: deleting rosters 1 and 3 leaves A in one roster and B in none,
// which gives the search one hit and one miss.
TEST_F(FormCarMgmtEditTest, DeletionAsksAndSearchSelectsTheRosterOfTheChosenRun) {
    FormCarMgmtEdit form(rosters, trains, splitmerge, messages);
    auto* list = form.findChild<QListWidget*>("CarMgmtListBox");
    // Rows 0 and 2 are chosen with a gap between them. Removing row 0 moves the third roster to
    // index 1, so a deletion that went on with the old index would miss it.
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    ClickButton(form, "DeleteButton");  // answered No
    EXPECT_EQ(messages.Last().text, "選択中の情報が削除されます。よろしいですか?");
    EXPECT_EQ(rosters.GetCarManagementItems().size(), 3u);
    messages.Answer(DialogResult::Yes);
    ClickButton(form, "DeleteButton");
    EXPECT_EQ(ListTexts(*list), (std::vector<std::string>{"[車両運用2]"}));

    // The handler has to be registered before the click, because the click does not return until
    // the selection dialog is closed.
    WhenModal([](QWidget& select) {
        EXPECT_EQ(select.windowTitle().toStdString(), "列車選択");
        auto* ids = select.findChild<QComboBox*>("TrainComboBox");
        ASSERT_NE(ids, nullptr);
        // The choices come from the trains of the diagram, A and B, so the unmatched GONE and C
        // are not offered.
        ASSERT_EQ(ids->count(), 2) << "the runs of the diagram, sorted";
        EXPECT_EQ(ids->itemText(0).toStdString(), "A");
        ClickButton(select, "OKButton");
    });
    ClickButton(form, "SearchButton");
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().front()->text().toStdString(), "[車両運用2]");

    WhenModal([](QWidget& select) {
        select.findChild<QComboBox*>("TrainComboBox")->setCurrentIndex(1);  // B: in no roster now
        ClickButton(select, "OKButton");
    });
    ClickButton(form, "SearchButton");
    EXPECT_EQ(messages.Last().text, "車両運用が発見できません");
}

// The check is on painted pixels as well as on state, since the choice of a roster should also
// produce its picture.
TEST_F(FormCarMgmtEditTest, TheBoxDiagramDrawsTheChosenRosterAtItsHeight) {
    ExternalFuncLib funcLib;
    FormTrainHandling form(rosters, trains, lines, lines[0]->GetStationInfo().GetStations(), funcLib, splitmerge);
    EXPECT_EQ(form.windowTitle().toStdString(), "車両運用");
    auto* picture = form.findChild<QWidget*>("BoxDiagramPictureBox");
    ASSERT_NE(picture, nullptr);
    // No roster is current until a row is chosen, so callers must expect a null pointer here.
    EXPECT_EQ(form.CurrentRoster(), nullptr);
    form.findChild<QListWidget*>("CarMgmtListBox")->setCurrentRow(1);
    ASSERT_NE(form.CurrentRoster(), nullptr);
    EXPECT_EQ(form.CurrentRoster()->CarMgmtNumber(), "[車両運用2]");
    EXPECT_EQ(picture->height(), 120);
    // The width is fixed before the picture is taken, because the bar is measured against the
    // picture's width.
    form.resize(600, 400);
    const QImage image = picture->grab().toImage();
    int dark = 0;
    // Counts the pixels darker than mid grey along one horizontal line. Requiring more than half
    // the width accepts a long bar but not a few strokes of text or grid lines.
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, 50)) < 128 ? 1 : 0;
    EXPECT_GT(dark, image.width() / 2) << "the bar of the second run (A) crosses the picture at y = 50";
}

}  // namespace
}  // namespace velmarik
