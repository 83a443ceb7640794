// "他線への直通設定": the reverse boxes follow their begin and end boxes and keep their ticks.
#include "chartcore/dialogs/form_tootherline.h"

#include <QCheckBox>
#include <gtest/gtest.h>

#include "support/modaldialog.h"

namespace velmarik {
namespace {

using velmarik::testing::Click;

// The test drives the dialog through its check boxes, found by object name, and reads the outcome
// from Flags() after a button is pressed. A reverse box is enabled only while its own begin or end
// box is ticked, but disabling it does not clear its tick.
TEST(Form_ToOtherLineTest, AReverseTickWithoutItsBeginIsShownDisabledAndKept) {
    Form_ToOtherLine form(false, true, true, false, false);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("他線への直通設定"));
    auto* beginReverse = form.findChild<QCheckBox*>("BeginReverseCheckBox");
    auto* endReverse = form.findChild<QCheckBox*>("EndReverseCheckBox");
    EXPECT_TRUE(beginReverse->isChecked());
    EXPECT_FALSE(beginReverse->isEnabled());
    EXPECT_TRUE(endReverse->isEnabled());

    form.findChild<QCheckBox*>("BeginCheckBox")->setChecked(true);
    EXPECT_TRUE(beginReverse->isEnabled());
    form.findChild<QCheckBox*>("EndCheckBox")->setChecked(false);
    EXPECT_FALSE(endReverse->isEnabled());
    form.findChild<QCheckBox*>("BeginCheckBox")->setChecked(false);
    form.findChild<QCheckBox*>("MiddleCheckBox")->setChecked(true);
    Click(form, "OKButton");
    // The order is begin, begin reverse, end, end reverse, middle. Begin was ticked and unticked
    // again, yet its reverse tick comes back as true.
    EXPECT_EQ(form.Flags(), (ToOtherLineFlags{false, true, false, false, true}));
    EXPECT_TRUE(form.ToOther_Begin_Reverse());
}

TEST(Form_ToOtherLineTest, CancelGivesTheFlagsBack) {
    Form_ToOtherLine form(true, false, false, true, true);
    // The box is changed before Cancel, so the flags below can match the constructor's values only
    // if the edit is dropped.
    form.findChild<QCheckBox*>("BeginCheckBox")->setChecked(false);
    Click(form, "CancelButton");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Flags(), (ToOtherLineFlags{true, false, false, true, true}));
}

}  // namespace
}  // namespace velmarik
