// "列車種別設定" driven through its buttons, with the small dialogs it opens and its messages.
#include "chartcore/dialogs/formtrainsetting.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "chartcore/model/diagramsetting.h"
#include "support/fakes.h"
#include "support/modaldialog.h"

namespace velmarik {
namespace {

using namespace velmarik::testing;

// Gives every test the same four kinds and a message box that records what it is asked.
class FormTrainSettingTest : public ::testing::Test {
protected:
    FormTrainSettingTest() {
        // The order matters to the tests. 急行 at index 1 may not be deleted, renamed or moved, and
        // 快速 at index 3 can be deleted but not moved in front of 特急. 急行 has no line, which OK
        // changes to a thin solid one.
        kinds = {TrainTypeSetting("普通", Color::FromRgb(0, 0, 0), LineType::NarrowSolid, StopPassType::ArrowStopPass),
                 TrainTypeSetting("急行", Color::FromRgb(0, 0, 255), LineType::NoLine, StopPassType::CircleStopPass),
                 TrainTypeSetting("特急", Color::FromRgb(255, 0, 0), LineType::ThickSolid, StopPassType::CircleStopPass),
                 TrainTypeSetting("快速", Color::FromRgb(0, 128, 0), LineType::NarrowDot, StopPassType::ArrowStopPass)};
    }
    QTabWidget* Tabs(FormTrainSetting& f) { return f.findChild<QTabWidget*>("TrainTypeTabControl"); }
    // Searches within one tab page, because the pages use the same label names and a search from
    // the form could return a label of another tab.
    QString HiddenLabel(FormTrainSetting& f, int tab, const char* name) {
        return Tabs(f)->widget(tab)->findChild<QLabel*>(name)->text();
    }

    std::vector<TrainTypeSetting> kinds;
    FakeMessageBox messages;
};

TEST_F(FormTrainSettingTest, OneTabPerKindWithItsHiddenNames) {
    FormTrainSetting form(kinds, messages);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("列車種別設定"));
    QTabWidget* tabs = Tabs(form);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(3), QString::fromUtf8("快速"));
    EXPECT_EQ(HiddenLabel(form, 1, "LineTypeLabel"), QString::fromUtf8("それ以外"));
    EXPECT_EQ(HiddenLabel(form, 3, "LineTypeLabel"), QString::fromUtf8("細い破線"));
    EXPECT_EQ(HiddenLabel(form, 3, "StopPassTypeLabel"), QString::fromUtf8("矢印"));
    // The form is not shown in this test, so isVisible() would be false for any of its widgets.
    // isVisibleTo() asks whether the label would appear if the form were shown.
    EXPECT_FALSE(tabs->widget(3)->findChild<QLabel*>("LineTypeLabel")->isVisibleTo(&form));
    EXPECT_EQ(tabs->widget(2)->findChild<QWidget*>("ColorPanel")->palette().color(QPalette::Window), QColor(255, 0, 0));

    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // A kind without a line comes back with a thin solid one.
    EXPECT_EQ(form.TrainTypes()[1].LnType(), LineType::NarrowSolid);
    // Pressing OK without an edit must hand this kind back equal in all that its comparison
    // covers.
    EXPECT_EQ(form.TrainTypes()[3], kinds[3]);
}

TEST_F(FormTrainSettingTest, FixedKindsRefuseWithTheirMessages) {
    FormTrainSetting form(kinds, messages);
    Tabs(form)->setCurrentIndex(1);
    Click(form, "DeleteButton");
    Click(form, "NameChangeButton");
    Click(form, "LeftButton");
    Tabs(form)->setCurrentIndex(3);
    Click(form, "LeftButton");  // in front of 特急
    // One message for each click, in order: delete, rename and move on 急行, then the move of 快速.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"この要素は削除できません", "この要素は変更できません",
                                                          "この要素は移動できません", "この要素は移動できません"}));
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
    EXPECT_EQ(Tabs(form)->count(), 4);
    EXPECT_EQ(Tabs(form)->tabText(1), QString::fromUtf8("急行"));
}

