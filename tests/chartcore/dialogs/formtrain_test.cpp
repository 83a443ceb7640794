// "列車情報変更" in both modes: what the fields show and enable, the through-running button, and
// the number checks on OK.
#include "chartcore/dialogs/formtrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/modaldialog.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// The position is what a train's type refers to, so type 3 means 快速.
const std::vector<std::string> kKinds{"普通", "急行", "特急", "快速"};
// 103M belongs to the train under edit and 105M to another one, which makes 105M the duplicate in
// the number checks.
const std::vector<std::string> kIDs{"101M", "103M", "105M"};

// Sets just the fields the tests look at and leaves the rest at their defaults, among them the
// transportation type and the through-running.
TrainProperties Limited() {
    TrainProperties p;
    p.id = "103M";
    p.name = "はやぶさ";
    p.namenum = 5;
    p.type = 3;
    p.pwtype = PowerType::DieselPower;
    p.opdatetype = OperationDateType::SeasonOperation;
    return p;
}

// Finds the dialog's fields by object name. The pointers belong to the form, so a Controls object
// is of use only while that form lives, and a name that is not found gives null.
struct Controls {
    explicit Controls(QWidget& f)
        : id(f.findChild<QLineEdit*>("IDTextBox")), name(f.findChild<QLineEdit*>("NameTextBox")),
          nameNum(f.findChild<QSpinBox*>("NameNumericUpDown")), kind(f.findChild<QComboBox*>("TrainTypeComboBox")),
          power(f.findChild<QComboBox*>("TrainPowerTypeComboBox")),
          trpt(f.findChild<QComboBox*>("TrainTransportationTypeComboBox")),
          opdate(f.findChild<QComboBox*>("OperationDateComboBox")), toOther(f.findChild<QLineEdit*>("ToOtherTextBox")),
          toOtherButton(f.findChild<QPushButton*>("ToOtherSettingButton")) {}
    QLineEdit* id;
    QLineEdit* name;
    QSpinBox* nameNum;
    QComboBox* kind;
    QComboBox* power;
    QComboBox* trpt;
    QComboBox* opdate;
    QLineEdit* toOther;
    QPushButton* toOtherButton;
};

TEST(FormTrainTest, OneTrainShowsItsValuesAndTakesTheEditedOnes) {
    FakeMessageBox messages;
    FormTrain form(kIDs, Limited(), kKinds, messages);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("列車情報変更"));
    Controls c(form);
    EXPECT_EQ(c.id->text(), "103M");
    EXPECT_EQ(c.name->text(), QString::fromUtf8("はやぶさ"));
    EXPECT_EQ(c.nameNum->value(), 5);
    EXPECT_EQ(c.nameNum->maximum(), 1000);
    EXPECT_EQ(c.kind->count(), 4);
    EXPECT_EQ(c.kind->currentText(), QString::fromUtf8("快速"));
    EXPECT_EQ(c.power->currentText(), QString::fromUtf8("気動車"));
    EXPECT_EQ(c.opdate->currentText(), QString::fromUtf8("季節列車"));
    EXPECT_EQ(c.toOther->text(), QString::fromUtf8("指定なし"));
    EXPECT_TRUE(c.toOther->isReadOnly());

    // Deadhead and back restores the stored kind, name and number.
    c.trpt->setCurrentIndex(2);
    // Index 2 resets and locks the kind, empties the name and locks its number, but leaves the
    // power type free. Index 3, the locomotive, also fixes the power type at 客車.
    EXPECT_EQ(c.kind->currentIndex(), 0);
    EXPECT_FALSE(c.kind->isEnabled());
    EXPECT_EQ(c.name->text(), "");
    EXPECT_FALSE(c.nameNum->isEnabled());
    EXPECT_TRUE(c.power->isEnabled());
    c.trpt->setCurrentIndex(3);
    EXPECT_EQ(c.power->currentText(), QString::fromUtf8("客車"));
    EXPECT_FALSE(c.power->isEnabled());
    // The way back passes through two types that blanked the fields, so the values must come from
    // a stored copy and not from what the widgets last held.
    c.trpt->setCurrentIndex(0);
    EXPECT_EQ(c.kind->currentText(), QString::fromUtf8("快速"));
    EXPECT_EQ(c.name->text(), QString::fromUtf8("はやぶさ"));
    EXPECT_EQ(c.nameNum->value(), 5);
    EXPECT_EQ(c.power->currentText(), QString::fromUtf8("気動車"));

    // Through-running from its own dialog.
    WhenModal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("他線への直通設定"));
        w.findChild<QCheckBox*>("MiddleCheckBox")->setChecked(true);
        Click(w, "OKButton");
    });
    // The handler above is registered first because this click does not return until the
    // through-running dialog has closed.
    QTest::mouseClick(c.toOtherButton, Qt::LeftButton);
    EXPECT_EQ(c.toOther->text(), QString::fromUtf8("指定あり"));

    c.id->setText("107M");
    c.name->setText(QString::fromUtf8("こまち"));
    c.opdate->setCurrentIndex(3);
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form.Values().id, "107M");
    EXPECT_EQ(form.Values().name, "こまち");
    // The kind was not touched by hand, so 3 shows that the detour through the other
    // transportation types left no trace in the result.
    EXPECT_EQ(form.Values().type, 3);
    EXPECT_EQ(form.Values().opdatetype, OperationDateType::SpDateNoOperation);
    // Ticked in the nested dialog, this value reaches the caller through the form's own Values().
    EXPECT_TRUE(form.Values().toother_middle);
}

