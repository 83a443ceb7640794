// Undo and redo in the editor: every editing command, run, undone and redone, gives the document
// bytes of before and after it; the menu names the step; the modified mark follows the saved
// state; grids, diagram and selection are current after a step.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <numeric>
#include <gtest/gtest.h>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/document/diagramdocument.h"
#include "chartcore/exchange/csvtrainimport.h"
#include "chartcore/facade/fakedialogs.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "editorcore/undohistory.h"
#include "support/fakes.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// The dialogs answered by script; the roster list, which edits the live rosters, drops the first.
class ScriptedDialogs : public FakeChartCoreDialogs {
public:
    // The base class answers from the script first, and only then is the roster dropped. The
    // rosters come in by non-const reference, so the erase changes the caller's own object, with
    // no copy handed back. Any result other than OK leaves them as they were.
    DialogResult EditCarManagementInfo(CarManagementInfo& rosters, const TrainInfo& trains,
                                       const TrainSplitMergeInfo& splitmerge) override {
        const DialogResult result = FakeChartCoreDialogs::EditCarManagementInfo(rosters, trains, splitmerge);
        // Erasing begin() of an empty container is undefined, so an OK on an empty list changes
        // nothing.
        if (result == DialogResult::OK && !rosters.GetCarManagementItems().empty())
            rosters.GetCarManagementItems().erase(rosters.GetCarManagementItems().begin());
        return result;
    }
};

class UndoRedoTest : public ::testing::Test {
public:  // the command table below drives the window through the fixture
    // Each test edits its own copy of the example inside the temporary directory, because several
    // of them save over the file they opened. The settings file is placed there too, so nothing
    // carries over from one test to the next.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("diagram.xml");
        std::filesystem::copy_file(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml", file.toStdString());
        // The choice of dialog port is fixed here, when the window is built. A derived fixture has
        // to set bScriptedDialogs before calling this SetUp; setting it later has no effect on the
        // window.
        EditorPorts ports{&messages, &files, &clipboard, bScriptedDialogs ? &dialogs : nullptr,
                          dir.filePath("settings.ini")};
        window = std::make_unique<MainWindow>(ports);
        window->show();
        ASSERT_TRUE(window->OpenFile(file));
    }

