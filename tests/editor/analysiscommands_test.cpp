// The analyses from the editor's menus on the bundled example: each dialog against the core's
// results, the cases that open nothing, the total analysis off the user-interface thread (its
// result as the synchronous run's, and its cancellation), and the live crossing findings panel.
#include "apps/velmarik/commands/analysiscommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

#include "apps/velmarik/commands/liveconflictpanel.h"
#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "qt/formstatusoutput.h"
#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "runaudit/dialogs/formtraincrossinganalysis.h"
#include "runaudit/dialogs/resultpicturebox.h"
#include "support/editorwindow.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/textformat.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Answers the modal dialogs a command opens, in order: each step waits until a modal widget of
// its class is on top and then acts on it. Modal widgets of other classes are left alone.
class ModalScript {
public:
    struct Step {
        // Compared with the meta-object's class name, so the namespace belongs to it. Only the
        // pointer is kept; the text must outlive the script, as a string literal does.
        const char* className;
        std::function<void(QWidget*)> act;
    };
    // Create the script before triggering the command. A modal dialog runs its own event loop
    // inside trigger(), and the zero-interval timer has to be ticking already to answer it there.
    // The connection ends with the timer, so polling stops when the script goes out of scope.
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(0);
    }
    // Turns true when the last step is queued, just before its action runs. A script without steps
    // is done from the start.
    bool Done() const { return next_ == steps_.size(); }
    // The classes of every modal widget seen on top, in order, once each.
    std::vector<std::string> seen;

private:
    void Poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        const std::string name = w->metaObject()->className();
        // Only a repeat of the latest name is dropped. A settings dialog that comes back on top
        // after its result closes is therefore listed again: settings, result, settings.
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        // The name is recorded before this check, so dialogs without a step still show up in seen.
        // Done() has to be tested first, since next_ is then past the last step.
        if (Done() || name != steps_[next_].className) return;
        // Acted on from a timer of its own: the action may open the next modal dialog, and a timer
        // is not run again while its own handler runs.
        QTimer::singleShot(0, w, [w, act = steps_[next_++].act] { act(w); });
    }
    std::vector<Step> steps_;
    // Moved on when a step is queued, not when it has run, so that a poll in between cannot queue
    // the same step twice.
    std::size_t next_ = 0;
    QTimer timer_;
};

// The assertion leaves only this helper: the test is marked as failed but goes on, and a dialog
// that was to be closed by the button stays open.
void Click(QWidget* w, const char* button) {
    auto* b = w->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
}
void Choose(QWidget* w, const char* box, int index) { w->findChild<QComboBox*>(box)->setCurrentIndex(index); }

// The line-type choice answered with urban (0) or rural (1).
ModalScript::Step LineType(int index) {
    // The index is captured by value because the step runs long after this function has returned.
    return {"velmarik::FormLineTypeSelection", [index](QWidget* w) {
                Choose(w, "LineTypeComboBox", index);
                Click(w, "AnalysisButton");
            }};
}
ModalScript::Step Close(const char* className) {
    return {className, [](QWidget* w) { Click(w, "CloseButton"); }};
}

// Writes out the whole XML document, so comparing two of these texts shows a change anywhere in
// it.
std::string DocumentText(const ChartCoreInterface& core) {
    std::ostringstream out;
    core.GetXmlDocument()->save(out);
    return out.str();
}

class AnalysisCommandsTest : public EditorWindowTest {
protected:
    // Result windows are found through the main window's object tree, hidden ones included. The
    // window keeps ownership; the pointers are only for looking.
    std::vector<FormTrainCrossingAnalysis*> CrossingWindows() {
        std::vector<FormTrainCrossingAnalysis*> out;
        for (auto* f : window->findChildren<FormTrainCrossingAnalysis*>()) out.push_back(f);
        return out;
    }
};

