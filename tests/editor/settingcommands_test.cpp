// The kind, train-property, through-running and settings commands end to end on the bundled
// example: opened from the menus, driven through the dialogs' named controls, and seen in the
// grids and the diagram afterwards.
#include "apps/velmarik/commands/settingcommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "support/editorwindow.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Adds to EditorWindowTest the two ways a user picks trains, a column of a timetable grid or a
// selection in the diagram, so that a command can be started from either. The window, Core(),
// Action() and the recorded messages come from the base class.
class SettingCommandsTest : public EditorWindowTest {
protected:
    // The index counts trains from zero, while the grid puts three label columns before them, so
    // train 0 is column 3 and train 1 is column 4. Setting the current cell in row 0 is enough to
    // choose the train, because the commands work on whole trains.
    void SelectTrainColumn(bool bIsDown, int index) {
        window->Tabs()->setCurrentIndex(bIsDown ? MainWindow::DownTab : MainWindow::UpTab);
        QTableView* view = window->Grid(bIsDown);
        view->setCurrentIndex(view->model()->index(0, index + 3));
    }
    // Asks the model for the header, not the view, with the same offset of three: index 1 reads
    // section 4.
    QString Header(bool bIsDown, int index) {
        return window->GridModel(bIsDown)->headerData(index + 3, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // The context menu items are updated by hand after the selection is set, because the tests
    // trigger an item without opening the menu.
    void SelectInDiagram(std::vector<TrainItem*> trains) {
        window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
        DiagramSelection selection;
        selection.trains = std::move(trains);
        window->Diagram()->SetSelection(selection);
        window->UpdateContextMenu();
    }
};

TEST_F(SettingCommandsTest, ANewKindRenamedAndGivenToATrainShowsInTheGridHeader) {
    // The handler has to be set before the trigger below: the dialog is modal, so trigger() comes
    // back only once the handler has closed it. Every dialog in these tests is driven in this
    // order.
    WhenModal([](QWidget& kinds) {
        EXPECT_EQ(kinds.windowTitle(), QString::fromUtf8("列車種別設定"));
        Click(kinds, "AddButton");
        ClickAndName(kinds, "NameChangeButton", "快速");
        Click(kinds, "OKButton");
    });
    Action("actionModifyTrainSetting")->trigger();
    // The new kind is appended after the three of the example, which gives it index 3. The train
    // dialog further down relies on that position.
    ASSERT_EQ(Core().dgSetting().GetTrainTypes(), (std::vector<std::string>{"普通", "急行", "特急", "快速"}));
    EXPECT_TRUE(Core().Modified());

    SelectTrainColumn(true, 0);
    // The number is copied out before the command runs, because the header expected afterwards is
    // built from it: the number, a line break and the name of the kind.
    const std::string id = Core().GetTrainInfo().GetTrain(true, 0)->ID();
    WhenModal([](QWidget& train) {
        EXPECT_EQ(train.windowTitle(), QString::fromUtf8("列車情報変更"));
        auto* kind = train.findChild<QComboBox*>("TrainTypeComboBox");
        ASSERT_EQ(kind->count(), 4);
        kind->setCurrentIndex(3);
        Click(train, "OKButton");
    });
    Action("actionModifyTrain")->trigger();
    EXPECT_EQ(Core().GetTrainInfo().GetTrain(true, 0)->Type(), 3);
    EXPECT_EQ(Header(true, 0), QString::fromStdString(id) + "\n" + QString::fromUtf8("快速"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SettingCommandsTest, AKindsLineTypeAndMarkFromTheirDialogsDrawItsTrains) {
    const TrainItem* express = nullptr;
    // Takes the first down train whose kind has index 1, since that is the kind changed on tab 1
    // of the dialog. Without such a train there would be no line to check.
    for (const auto& t : Core().GetTrainInfo().GetTrains(true))
        if (t->Type() == 1 && !express) express = t.get();
    ASSERT_NE(express, nullptr);
    WhenModal([](QWidget& kinds) {
        kinds.findChild<QTabWidget*>("TrainTypeTabControl")->setCurrentIndex(1);
        // A dialog opened from inside another needs its own handler, set just before the click
        // that opens it. Each click on the kinds dialog therefore returns with the inner dialog
        // already closed.
        WhenModal([](QWidget& lineType) {
            EXPECT_EQ(lineType.windowTitle(), QString::fromUtf8("線種"));
            // Width and dash are chosen separately, and both checks must hold at once: thick
            // together with dot becomes the single value ThickDot.
            lineType.findChild<QRadioButton*>("ThickRadioButton")->setChecked(true);
            lineType.findChild<QRadioButton*>("DotRadioButton")->setChecked(true);
            Click(lineType, "OKButton");
        });
        Click(kinds, "LineTypeButton");
        WhenModal([](QWidget& marks) {
            marks.findChild<QRadioButton*>("CircleRadioButton")->setChecked(true);
            Click(marks, "OKButton");
        });
        Click(kinds, "StopPassButton");
        // The kinds dialog is confirmed last, after both inner dialogs are done, and the settings
        // are read only after that.
        Click(kinds, "OKButton");
    });
    Action("actionModifyTrainSetting")->trigger();
    const TrainTypeSetting& kind = *Core().dgSetting().GetTrainTypeSettings()[1];
    EXPECT_EQ(kind.LnType(), LineType::ThickDot);
    EXPECT_EQ(kind.StpPsType(), StopPassType::CircleStopPass);

    // The diagram draws the kind's trains with the new pen.
    const DiagramDrawing& drawing = window->Diagram()->Drawing();
    // Taken after the command, so these are the points of the drawing as it stands with the new
    // setting.
    const auto lines = drawing.TrainPolylines(*express);
    ASSERT_FALSE(lines.empty());
    RecordingCanvas canvas;
    // The empty selection keeps any highlighting of picked trains out of the recorded pens.
    drawing.Draw(canvas, RectF{0, 0, drawing.Width(), drawing.Height()}, DiagramSelection{});
    // A recorded item carries no train, so the express is found by its geometry: the item whose
    // points equal the first polyline exactly.
    const auto drawn = std::find_if(canvas.items.begin(), canvas.items.end(),
                                    [&](const DrawnItem& item) { return item.points == lines.front(); });
    ASSERT_NE(drawn, canvas.items.end());
    // ThickDot reaches the canvas as the Dash style with a width of 2, so the name of the line
    // type and that of the pen style differ.
    EXPECT_EQ(drawn->pen.dash, DashStyle::Dash);
    EXPECT_EQ(drawn->pen.width, 2.0f);
}

TEST_F(SettingCommandsTest, ATrainNumberInUseIsRefusedThroughTheMessagePort) {
    SelectTrainColumn(true, 0);
    const TrainItem* first = Core().GetTrainInfo().GetTrain(true, 0);
    const std::string own = first->ID();
    const std::string other = Core().GetTrainInfo().GetTrain(true, 1)->ID();
    // A refused OK leaves the dialog open, which the visibility check proves. The handler must
    // then cancel it, or the trigger would never return.
    WhenModal([other](QWidget& train) {
        train.findChild<QLineEdit*>("IDTextBox")->setText(QString::fromStdString(other));
        Click(train, "OKButton");
        EXPECT_TRUE(train.isVisible());
        Click(train, "CancelButton");
    });
    Action("actionModifyTrain")->trigger();
    // Exactly one message is expected, so neither the cancel nor a second check may add another.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "列車番号が重複しています");
    EXPECT_EQ(messages.Last().caption, "エラー発生");
    EXPECT_EQ(first->ID(), own);
    // The grids' menu offers the same commands.
    EXPECT_TRUE(window->GridContextMenu()->actions().contains(Action("actionModifyTrain")));
    EXPECT_TRUE(window->GridContextMenu()->actions().contains(Action("actionToOtherLineSetting")));
}

TEST_F(SettingCommandsTest, SeveralTrainsPickedInTheDiagramGetTheCommonProperties) {
    TrainInfo& trains = Core().GetTrainInfo();
    // The pointers are used again after the command. That works because the command changes the
    // trains in place and does not replace them.
    TrainItem* a = trains.GetTrain(true, 0);
    TrainItem* b = trains.GetTrain(true, 1);
    const std::string idA = a->ID();
    SelectInDiagram({a, b});
    ASSERT_TRUE(window->ContextItem(4)->isVisible());
    WhenModal([](QWidget& train) {
        // One number cannot serve two trains, so the field is hidden when several are picked. The
        // comparison with idA at the end shows that the numbers were left alone.
        EXPECT_FALSE(train.findChild<QLineEdit*>("IDTextBox")->isVisible());
        train.findChild<QComboBox*>("OperationDateComboBox")->setCurrentIndex(1);
        train.findChild<QComboBox*>("TrainTypeComboBox")->setCurrentIndex(2);
        Click(train, "OKButton");
    });
    window->ContextItem(4)->trigger();
    // Both trains are checked, because a command that changed only the first would pass otherwise.
    for (const TrainItem* t : {a, b}) {
        EXPECT_EQ(t->OpDateType(), OperationDateType::SeasonOperation);
        EXPECT_EQ(t->Type(), 2);
    }
    EXPECT_EQ(a->ID(), idA);
    EXPECT_TRUE(Header(true, 1).endsWith(QString::fromUtf8("特急")));
    EXPECT_EQ(window->Diagram()->Selection().trains.size(), 2u) << "the picked trains stay picked";
}

TEST_F(SettingCommandsTest, ThroughRunningFromTheDiagramMenuAndFromTheGrid) {
    TrainInfo& trains = Core().GetTrainInfo();
    TrainItem* a = trains.GetTrain(true, 0);
    TrainItem* b = trains.GetTrain(true, 1);
    SelectInDiagram({a, b});
    WhenModal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("他線への直通設定"));
        w.findChild<QCheckBox*>("MiddleCheckBox")->setChecked(true);
        Click(w, "OKButton");
    });
    // This menu item works on both picked trains, unlike the grid command below, which takes the
    // current column.
    window->ContextItem(5)->trigger();
    EXPECT_TRUE(a->ToOther_Middle());
    EXPECT_TRUE(b->ToOther_Middle());
    EXPECT_TRUE(Core().Modified());

    // The second half builds on the first: both trains now have the middle flag, so the dialog
    // must open with its box checked, and clearing it for one train can be told apart from
    // clearing it for both.
    SelectTrainColumn(true, 0);
    WhenModal([](QWidget& w) {
        EXPECT_TRUE(w.findChild<QCheckBox*>("MiddleCheckBox")->isChecked()) << "from the first selected train";
        w.findChild<QCheckBox*>("MiddleCheckBox")->setChecked(false);
        w.findChild<QCheckBox*>("EndCheckBox")->setChecked(true);
        Click(w, "OKButton");
    });
    Action("actionToOtherLineSetting")->trigger();
    EXPECT_FALSE(a->ToOther_Middle());
    EXPECT_TRUE(a->ToOther_End());
    EXPECT_TRUE(b->ToOther_Middle()) << "only the selected train";
}

TEST_F(SettingCommandsTest, ALaterStartHourMovesTheDiagram) {
    const TrainItem* train = Core().GetTrainInfo().GetTrain(true, 0);
    // A copy, since plain auto drops any reference, so the points stay as they were when the
    // drawing changes.
    const auto before = window->Diagram()->Drawing().TrainPolylines(*train);
    ASSERT_FALSE(before.empty());
    WhenModal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("ダイヤグラム設定"));
        w.findChild<QSpinBox*>("StartHourNumericUpDown")->setValue(4);
        // The button is looked up by its exact object name, which is spelled OkButton in this
        // dialog and OKButton in the others.
        Click(w, "OkButton");
    });
    Action("actionModifyDiagramSetting")->trigger();
    EXPECT_EQ(Core().dgSetting().StartHour(), 4);
    const auto after = window->Diagram()->Drawing().TrainPolylines(*train);
    ASSERT_FALSE(after.empty());
    const DiagramDrawing& d = window->Diagram()->Drawing();
    // A later start shifts the whole picture left by the width of the hours cut off. If an hour
    // were 60 wide, four hours would be 240 and a point at x 700 would move to 460. The tolerance
    // absorbs rounding in the float arithmetic.
    EXPECT_NEAR(after.front().front().x, before.front().front().x - (d.XOfHours(4) - d.XOfHours(0)), 0.5f);
    // The hour setting acts on the time axis only, so the height must match exactly.
    EXPECT_EQ(after.front().front().y, before.front().front().y);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SettingCommandsTest, SecondsShowInTheGridsAfterTheTimetableSetting) {
    TimetableGridModel* model = window->GridModel(true);
    const TrainItem* train = Core().GetTrainInfo().GetTrain(true, 0);
    int row = -1;
    // Stops at the first departure row at whose station the train has a time. The row stays -1
    // when there is none, which the assertion below catches before it is used as an index.
    for (int r = 0; r < model->Layout().RowCount() && row < 0; ++r)
        if (!train->GetTime(true, model->Layout().Row(r).stnname).IsEmpty() && model->Layout().Row(r).bIsDeparture)
            row = r;
    ASSERT_GE(row, 0);
    // Column 3 is the first train. The same cell is read again after the setting, from the same
    // model object.
    const QString minutes = model->data(model->index(row, 3)).toString();
    WhenModal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("時刻表設定"));
        w.findChild<QRadioButton*>("SecondRadioButton")->setChecked(true);
        Click(w, "OKButton");
    });
    Action("actionModifyTimetableSetting")->trigger();
    EXPECT_TRUE(Core().TSetting().SecondDisplayType());
    const QString seconds = model->data(model->index(row, 3)).toString();
    // The seconds have to be added behind the unchanged minute text, so the old text must be a
    // prefix of the new one and the new one must be longer.
    EXPECT_TRUE(seconds.startsWith(minutes)) << seconds.toStdString();
    EXPECT_GT(seconds.size(), minutes.size());
}

TEST_F(SettingCommandsTest, CancelledSettingsChangeNothingAndTheCommandsNeedADiagram) {
    WhenModal([](QWidget& w) {
        w.findChild<QSpinBox*>("ZoomNumericUpDown")->setValue(200);
        Click(w, "CancelButton");
    });
    Action("actionModifyDiagramSetting")->trigger();
    // The example is stored with a zoom of 100, so this value shows that the 200 entered in the
    // dialog was dropped.
    EXPECT_EQ(Core().dgSetting().Zoom(), 100);
    EXPECT_FALSE(Core().Modified());

    // The commands are checked as enabled first, so that the second loop proves the closing of the
    // diagram is what turns them off.
    for (const char* name : {"actionModifyTrainSetting", "actionModifyDiagramSetting", "actionModifyTimetableSetting",
                             "actionModifyTrain", "actionToOtherLineSetting"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    window->CloseDiagram();
    for (const char* name : {"actionModifyTrainSetting", "actionModifyDiagramSetting", "actionModifyTimetableSetting",
                             "actionModifyTrain", "actionToOtherLineSetting"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
}

}  // namespace
