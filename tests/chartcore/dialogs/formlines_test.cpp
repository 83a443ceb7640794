// The line dialog driven through its controls: branch lines added and renamed through FormName,
// refused names, junction choices, enabling and removal.
#include "chartcore/dialogs/formlines.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "chartcore/dialogs/formname.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using testing::FakeMessageBox;

// The fatal check leaves only this helper when the button is missing, and the calling test carries
// on.
void Click(QWidget& w, const char* button) {
    auto* b = w.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Answers the name dialog the next click opens: types the text and confirms, or cancels.
void AnswerName(std::optional<QString> text) {
    // Must be set up before the click. The timer fires once the name dialog runs its own event
    // loop, while the click is still waiting for it. The text is captured by value because the
    // function has returned by then.
    QTimer::singleShot(0, [text] {
        auto* form = qobject_cast<FormName*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "no name dialog";
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("名称指定"));
        // No value means cancel, while an empty string is typed and confirmed. The dialog treats
        // the two differently.
        if (!text) {
            Click(*form, "CancelButton");
            return;
        }
        form->findChild<QLineEdit*>("NameTextBox")->setText(*text);
        Click(*form, "OKButton");
    });
}

// Starts with one main line of three stations, already shown in the dialog. The line has to be
// complete before the dialog is built on it. The combo box pointers belong to the dialog and are
// valid as long as it exists.
struct FormLinesTest : ::testing::Test {
    FormLinesTest() {
        lines.push_back(std::make_unique<LineInfo>());
        lines[0]->SetName("本線");
        lines[0]->SetIsMainLine(true);
        for (const char* n : {"A", "B", "C"}) lines[0]->GetStationInfo().AddStation(StationItem(n, 0, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
        form = std::make_unique<FormLines>(lines, messages);
        form->show();
        combo = form->findChild<QComboBox*>("LineComboBox");
        start = form->findChild<QComboBox*>("StartStationComboBox");
        end = form->findChild<QComboBox*>("EndStationComboBox");
    }
    bool Enabled(const char* name) { return form->findChild<QWidget*>(name)->isEnabled(); }

    LineList lines;
    FakeMessageBox messages;
    std::unique_ptr<FormLines> form;
    QComboBox* combo = nullptr;
    QComboBox* start = nullptr;
    QComboBox* end = nullptr;
};

// Follows a branch line from its creation through its junctions to its removal, with the main line
// as the contrast: it can be neither deleted nor given junctions.
TEST_F(FormLinesTest, AddsABranchWithJunctionsAndOnlyBranchesCanGo) {
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("路線設定"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(Enabled("DeleteButton"));
    EXPECT_FALSE(Enabled("StartStationComboBox"));
    // One blank entry for no junction comes before the three stations, so station n of the line is
    // at index n + 1, counting from 0. Index 2 below is therefore B.
    ASSERT_EQ(start->count(), 4);
    EXPECT_EQ(start->itemText(0), "");
    EXPECT_EQ(start->itemText(3), "C");

    AnswerName(QString::fromUtf8("支線"));
    Click(*form, "AddButton");
    ASSERT_EQ(form->ResultCount(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("支線"));
    EXPECT_TRUE(Enabled("DeleteButton"));
    EXPECT_TRUE(Enabled("EndStationComboBox"));

    start->setCurrentIndex(2);
    end->setCurrentIndex(3);
    EXPECT_EQ(form->GetLineInfo(1)->StartStnName(), "B");
    EXPECT_EQ(form->GetLineInfo(1)->EndStnName(), "C");
    // The blank entry takes the junction away again and is stored as an empty name.
    end->setCurrentIndex(0);
    EXPECT_EQ(form->GetLineInfo(1)->EndStnName(), "");

    // Back on the main line and again on the branch: the lists show the stored junctions.
    combo->setCurrentIndex(0);
    EXPECT_EQ(start->currentIndex(), 0);
    combo->setCurrentIndex(1);
    EXPECT_EQ(start->currentText(), "B");
    EXPECT_EQ(form->GetLineInfo(1)->StartStnName(), "B");

    messages.Answer(DialogResult::No);
    Click(*form, "DeleteButton");
    EXPECT_EQ(form->ResultCount(), 2);
    messages.Answer(DialogResult::Yes);
    Click(*form, "DeleteButton");
    EXPECT_EQ(form->ResultCount(), 1);
    EXPECT_EQ(combo->currentIndex(), 0);
    // The refused and the accepted deletion each asked once, and adding the branch and choosing
    // junctions raised no message.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.Last().text, kDeleteLineQuestion);
    EXPECT_EQ(messages.Last().caption, "削除確認");
    EXPECT_EQ(messages.Last().buttons, MessageButtons::YesNo);
}

// Of the three attempts, two bring a message and the cancelled one passes silently, so three
// dialogs leave two messages. The line count stays at one.
TEST_F(FormLinesTest, RefusedOrCancelledNamesChangeNothing) {
    // The duplicate check does not leave out the line being renamed, so confirming the unchanged
    // name is an error too.
    AnswerName(QString::fromUtf8("本線"));  // renaming to its own name
    Click(*form, "ChangeNameButton");
    AnswerName(QString());
    Click(*form, "AddButton");
    AnswerName(std::nullopt);
    Click(*form, "AddButton");
    EXPECT_EQ(form->ResultCount(), 1);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, kDuplicateLineNameMessage);
    EXPECT_EQ(messages.shown[0].caption, "エラー通知");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[1].text, kEmptyLineNameMessage);

    AnswerName(QString::fromUtf8("東海道線"));
    Click(*form, "ChangeNameButton");
    // The new name is read from the list given to the dialog, so a rename takes effect at once,
    // without an OK on the line dialog.
    EXPECT_EQ(lines[0]->Name(), "東海道線");
    EXPECT_EQ(combo->itemText(0), QString::fromUtf8("東海道線"));
}

}  // namespace
}  // namespace velmarik
