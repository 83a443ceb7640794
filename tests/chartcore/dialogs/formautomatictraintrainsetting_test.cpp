// The leg settings dialog and the input dialog of one train, through their controls.
#include "chartcore/dialogs/formautomatictraintrainsetting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "chartcore/dialogs/formautomatictrain.h"
#include "chartcore/operations/opsfixture.h"
#include "operationdialogtesting.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// The fixture builds one main line of stations A to D, two train kinds, and settings that hold one
// leg per direction for the first kind: A to C in 4 minutes, and D to C in 2 minutes. The tests
// build their dialogs on these members, so a changed leg here changes the expected grid columns
// below.
class FormAutomaticTrainTrainSettingTest : public ::testing::Test {
protected:
    FormAutomaticTrainTrainSettingTest() : lines(MainLineOnly({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}})) {
        kinds.emplace_back("普通", Color{}, LineType::NarrowSolid, StopPassType::ArrowStopPass);
        kinds.emplace_back("急行", Color{}, LineType::NarrowSolid, StopPassType::ArrowStopPass);
        // The leg runs from A straight to C, which is why the grid marks B as passed instead of
        // giving it a time.
        settings.AddThisTrainItem(true, "普通", "A", "C", TimeSpan::FromMinutes(4), TimeSpan::FromSeconds(30));
        settings.AddThisTrainItem(false, "普通", "D", "C", TimeSpan::FromMinutes(2), TimeSpan::FromMinutes(1));
    }
    // The pointers lead into the vector's own storage, so `kinds` must not grow while a dialog
    // uses them. Both kinds are therefore added in the constructor.
    std::vector<TrainTypeSetting*> Kinds() { return {&kinds[0], &kinds[1]}; }
    LineList lines;
    std::vector<TrainTypeSetting> kinds;
    AutomaticTrainInfo settings;
    FakeMessageBox messages;
};

// Edits go to the dialog's own copy of the settings. The test follows a good time into that copy,
// sees two bad inputs taken back, and finally checks that the settings passed in still lack the
// new leg.
TEST_F(FormAutomaticTrainTrainSettingTest, TypedTimesEditTheCopyAndErrorsUndoTheTyping) {
    FormAutomaticTrainTrainSetting form(lines, Kinds(), settings, messages);
    EXPECT_EQ(form.windowTitle().toStdString(), "自動列車追加 - 列車");
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    ASSERT_NE(grid, nullptr);
    // There is one row per station. The 4 minute leg from A to C reads as a start mark at A, a
    // pass mark at B and the time at C, where the leg arrives. D stays empty because no leg
    // reaches it.
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"○", "↓", "4-00", ""}));
    EXPECT_EQ(ColumnTexts(*grid, 2), (std::vector<std::string>{"", "", "△", ""}));

    // A time typed in D's row makes a leg from the last station with a time, C, so it is stored
    // under "C-D".
    grid->item(3, 1)->setText("2-30");
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"○", "↓", "4-00", "2-30"}));
    // The refusal happens while the text is being set, so the message and the restored cell can be
    // read right away. The △ in C's row is untouched by the failed edit.
    grid->item(3, 2)->setText("1-x");
    EXPECT_EQ(messages.Last().text, "秒設定に問題があります");
    EXPECT_EQ(grid->item(3, 2)->text().toStdString(), "△");
    // A's row holds the start mark, so even a plausible number is refused there and the mark comes
    // back.
    grid->item(0, 1)->setText("5");
    EXPECT_EQ(messages.Last().text, "編集できません");
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "○");

    form.findChild<QComboBox*>("UpdownComboBox")->setCurrentIndex(1);
    // The other direction lists the stations in reverse, so the stored leg from D to C now has its
    // start in row 0 and its 2-00 in row 1.
    EXPECT_EQ(ColumnTexts(*grid, 0), (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"○", "2-00", "", ""}));
    const AutomaticTimeItem* leg = form.GetModifiedAutoTrnInfo().GetAutoTrainItem(true, "普通")->GetAutoTimes().find("C-D");
    ASSERT_NE(leg, nullptr);
    // The typed 2-30 is 2 * 60 + 30 = 150 seconds.
    EXPECT_EQ(leg->ReqTime(), TimeSpan::FromSeconds(150));
    EXPECT_EQ(settings.GetAutoTrainItem(true, "普通")->GetAutoTimes().find("C-D"), nullptr) << "only the copy";
}

