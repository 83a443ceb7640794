/*
 * Drives the dialog that numbers trains in bulk through its text boxes and OK button, with a fake
 * message box to catch the errors. A bad number must keep the dialog open, while a good one closes
 * it and leaves the values in its public fields.
 */
#include "chartcore/dialogs/formautotrainid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace velmarik {
namespace {

TEST(FormAutoTrainID, ANumberBoxWithoutAWholeNumberKeepsTheDialogOpen) {
    testing::FakeMessageBox messages;
    FormAutoTrainID form(messages);
    // The dialog must be on screen before the clicks, otherwise the visibility check could not
    // tell a refusal from a closed dialog.
    form.show();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("列車番号一括設定"));
    for (const char* text : {"", "10a"}) {
        form.findChild<QLineEdit*>("NumberTextBox")->setText(text);
        QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible()) << text;
        EXPECT_EQ(messages.Last().text, "数値が正しく設定されていません");
        EXPECT_EQ(messages.Last().caption, "エラー");
    }
    // Two bad texts give two messages, so each click on OK reports once.
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(FormAutoTrainID, OkHandsOverNumberLettersNameAndNameNumber) {
    testing::FakeMessageBox messages;
    FormAutoTrainID form(messages);
    form.findChild<QLineEdit*>("NumberTextBox")->setText("101");
    form.findChild<QLineEdit*>("AlphabetTextBox")->setText("M");
    form.findChild<QLineEdit*>("TrainNameTextBox")->setText(QString::fromUtf8("はやせ"));
    QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.nTrainID_Number, 101);
    EXPECT_EQ(form.strTrainID_Alphabet, "M");
    EXPECT_EQ(form.strTrainName, "はやせ");
    // No control for this number was touched, so 1 is the value the dialog starts with.
    EXPECT_EQ(form.nTrainName_Num, 1);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace velmarik
