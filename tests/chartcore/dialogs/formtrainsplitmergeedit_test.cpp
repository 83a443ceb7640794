// The split/merge dialogs: adding, changing and deleting sub-consists on the copy through the
// station choice (stops only, the end later than the start), and the read-only overview.
#include "chartcore/dialogs/formtrainsplitmergeedit.h"

#include <QComboBox>
#include <QLineEdit>

#include "chartcore/dialogs/formtrainsplitmergemodification.h"
#include "chartcore/dialogs/formviewtrainsplitmerge.h"
#include "chartcore/operations/opsfixture.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "operationdialogtesting.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// Copies the entries in index order, so a comparison with an expected vector checks their order as
// well as their texts.
std::vector<std::string> ComboTexts(const QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
}

class FormTrainSplitMergeEditTest : public ::testing::Test {
protected:
    // The four stations lie at 0 to 3 on one main line, and `lines` must be filled before the body
    // runs because both trains are made against it. Train 102 runs D, C, A, against that order.
    FormTrainSplitMergeEditTest() : lines(MainLineOnly({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}})) {
        up = AddTrain(trains, MakeTrain("102", false, {{"D", "", "9:00"}, {"C", "9:05", "9:06"}, {"A", "9:20", "9:20"}}, lines));
        // B is marked as passed, so the station choice has a station on the way that it must leave
        // out.
        up->SetPassage("B");
        up->SetName("はやて");
        AddTrain(trains, MakeTrain("101", true, {{"A", "", "8:00"}, {"D", "8:30", "8:30"}}, lines));
        // Only 102 gets a sub-consist; 101 has none, which gives the overview test an empty list
        // to show.
        copy.AddNewItem("102", "D", "C");
    }
    LineList lines;
    TrainInfo trains;
    TrainItem* up = nullptr;
    TrainSplitMergeInfo copy;
    FakeMessageBox messages;
};

TEST_F(FormTrainSplitMergeEditTest, TheStationChoiceOffersStopsInTravelOrderAndLaterEnds) {
    // Two empty names mean that nothing is chosen beforehand, so the end box stays disabled until
    // a start is picked.
    FormTrainSplitMergeModification form(*up, lines, "", "");
    EXPECT_EQ(form.windowTitle().toStdString(), "情報の編集");
    auto* start = form.findChild<QComboBox*>("StartStationComboBox");
    auto* end = form.findChild<QComboBox*>("EndStationComboBox");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(ComboTexts(*start), (std::vector<std::string>{"D", "C", "A"})) << "up: against the down order, B passed";
    EXPECT_FALSE(end->isEnabled());
    // Index 1 is C in the list D, C, A. Only A comes later in the run, so the end box is left with
    // a single entry.
    start->setCurrentIndex(1);
    EXPECT_TRUE(end->isEnabled());
    EXPECT_EQ(ComboTexts(*end), (std::vector<std::string>{"A"}));
    end->setCurrentIndex(0);
    EXPECT_EQ(form.StartStnName(), "C");
    EXPECT_EQ(form.EndStnName(), "A");

    FormTrainSplitMergeModification preset(*up, lines, "D", "C");
    EXPECT_EQ(preset.findChild<QComboBox*>("StartStationComboBox")->currentText().toStdString(), "D");
    EXPECT_EQ(preset.findChild<QComboBox*>("EndStationComboBox")->currentText().toStdString(), "C");
    EXPECT_EQ(preset.EndStnName(), "C");
}

TEST_F(FormTrainSplitMergeEditTest, AddChangeAndDeleteWorkOnTheCopy) {
    FormTrainSplitMergeEdit form(*up, lines, copy, messages);
    EXPECT_EQ(form.windowTitle().toStdString(), "分割/併合情報");
    EXPECT_EQ(form.findChild<QLineEdit*>("TrainIDTextBox")->text().toStdString(), "102(はやて)");
    EXPECT_FALSE(form.findChild<QLineEdit*>("TrainIDTextBox")->isEnabled());
    auto* list = form.findChild<QListWidget*>("SplitMergeListBox");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListTexts(*list), (std::vector<std::string>{"付属編成1：D-C"}));
    EXPECT_FALSE(form.findChild<QPushButton*>("DeleteButton")->isEnabled());

    // The action has to be set up before the click, because the click on AddButton opens the modal
    // dialog and does not return until that dialog is closed.
    WhenModal([](QWidget& choice) {
        // The start comes first, since the end box is filled from it: with D chosen it holds C and
        // A, so index 1 is A.
        choice.findChild<QComboBox*>("StartStationComboBox")->setCurrentIndex(0);
        choice.findChild<QComboBox*>("EndStationComboBox")->setCurrentIndex(1);  // D, then A
        ClickButton(choice, "OKButton");
    });
    ClickButton(form, "AddButton");
    EXPECT_EQ(ListTexts(*list), (std::vector<std::string>{"付属編成1：D-C", "付属編成2：D-A"}));

    list->setCurrentRow(0);
    WhenModal([](QWidget& choice) {
        EXPECT_EQ(choice.findChild<QComboBox*>("StartStationComboBox")->currentText().toStdString(), "D");
        // Start C leaves only A as an end, hence index 0 where the added entry needed index 1.
        choice.findChild<QComboBox*>("StartStationComboBox")->setCurrentIndex(1);
        choice.findChild<QComboBox*>("EndStationComboBox")->setCurrentIndex(0);
        ClickButton(choice, "OKButton");
    });
    ClickButton(form, "ModifyButton");
    // The changed entry keeps its place and its number; it is not taken out and added again at the
    // end.
    EXPECT_EQ(ListTexts(*list), (std::vector<std::string>{"付属編成1：C-A", "付属編成2：D-A"}));

    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    EXPECT_FALSE(form.findChild<QPushButton*>("ModifyButton")->isEnabled()) << "only with one item";
    // The answer is laid down before the click, because deleting asks for confirmation while the
    // click is still being handled.
    messages.Answer(DialogResult::Yes);
    ClickButton(form, "DeleteButton");
    EXPECT_EQ(messages.Last().text, "選択中の項目を削除します。よろしいですか?");
    EXPECT_TRUE(ListTexts(*list).empty());
    EXPECT_EQ(copy.GetItemCount("102"), 0);
}

TEST_F(FormTrainSplitMergeEditTest, TheOverviewListsDownThenUpTrainsWithTheirSubConsists) {
    FormViewTrainSplitMerge form(trains, copy);
    EXPECT_EQ(form.windowTitle().toStdString(), "分割/併合状況");
    auto* ids = form.findChild<QListWidget*>("TrainIDListBox");
    auto* subs = form.findChild<QListWidget*>("TrainSplitMergeListBox");
    ASSERT_TRUE(ids && subs);
    EXPECT_EQ(ListTexts(*ids), (std::vector<std::string>{"101", "102(はやて)"}));
    // The train with a sub-consist is selected first, so the change to 101 shows that the second
    // list is emptied and not left as it was.
    ids->setCurrentRow(1);
    EXPECT_EQ(ListTexts(*subs), (std::vector<std::string>{"付属編成1：D-C"}));
    ids->setCurrentRow(0);
    EXPECT_TRUE(ListTexts(*subs).empty());
}

}  // namespace
}  // namespace velmarik
