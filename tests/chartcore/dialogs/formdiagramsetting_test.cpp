// "ダイヤグラム設定": the values it shows and writes, the roster boxes, the hour checks, and the
// stored values its lists do not offer.
#include "chartcore/dialogs/formdiagramsetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/modaldialog.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// The default kind is stored as an index into this list, so 2 means 特急 and 3 or more names
// nothing.
const std::vector<std::string> kKinds{"普通", "急行", "特急"};

// One pass through the dialog: stored values appear in the controls, some are changed, and OK
// writes them back into the struct that was passed in. Values left alone, such as the end hour and
// the default kind, must come back as they were.
TEST(FormDiagramSettingTest, ShowsAndWritesEverySetting) {
    FakeMessageBox messages;
    DiagramSettingValues v;
    v.scale = 10;
    v.zoom = 150;
    v.starthour = 4;
    v.endhour = 26 - 2;
    v.defaulttraintype = 2;
    v.bCarMgmt = true;
    v.bSubCarMgmt = true;
    FormDiagramSetting form(v, kKinds, messages);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("ダイヤグラム設定"));
    // The scale is held in minutes but chosen from a list, so the stored 10 has to be turned into
    // its list entry.
    EXPECT_EQ(form.findChild<QComboBox*>("ScaleComboBox")->currentText(), QString::fromUtf8("10分目"));
    EXPECT_EQ(form.findChild<QSpinBox*>("ZoomNumericUpDown")->value(), 150);
    EXPECT_EQ(form.findChild<QSpinBox*>("ZoomNumericUpDown")->singleStep(), 10);
    EXPECT_EQ(form.findChild<QComboBox*>("DefaultTrainTypeComboBox")->currentText(), QString::fromUtf8("特急"));
    auto* sub = form.findChild<QCheckBox*>("SubCarManagementCheckBox");
    EXPECT_TRUE(sub->isEnabled());

    // Unticking the rosters clears and disables the sub-consists.
    form.findChild<QCheckBox*>("CarManagementCheckBox")->setChecked(false);
    EXPECT_FALSE(sub->isChecked());
    EXPECT_FALSE(sub->isEnabled());
    // The fourth entry of the scale list stands for 60, which is what OK stores below.
    form.findChild<QComboBox*>("ScaleComboBox")->setCurrentIndex(3);
    form.findChild<QSpinBox*>("StartHourNumericUpDown")->setValue(5);
    form.findChild<QCheckBox*>("HourDrawingCheckBox")->setChecked(true);
    Click(form, "OkButton");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(v.scale, 60);
    EXPECT_EQ(v.starthour, 5);
    EXPECT_EQ(v.endhour, 24);
    EXPECT_FALSE(v.bCarMgmt);
    EXPECT_FALSE(v.bSubCarMgmt);
    EXPECT_TRUE(v.bHourDrawing);
    EXPECT_EQ(v.defaulttraintype, 2);
    EXPECT_TRUE(messages.shown.empty());
}

// The whole struct is compared with a copy taken beforehand, so a write to some other setting
// would be noticed too.
TEST(FormDiagramSettingTest, CancelWritesNothing) {
    FakeMessageBox messages;
    DiagramSettingValues v;
    const DiagramSettingValues before = v;
    FormDiagramSetting form(v, kKinds, messages);
    form.findChild<QSpinBox*>("ZoomNumericUpDown")->setValue(200);
    form.findChild<QCheckBox*>("SidingCheckBox")->setChecked(true);
    Click(form, "CancelButton");
    EXPECT_EQ(v, before);
}

// The end hour must be later than the start hour, so 10 to 10 is refused. The test meets this
// check from both fields, then through OK by mouse and by keyboard, and ends with a range that
// passes.
TEST(FormDiagramSettingTest, AnHourFieldCannotBeLeftWhileTheRangeIsEmpty) {
    FakeMessageBox messages;
    DiagramSettingValues v;
    FormDiagramSetting form(v, kKinds, messages);
    form.show();
    // Keyboard focus is given only within an active window, so the focus checks would mean nothing
    // before this wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* start = form.findChild<QSpinBox*>("StartHourNumericUpDown");
    auto* end = form.findChild<QSpinBox*>("EndHourNumericUpDown");
    end->setValue(10);
    start->setFocus();
    start->setValue(10);
    QTest::keyClick(start, Qt::Key_Tab);
    // Pending events are handled first, so that a message or a return of focus that was queued has
    // taken place before the checks.
    QApplication::processEvents();
    // Comparing the complete list of texts also proves that the message came once and not twice.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"開始時刻を終了時刻よりも後ろに設定できません"});
    EXPECT_TRUE(start->hasFocus());

    end->setFocus();
    // Cleared after the focus has moved, not before, so that a message caused by leaving the start
    // field does not count towards the end field.
    messages.shown.clear();
    QTest::keyClick(end, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"終了時刻を開始時刻よりも前に設定できません"});
    EXPECT_TRUE(end->hasFocus());

    // OK does not close on the empty range either. Clicked, it leaves the field, which says so
    // once; pressed with the keyboard in the field, OK says so itself.
    messages.shown.clear();
    Click(form, "OkButton");
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"終了時刻を開始時刻よりも前に設定できません"});
    EXPECT_TRUE(end->hasFocus());
    messages.shown.clear();
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.shown.size(), 1u);
    // The struct still holds its earlier end hour although the field shows 10, so a refused OK has
    // written nothing.
    EXPECT_EQ(v.endhour, 24);

    // 10 to 11 is the shortest range that passes, and now both leaving the field and OK succeed.
    end->setValue(11);
    QTest::keyClick(end, Qt::Key_Tab);
    QApplication::processEvents();
    Click(form, "OkButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(v.starthour, 10);
    EXPECT_EQ(v.endhour, 11);
}

// Two stored values that the lists cannot show are treated differently. A scale of 30 leaves the
// list without a selection and survives OK unchanged. Kind 7 of a list of three is shown as the
// first kind, and OK then stores 0 in its place.
TEST(FormDiagramSettingTest, AScaleOutsideTheListIsKeptAndAGoneKindBecomesTheFirst) {
    FakeMessageBox messages;
    DiagramSettingValues v;
    v.scale = 30;
    v.defaulttraintype = 7;
    FormDiagramSetting form(v, kKinds, messages);
    EXPECT_EQ(form.findChild<QComboBox*>("ScaleComboBox")->currentIndex(), -1);
    EXPECT_EQ(form.findChild<QComboBox*>("DefaultTrainTypeComboBox")->currentIndex(), 0);
    Click(form, "OkButton");
    EXPECT_EQ(v.scale, 30);
    EXPECT_EQ(v.defaulttraintype, 0);
}

}  // namespace
}  // namespace velmarik