TEST_F(FormTrainSettingTest, AddRenameMoveAndDeleteThroughTheButtons) {
    FormTrainSetting form(kinds, messages);
    Click(form, "AddButton");
    // The new kind goes to the end and becomes the current tab, so the buttons that follow act on
    // it without another selection.
    EXPECT_EQ(Tabs(form)->currentIndex(), 4);
    EXPECT_EQ(Tabs(form)->tabText(4), QString::fromUtf8("種別1"));
    EXPECT_EQ(HiddenLabel(form, 4, "StopPassTypeLabel"), QString::fromUtf8("円"));

    // A name in use is refused, another is taken.
    WhenModal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("新しい名前"));
        w.findChild<QLineEdit*>("NameTextBox")->setText(QString::fromUtf8("快速"));
        Click(w, "OKButton");
    });
    // The dialog opens inside this click, so its handler is registered before it. The refused name
    // leaves the tab as it was, and the second attempt starts from the same kind.
    Click(form, "NameChangeButton");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"指定した名前はすでに存在します"});
    WhenModal([](QWidget& w) {
        w.findChild<QLineEdit*>("NameTextBox")->setText(QString::fromUtf8("臨時"));
        Click(w, "OKButton");
    });
    Click(form, "NameChangeButton");
    EXPECT_EQ(Tabs(form)->tabText(4), QString::fromUtf8("臨時"));

    // Thick dashed line and the arrow mark through their dialogs, a colour through the chooser.
    WhenModal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("線種"));
        EXPECT_TRUE(w.findChild<QRadioButton*>("NarrowRadioButton")->isChecked());
        EXPECT_TRUE(w.findChild<QRadioButton*>("SolidRadioButton")->isChecked());
        // The new kind starts thin and solid, and both choices are changed, so the result 太い破線
        // depends on thickness and pattern together.
        w.findChild<QRadioButton*>("ThickRadioButton")->setChecked(true);
        w.findChild<QRadioButton*>("DotRadioButton")->setChecked(true);
        Click(w, "OKButton");
    });
    Click(form, "LineTypeButton");
    WhenModal([](QWidget& w) {
        w.findChild<QRadioButton*>("ArrowRadioButton")->setChecked(true);
        Click(w, "OKButton");
    });
    Click(form, "StopPassButton");
    WhenModal([](QWidget& w) {
        // The chooser is driven through QColorDialog's own functions, so it is cast first;
        // accept() closes it and lets the click on ColorButton return.
        auto* chooser = qobject_cast<QColorDialog*>(&w);
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentColor(QColor(10, 20, 30));
        chooser->accept();
    });
    Click(form, "ColorButton");
    EXPECT_EQ(HiddenLabel(form, 4, "LineTypeLabel"), QString::fromUtf8("太い破線"));

    // The new kind moves in front of 快速; then 快速 is deleted after a Yes.
    Click(form, "LeftButton");
    // The moved kind stays current at its new index 3, which pushes 快速 to index 4, the tab
    // selected next.
    EXPECT_EQ(Tabs(form)->currentIndex(), 3);
    Tabs(form)->setCurrentIndex(4);
    // A No comes first to show that the count stays at 5 and that the deletion depends on the
    // answer.
    messages.Answer(DialogResult::No);
    Click(form, "DeleteButton");
    EXPECT_EQ(Tabs(form)->count(), 5);
    messages.Answer(DialogResult::Yes);
    Click(form, "DeleteButton");
    EXPECT_EQ(messages.Last().text, "選択中の要素を削除します。よろしいですか?");
    EXPECT_EQ(messages.Last().caption, "削除確認");
    EXPECT_EQ(Tabs(form)->count(), 4);

    Click(form, "OKButton");
    ASSERT_EQ(form.TrainTypes().size(), 4u);
    // With 快速 deleted, the new kind is the last of four, and it must carry every change made
    // through the small dialogs.
    const TrainTypeSetting& added = form.TrainTypes()[3];
    EXPECT_EQ(added.Type(), "臨時");
    EXPECT_EQ(added.DrwColor(), Color::FromRgb(10, 20, 30));
    EXPECT_EQ(added.LnType(), LineType::ThickDot);
    EXPECT_EQ(added.StpPsType(), StopPassType::ArrowStopPass);
}

TEST_F(FormTrainSettingTest, CancelHandsNothingBack) {
    FormTrainSetting form(kinds, messages);
    Click(form, "AddButton");
    Click(form, "CancelButton");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The added tab exists in the widgets alone: after Cancel TrainTypes() still equals the four
    // kinds passed in.
    EXPECT_EQ(form.TrainTypes(), kinds);
}

}  // namespace
}  // namespace velmarik