TEST_F(AnalysisCommandsTest, MenuHoldsEveryAnalysisEnabledWithADiagramOnly) {
    const char* names[] = {"actionTrainCrossingAnalysis", "actionStopTimeAnalysis", "actionSpecialRunAudit",
                           "actionTripAnalysis", "actionTripChanceSpeedAnalysis", "actionCrowdedTimeAnalysis",
                           "actionTotalAnalysis"};
    for (const char* n : names) {
        ASSERT_NE(Action(n), nullptr) << n;
        EXPECT_TRUE(Action(n)->isEnabled()) << n;
    }
    EXPECT_EQ(Action("actionTotalAnalysis")->text(), Q("総合分析..."));
    // Context item 7 starts the crossing analysis of the selected trains.
    EXPECT_TRUE(window->ContextItem(7)->isEnabled());
    window->CloseDiagram();
    for (const char* n : names) EXPECT_FALSE(Action(n)->isEnabled()) << n;
}

TEST_F(AnalysisCommandsTest, CancellingTheLineTypeOpensNothing) {
    // These four commands ask for the line type before anything else. The other three go straight
    // to a dialog of their own or to a message.
    for (const char* action : {"actionTrainCrossingAnalysis", "actionStopTimeAnalysis", "actionCrowdedTimeAnalysis",
                               "actionTotalAnalysis"}) {
        ModalScript script({Close("velmarik::FormLineTypeSelection")});
        Action(action)->trigger();
        EXPECT_TRUE(script.Done()) << action;
        // Exactly one name means that no settings, progress or result dialog followed the
        // cancelled choice.
        EXPECT_EQ(script.seen, (std::vector<std::string>{"velmarik::FormLineTypeSelection"})) << action;
    }
    EXPECT_TRUE(CrossingWindows().empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AnalysisCommandsTest, CrossingAnalysisOpensTheModelessResultOfTheWholeDiagram) {
    ModalScript script({LineType(1)});
    Action("actionTrainCrossingAnalysis")->trigger();
    ASSERT_TRUE(script.Done());
    const auto windows = CrossingWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->isVisible());
    // The expected counts come from a second run directly on the core. Its false has to go with
    // the rural choice, index 1, made in the script; changing one without the other compares
    // different analyses.
    TrainCrossingAnalysis direct(Core(), window->Temp());
    direct.StartAnalysis(false, nullptr);
    EXPECT_EQ(windows[0]->Analysis().GetTooNearResultCount(), direct.GetTooNearResultCount());
    EXPECT_EQ(windows[0]->Analysis().GetIncorrectExchangeResultCount(), direct.GetIncorrectExchangeResultCount());
    // It stays open while the user goes on working.
    window->activateWindow();
    EXPECT_TRUE(windows[0]->isVisible());
}

TEST_F(AnalysisCommandsTest, SelectionCrossingOfOneTrainShowsNoneEverywhere) {
    DiagramSelection one;
    one.trains.push_back(Core().GetTrainInfo().GetTrain(true, 0));
    window->Diagram()->SetSelection(one);
    ModalScript script({LineType(0)});
    window->ContextItem(7)->trigger();
    ASSERT_TRUE(script.Done());
    const auto windows = CrossingWindows();
    ASSERT_EQ(windows.size(), 1u);
    RecordingCanvas canvas;
    windows[0]->Picture()->Render(canvas);
    const std::vector<std::string> texts = canvas.Texts();
    // One train gives no pair to compare. The picture then writes なし three times instead of
    // leaving the places blank.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "なし"), 3);
}

