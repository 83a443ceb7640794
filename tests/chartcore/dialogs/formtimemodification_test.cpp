/*
 * Checks the dialog for shifting times in bulk: its defaults, the limits of its fields and the
 * amount and direction it reports after OK.
 */
#include "chartcore/dialogs/formtimemodification.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace velmarik {
namespace {

TEST(FormTimeModification, OkAtOnceIsNoShiftTowardsEarlierTimes) {
    FormTimeModification form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("時刻一括編集"));
    EXPECT_TRUE(form.findChild<QRadioButton*>("TimeUpRadioButton")->isChecked());
    QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Hour() + form.Minute() + form.Second(), 0);
    // The direction comes from the radio buttons: TimeUpRadioButton is checked at the start, and
    // IsTimeDown() turns true once the other is clicked.
    EXPECT_FALSE(form.IsTimeDown());
}

TEST(FormTimeModification, TakesUpToADayLaterInQuarterMinuteSteps) {
    FormTimeModification form;
    auto* hour = form.findChild<QSpinBox*>("HourNumericUpDown");
    auto* second = form.findChild<QSpinBox*>("SecondNumericUpDown");
    EXPECT_EQ(hour->maximum(), 24);
    EXPECT_EQ(form.findChild<QSpinBox*>("MinuteNumericUpDown")->maximum(), 59);
    EXPECT_EQ(second->singleStep(), 15);
    // QSpinBox cuts a value down to its maximum, so reading 24 back later proves that a full day
    // is accepted.
    hour->setValue(24);
    // One step up from the initial 0 gives 15.
    second->stepUp();
    form.findChild<QRadioButton*>("TimeDownRadioButton")->click();
    QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.Hour(), 24);
    EXPECT_EQ(form.Second(), 15);
    EXPECT_TRUE(form.IsTimeDown());
}

}  // namespace
}  // namespace velmarik
