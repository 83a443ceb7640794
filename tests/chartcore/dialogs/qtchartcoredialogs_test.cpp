// The dialog port opens its forms modally and hands back plain values.
#include "chartcore/dialogs/qtchartcoredialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "support/fakes.h"
#include "support/modaldialog.h"

namespace velmarik {
namespace {

using velmarik::testing::Click;
using velmarik::testing::WhenModal;

// Both trains carry the ID 201, so the ID cannot tell which was picked; only the position in the
// vector handed in can.
TEST(QtChartCoreDialogs, SelectTrainGivesThePositionOrNothing) {
    TrainItem a, b;
    a.SetID("201");
    b.SetID("201");
    const std::vector<TrainItem*> trains{&a, &b};
    QtChartCoreDialogs dialogs;

    WhenModal([](QWidget& w) {
        w.findChild<QComboBox*>("comboBox1")->setCurrentIndex(1);
        Click(w, "OKButton");
    });
    // The position counts from 0, so the second entry of the combo box gives 1.
    EXPECT_EQ(dialogs.SelectTrain(trains), std::optional<int>(1));

    // Cancelling gives an empty optional, so a caller cannot take it for position 0.
    WhenModal([](QWidget& w) { Click(w, "CancelButton"); });
    EXPECT_EQ(dialogs.SelectTrain(trains), std::nullopt);
}

TEST(QtChartCoreDialogs, AssignSubCarsGivesTheIndexesOrNothing) {
    TrainItem t1, t2;
    t1.SetID("301");
    t2.SetID("302");
    TrainSplitMergeInfo splitmerge;
    // Only the second train gets a sub-consist, which is what the second list has to offer here.
    splitmerge.AddNewItem("302", "B", "C");
    CarManagementInfo rosters;
    QtChartCoreDialogs dialogs;

    WhenModal([](QWidget& w) {
        w.findChild<QListWidget*>("listBox2")->setCurrentRow(1);
        Click(w, "OKButton");
    });
    const std::optional<SubCarAssignment> chosen = dialogs.AssignSubCars(t1, t2, rosters, splitmerge);
    ASSERT_TRUE(chosen.has_value());
    // Nothing was picked in the first list, which gives -1. In the second list row 1 was picked
    // and gives 0, so the index is one less than the row.
    EXPECT_EQ(chosen->nSelectedCarIndex1, -1);
    EXPECT_EQ(chosen->nSelectedCarIndex2, 0);

    // The same row is picked again before cancelling, so a selection alone must not produce a
    // result.
    WhenModal([](QWidget& w) {
        w.findChild<QListWidget*>("listBox2")->setCurrentRow(1);
        Click(w, "CancelButton");
    });
    EXPECT_FALSE(dialogs.AssignSubCars(t1, t2, rosters, splitmerge).has_value());
}

TEST(QtChartCoreDialogs, KindsTrainsAndSettingsComeBackOnOKWithMessagesOnThePort) {
    velmarik::testing::FakeMessageBox messages;
    QtChartCoreDialogs dialogs(nullptr, &messages);

    const DiagramSetting defaults;
    std::vector<TrainTypeSetting> kinds;
    // The kinds are copied by value, so the dialog works on a plain vector and the settings they
    // came from stay as they are.
    for (const TrainTypeSetting* kind : defaults.GetTrainTypeSettings()) kinds.push_back(*kind);
    // A kind is added and then the dialog is cancelled: the vector must still hold its three
    // kinds, with no trace of the addition.
    WhenModal([](QWidget& w) {
        Click(w, "AddButton");
        Click(w, "CancelButton");
    });
    EXPECT_EQ(dialogs.EditTrainTypes(kinds), DialogResult::Cancel);
    EXPECT_EQ(kinds.size(), 3u);
    WhenModal([](QWidget& w) {
        Click(w, "AddButton");
        Click(w, "OKButton");
    });
    EXPECT_EQ(dialogs.EditTrainTypes(kinds), DialogResult::OK);
    // The three default kinds plus the added one, which goes to the end and so stands at index 3.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[3].Type(), "種別1");

    TrainProperties values;
    values.id = "101";
    WhenModal([](QWidget& w) {
        w.findChild<QLineEdit*>("IDTextBox")->setText("102");
        // 102 is already in the list of IDs while the train itself is 101, so OK does not close
        // the dialog. That is why a Cancel click has to follow; without it the modal call would
        // not return.
        Click(w, "OKButton");  // refused, on the port
        Click(w, "CancelButton");
    });
    // The result is false and `values` keeps the ID 101, although the text box held 102 when the
    // dialog closed.
    EXPECT_FALSE(dialogs.EditTrain({"101", "102"}, {"普通", "急行", "特急"}, values));
    EXPECT_EQ(values.id, "101");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"列車番号が重複しています"});

    WhenModal([](QWidget& w) {
        w.findChild<QCheckBox*>("BeginCheckBox")->setChecked(true);
        Click(w, "OKButton");
    });
    const auto flags = dialogs.EditToOtherLine(ToOtherLineFlags{});
    ASSERT_TRUE(flags.has_value());
    EXPECT_TRUE(flags->toother_begin);

    DiagramSettingValues setting;
    // This dialog names its button OkButton, unlike the OKButton of the others, and the lookup by
    // object name is case-sensitive.
    WhenModal([](QWidget& w) { Click(w, "OkButton"); });
    EXPECT_EQ(dialogs.EditDiagramSetting({"普通"}, setting), DialogResult::OK);
    TimetableSetting timetable;
    WhenModal([](QWidget& w) { Click(w, "CancelButton"); });
    EXPECT_FALSE(dialogs.EditTimetableSetting(timetable));
}

}  // namespace
}  // namespace velmarik
