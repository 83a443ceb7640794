/*
 * Drives the train choice dialog through its widgets, found by object name, and reads the answer
 * back through result(), SelectedIndex() and GetSelectedTrain(). The fixture owns the trains and
 * gives the dialog plain pointers, so a test can compare the returned pointer with the one at the
 * same position. Because two trains share a number, an answer found by number could be told apart
 * from one found by position.
 */
#include "chartcore/dialogs/formselecttrain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "chartcore/model/trainitem.h"

namespace velmarik {
namespace {

// Three trains, the second and the third sharing one number.
class FormSelectTrainTest : public ::testing::Test {
protected:
    FormSelectTrainTest() {
        for (const char* id : {"101M", "103M", "103M"}) {
            owned.push_back(std::make_unique<TrainItem>());
            owned.back()->SetID(id);
            trains.push_back(owned.back().get());
        }
    }
    // ASSERT_NE returns from this helper alone, so after a missing button the calling test still
    // runs on, with nothing clicked.
    static void Click(QDialog& form, const char* button) {
        auto* b = form.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Keeps the trains alive for the pointers in trains; those stay valid while this vector grows,
    // because the items live on the heap.
    std::vector<std::unique_ptr<TrainItem>> owned;
    std::vector<TrainItem*> trains;
};

TEST_F(FormSelectTrainTest, ListsEveryNumberInOrderWithTheFirstSelected) {
    FormSelectTrain form(trains);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("列車選択"));
    auto* combo = form.findChild<QComboBox*>("comboBox1");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "101M");
    EXPECT_EQ(combo->itemText(1), "103M");
    EXPECT_EQ(combo->itemText(2), "103M");
    EXPECT_EQ(combo->currentIndex(), 0);

    auto* label = form.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("合成後の列車を選択してください"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSize(), 9);
    EXPECT_EQ(form.findChild<QPushButton*>("CancelButton")->text(), QString::fromUtf8("キャンセル"));

    EXPECT_EQ(form.GetSelectedTrain(), nullptr);  // nothing is chosen before OK
    EXPECT_EQ(form.SelectedIndex(), std::nullopt);
}

TEST_F(FormSelectTrainTest, ThePositionDecidesTheChosenTrain) {
    struct Case {
        const char* what;
        int pick;           // the position to choose, -1 to leave the first
        const char* button;
        std::optional<int> chosen;
        int result;
    };
    const Case cases[] = {
        {"OK at once", -1, "OKButton", 0, QDialog::Accepted},
        {"second of two equal numbers", 2, "OKButton", 2, QDialog::Accepted},
        {"first of two equal numbers", 1, "OKButton", 1, QDialog::Accepted},
        {"cancel after a choice", 2, "CancelButton", std::nullopt, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormSelectTrain form(trains);
        if (c.pick >= 0) form.findChild<QComboBox*>("comboBox1")->setCurrentIndex(c.pick);
        Click(form, c.button);
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(form.SelectedIndex(), c.chosen);
        // Compares addresses: for position 2 the expected train is trains[2], and returning
        // trains[1], which also reads 103M, would fail here.
        EXPECT_EQ(form.GetSelectedTrain(), c.chosen ? trains[static_cast<std::size_t>(*c.chosen)] : nullptr);
    }
}

// With an empty list OK still accepts, so Accepted alone does not promise a train and a caller has
// to check for null.
TEST_F(FormSelectTrainTest, OKWithoutAnyTrainChoosesNothing) {
    FormSelectTrain form({});
    Click(form, "OKButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SelectedIndex(), std::nullopt);
    EXPECT_EQ(form.GetSelectedTrain(), nullptr);
}

}  // namespace
}  // namespace velmarik
