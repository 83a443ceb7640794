// "時刻表設定": both settings shown and written on OK only.
#include "chartcore/dialogs/formtimetablesetting.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include "support/modaldialog.h"

namespace velmarik {
namespace {

using velmarik::testing::Click;

TEST(FormTimetableSettingTest, ShowsTheSettingsAndWritesThemOnOK) {
    // The first value is the stop type, where false checks TimeRadioButton, and the second the
    // seconds display, where true checks SecondRadioButton.
    TimetableSetting s(false, true);
    FormTimetableSetting form(s);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("時刻表設定"));
    EXPECT_TRUE(form.findChild<QRadioButton*>("TimeRadioButton")->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton*>("SecondRadioButton")->isChecked());
    // Both choices are flipped, so a setting that OK failed to write would keep its old value and
    // show below.
    form.findChild<QRadioButton*>("PassageRadioButton")->setChecked(true);
    form.findChild<QRadioButton*>("MinuteRadioButton")->setChecked(true);
    Click(form, "OKButton");
    EXPECT_TRUE(s.OperationalStopType());
    EXPECT_FALSE(s.SecondDisplayType());
}

TEST(FormTimetableSettingTest, CancelLeavesTheSettings) {
    TimetableSetting s;
    FormTimetableSetting form(s);
    EXPECT_TRUE(form.findChild<QRadioButton*>("PassageRadioButton")->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton*>("MinuteRadioButton")->isChecked());
    form.findChild<QRadioButton*>("TimeRadioButton")->setChecked(true);
    Click(form, "CancelButton");
    // The form writes into s itself on OK, so until then a changed button must stay a matter of
    // the widgets.
    EXPECT_TRUE(s.OperationalStopType());
}

}  // namespace
}  // namespace velmarik