// Copy and delete change the grid only after a Yes, so an answer is set before each click that
// should take effect. The Passage button at the end works without such an answer.
TEST_F(FormAutomaticTrainTrainSettingTest, CopyAndDeleteAskFirstAndActOnlyOnYes) {
    FormAutomaticTrainTrainSetting form(lines, Kinds(), settings, messages);
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    ClickButton(form, "CopyButton");  // answered No
    EXPECT_EQ(messages.Last().caption, "コピー実施確認");
    // The grid shows the down direction here, so the copy goes from the opposite direction into
    // the one on display.
    EXPECT_EQ(messages.Last().text, "[上り]の内容を[下り]にコピーします。よろしいですか?");
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"○", "↓", "4-00", ""}));
    messages.Answer(DialogResult::Yes);
    ClickButton(form, "CopyButton");
    // The up leg from D to C arrives turned round, as C to D with the same 2-00. The former leg
    // from A to C is gone, so copying replaces the direction instead of merging into it.
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"", "", "○", "2-00"}));
    messages.Answer(DialogResult::Yes);
    ClickButton(form, "DeleteButton");
    EXPECT_EQ(messages.Last().caption, "削除確認");
    // The round brackets matter: they ask for four empty strings, one per station row.
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>(4, "")));
    // Just the two ends are selected, yet B and C between them become passed stations. The new leg
    // ends at D with a time of zero, to be filled in later.
    SelectRows(*grid, {0, 3}, 0);
    ClickButton(form, "PassageButton");
    EXPECT_EQ(ColumnTexts(*grid, 1), (std::vector<std::string>{"○", "↓", "↓", "0-00"}));
}

// The getters stay at their empty defaults until OK is clicked, which the untouched dialog shows.
// The second dialog is for an up train and carries its choices through to the getters.
TEST(FormAutomaticTrainTest, ListsStationsInTravelOrderAndGivesTheChoicesOnOK) {
    const std::vector<std::string> stations = {"A", "B", "C"};
    FormAutomaticTrain untouched(true, {"普通"}, stations);
    EXPECT_EQ(untouched.TrainType(), "");
    EXPECT_TRUE(untouched.StartTime().IsEmpty());
    EXPECT_FALSE(untouched.IsCrossingConsidered());

    FormAutomaticTrain form(false, {"普通", "急行"}, stations);
    EXPECT_EQ(form.windowTitle().toStdString(), "自動列車追加");
    auto* start = form.findChild<QComboBox*>("StartStnComboBox");
    auto* end = form.findChild<QComboBox*>("EndStnComboBox");
    auto* kind = form.findChild<QComboBox*>("TraintypeComboBox");
    ASSERT_TRUE(start && end && kind);
    EXPECT_EQ(start->currentText().toStdString(), "C") << "an up train starts at the far end";
    EXPECT_EQ(end->currentText().toStdString(), "A");
    EXPECT_TRUE(form.findChild<QRadioButton*>("CrossingNoRadioButton")->isChecked());
    EXPECT_EQ(form.findChild<QSpinBox*>("HourNumericUpDown")->maximum(), 23);
    // Typed text that names no item is not taken.
    kind->lineEdit()->clear();
    // Setting text from code does not finish an edit, so the signal is emitted by hand. 特急 is not
    // among the two kinds offered, and the box falls back to 普通.
    TypeText(kind->lineEdit(), QString::fromUtf8("特急"));
    emit kind->lineEdit()->editingFinished();
    EXPECT_EQ(kind->currentText().toStdString(), "普通");
    kind->setCurrentIndex(1);
    // Index 1 is B whether the list runs from A to C or from C to A, as B is the middle of three
    // stations.
    end->setCurrentIndex(1);
    form.findChild<QSpinBox*>("HourNumericUpDown")->setValue(23);
    form.findChild<QSpinBox*>("MinuteNumericUpDown")->setValue(58);
    form.findChild<QSpinBox*>("SecondNumericUpDown")->setValue(30);
    form.findChild<QRadioButton*>("CrossingYesRadioButton")->setChecked(true);
    ClickButton(form, "OKButton");
    EXPECT_EQ(form.TrainType(), "急行");
    EXPECT_EQ(form.StartStnName(), "C");
    EXPECT_EQ(form.EndStnName(), "B");
    EXPECT_EQ(form.StartTime(), DateTime::OnReferenceDay(23, 58, 30));
    EXPECT_TRUE(form.IsCrossingConsidered());
}

}  // namespace
}  // namespace velmarik
