// Undo and redo in the editor: every editing command, run, undone and redone, gives the document
// bytes of before and after it; the menu names the step; the modified mark follows the saved
// state; grids, diagram and selection are current after a step.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/document/diagramdocument.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "editorcore/undohistory.h"
#include "support/fakes.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

class UndoRedoTest : public ::testing::Test {
public:  // the command table below drives the window through the fixture
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("diagram.xml");
        std::filesystem::copy_file(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml", file.toStdString());
        EditorPorts ports{&messages, &files, &clipboard, nullptr, dir.filePath("settings.ini")};
        window = std::make_unique<MainWindow>(ports);
        window->show();
        ASSERT_TRUE(window->OpenFile(file));
    }

    ChartCoreInterface& Core() { return window->Core(); }
    TrainItem* Down(int i) { return Core().GetTrainInfo().GetTrain(true, i); }
    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
    std::string Bytes() {
        std::string bytes, error;
        EXPECT_TRUE(diagramdocument::FileBytes(*Core().GetXmlDocument(), bytes, error)) << error;
        return bytes;
    }
    // The down grid shown with one cell current and selected.
    void SelectDownCell(int row, int column) {
        window->Tabs()->setCurrentIndex(MainWindow::DownTab);
        QTableView* view = window->Grid(true);
        view->setCurrentIndex(view->model()->index(row, column));
        view->selectionModel()->select(view->model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    // A departure row where the first down train stops with a time, after its origin.
    int StopRow() {
        if (stopRow >= 0) return stopRow;
        const TimetableGridLayout& layout = window->GridModel(true)->Layout();
        bool seenFirst = false;
        for (int r = 0; r < layout.RowCount(); ++r) {
            const TimetableGridRow& row = layout.Row(r);
            if (!row.bIsDeparture || !Down(0)->IsNormalStop(row.stnname)) continue;
            if (Down(0)->GetTime(true, row.stnname).IsEmpty()) continue;
            if (seenFirst) return r;
            seenFirst = true;
        }
        return -1;
    }
    void TypeIntoDownCell(int row, int column, const QString& text) {
        SelectDownCell(row, column);
        QTableView* view = window->Grid(true);
        QTest::keyClick(view, text.at(0).toLatin1());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void SelectOnDiagram(std::vector<TrainItem*> trains) {
        DiagramSelection selection;
        selection.trains = std::move(trains);
        window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
        window->Diagram()->SetSelection(selection);
    }

    QTemporaryDir dir;
    QString file;
    FakeMessageBox messages;
    FakeFileDialog files;
    FakeClipboard clipboard;
    std::unique_ptr<MainWindow> window;
    int stopRow = -1;  // once set, the row StopRow keeps to
};

struct CommandCase {
    const char* step;  // the undo step's name
    std::function<void(UndoRedoTest&)> run;
    // Brings the diagram into the state the command needs; saved, so it is the starting point.
    std::function<void(UndoRedoTest&)> prepare = nullptr;
};

// Each command as a user gives it, on the bundled example.
std::vector<CommandCase> Commands() {
    const int c = TimetableGridLayout::kTrainColumnOffset;
    return {
        {"時刻の入力", [c](UndoRedoTest& t) { t.TypeIntoDownCell(t.StopRow(), c, "1234"); }},
        {"停車種別の変更",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(t.StopRow(), c);
             t.window->ModifyStopType(StopType::PassageType);
         }},
        {"通過時刻の消去",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(t.StopRow(), c);
             t.window->TimeClear();
         },
         [](UndoRedoTest& t) {  // a passing time to clear
             const std::string stn = t.window->GridModel(true)->Layout().Row(t.StopRow()).stnname;
             t.Down(0)->GetTimetableItem(stn)->SetStpType(StopType::PassageType);
         }},
        {"時刻の削除",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(t.StopRow(), c);
             t.messages.Answer(DialogResult::Yes);
             t.window->TimeDelete();
         }},
        {"時刻の貼り付け",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(t.StopRow(), c + 1);
             t.clipboard.text = "1111\r\n";
             t.window->TimePaste();
         }},
        {"列車の追加",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(0, c);
             t.window->AddTrain();
         }},
        {"列車の削除",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(0, c + 1);
             t.messages.Answer(DialogResult::Yes);
             t.window->DeleteTrain();
         }},
        {"列車の移動",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(0, c + 2);
             t.window->MoveTrain(true);
         }},
        {"列車の合成",
         [](UndoRedoTest& t) {
             t.SelectOnDiagram({t.Down(0), t.Down(1)});
             QTimer::singleShot(0, [] {
                 QWidget* dialog = QApplication::activeModalWidget();
                 ASSERT_NE(dialog, nullptr);
                 QTest::mouseClick(dialog->findChild<QWidget*>("OKButton"), Qt::LeftButton);
             });
             t.window->MergeTrains();
         }},
        {"列車の削除",
         [](UndoRedoTest& t) {
             t.SelectOnDiagram({t.Down(0), t.Core().GetTrainInfo().GetTrain(false, 0)});
             t.messages.Answer(DialogResult::Yes);
             t.window->DeleteTrainsFromDiagram();
         }},
        // The command's effect says nothing changed for the grids; the rosters did.
        {"車両運用の接続",
         [](UndoRedoTest& t) {
             // The first down train with the first up train that connects to it.
             const int ups = t.Core().GetTrainInfo().GetTrainCount(false);
             for (int j = 0; j < ups && !t.window->History().CanUndo(); ++j) {
                 t.SelectOnDiagram({t.Down(0), t.Core().GetTrainInfo().GetTrain(false, j)});
                 t.window->ConnectTrainsFromDiagram();
             }
         }},
        {"車両運用を描画する", [](UndoRedoTest& t) { t.Action("actionCarManagementDrawing")->trigger(); }},
    };
}