    ChartCoreInterface& Core() { return window->Core(); }
    // The train is looked up on each call, so the result is whatever stands at index i now.
    // Deleting, moving or undoing can put a different train there, so tests that follow one train
    // across steps compare its ID.
    TrainItem* Down(int i) { return Core().GetTrainInfo().GetTrain(true, i); }
    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
    // Writes the document in memory to a string without touching the file on disk or the saved
    // state, so it can be called between steps. A failure is reported with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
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
        // ClearAndSelect leaves exactly this cell selected, whatever was selected before and
        // whatever setCurrentIndex selected along the way.
        view->selectionModel()->select(view->model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    // A departure row where the first down train stops with a time, after its origin.
    int StopRow() {
        // A row pinned by CheckUndoRedo wins over the search. The prepare step may change the very
        // stop the search looks for, and the command must still land on the same row.
        if (stopRow >= 0) return stopRow;
        const TimetableGridLayout& layout = window->GridModel(true)->Layout();
        // The first matching row counts as the origin and is skipped; the second is returned. If
        // rows 2, 5 and 9 match, the result is 5. With fewer than two matches the result is -1,
        // which is no valid row.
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
    // Types the way a user does: the first key goes to the grid, which opens the cell editor, and
    // the rest go to that editor. For "1234" the grid gets "1" and the editor "234", then Return
    // commits. The text must not be empty, since its first character is read unchecked.
    void TypeIntoDownCell(int row, int column, const QString& text) {
        SelectDownCell(row, column);
        QTableView* view = window->Grid(true);
        QTest::keyClick(view, text.at(0).toLatin1());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        // processEvents called outside an event loop does not deliver deferred deletes, so they
        // are sent by hand. Otherwise a closed editor could still be a child of the viewport, and
        // the next call's findChild might return it instead of the new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The selection holds plain pointers to trains of the open document, so they must be fetched
    // after the last step that could replace those trains.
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
    bool bScriptedDialogs = false;  // the dialog port: the Qt dialogs, or these scripted ones
    ScriptedDialogs dialogs;
    // Declared after the fakes and the directory, so it is destroyed before them. The window is
    // given pointers to the fakes and must not outlive them.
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
    // The column of the first down train; c + 1 and c + 2 are the second and third. The lambdas
    // capture it by value because they run after this function has returned.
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
             // Sets the type directly on the item, not through a command, so no undo step is made
             // here. CheckUndoRedo then saves and reopens the file, which makes the passing stop
             // part of the starting state.
             t.Down(0)->GetTimetableItem(stn)->SetStpType(StopType::PassageType);
         }},
        {"時刻の削除",
         [c](UndoRedoTest& t) {
             t.SelectDownCell(t.StopRow(), c);
             // The answer has to be waiting before the command starts, because the question is
             // asked and answered inside the call.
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
             // MergeTrains blocks in a modal dialog, so the click is queued beforehand. The zero
             // timer fires once the dialog runs its own event loop, finds it as the active modal
             // widget and presses OK; without it the call would wait for a user.
             QTimer::singleShot(0, [] {
                 QWidget* dialog = QApplication::activeModalWidget();
                 ASSERT_NE(dialog, nullptr);
                 QTest::mouseClick(dialog->findChild<QWidget*>("OKButton"), Qt::LeftButton);
             });
             t.window->MergeTrains();
         }},
        {"列車の削除",
         [](UndoRedoTest& t) {
             // One train of each direction, so a deletion that spans both lists still has to count
             // as a single step.
             t.SelectOnDiagram({t.Down(0), t.Core().GetTrainInfo().GetTrain(false, 0)});
             t.messages.Answer(DialogResult::Yes);
             t.window->DeleteTrainsFromDiagram();
         }},
        // The command's effect says nothing changed for the grids; the rosters did.
        {"車両運用の接続",
         [](UndoRedoTest& t) {
             // The first down train with the first up train that connects to it.
             const int ups = t.Core().GetTrainInfo().GetTrainCount(false);
             // Up trains are tried in index order until one attempt records a step. CanUndo works
             // as the stop signal because the history is known to be empty when the command
             // starts. If no pair connects, the check that the bytes changed fails.
             for (int j = 0; j < ups && !t.window->History().CanUndo(); ++j) {
                 t.SelectOnDiagram({t.Down(0), t.Core().GetTrainInfo().GetTrain(false, j)});
                 t.window->ConnectTrainsFromDiagram();
             }
         }},
        {"車両運用を描画する", [](UndoRedoTest& t) { t.Action("actionCarManagementDrawing")->trigger(); }},
    };
}

