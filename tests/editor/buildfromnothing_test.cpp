// A diagram built from nothing in the editor, as a new user does it: 新規作成, the main line's
// stations and a branch line through the route dialogs, a train kind, one train typed into the
// grid and given the kind, saved and opened again — the same diagram comes back.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/documentsession.h"
#include "support/editorwindow.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

class BuildFromNothingTest : public EditorWindowTest {
protected:
    bool OpensExample() const override { return false; }
    std::vector<std::string> Names(int line) { return Core().GetLineInfo(line)->GetStationInfo().GetStationNames(); }
};

// In the station dialog: appends a station to the line shown with its name and distance.
void AppendStation(QWidget& form, const char* name, const char* distance) {
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    ASSERT_NE(grid, nullptr);
    grid->setCurrentCell(-1, -1);
    Click(form, "AddButton");
    const int row = grid->currentRow();
    ASSERT_GE(row, 0);
    grid->item(row, 1)->setText(QString::fromUtf8(name));
    grid->item(row, 2)->setText(QString::fromUtf8(distance));
}

void ChooseText(QWidget& form, const char* combo, const char* text) {
    auto* box = form.findChild<QComboBox*>(combo);
    ASSERT_NE(box, nullptr) << combo;
    const int index = box->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
}

TEST_F(BuildFromNothingTest, ANewDiagramBuiltThroughTheDialogsComesBackTheSameWhenSavedAndOpened) {
    ASSERT_TRUE(Action("actionNew")->isEnabled());
    Action("actionNew")->trigger();
    ASSERT_TRUE(window->HasDiagram());
    ASSERT_EQ(Core().GetLineCount(), 1);

    // The main line's two stations.
    FromMenu("actionEditStations", [](QWidget& form) {
        AppendStation(form, "甲", "0");
        AppendStation(form, "乙", "12.5");
        Click(form, "OkButton");
    });
    ASSERT_EQ(Names(0), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(Core().Modified());

    // A branch line leaving at 乙, with one station of its own.
    FromMenu("actionEditLines", [](QWidget& form) {
        ClickAndName(form, "AddButton", "北支線");
        ChooseText(form, "StartStationComboBox", "乙");
        Click(form, "OKButton");
    });
    ASSERT_EQ(Core().GetLineCount(), 2);
    FromMenu("actionEditStations", [](QWidget& form) {
        ChooseText(form, "LineComboBox", "北支線");
        AppendStation(form, "丙", "3");
        Click(form, "OkButton");
    });
    ASSERT_EQ(Names(1), std::vector<std::string>{"丙"});

    // A fourth kind, 快速.
    FromMenu("actionModifyTrainSetting", [](QWidget& kinds) {
        Click(kinds, "AddButton");
        ClickAndName(kinds, "NameChangeButton", "快速");
        Click(kinds, "OKButton");
    });
    ASSERT_EQ(Core().dgSetting().GetTrainTypes(), (std::vector<std::string>{"普通", "急行", "特急", "快速"}));

    // One down train: added, its times typed from 甲 over 乙 onto the branch, then numbered and
    // given the new kind.
    window->Tabs()->setCurrentIndex(MainWindow::DownTab);
    ASSERT_TRUE(Action("actionAddTrain")->isEnabled());
    Action("actionAddTrain")->trigger();
    ASSERT_EQ(Core().GetTrainInfo().GetTrainCount(true), 1);
    const TimetableGridLayout& layout = window->GridModel(true)->Layout();
    const int column = TimetableGridLayout::kTrainColumnOffset;
    const std::vector<std::pair<const char*, const char*>> typed = {{"甲", "600"}, {"乙", "612"}, {"丙", "618"}};
    for (const auto& [station, time] : typed) {
        const int row = layout.FindRow(station, true);
        ASSERT_GE(row, 0) << station;
        TypeIntoCell(window->Grid(true), row, column, QString::fromUtf8(time));
    }
    FromMenu("actionModifyTrain", [](QWidget& train) {
        train.findChild<QLineEdit*>("IDTextBox")->setText("101M");
        ChooseText(train, "TrainTypeComboBox", "快速");
        Click(train, "OKButton");
    });
    EXPECT_TRUE(messages.shown.empty()) << messages.Last().text;

    const TrainItem* train = Core().GetTrainInfo().GetTrain(true, 0);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->ID(), "101M");
    EXPECT_EQ(train->Type(), 3);
    EXPECT_EQ(train->GetTime(true, "乙"), DateTime(2009, 1, 1, 6, 12, 0));
    EXPECT_EQ(window->GridModel(true)->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("101M\n快速"));
    const std::vector<std::vector<PointF>> drawn = window->Diagram()->Drawing().TrainPolylines(*train);
    EXPECT_FALSE(drawn.empty());

    // Saved under a new name, closed and opened again.
    const QString saved = dir.filePath("new.xml");
    files.answers.push_back(saved.toStdString());
    ASSERT_TRUE(window->SaveDiagramAs());
    EXPECT_FALSE(Core().Modified());
    const QByteArray bytes = ReadAll(saved);
    ASSERT_FALSE(bytes.isEmpty());
    window->CloseDiagram();
    ASSERT_FALSE(window->HasDiagram());
    ASSERT_TRUE(window->OpenFile(saved));

    ASSERT_EQ(Core().GetLineCount(), 2);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_FLOAT_EQ(Core().GetLineInfo(0)->GetStationInfo().GetDistance(1), 12.5f);
    EXPECT_EQ(Core().GetLineInfo(1)->Name(), "北支線");
    EXPECT_EQ(Core().GetLineInfo(1)->StartStnName(), "乙");
    EXPECT_EQ(Names(1), std::vector<std::string>{"丙"});
    EXPECT_EQ(Core().dgSetting().GetTrainTypes(), (std::vector<std::string>{"普通", "急行", "特急", "快速"}));
    ASSERT_EQ(Core().GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(false), 0);
    const TrainItem* reopened = Core().GetTrainInfo().GetTrain(true, 0);
    EXPECT_EQ(reopened->ID(), "101M");
    EXPECT_EQ(reopened->Type(), 3);
    for (const auto& [station, time] : typed) {
        const int hhmm = std::stoi(time);
        EXPECT_EQ(reopened->GetTime(true, station), DateTime(2009, 1, 1, hhmm / 100, hhmm % 100, 0)) << station;
    }
    EXPECT_EQ(window->GridModel(true)->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("101M\n快速"));
    EXPECT_EQ(window->Diagram()->Drawing().TrainPolylines(*reopened), drawn);

    // Nothing was lost or added on the way: saving the reopened diagram writes the same bytes.
    const QString again = dir.filePath("again.xml");
    files.answers.push_back(again.toStdString());
    ASSERT_TRUE(window->SaveDiagramAs());
    EXPECT_EQ(ReadAll(again), bytes);
}

}  // namespace
