// The dialog port opens its forms modally and hands back plain values.
#include "chartcore/dialogs/qtchartcoredialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"

namespace velmarik {
namespace {

// Acts on the modal dialog once exec() has shown it. When none is up, every visible dialog is
// rejected so that the test fails on its expectations instead of waiting forever.
void WhenModal(std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(*modal);
            return;
        }
        ADD_FAILURE() << "no modal dialog";
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) d->reject();
    });
}

void Click(QWidget& dialog, const char* button) {
    auto* b = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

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
    EXPECT_EQ(dialogs.SelectTrain(trains), std::optional<int>(1));

    WhenModal([](QWidget& w) { Click(w, "CancelButton"); });
    EXPECT_EQ(dialogs.SelectTrain(trains), std::nullopt);
}

TEST(QtChartCoreDialogs, AssignSubCarsGivesTheIndexesOrNothing) {
    TrainItem t1, t2;
    t1.SetID("301");
    t2.SetID("302");
    TrainSplitMergeInfo splitmerge;
    splitmerge.AddNewItem("302", "B", "C");
    CarManagementInfo rosters;
    QtChartCoreDialogs dialogs;

    WhenModal([](QWidget& w) {
        w.findChild<QListWidget*>("listBox2")->setCurrentRow(1);
        Click(w, "OKButton");
    });
    const std::optional<SubCarAssignment> chosen = dialogs.AssignSubCars(t1, t2, rosters, splitmerge);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->nSelectedCarIndex1, -1);
    EXPECT_EQ(chosen->nSelectedCarIndex2, 0);

    WhenModal([](QWidget& w) {
        w.findChild<QListWidget*>("listBox2")->setCurrentRow(1);
        Click(w, "CancelButton");
    });
    EXPECT_FALSE(dialogs.AssignSubCars(t1, t2, rosters, splitmerge).has_value());
}

}  // namespace
}  // namespace velmarik