// The result window keeps what it showed when it was opened while the diagram under it is
// edited, undone, redone, replaced and closed, and is painted, scrolled and clicked meanwhile.
TEST_F(AnalysisCommandsTest, TheCrossingWindowOutlivesEveryChangeOfTheDiagramUnderIt) {
    ModalScript script({LineType(1)});
    Action("actionTrainCrossingAnalysis")->trigger();
    ASSERT_TRUE(script.Done());
    ASSERT_EQ(CrossingWindows().size(), 1u);
    FormTrainCrossingAnalysis* form = CrossingWindows()[0];
    // Renders the picture afresh on each call, so texts that depended on the changed diagram would
    // differ from those recorded at the opening.
    auto shown = [form] {
        RecordingCanvas canvas;
        form->Picture()->Render(canvas);
        return canvas.Texts();
    };
    const std::vector<std::string> opened = shown();
    // Makes sure that there is something to compare. With an empty picture the later checks would
    // hold without proving anything.
    ASSERT_GE(opened.size(), 6u);
    auto poke = [&](const char* after) {
        // Adds the name of the change to failure messages, since the same checks run after five
        // different changes.
        SCOPED_TRACE(after);
        form->repaint();
        if (auto* panel = form->findChild<QScrollArea*>("panel1")) {
            panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum());
            panel->verticalScrollBar()->setValue(0);
        }
        // A click runs the picture's mouse handling, which rendering alone does not reach. The
        // events it posts are then processed before the window is checked.
        QTest::mouseClick(form->Picture(), Qt::LeftButton, {}, QPoint(10, 10));
        QApplication::processEvents();
        ASSERT_EQ(CrossingWindows().size(), 1u);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(shown(), opened);
    };

    DiagramSelection two;
    two.trains = {Core().GetTrainInfo().GetTrain(true, 0), Core().GetTrainInfo().GetTrain(false, 0)};
    window->Diagram()->SetSelection(two);
    // The answer has to be waiting before the deletion is called, because the question is asked
    // inside that call.
    messages.Answer(DialogResult::Yes);
    window->DeleteTrainsFromDiagram();
    poke("deleted");
    Action("actionUndo")->trigger();
    poke("undone");
    Action("actionRedo")->trigger();
    poke("redone");
    messages.Answer(DialogResult::No);  // not saved
    ASSERT_TRUE(window->OpenFile(file));
    poke("another file");
    window->CloseDiagram();
    poke("closed");
    // It goes with the window, after the diagram it was computed on.
    window.reset();
}

TEST_F(AnalysisCommandsTest, NoExpressTrainsGiveTheMessageAndNoDialog) {
    window->NewDiagram();
    ASSERT_TRUE(window->HasDiagram());
    // Without steps the script only watches: it would record a modal dialog but answer none. The
    // message itself goes to the fake and is no modal widget.
    ModalScript script({});
    Action("actionSpecialRunAudit")->trigger();
    EXPECT_TRUE(script.seen.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "優等列車が存在しません");
}

TEST_F(AnalysisCommandsTest, ExpressAndStopTimeDialogsFromTheMenu) {
    SpecialRunAudit special(Core(), Core().ExFuncLib());
    special.StartAnalysis();
    // Starts at -1 so that a dialog that never opened is not mistaken for an empty list.
    int listedKinds = -1;
    // The list is read inside the step, while the dialog still exists; after trigger() returns
    // there is nothing left to read.
    ModalScript express({{"velmarik::FormSpecialRunAudit", [&](QWidget* w) {
                              listedKinds = w->findChild<QListWidget*>("TrainTypeListBox")->count();
                              Click(w, "CloseButton");
                          }}});
    Action("actionSpecialRunAudit")->trigger();
    ASSERT_TRUE(express.Done());
    int expectedKinds = 0;
    // Adds one for each kind that has at least one train, not the number of trains: counts of 0, 4
    // and 2 add up to 2. Kind 0 is left out.
    for (int k = 1; k < Core().dgSetting().GetTrainTypeCount(); ++k) expectedKinds += special.GetTrainIDCount(k) != 0;
    EXPECT_EQ(listedKinds, expectedKinds);

    std::vector<std::string> drawn;
    ModalScript stops({LineType(0), {"velmarik::FormStopTimeAnalysisResult", [&](QWidget* w) {
                                         RecordingCanvas c;
                                         w->findChild<ResultPictureBox*>("StopTimeResultPictureBox")->Render(c);
                                         drawn = c.Texts();
                                         Click(w, "CloseButton");
                                     }}});
    Action("actionStopTimeAnalysis")->trigger();
    ASSERT_TRUE(stops.Done());
    StopTimeAnalysis direct(Core(), window->Temp());
    direct.StartAnalysis(Core().ATrnInfo());
    const auto ids = direct.GetTrainIDsForThisContactType(TrainContactType::SingleSidingType);
    ASSERT_FALSE(ids.empty());
    // Counting, and not just finding, the bracketed ID also catches a train drawn twice.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "[" + ids.front() + "]"), 1);
}