// Runs the command on the freshly opened example, undoes and redoes it.
void CheckUndoRedo(UndoRedoTest& t, const CommandCase& command) {
    SCOPED_TRACE(command.step);
    // An earlier case may have saved its prepared state over the file, so the pristine example is
    // copied back each time.
    std::filesystem::copy_file(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml", t.file.toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(t.window->OpenFile(t.file));
    if (command.prepare) {
        // Found before prepare alters the train and kept until the end of the case, so prepare and
        // the command use the same row.
        t.stopRow = t.StopRow();
        command.prepare(t);
        // Saving and reopening puts the prepared state on disk and empties the history. The bytes
        // taken as "before" are then those of an opened file, to which the undo must return with
        // the modified mark off.
        ASSERT_TRUE(t.window->SaveDiagram());
        ASSERT_TRUE(t.window->OpenFile(t.file));
    }
    ASSERT_FALSE(t.Action("actionUndo")->isEnabled());
    const std::string before = t.Bytes();
    command.run(t);
    const std::string after = t.Bytes();
    // Compared inside ASSERT_TRUE so that a failure prints the short message; ASSERT_NE would
    // print both documents.
    ASSERT_TRUE(after != before) << "the command changed nothing";
    EXPECT_TRUE(t.Core().Modified());
    ASSERT_TRUE(t.Action("actionUndo")->isEnabled());
    // The step name follows the menu's own text after a colon, as in "元に戻す: 時刻の入力". The same name
    // must appear on the redo entry after the undo.
    EXPECT_EQ(t.Action("actionUndo")->text(), QString::fromUtf8("元に戻す: ") + QString::fromUtf8(command.step));
    EXPECT_EQ(t.window->History().UndoCount(), 1u) << "one command is one step";

    t.Action("actionUndo")->trigger();
    EXPECT_TRUE(t.Bytes() == before);
    EXPECT_FALSE(t.Core().Modified()) << "back at the opened file";
    EXPECT_EQ(t.Action("actionRedo")->text(), QString::fromUtf8("やり直し: ") + QString::fromUtf8(command.step));
    t.Action("actionRedo")->trigger();
    EXPECT_TRUE(t.Bytes() == after);
    EXPECT_TRUE(t.Core().Modified());
    // The grids show the restored trains.
    EXPECT_EQ(t.window->GridModel(true)->columnCount(),
              TimetableGridLayout::kTrainColumnOffset + t.Core().GetTrainInfo().GetTrainCount(true));
    t.Core().SetModified(false);  // nothing to ask before the next case opens the file again
    // Lets StopRow search again for the next case, which starts from a fresh copy.
    t.stopRow = -1;
}

// All cases share one window, so each has to leave it unmodified with no pinned row; CheckUndoRedo
// does that in its last two lines.
TEST_F(UndoRedoTest, EveryCommandUndoneGivesTheBytesBeforeItAndRedoneTheBytesAfterIt) {
    for (const CommandCase& command : Commands()) CheckUndoRedo(*this, command);
}

// The commands that open a dialog, answered by script (the dialogs themselves are tested with
// their commands): each is one step, undone to the bytes before it.
class DialogUndoRedoTest : public UndoRedoTest {
public:
    // The flag comes first because the base SetUp reads it while building the window's ports.
    void SetUp() override {
        bScriptedDialogs = true;
        UndoRedoTest::SetUp();
    }
    // The first down train current and selected in the down timetable.
    void SelectFirstDownTrain() { SelectDownCell(StopRow(), TimetableGridLayout::kTrainColumnOffset); }
};

std::vector<CommandCase> DialogCommands() {
    // Builds a command that triggers a named action. Finding it and checking that it is enabled
    // happen when the command runs, after the selection is made, so the test also covers the menu
    // state for that selection. The name is kept as a pointer, so pass string literals.
    auto trigger = [](const char* action) {
        return [action](UndoRedoTest& t) {
            QAction* a = t.Action(action);
            ASSERT_NE(a, nullptr) << action;
            ASSERT_TRUE(a->isEnabled()) << action;
            a->trigger();
        };
    };
    // The command given from the first down train's cell in the down timetable.
    auto onFirstDownTrain = [trigger](const char* action) {
        return [trigger, action](UndoRedoTest& t) {
            // The cast is valid only because this table is run by DialogUndoRedoTest alone;
            // running it on the plain fixture would be undefined behaviour.
            static_cast<DialogUndoRedoTest&>(t).SelectFirstDownTrain();
            trigger(action)(t);
        };
    };
    // Joins two steps in a fixed order: the first sets up the dialog's answer, the second gives
    // the command that opens the dialog. Both are copied into the result, since the locals are
    // gone when it runs.
    auto then = [](std::function<void(UndoRedoTest&)> first, std::function<void(UndoRedoTest&)> second) {
        return [first, second](UndoRedoTest& t) {
            first(t);
            second(t);
        };
    };
    return {
        {"路線の編集", then([](UndoRedoTest& t) {
             t.dialogs.editLines = [](LineList& lines) {
                 // Extends the present name instead of setting a fixed one, so the document is
                 // certain to differ. The other scripts that toggle or add to a value rely on the
                 // same idea.
                 lines[0]->SetName(lines[0]->Name() + "線");
                 return DialogResult::OK;
             };
         }, trigger("actionEditLines"))},
        {"駅の編集", then([](UndoRedoTest& t) {
             t.dialogs.editStations = [](LineList& lines) {
                 StationItem* s = lines[0]->GetStationInfo().GetStation(1);
                 s->SetDistance(s->Distance() + 0.5f);
                 return DialogResult::OK;
             };
         }, trigger("actionEditStations"))},
        {"列車種別の設定", then([](UndoRedoTest& t) {
             t.dialogs.editTrainTypes = [](std::vector<TrainTypeSetting>& kinds) {
                 kinds[0].SetDrwColor(Color::FromArgb(255, 1, 2, 3));
                 return DialogResult::OK;
             };
         }, trigger("actionModifyTrainSetting"))},
        {"ダイヤグラム設定", then([](UndoRedoTest& t) {
             t.dialogs.editDiagramSetting = [](DiagramSettingValues& v) {
                 // Gives a different value whatever the file holds: 30 becomes 60, and anything
                 // else becomes 30.
                 v.scale = v.scale == 30 ? 60 : 30;
                 return DialogResult::OK;
             };
         }, trigger("actionModifyDiagramSetting"))},
        {"時刻表設定", then([](UndoRedoTest& t) {
             t.dialogs.editTimetableSetting = [](TimetableSetting& s) {
                 s.SetSecondDisplayType(!s.SecondDisplayType());
                 return true;
             };
         }, trigger("actionModifyTimetableSetting"))},
        {"列車情報の変更", then([](UndoRedoTest& t) {
             t.dialogs.editTrain = [](TrainProperties& p) {
                 p.name = "試験";
                 return true;
             };
         }, onFirstDownTrain("actionModifyTrain"))},
        {"直通設定", then([](UndoRedoTest& t) {
             // Starts from the train's present flags and inverts one, so the other flags go back
             // unchanged.
             ToOtherLineFlags flags = ToOtherLineFlags::FromTrain(*t.Down(0));
             flags.toother_middle = !flags.toother_middle;
             t.dialogs.toOtherLine = flags;
         }, onFirstDownTrain("actionToOtherLineSetting"))},
        {"時刻の一括変更", then([](UndoRedoTest& t) { t.dialogs.timeShift = TimeShiftValues{0, 1, 0, true}; },
                               onFirstDownTrain("actionAllTimeModification"))},
        {"列車の並べ替え", then([](UndoRedoTest& t) {
             // The order lists every down train index once with the first two exchanged: for four
             // trains, 1, 0, 2, 3.
             std::vector<int> order(static_cast<std::size_t>(t.Core().GetTrainInfo().GetTrainCount(true)));
             std::iota(order.begin(), order.end(), 0);
             std::swap(order[0], order[1]);
             t.dialogs.trainSequence = order;
         }, onFirstDownTrain("actionAllTrainModification"))},
        {"駅での列車の並べ替え", then([](UndoRedoTest& t) {
             // Takes the 21st station name, so the example must have at least that many stations.
             t.dialogs.sequenceStation = t.Core().GetAllStationNames().at(20);
         }, onFirstDownTrain("actionAllTrainSequenceOnStation"))},
        {"パターンダイヤ", then([](UndoRedoTest& t) { t.dialogs.pattern = PatternDiagramValues{30, 0, 1}; },
                              onFirstDownTrain("actionPatternDiagram"))},
        // Numbering wants several trains: the first three.
        {"列車番号の自動設定", then([](UndoRedoTest& t) {
             t.dialogs.autoTrainID = AutoTrainIDValues{9101, "M", "", 1};
             const int c = TimetableGridLayout::kTrainColumnOffset;
             t.SelectDownCell(0, c);
             QItemSelectionModel* cells = t.window->Grid(true)->selectionModel();
             // Widens the selection from one cell to three neighbouring columns of the same row.
             // Selecting through the model does not move the current cell, which stays on the
             // first train.
             cells->select(QItemSelection(cells->model()->index(0, c), cells->model()->index(0, c + 2)),
                           QItemSelectionModel::ClearAndSelect);
         }, trigger("actionAutoTrainID"))},
        {"CSV取込", then([](UndoRedoTest& t) {
             const std::string path = std::string(VELMARIK_TEST_DATA) + "/csv_sjis_trailing_commas.csv";
             t.files.answers.push_back(path);
             // The script runs the import itself on the core it is given, so the trains are
             // already in the document when the outcome is returned. The undo step has to cover
             // changes made while the dialog is open.
             t.dialogs.csvImport = [path](ChartCoreInterface& core) {
                 CsvTrainImport import(core, true, core.Messages());
                 const bool imported = import.ExecuteCSVImport(path);
                 return CsvImportOutcome{DialogResult::OK, imported, {}};
             };
         }, onFirstDownTrain("actionCSVTrainImport"))},
        {"自動列車設定", then([](UndoRedoTest& t) {
             t.dialogs.editAutomaticTrainSetting = [](const std::vector<TrainTypeSetting*>&, AutomaticTrainInfo& copy) {
                 copy.SetStationItem(AutomaticStationItem("島川", true, false));
                 return true;
             };
         }, trigger("actionAutoTrainSetting"))},
        // Every pair double track without sidings: the dialog's values replace the line settings.
        {"線区設定", then([](UndoRedoTest& t) { t.dialogs.automaticLineSetting = AutomaticLineSettingValues{}; },
                          trigger("actionAutoLineSetting"))},
        // The input dialog is the editor's own: answered on the screen.
        {"自動列車の追加", then([](UndoRedoTest& t) {
             t.window->Tabs()->setCurrentIndex(MainWindow::DownTab);
             // Queued in the first half of the case; the action triggered in the second half opens
             // the dialog, whose event loop then runs this.
             QTimer::singleShot(0, [] {
                 QWidget* dialog = QApplication::activeModalWidget();
                 ASSERT_NE(dialog, nullptr);
                 auto* kind = dialog->findChild<QComboBox*>("TraintypeComboBox");
                 auto* end = dialog->findChild<QComboBox*>("EndStnComboBox");
                 ASSERT_TRUE(kind && end);
                 // Entries are picked by their visible text, so their order in the list does not
                 // matter. A missing text gives -1, which leaves the box with nothing selected.
                 kind->setCurrentIndex(kind->findText(QString::fromUtf8("普通")));
                 end->setCurrentIndex(end->findText(QString::fromUtf8("岡松")));
                 dialog->findChild<QSpinBox*>("HourNumericUpDown")->setValue(8);
                 dialog->findChild<QSpinBox*>("MinuteNumericUpDown")->setValue(15);
                 dialog->findChild<QRadioButton*>("CrossingYesRadioButton")->setChecked(true);
                 QTest::mouseClick(dialog->findChild<QWidget*>("OKButton"), Qt::LeftButton);
             });
         }, trigger("actionAddAutomaticTrain"))},
        {"車両運用の一覧", then([](UndoRedoTest& t) { t.dialogs.carManagementResult = DialogResult::OK; },
                              trigger("actionCarManagementInfo"))},
        {"分割/併合情報", then([](UndoRedoTest& t) {
             const TrainItem& train = *t.Down(0);
             // The strings are copied out now because the script runs later, inside the dialog
             // call, and should not depend on the train still being at the same address.
             const std::string id = train.ID();
             const std::string from = train.GetStartStopStationsInfo().StartStnName();
             const std::string to = train.GetStartStopStationsInfo().EndStnName();
             t.dialogs.editTrainSplitMerge = [id, from, to](TrainSplitMergeInfo& copy) {
                 copy.AddNewItem(id, from, to);
                 return DialogResult::OK;
             };
         }, onFirstDownTrain("actionTrainSplitMergeFromTimetable"))},
    };
}

TEST_F(DialogUndoRedoTest, EveryDialogCommandUndoneGivesTheBytesBeforeItAndRedoneTheBytesAfterIt) {
    for (const CommandCase& command : DialogCommands()) {
        // Clears the previous case's scripts so that they cannot answer for this one. Assigning in
        // place keeps the object's address, which the window still holds.
        dialogs = ScriptedDialogs{};
        CheckUndoRedo(*this, command);
    }
}

TEST_F(UndoRedoTest, SavingAfterAnUndoWritesTheFileAsItWasAndTheMarkFollowsTheSave) {
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    window->SaveDiagram();  // the file in the writer's own form
    // Read back after the save, so the later comparison is between two outputs of the same writer
    // and not with the bundled file's formatting.
    const QByteArray saved = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const int c = TimetableGridLayout::kTrainColumnOffset;
    TypeIntoDownCell(StopRow(), c, "1234");
    // A second edit, on the next train, gives two separate steps. StopRow still finds the same
    // row, because the first train keeps a time there.
    TypeIntoDownCell(StopRow(), c + 1, "1235");
    ASSERT_EQ(window->History().UndoCount(), 2u);
    EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
    Action("actionUndo")->trigger();
    Action("actionUndo")->trigger();
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
    // Undoing every step counts as unmodified again, so there is nothing to save.
    EXPECT_FALSE(Action("actionSave")->isEnabled());
    // Written through the core to a second file, since the window's save action is disabled at
    // this point. The titles checked below still name diagram.xml, so this write must not change
    // which file is open.
    ASSERT_TRUE(Core().OnSave(dir.filePath("again.xml").toStdString()));
    QFile again(dir.filePath("again.xml"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll() == saved);

    // Saved after the first step: undoing it marks the diagram modified, redoing clears the mark.
    Action("actionRedo")->trigger();
    ASSERT_TRUE(window->SaveDiagram());
    // The saved state now lies one step into the history. Going back to the content first opened
    // therefore counts as a change, and one redo reaches the saved state again.
    Action("actionUndo")->trigger();
    EXPECT_TRUE(window->windowTitle().startsWith("diagram.xml*"));
    Action("actionRedo")->trigger();
    EXPECT_EQ(window->windowTitle(), QString("diagram.xml - Velmarik"));
}

TEST_F(UndoRedoTest, TheSelectionAndTheCurrentCellStayWhereTheyStillMakeSense) {
    TrainItem* kept = Down(2);
    // The ID is copied because the pointer may not stay valid through the deletion and its undo.
    const std::string keptId = kept->ID();
    SelectOnDiagram({Down(0)});
    messages.Answer(DialogResult::Yes);
    window->DeleteTrainsFromDiagram();
    ASSERT_TRUE(window->Diagram()->Selection().trains.empty());
    // Select the train now at index 1 and undo the deletion: it is found again by its number.
    SelectOnDiagram({Down(1)});
    // Deleting the train at index 0 moves the one at index 2 down to index 1; the undo moves it
    // back to 2. A selection remembered by index would end up on the wrong train.
    ASSERT_EQ(Down(1)->ID(), keptId);
    SelectDownCell(1, TimetableGridLayout::kTrainColumnOffset + 1);
    // SelectDownCell switched to the grid, so the diagram is brought back before the undo; the
    // grid's current cell is checked although its tab is hidden.
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    Action("actionUndo")->trigger();
    const DiagramSelection& selection = window->Diagram()->Selection();
    ASSERT_EQ(selection.trains.size(), 1u);
    // Compares addresses as well as IDs: the selection must point to the train now in the
    // document, not to one from before the undo.
    EXPECT_EQ(selection.trains[0], Down(2));
    EXPECT_EQ(selection.trains[0]->ID(), keptId);
    EXPECT_FALSE(window->Diagram()->Drawing().TrainPolylines(*Down(0)).empty()) << "the diagram is rebuilt";
    EXPECT_EQ(window->Grid(true)->currentIndex().column(), TimetableGridLayout::kTrainColumnOffset + 1);
}

TEST_F(UndoRedoTest, ANewOpenStartsAFreshHistoryAndTheKeysReachTheCommands) {
    window->activateWindow();
    // Shortcuts reach the actions only in the active window, so the key presses below have to wait
    // for activation.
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
    // Ctrl+Shift+Z is a second key for redo beside Ctrl+Y; the plain Ctrl+Z before it gives it
    // something to redo.
    QTest::keyClick(window->Grid(true), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Bytes() == after);

    // The redone deletion leaves the document modified, so opening a file asks about saving first.
    messages.Answer(DialogResult::No);  // do not save
    ASSERT_TRUE(window->OpenFile(file));
    EXPECT_FALSE(Action("actionUndo")->isEnabled());
    // With no step to undo, the entry shows the bare text without a colon or a name.
    EXPECT_EQ(Action("actionUndo")->text(), QString::fromUtf8("元に戻す"));
    window->CloseDiagram();
    EXPECT_FALSE(Action("actionUndo")->isEnabled());
}

}  // namespace