// The locking has to be applied on opening too, not just when the transportation type is changed.
// The properties still say diesel, yet the power box stands at index 0.
TEST(FormTrainTest, ALocomotiveOpensWithItsFieldsDisabled) {
    FakeMessageBox messages;
    TrainProperties p = Limited();
    p.trpttype = TransportationType::LocomotiveType;
    FormTrain form(kIDs, p, kKinds, messages);
    Controls c(form);
    EXPECT_FALSE(c.kind->isEnabled());
    EXPECT_FALSE(c.name->isEnabled());
    EXPECT_FALSE(c.power->isEnabled());
    EXPECT_EQ(c.power->currentIndex(), 0);
    EXPECT_EQ(c.trpt->currentIndex(), 3);
}

TEST(FormTrainTest, NumbersThatCannotBeTakenKeepTheDialogOpen) {
    struct Case {
        const char* id;
        const char* message;
    };
    // An empty number, one used by another train and one with 付, the character that joins a train
    // number and its sub-consist number in roster runs.
    const Case cases[] = {
        {"", "列車番号が設定されていません"},
        {"105M", "列車番号が重複しています"},
        {"103M付1", "文字[付]を含む列車番号は指定できません"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        FakeMessageBox messages;
        FormTrain form(kIDs, Limited(), kKinds, messages);
        // Without show() the isVisible() check below would fail even for a dialog that OK had left
        // open.
        form.show();
        Controls(form).id->setText(QString::fromUtf8(k.id));
        Click(form, "OKButton");
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.Last().text, k.message);
        EXPECT_EQ(messages.Last().caption, "エラー発生");
        EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
        // A refused number is not stored: Values() still holds the number the form was opened
        // with.
        EXPECT_EQ(form.Values().id, "103M");
    }
}

TEST(FormTrainTest, SeveralTrainsEditOnlyTheCommonFields) {
    FakeMessageBox messages;
    // This constructor takes neither numbers nor properties, which puts the form into its mode for
    // several trains.
    FormTrain form(kKinds, messages);
    form.show();
    Controls c(form);
    // The form is shown, so a false here means that the field itself is hidden and not merely its
    // window.
    EXPECT_FALSE(c.id->isVisible());
    EXPECT_FALSE(c.name->isVisible());
    EXPECT_FALSE(c.nameNum->isVisible());
    // No kind is selected at first, as the trains need not share one; OK turns this -1 into type
    // 0.
    EXPECT_EQ(c.kind->currentIndex(), -1);
    EXPECT_EQ(c.power->currentIndex(), 0);
    EXPECT_EQ(c.toOther->text(), "");
    EXPECT_FALSE(c.toOtherButton->isEnabled());
    c.opdate->setCurrentIndex(2);
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Values().type, 0) << "no kind chosen: the first";
    EXPECT_EQ(form.Values().pwtype, PowerType::NoPower);
    EXPECT_EQ(form.Values().opdatetype, OperationDateType::SpDateOperation);
}

}  // namespace
}  // namespace velmarik