TEST_F(UndoRedoTest, EveryCommandUndoneGivesTheBytesBeforeItAndRedoneTheBytesAfterIt) {
    for (const CommandCase& command : Commands()) {
        SCOPED_TRACE(command.step);
        std::filesystem::copy_file(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml", file.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(window->OpenFile(file));
        if (command.prepare) {
            stopRow = StopRow();
            command.prepare(*this);
            ASSERT_TRUE(window->SaveDiagram());
            ASSERT_TRUE(window->OpenFile(file));
        }
        ASSERT_FALSE(Action("actionUndo")->isEnabled());
        const std::string before = Bytes();
        command.run(*this);
        const std::string after = Bytes();
        ASSERT_TRUE(after != before) << "the command changed nothing";
        EXPECT_TRUE(Core().Modified());
        ASSERT_TRUE(Action("actionUndo")->isEnabled());
        EXPECT_EQ(Action("actionUndo")->text(), QString::fromUtf8("元に戻す: ") + QString::fromUtf8(command.step));
        EXPECT_EQ(window->History().UndoCount(), 1u) << "one command is one step";

        Action("actionUndo")->trigger();
        EXPECT_TRUE(Bytes() == before);
        EXPECT_FALSE(Core().Modified()) << "back at the opened file";
        EXPECT_EQ(Action("actionRedo")->text(), QString::fromUtf8("やり直し: ") + QString::fromUtf8(command.step));
        Action("actionRedo")->trigger();
        EXPECT_TRUE(Bytes() == after);
        EXPECT_TRUE(Core().Modified());
        // The grids show the restored trains.
        EXPECT_EQ(window->GridModel(true)->columnCount(),
                  TimetableGridLayout::kTrainColumnOffset + Core().GetTrainInfo().GetTrainCount(true));
        Core().SetModified(false);  // nothing to ask before the next case opens the file again
        stopRow = -1;
    }
}

TEST_F(UndoRedoTest, SavingAfterAnUndoWritesTheFileAsItWasAndTheMarkFollowsTheSave) {
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    window->SaveDiagram();  // the file in the writer's own form
    const QByteArray saved = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const int c = TimetableGridLayout::kTrainColumnOffset;
    TypeIntoDownCell(StopRow(), c, "1234");
    TypeIntoDownCell(StopRow(), c + 1, "1235");
    ASSERT_EQ(window->History().UndoCount(), 2u);
    EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
    Action("actionUndo")->trigger();
    Action("actionUndo")->trigger();
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
    EXPECT_FALSE(Action("actionSave")->isEnabled());
    ASSERT_TRUE(Core().OnSave(dir.filePath("again.xml").toStdString()));
    QFile again(dir.filePath("again.xml"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll() == saved);

    // Saved after the first step: undoing it marks the diagram modified, redoing clears the mark.
    Action("actionRedo")->trigger();
    ASSERT_TRUE(window->SaveDiagram());
    Action("actionUndo")->trigger();
    EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
    Action("actionRedo")->trigger();
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
}

TEST_F(UndoRedoTest, TheSelectionAndTheCurrentCellStayWhereTheyStillMakeSense) {
    TrainItem* kept = Down(2);
    const std::string keptId = kept->ID();
    SelectOnDiagram({Down(0)});
    messages.Answer(DialogResult::Yes);
    window->DeleteTrainsFromDiagram();
    ASSERT_TRUE(window->Diagram()->Selection().trains.empty());
    // Select the train now at index 1 and undo the deletion: it is found again by its number.
    SelectOnDiagram({Down(1)});
    ASSERT_EQ(Down(1)->ID(), keptId);
    SelectDownCell(1, TimetableGridLayout::kTrainColumnOffset + 1);
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    Action("actionUndo")->trigger();
    const DiagramSelection& selection = window->Diagram()->Selection();
    ASSERT_EQ(selection.trains.size(), 1u);
    EXPECT_EQ(selection.trains[0], Down(2));
    EXPECT_EQ(selection.trains[0]->ID(), keptId);
    EXPECT_FALSE(window->Diagram()->Drawing().TrainPolylines(*Down(0)).empty()) << "the diagram is rebuilt";
    EXPECT_EQ(window->Grid(true)->currentIndex().column(), TimetableGridLayout::kTrainColumnOffset + 1);
}

TEST_F(UndoRedoTest, ANewOpenStartsAFreshHistoryAndTheKeysReachTheCommands) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const std::string before = Bytes();
    SelectDownCell(0, TimetableGridLayout::kTrainColumnOffset);
    messages.Answer(DialogResult::Yes);
    window->DeleteTrain();
    const std::string after = Bytes();
    window->Grid(true)->setFocus();
    QTest::keyClick(window->Grid(true), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Bytes() == before);
    QTest::keyClick(window->Grid(true), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Bytes() == after);
    QTest::keyClick(window->Grid(true), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window->Grid(true), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Bytes() == after);

    messages.Answer(DialogResult::No);  // do not save
    ASSERT_TRUE(window->OpenFile(file));
    EXPECT_FALSE(Action("actionUndo")->isEnabled());
    EXPECT_EQ(Action("actionUndo")->text(), QString::fromUtf8("元に戻す"));
    window->CloseDiagram();
    EXPECT_FALSE(Action("actionUndo")->isEnabled());
}

}  // namespace