TEST_F(AnalysisCommandsTest, TripAndRushDialogsFromTheMenu) {
    // The settings dialog stays open beneath the result, so its class is answered twice: first to
    // start the analysis and, once the result is closed, to close it too.
    ModalScript trip({{"velmarik::FormTripAnalysis", [](QWidget* w) { Click(w, "AnalyseButton"); }},
                      Close("velmarik::FormTripAnalysisResult"), Close("velmarik::FormTripAnalysis")});
    Action("actionTripAnalysis")->trigger();
    EXPECT_TRUE(trip.Done());

    QString count;
    ModalScript rush({LineType(0), {"velmarik::FormUrbanRushAnalysis", [](QWidget* w) { Click(w, "AnalyzeButton"); }},
                      {"velmarik::FormUrbanRushAnalysisResult", [&](QWidget* w) {
                           count = w->findChild<QTableWidget*>("dataGridView1")->item(1, 1)->text();
                           Click(w, "CloseButton");
                       }}});
    Action("actionCrowdedTimeAnalysis")->trigger();
    ASSERT_TRUE(rush.Done());
    // The script presses the button without touching the settings, so these times have to equal
    // the dialog's defaults: 7:30 to 8:30 and 18:00 to 19:00. If the defaults change, this run
    // must follow.
    UrbanRushAnalysis direct(0, DateTime::OnReferenceDay(7, 30, 0), DateTime::OnReferenceDay(8, 30, 0),
                             DateTime::OnReferenceDay(18, 0, 0), DateTime::OnReferenceDay(19, 0, 0), Core(),
                             window->Temp());
    direct.StartAnalysis();
    EXPECT_EQ(count, QString::number(direct.GetTripCount(true, 1)));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AnalysisCommandsTest, ChanceSpeedAndRuralRushFromTheMenu) {
    const std::vector<std::string> names = Core().GetAllStationNames();
    QString trips;
    // This dialog shows its result in its own table. The cell can be read straight after the
    // click, and no second dialog needs a step.
    ModalScript speed({{"velmarik::FormTripChanceSpeedAnalysis", [&](QWidget* w) {
                            Click(w, "AnalysisButton");
                            trips = w->findChild<QTableWidget*>("dataGridView1")->item(1, 1)->text();
                            Click(w, "CloseButton");
                        }}});
    Action("actionTripChanceSpeedAnalysis")->trigger();
    ASSERT_TRUE(speed.Done());
    TripAnalysis direct(Core(), window->Temp());
    // The limits 0:00 and 24:00 take in the whole day, and the two stations have to be the pair
    // that cell (1, 1) stands for.
    direct.StartAnalysis(true, names[1], names[0], 0, 0, 24, 0);
    EXPECT_EQ(trips, QString::number(direct.GetTripCount()));

    std::vector<std::string> drawn;
    QStringList listed;
    // The same menu action leads to the rural dialogs when the line type is 1; with 0 it opened
    // the urban ones.
    ModalScript rural({LineType(1), {"velmarik::FormRuralRushAnalysis", [](QWidget* w) {
                                         auto* grid = w->findChild<QTableWidget*>("dataGridView1");
                                         // Grid rows follow the station order, so ticking row 3
                                         // alone must leave names[3] as the only station in the
                                         // result list.
                                         grid->item(3, 1)->setCheckState(Qt::Checked);
                                         Click(w, "AnalyzeButton");
                                     }},
                       {"velmarik::FormRuralRushAnalysisResult", [&](QWidget* w) {
                            auto* list = w->findChild<QListWidget*>("listBox1");
                            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
                            // The station is chosen before rendering, so that the picture recorded
                            // is the one for that list entry.
                            list->setCurrentRow(0);
                            RecordingCanvas c;
                            w->findChild<ResultPictureBox*>("pictureBox1")->Render(c);
                            drawn = c.Texts();
                            Click(w, "CloseButton");
                        }}});
    Action("actionCrowdedTimeAnalysis")->trigger();
    ASSERT_TRUE(rural.Done());
    EXPECT_EQ(listed, QStringList{QString::fromStdString(names[3])});
    RuralRushAnalysis expected(Core());
    // Again the dialog's untouched defaults, 8:00 in the morning and 15:30 in the afternoon; the
    // first also appears in the picture as the target time.
    expected.StartAnalysis({names[3]}, {DateTime::OnReferenceDay(8, 0, 0)}, {DateTime::OnReferenceDay(15, 30, 0)});
    // With five morning results, for example, the text looked for is "下り5本".
    const int morning = expected.GetMorningResultCount(true, names[3]);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "下り" + std::to_string(morning) + "本"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "目標時刻 : 8:00"), drawn.end());
}

