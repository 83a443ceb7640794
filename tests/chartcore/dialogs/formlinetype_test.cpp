// The small dialogs of the train kinds: 線種, 通過/停車表示 and 新しい名前.
#include "chartcore/dialogs/formlinetype.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "chartcore/dialogs/formnewname.h"
#include "chartcore/dialogs/formstoppass.h"
#include "support/modaldialog.h"

namespace velmarik {
namespace {

using velmarik::testing::Click;

// Each line type is a pair of a thickness and a style. Every case is checked in both directions:
// the type ticks its two buttons, and ticking those buttons gives the type back.
TEST(FormLineTypeTest, ThicknessAndStyleMapBothWays) {
    struct Case {
        LineType type;
        const char* thickness;
        const char* style;
    };
    const Case cases[] = {
        {LineType::NarrowSolid, "NarrowRadioButton", "SolidRadioButton"},
        {LineType::ThickSolid, "ThickRadioButton", "SolidRadioButton"},
        {LineType::NarrowDot, "NarrowRadioButton", "DotRadioButton"},
        {LineType::ThickDot, "ThickRadioButton", "DotRadioButton"},
    };
    for (const Case& c : cases) {
        // Adds the number of the type to a failure message, as the checks are the same lines for
        // every case.
        SCOPED_TRACE(static_cast<int>(c.type));
        FormLineType shown(c.type);
        EXPECT_TRUE(shown.findChild<QRadioButton*>(c.thickness)->isChecked());
        EXPECT_TRUE(shown.findChild<QRadioButton*>(c.style)->isChecked());

        // Starting from no line means the result can come only from the two buttons ticked here,
        // not from the initial value.
        FormLineType chosen(LineType::NoLine);
        chosen.findChild<QRadioButton*>(c.thickness)->setChecked(true);
        chosen.findChild<QRadioButton*>(c.style)->setChecked(true);
        Click(chosen, "OKButton");
        EXPECT_EQ(chosen.LnType(), c.type);
    }
    // Only a thickness chosen: thin solid.
    FormLineType incomplete(LineType::NoLine);
    EXPECT_FALSE(incomplete.findChild<QRadioButton*>("ThickRadioButton")->isChecked());
    // With the style missing, the pair is incomplete and the chosen thickness is dropped as well:
    // thick was ticked, but the result is narrow.
    incomplete.findChild<QRadioButton*>("ThickRadioButton")->setChecked(true);
    Click(incomplete, "OKButton");
    EXPECT_EQ(incomplete.LnType(), LineType::NarrowSolid);
}

// Three dialogs cover the three ways out: a changed choice confirmed, no choice confirmed, and a
// changed choice cancelled, which keeps the initial mark.
TEST(FormStopPassTest, TheChosenMarkOrTheCircle) {
    FormStopPass arrow(StopPassType::ArrowStopPass);
    EXPECT_EQ(arrow.windowTitle(), QString::fromUtf8("通過/停車表示"));
    EXPECT_TRUE(arrow.findChild<QRadioButton*>("ArrowRadioButton")->isChecked());
    arrow.findChild<QRadioButton*>("CircleRadioButton")->setChecked(true);
    Click(arrow, "OKButton");
    EXPECT_EQ(arrow.StpPass(), StopPassType::CircleStopPass);

    // The value 5 stands for a stored mark that matches neither button, so OK has nothing ticked
    // to read and settles on the circle.
    FormStopPass none(static_cast<StopPassType>(5));
    Click(none, "OKButton");
    EXPECT_EQ(none.StpPass(), StopPassType::CircleStopPass);

    FormStopPass cancelled(StopPassType::ArrowStopPass);
    cancelled.findChild<QRadioButton*>("CircleRadioButton")->setChecked(true);
    Click(cancelled, "CancelButton");
    EXPECT_EQ(cancelled.StpPass(), StopPassType::ArrowStopPass);
}

// The name is read straight from the text box, so it is available without a click on OK, and the
// inner space is kept.
TEST(FormNewNameTest, GivesTheTextBoxAsTyped) {
    FormNewName form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("新しい名前"));
    EXPECT_EQ(form.NewName(), "");
    QTest::keyClicks(form.findChild<QLineEdit*>("NameTextBox"), "Rapid 2");
    EXPECT_EQ(form.NewName(), "Rapid 2");
}

}  // namespace
}  // namespace velmarik
