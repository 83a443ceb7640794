/*
 * Checks the dialog that takes an interval and a repetition count for a pattern timetable. Its
 * spin boxes hold the values within their limits, and the getters give them only after OK.
 */
#include "chartcore/dialogs/formpatterndiagram.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace velmarik {
namespace {

TEST(FormPatternDiagram, ValuesAreZeroUntilOkAndBoundedAsOffered) {
    FormPatternDiagram form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("パターンダイヤ作成"));
    auto* minute = form.findChild<QSpinBox*>("PatternMinuteNumericUpDown");
    auto* second = form.findChild<QSpinBox*>("PatternSecondNumericUpDown");
    auto* repetition = form.findChild<QSpinBox*>("RepetitionNumericUpDown");
    ASSERT_TRUE(minute && second && repetition);
    EXPECT_EQ(repetition->value(), 1);
    // The largest interval and the most repetitions; a repetition count of 0 cannot be typed.
    minute->setValue(1000);
    second->setValue(59);
    repetition->setValue(0);
    EXPECT_EQ(repetition->value(), 1);
    repetition->setValue(99);
    // None of the three values is negative, so a sum of 0 shows that each is still 0 although the
    // boxes are filled.
    EXPECT_EQ(form.Minute() + form.Second() + form.Repetition(), 0);
    QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.Minute(), 600);
    EXPECT_EQ(form.Second(), 59);
    EXPECT_EQ(form.Repetition(), 20);
}

// An interval of 0 minutes and 0 seconds is accepted, so the caller has to deal with it.
TEST(FormPatternDiagram, AZeroIntervalIsReturnedUnchanged) {
    FormPatternDiagram form;
    form.findChild<QSpinBox*>("RepetitionNumericUpDown")->setValue(3);
    QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.Minute(), 0);
    EXPECT_EQ(form.Second(), 0);
    EXPECT_EQ(form.Repetition(), 3);
}

}  // namespace
}  // namespace velmarik