TEST_F(AnalysisCommandsTest, ThreadedTotalAnalysisShowsWhatTheSynchronousRunGives) {
    QString score;
    std::vector<std::string> details;
    // The progress window has no step here. The script records it and leaves it alone, and it has
    // to go away by itself before the result can be answered.
    ModalScript script({LineType(0), {"velmarik::FormUrbanRushAnalysis", [](QWidget* w) { Click(w, "AnalyzeButton"); }},
                        {"velmarik::FormTotalAnalysisResult", [&](QWidget* w) {
                             score = w->findChild<QLabel*>("FinalResultLabel")->text();
                             RecordingCanvas c;
                             w->findChild<ResultPictureBox*>("DetailsPictureBox")->Render(c);
                             details = c.Texts();
                             Click(w, "CloseButton");
                         }}});
    Action("actionTotalAnalysis")->trigger();
    ASSERT_TRUE(script.Done());
    // The progress window came between the settings and the result.
    EXPECT_NE(std::find(script.seen.begin(), script.seen.end(), "velmarik::FormStatusOutput"), script.seen.end());

    TotalAnalysis direct(Core(), window->Temp(), Core().ExFuncLib());
    // The settings must match what the script chose: true for the urban line type and the
    // rush-hour defaults of the dialog. Otherwise the two scores would differ for reasons that
    // have nothing to do with threading.
    direct.StartAnalysis(true, 0, DateTime::OnReferenceDay(7, 30, 0), DateTime::OnReferenceDay(8, 30, 0),
                         DateTime::OnReferenceDay(18, 0, 0), DateTime::OnReferenceDay(19, 0, 0), {}, {}, {}, nullptr);
    const auto kinds = Core().dgSetting().GetTrainTypeSettings();
    EXPECT_EQ(score.toStdString(), GetTotalAnalysisFinalResultText(direct.GetFinalScore(kinds)));
    RecordingCanvas expected;
    DrawTotalAnalysisDetails(direct, kinds, expected);
    // Compares the complete list of drawn texts, order included, so a missing or misplaced line
    // fails as well as a wrong number.
    EXPECT_EQ(details, expected.Texts());
    EXPECT_FALSE(Core().Modified());
}

TEST_F(AnalysisCommandsTest, CancelledTotalAnalysisShowsNothingAndLeavesTheDiagramAlone) {
    // Taken before the command starts, so that it holds the state that the cancelled run has to
    // leave behind.
    const std::string before = DocumentText(Core());
    ModalScript script({LineType(0), {"velmarik::FormUrbanRushAnalysis", [](QWidget* w) { Click(w, "AnalyzeButton"); }},
                        {"velmarik::FormStatusOutput", [](QWidget* w) { Click(w, "CancelButton"); }}});
    Action("actionTotalAnalysis")->trigger();
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(std::find(script.seen.begin(), script.seen.end(), "velmarik::FormTotalAnalysisResult"), script.seen.end());
    // The progress window must be gone too, not only the result missing.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The text comparison would also find a change that had not set the modified flag.
    EXPECT_EQ(DocumentText(Core()), before);
    EXPECT_FALSE(Core().Modified());
}

// ---- the live panel ----

class LivePanelTest : public AnalysisCommandsTest {
protected:
    LiveConflictPanel* Panel() { return window->findChild<LiveConflictPanel*>("LiveConflictPanel"); }
    // Waits for the run that follows an edit (or the showing of the panel).
    void WaitForFindings() {
        // The spy counts only signals sent from here on. Call this right after the edit, before
        // the event loop has had time to finish the run, or the signal is missed and the wait
        // fails.
        QSignalSpy spy(Panel(), &LiveConflictPanel::findingsUpdated);
        // Waits ten seconds at most, 200 times 50 ms, and less when the signal comes early. A
        // signal alone is not enough: while the panel is busy again, its findings may belong to
        // the state before the latest edit.
        for (int i = 0; i < 200 && (Panel()->IsBusy() || spy.isEmpty()); ++i) spy.wait(50);
        ASSERT_FALSE(spy.isEmpty());
        ASSERT_FALSE(Panel()->IsBusy());
    }
    // Collects the second level of the tree only; the top level holds the kinds of finding. A kind
    // without findings has the single child なし, so a panel with nothing to report gives three
    // texts, not an empty list.
    std::vector<std::string> Listed() {
        std::vector<std::string> texts;
        auto* tree = Panel()->findChild<QTreeWidget*>("FindingsTree");
        for (int k = 0; k < tree->topLevelItemCount(); ++k)
            for (int i = 0; i < tree->topLevelItem(k)->childCount(); ++i)
                texts.push_back(tree->topLevelItem(k)->child(i)->text(0).toStdString());
        return texts;
    }
    // Enters the text with key events, as a user would, so that the edit takes the grid's normal
    // path. The text must not be empty, since its first character is read without a check.
    void Type(int row, int column, const QString& text) {
        QTableView* view = window->Grid(true);
        window->Tabs()->setCurrentIndex(MainWindow::DownTab);
        view->setCurrentIndex(view->model()->index(row, column));
        // The first key goes to the view and opens the cell editor, the rest go to the editor: for
        // "1005", "1" and then "005". Return commits the value.
        QTest::keyClick(view, text.at(0).toLatin1());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Gives events posted by the commit a chance to run before the caller looks at the result.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

// Two down trains on double track with whole-minute departures at a middle station of both, and
// the grid row of that departure.
struct Conflict {
    // A row of -1 means that no suitable pair was found; both tests check it before using the
    // other fields.
    int first = -1, second = -1, row = -1;
    std::string station;
};

// Searches the loaded diagram for a fitting pair, so the tests depend on no fixed train or
// station. The first match wins, going by station and then by train.
Conflict FindConflictToMake(MainWindow& window) {
    ChartCoreInterface& core = window.Core();
    const std::vector<std::string>& names = *core.GetStationNamesForThisLineID(0);
    const TimetableGridLayout& layout = window.GridModel(true)->Layout();
    const auto& trains = core.GetTrainInfo().GetTrains(true);
    // Skips the first and last stations: with five names, s runs from 1 to 3. Adding to s instead
    // of subtracting from the unsigned size also keeps an empty list from wrapping round.
    for (std::size_t s = 1; s + 1 < names.size(); ++s) {
        if (!core.ATrnInfo().IsDoubleTrack(static_cast<int>(s), static_cast<int>(s) + 1, names)) continue;
        const std::string& stn = names[s];
        auto usable = [&](const TrainItem& t) {
            // Seconds must be zero because only hours and minutes are typed; otherwise the old
            // time could not be restored exactly. Trains that start or end here are left out, as
            // are those that pass without a normal stop.
            const DateTime d = t.GetTime(true, stn);
            return t.IsNormalStop(stn) && !d.IsEmpty() && d.Second() == 0 && t.GetStartStopStationsInfo().StartStnName() != stn &&
                   t.GetStartStopStationsInfo().EndStnName() != stn;
        };
        for (std::size_t i = 0; i + 1 < trains.size(); ++i) {
            if (!usable(*trains[i]) || !usable(*trains[i + 1])) continue;
            const TimeSpan gap = trains[i + 1]->GetTime(true, stn) - trains[i]->GetTime(true, stn);
            // Accepts gaps of 3 to 30 minutes: departures at 7:10 and 7:14 fit, 7:10 and 7:12 do
            // not. A second train that leaves before the first has a negative gap and drops out
            // here as well.
            if (gap < TimeSpan::FromSeconds(180) || gap > TimeSpan::FromSeconds(1800)) continue;
            for (int r = 0; r < layout.RowCount(); ++r)
                if (layout.Row(r).stnname == stn && layout.Row(r).bIsDeparture)
                    return {static_cast<int>(i), static_cast<int>(i) + 1, r, stn};
        }
    }
    return {};
}

// Hours and minutes run together as typed in the grid: 7:05 becomes "705" and 18:30 becomes
// "1830". Seconds are lost.
QString Typed(DateTime t) { return QString::number(t.Hour() * 100 + t.Minute()); }

TEST_F(LivePanelTest, AnEditThatMakesTwoTrainsTooNearIsListedAndMarkedAndItsUndoClearsIt) {
    QAction* toggle = Action("actionLiveConflictPanel");
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    ASSERT_TRUE(Panel()->isVisible());
    WaitForFindings();
    // The example has to start without findings, since the end of the test expects an empty list
    // once the edit is taken back.
    ASSERT_TRUE(Panel()->Findings().empty());
    EXPECT_TRUE(window->Diagram()->MarkedTrains().empty());

    const Conflict c = FindConflictToMake(*window);
    ASSERT_GE(c.row, 0);
    const TrainInfo& trains = Core().GetTrainInfo();
    const std::string id1 = trains.GetTrain(true, c.first)->ID(), id2 = trains.GetTrain(true, c.second)->ID();
    // A copy, taken before the edit overwrites the time, so that it can be typed back later.
    const DateTime old = trains.GetTrain(true, c.second)->GetTime(true, c.station);
    // The grid has other columns before the trains, so a train's index is shifted by the offset.
    const int column = c.second + TimetableGridLayout::kTrainColumnOffset;

    // The second train now leaves with the first.
    Type(c.row, column, Typed(trains.GetTrain(true, c.first)->GetTime(true, c.station)));
    WaitForFindings();
    const std::string expected = id1 + "/" + id2 + "[" + c.station + "]";
    const std::vector<std::string> listed = Listed();
    EXPECT_NE(std::find(listed.begin(), listed.end(), expected), listed.end());
    const auto& marked = window->Diagram()->MarkedTrains();
    EXPECT_NE(std::find(marked.begin(), marked.end(), id1), marked.end());
    EXPECT_NE(std::find(marked.begin(), marked.end(), id2), marked.end());

    // A click goes to the first train at the station in the down timetable.
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    // JumpTo is called directly in place of the click. Starting from the diagram tab makes the
    // switch to the down timetable show.
    for (const CrossingFinding& f : Panel()->Findings())
        if (f.Text() == expected) Panel()->JumpTo(f);
    EXPECT_EQ(window->Tabs()->currentIndex(), MainWindow::DownTab);
    const QModelIndex at = window->Grid(true)->currentIndex();
    EXPECT_EQ(at.column(), c.first + TimetableGridLayout::kTrainColumnOffset);
    EXPECT_EQ(window->GridModel(true)->Layout().Row(at.row()).stnname, c.station);

    // Typing the old time back clears it.
    Type(c.row, column, Typed(old));
    // Confirms that the typed time was accepted before waiting, so that a rejected entry is not
    // taken for a panel that failed to update.
    ASSERT_EQ(trains.GetTrain(true, c.second)->GetTime(true, c.station), old);
    WaitForFindings();
    EXPECT_TRUE(Panel()->Findings().empty());
    EXPECT_TRUE(window->Diagram()->MarkedTrains().empty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"なし", "なし", "なし"}));
}

// An undo or a redo is an edit like any other for the panel: the findings and the marks follow
// it. A click on a finding whose trains are gone does nothing; another file or none is checked
// anew.
TEST_F(LivePanelTest, UndoRedoDeletionAndAnotherFileAreFollowedByTheFindings) {
    Action("actionLiveConflictPanel")->trigger();
    WaitForFindings();
    const Conflict c = FindConflictToMake(*window);
    ASSERT_GE(c.row, 0);
    const TrainInfo& trains = Core().GetTrainInfo();
    const std::string id1 = trains.GetTrain(true, c.first)->ID(), id2 = trains.GetTrain(true, c.second)->ID();
    Type(c.row, c.second + TimetableGridLayout::kTrainColumnOffset,
         Typed(trains.GetTrain(true, c.first)->GetTime(true, c.station)));
    WaitForFindings();
    // Points into the panel's current findings, which change with each run. Call it again after a
    // run instead of keeping the pointer.
    auto ours = [&]() -> const CrossingFinding* {
        for (const CrossingFinding& f : Panel()->Findings())
            if (f.id1 == id1 && f.id2 == id2) return &f;
        return nullptr;
    };
    ASSERT_NE(ours(), nullptr);
    // A copy, because it is used below after the panel has dropped the finding.
    const CrossingFinding finding = *ours();
    // The edit may bring more than one finding, so redo and undo are measured against this number
    // and not against one.
    const std::size_t count = Panel()->Findings().size();

    Action("actionUndo")->trigger();
    WaitForFindings();
    EXPECT_TRUE(Panel()->Findings().empty());
    EXPECT_TRUE(window->Diagram()->MarkedTrains().empty());
    Action("actionRedo")->trigger();
    WaitForFindings();
    EXPECT_EQ(Panel()->Findings().size(), count);
    const auto& marked = window->Diagram()->MarkedTrains();
    EXPECT_NE(std::find(marked.begin(), marked.end(), id2), marked.end());

    // Both trains deleted: the finding's click finds nothing to go to, and the run clears it.
    DiagramSelection both;
    both.trains = {trains.GetTrain(true, c.first), trains.GetTrain(true, c.second)};
    window->Tabs()->setCurrentIndex(MainWindow::DiagramTab);
    window->Diagram()->SetSelection(both);
    messages.Answer(DialogResult::Yes);
    window->DeleteTrainsFromDiagram();
    // Called before the new run is waited for, as a click on an outdated entry would be. The
    // trains can no longer be found, so neither the tab nor the selection may change.
    Panel()->JumpTo(finding);
    EXPECT_EQ(window->Tabs()->currentIndex(), MainWindow::DiagramTab);
    EXPECT_TRUE(window->Diagram()->Selection().trains.empty());
    WaitForFindings();
    EXPECT_TRUE(Panel()->Findings().empty());

    // Undone: the trains are new objects, found again by their numbers.
    Action("actionUndo")->trigger();
    WaitForFindings();
    EXPECT_EQ(Panel()->Findings().size(), count);
    ASSERT_NE(ours(), nullptr);
    Panel()->JumpTo(*ours());
    ASSERT_EQ(window->Diagram()->Selection().trains.size(), 2u);
    // Compares pointers: the selection must hold the train objects that the core has now, not the
    // ones deleted earlier.
    EXPECT_EQ(window->Diagram()->Selection().trains[0], trains.GetTrain(true, c.first));
    EXPECT_EQ(window->Grid(true)->currentIndex().column(), c.first + TimetableGridLayout::kTrainColumnOffset);

    messages.Answer(DialogResult::No);  // not saved
    ASSERT_TRUE(window->OpenFile(file));
    WaitForFindings();
    EXPECT_TRUE(Panel()->Findings().empty());
    EXPECT_TRUE(window->Diagram()->MarkedTrains().empty());
    window->CloseDiagram();
    // Without a diagram there is no run: the list is emptied when the panel's turn comes.
    for (int i = 0; i < 100 && Panel()->IsBusy(); ++i) QTest::qWait(20);
    // The loop above waits two seconds at most, 100 times 20 ms. It watches IsBusy alone, because
    // WaitForFindings would insist on a signal.
    ASSERT_FALSE(Panel()->IsBusy());
    EXPECT_TRUE(Panel()->Findings().empty());
    // The old finding now has no diagram to refer to, and the jump must still leave the selection
    // empty.
    Panel()->JumpTo(finding);
    EXPECT_TRUE(window->Diagram()->Selection().trains.empty());
}

}  // namespace
