// The analysis facade: the line-type choice, the settings dialogs, the result dialogs it opens
// and its one message.
#include "runaudit/runauditinterface.h"

#include <algorithm>
#include <atomic>

#include <gtest/gtest.h>

#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::T;
using testdiagram::TestDiagram;

// Answers from a script and records which dialogs were opened.
class RecordingDialogs : public RunAuditDialogs {
public:
    std::optional<bool> SelectLineType() override {
        opened.push_back("LineType");
        return lineType;
    }
    // The recorded name tells whether the facade asked for the settings in total mode. The station
    // names are kept even when the answer is a cancel.
    std::optional<UrbanRushSettings> EditUrbanRushSettings(const std::vector<std::string>& names, bool btotal) override {
        opened.push_back(btotal ? "UrbanSettingsTotal" : "UrbanSettings");
        stations = names;
        return urban;
    }
    std::optional<RuralRushSettings> EditRuralRushSettings(const std::vector<std::string>& names, bool btotal) override {
        opened.push_back(btotal ? "RuralSettingsTotal" : "RuralSettings");
        stations = names;
        return rural;
    }
    // The figure is read during the call and only the number is kept, so the fake does not depend
    // on how long the analysis lives.
    void ShowUrbanRushAnalysisResult(const UrbanRushAnalysis& a) override {
        opened.push_back("UrbanResult");
        urbanCount = a.GetTripCount(true, 0);
    }
    void ShowRuralRushAnalysisResult(const RuralRushAnalysis& a) override {
        opened.push_back("RuralResult");
        ruralNames = a.GetHighSchoolStationNames();
    }
    // The score is worked out with the train kinds the facade hands over, so a wrong list would
    // show up in the number.
    void ShowTotalAnalysisResult(const TotalAnalysis& a, const std::vector<TrainTypeSetting*>& kinds) override {
        opened.push_back("TotalResult");
        totalScore = a.GetFinalScore(kinds);
        totalUrban = a.IsUrban();
    }
    void ShowSpecialRunAudit(const SpecialRunAudit& a) override {
        opened.push_back("SpecialResult");
        specialCount = a.GetTotalResultCount();
    }
    void ShowStopTimeAnalysisResult(const StopTimeAnalysis&, bool bisurban) override {
        opened.push_back(bisurban ? "StopTimeUrban" : "StopTimeRural");
    }
    // Takes over the analysis, as a modeless window outlives the call that opens it. A second call
    // replaces the first analysis, so a test sees the latest one.
    void ShowTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis> a, bool bActivate) override {
        opened.push_back(bActivate ? "CrossingActivated" : "Crossing");
        crossing = std::move(a);
    }
    void ShowTripAnalysis(ChartCoreInterface&, TempChartCoreInterface&) override { opened.push_back("Trip"); }
    void ShowTripChanceSpeedAnalysis(ChartCoreInterface&, TempChartCoreInterface&) override {
        opened.push_back("TripChanceSpeed");
    }

    // An empty answer stands for a closed dialog, and all three start empty. A test that wants an
    // analysis to run must set the line type (true for urban, false for rural) and, where settings
    // are asked for, the matching ones.
    std::optional<bool> lineType;
    std::optional<UrbanRushSettings> urban;
    std::optional<RuralRushSettings> rural;
    std::vector<std::string> opened;
    std::vector<std::string> stations;
    std::vector<std::string> ruralNames;
    std::unique_ptr<TrainCrossingAnalysis> crossing;
    // The tests expect counts and scores of 0 or more, so a negative value left here means that
    // the result dialog was not reached.
    int urbanCount = -2;
    int totalScore = -1;
    bool totalUrban = false;
    int specialCount = -1;
};

// Holds a small diagram and the facade on top of it. SetUp only lays out the line and trains; a
// test may still change a train or the scripted answers, and then calls Make() to finish the
// diagram and get the facade.
class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}});
        // Down trains run from :00 to :20 and up trains from :30 to :50 of each hour from 6 to 21.
        // No two trains are on the line at once, which is why the crossing analysis finds nothing
        // too near.
        for (int h = 6; h < 22; ++h) {
            d.Train(true, "D" + std::to_string(h), {At("A", T(h, 0)), At("B", T(h, 10)), At("C", T(h, 20))});
            d.Train(false, "U" + std::to_string(h), {At("C", T(h, 30)), At("B", T(h, 40)), At("A", T(h, 50))});
        }
        // The facade's message box comes from the core's platform, while its dialogs and busy
        // indicator are set on the facade itself in Make().
        d.core.SetPlatform(ChartCorePlatform{&messages});
    }
    // The order matters: the diagram is finished first, then the temporary chart is built from it
    // and initialised, and the facade comes last because it is given both. Changes to the trains
    // belong before this call.
    RunAuditInterface& Make() {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        audit = std::make_unique<RunAuditInterface>(d.core, *temp, d.core.ExFuncLib());
        audit->SetPlatform(RunAuditPlatform{&dialogs, &busy});
        return *audit;
    }
    TestDiagram d;
    testing::FakeMessageBox messages;
    testing::FakeBusyIndicator busy;
    RecordingDialogs dialogs;
    // Members are destroyed in reverse order, so the facade goes before the temporary chart and
    // both go before the diagram they were built on.
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<RunAuditInterface> audit;
};

TEST_F(Facade, CancelledLineTypeRunsNothing) {
    RunAuditInterface& a = Make();
    a.OnTrainCrossingAnalysis();
    a.OnTrainCrossingAnalysisForTwoTrains({});
    a.OnCrowdedTimeAnalysis();
    a.OnStopTimeAnalysis();
    a.OnTotalAnalysis();
    // Each of the five calls asks for the line type once and stops at the cancel, before any
    // settings or result dialog.
    EXPECT_EQ(dialogs.opened, std::vector<std::string>(5, "LineType"));
    // The wait cursor is not touched either, so a cancel cannot leave it switched on.
    EXPECT_TRUE(busy.cursorChanges.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Facade, NoExpressTrainsGiveTheMessage) {
    // The fixture gives no train a type of its own, so there is no express train to analyse.
    RunAuditInterface& a = Make();
    a.OnSpecialRunAudit();
    EXPECT_TRUE(dialogs.opened.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "優等列車が存在しません");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().buttons, MessageButtons::OK);
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
}

TEST_F(Facade, ExpressTrainsOpenTheResult) {
    // Must come before Make(), so that the diagram is finished with the changed type. Exactly this
    // one train is then counted.
    d.core.GetTrainInfo().GetTrain(true, 0)->SetType(1);
    RunAuditInterface& a = Make();
    a.OnSpecialRunAudit();
    // The line type is not asked for here: lineType is still empty, and the analysis runs all the
    // same.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"SpecialResult"}));
    EXPECT_EQ(dialogs.specialCount, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Facade, CrossingAnalysesOpenTheModelessResult) {
    dialogs.lineType = true;
    RunAuditInterface& a = Make();
    a.OnTrainCrossingAnalysis();
    a.OnTrainCrossingAnalysisForTwoTrains({d.core.GetTrainInfo().GetTrain(true, 0)});
    // Both calls ask for the line type, but only the analysis of the whole diagram opens its
    // window activated; the one for given trains does not.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "CrossingActivated", "LineType", "Crossing"}));
    ASSERT_NE(dialogs.crossing, nullptr);
    EXPECT_EQ(dialogs.crossing->GetTooNearResultCount(), 0);
    // Each of the two runs switches the wait cursor on and off again, which makes four changes.
    EXPECT_EQ(busy.cursorChanges, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Facade, CrowdedTimeAnalysisByLineType) {
    dialogs.lineType = true;
    // Both windows, 7:00 to 8:00 and 18:00 to 19:00, lie within the hours the fixture's trains
    // cover, so there are trips to count.
    dialogs.urban = UrbanRushSettings{2, T(7, 0), T(8, 0), T(18, 0), T(19, 0)};
    RunAuditInterface& a = Make();
    a.OnCrowdedTimeAnalysis();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "UrbanSettings", "UrbanResult"}));
    EXPECT_EQ(dialogs.stations, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_GT(dialogs.urbanCount, 0);

    dialogs.opened.clear();
    dialogs.lineType = false;
    // A is not ticked and drops out, so the analysis gets B alone.
    dialogs.rural = RuralRushSettings::FromRows({{"A", false, "", ""}, {"B", true, "7:40", ""}});
    a.OnCrowdedTimeAnalysis();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "RuralSettings", "RuralResult"}));
    EXPECT_EQ(dialogs.ruralNames, (std::vector<std::string>{"B"}));
    // A closed settings dialog runs nothing.
    dialogs.opened.clear();
    dialogs.rural.reset();
    a.OnCrowdedTimeAnalysis();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "RuralSettings"}));
}

TEST_F(Facade, TotalAnalysisThroughTheSettingsInTotalMode) {
    dialogs.lineType = true;
    dialogs.urban = UrbanRushSettings{2, T(7, 0), T(8, 0), T(18, 0), T(19, 0)};
    RunAuditInterface& a = Make();
    a.OnTotalAnalysis();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "UrbanSettingsTotal", "TotalResult"}));
    EXPECT_TRUE(dialogs.totalUrban);
    EXPECT_GE(dialogs.totalScore, 0);
    EXPECT_LE(dialogs.totalScore, 100);
    // The progress window was opened once and is closed again. The open flag alone could not tell
    // this from a window that was not opened at all.
    EXPECT_EQ(busy.progressShown, 1);
    EXPECT_FALSE(busy.progressOpen);
    EXPECT_FALSE(busy.waitCursor);

    dialogs.opened.clear();
    // The same facade runs again as a rural line, which shows that the urban run leaves nothing
    // behind that decides the second one.
    dialogs.lineType = false;
    dialogs.rural = RuralRushSettings::FromRows({{"B", true, "", ""}});
    a.OnTotalAnalysis();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "RuralSettingsTotal", "TotalResult"}));
    EXPECT_FALSE(dialogs.totalUrban);
}

TEST_F(Facade, StopTimeAndTripDialogs) {
    dialogs.lineType = false;
    RunAuditInterface& a = Make();
    a.OnStopTimeAnalysis();
    a.OnTripAnalysis();
    a.OnTripChanceSpeedAnalysis();
    // Only the stop time analysis asks for the line type; the two trip dialogs open directly.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "StopTimeRural", "Trip", "TripChanceSpeed"}));
}

TEST(RuralRushSettingsTest, TickedRowsWithDefaultTimes) {
    // Times in a row that is not ticked do not count, and without a ticked row there are no
    // settings at all.
    EXPECT_FALSE(RuralRushSettings::FromRows({{"A", false, "7:30", "15:40"}}).has_value());
    const auto s = RuralRushSettings::FromRows(
        {{"A", true, "", ""}, {"B", false, "7:50", ""}, {"C", true, "7:40", "16:00"}});
    ASSERT_TRUE(s.has_value());
    // The three lists run in parallel, one entry for each ticked row. A has blank times and gets
    // 8:00 and 15:30, C keeps 7:40 and 16:00, and B's 7:50 is left out.
    EXPECT_EQ(s->stnnames, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(s->morningtimes, (std::vector<DateTime>{T(8, 0), T(7, 40)}));
    EXPECT_EQ(s->eveningtimes, (std::vector<DateTime>{T(15, 30), T(16, 0)}));
}

// A runner as a host gives it: it runs the work on its own indicator and may stop it on the way.
class ScriptedRunner : public IAnalysisRunner {
public:
    // Runs the work to its end on the calling thread and then returns false if it was cancelled on
    // the way. The flag is not cleared, so a cancelled runner stays cancelled.
    bool Run(const Work& work) override {
        ++runs;
        work(progress, cancel);
        return !cancel;
    }
    // The user cancels as soon as the progress window shows this text.
    struct CancellingIndicator : testing::FakeBusyIndicator {
        // Points to the runner's own flag, the same one the work is given, so setting it here is
        // what the analysis sees. The runner's constructor connects the two.
        std::atomic<bool>* cancel = nullptr;
        std::string at;
        void DrawString(const std::string& text) override {
            // Recorded before the check, so the line that triggers the cancel is in the list as
            // well.
            FakeBusyIndicator::DrawString(text);
            // Compares the start of the text only, as a station name may follow it. An empty text
            // would match every line, so it is ruled out first and means no cancel.
            if (!at.empty() && text.rfind(at, 0) == 0) *cancel = true;
        }
    };
    ScriptedRunner() { progress.cancel = &cancel; }
    // Atomic, so that it can be set on one thread while the work reads it on another.
    std::atomic<bool> cancel{false};
    CancellingIndicator progress;
    int runs = 0;
};

TEST_F(Facade, TotalAnalysisThroughARunnerGivesTheSameResult) {
    dialogs.lineType = true;
    dialogs.urban = UrbanRushSettings{2, T(7, 0), T(8, 0), T(18, 0), T(19, 0)};
    RunAuditInterface& a = Make();
    // The first run has no runner in its platform and gives the score that the second run must
    // reach.
    a.OnTotalAnalysis();
    const int direct = dialogs.totalScore;
    ASSERT_GT(direct, 0);

    ScriptedRunner runner;
    a.SetPlatform(RunAuditPlatform{&dialogs, &busy, &runner});
    dialogs.opened.clear();
    // Reset so that the comparison below cannot succeed on the score left by the first run.
    dialogs.totalScore = -1;
    a.OnTotalAnalysis();
    EXPECT_EQ(runner.runs, 1);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "UrbanSettingsTotal", "TotalResult"}));
    EXPECT_EQ(dialogs.totalScore, direct);
    // The progress went to the runner's indicator.
    EXPECT_FALSE(runner.progress.lines.empty());
    // The stop time analysis is the last step to report, so its text at the end shows that the
    // work ran through.
    EXPECT_EQ(runner.progress.lines.back(), kTotalProgressStopTime);
}

TEST_F(Facade, CancelledTotalAnalysisStopsBetweenItsStepsAndShowsNothing) {
    dialogs.lineType = true;
    dialogs.urban = UrbanRushSettings{2, T(7, 0), T(8, 0), T(18, 0), T(19, 0)};
    RunAuditInterface& a = Make();
    // Cancelled at the first origin of the trip searches: only origins already taken up (the
    // searches share the cores) report, no stop time analysis follows, nothing is shown.
    ScriptedRunner runner;
    runner.progress.at = kTotalProgressTripChance;
    a.SetPlatform(RunAuditPlatform{&dialogs, &busy, &runner});
    a.OnTotalAnalysis();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LineType", "UrbanSettingsTotal"}));
    const std::vector<std::string>& lines = runner.progress.lines;
    ASSERT_FALSE(lines.empty());
    // A progress line of the trip searches is the step's text with the origin in brackets. The
    // check starts at the line for A because earlier steps may have reported before it.
    const auto first = std::find(lines.begin(), lines.end(), std::string(kTotalProgressTripChance) + "[A]");
    ASSERT_NE(first, lines.end());
    for (auto it = first; it != lines.end(); ++it)
        EXPECT_EQ(it->rfind(kTotalProgressTripChance, 0), 0u) << *it;
    // Counts over the whole list, so a stop time line before the trip searches would fail too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(kTotalProgressStopTime)), 0);
}

// Uses TotalAnalysis without the facade and sets the flag before the start. The getters return
// null for the analyses that were not run, and that is how the test sees that these steps were
// skipped.
TEST(TotalAnalysisCancel, AFlagSetBeforehandRunsOnlyTheCrossingGate) {
    TestDiagram d;
    d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}});
    d.Train(true, "D1", {At("A", T(6, 0)), At("B", T(6, 10)), At("C", T(6, 20))});
    d.Finish();
    TempChartCoreInterface temp(d.core);
    temp.InitializeTempChartCore();
    TotalAnalysis total(d.core, temp, d.core.ExFuncLib());
    // Handed over by address, so it has to live as long as the analysis may read it. It is const
    // because the analysis only looks at it.
    const std::atomic<bool> cancel{true};
    total.SetCancelFlag(&cancel);
    EXPECT_TRUE(total.IsCancelled());
    total.StartAnalysis(true, 0, T(7, 0), T(8, 0), T(18, 0), T(19, 0), {}, {}, {}, nullptr);
    EXPECT_EQ(total.GetUrbanRushAnalysis(), nullptr);
    EXPECT_EQ(total.GetSpecialRunAudit(), nullptr);
    EXPECT_EQ(total.GetStopTimeAnalysis(), nullptr);
}

}  // namespace
}  // namespace velmarik

namespace velmarik {
namespace {

TEST_F(Facade, TrainCrossingCheckUsesTheLineTypesThreshold) {
    // A minute behind D6 at B: too near on a rural line (1:30), not on an urban one (0:30).
    RunAuditInterface& a = Make();
    // This train is not added to the diagram; it is only held against the trains already there.
    TrainItem late;
    late.SetID("new");
    late.SetIsDown(true);
    TestDiagram::SetCalls(late, {At("A", T(6, 1)), At("B", T(6, 11)), At("C", T(6, 21))});
    EXPECT_TRUE(a.CreateTrainCrossingCheck(true)->FindConflicts(late).empty());
    const std::vector<AutoTrainConflict> rural = a.CreateTrainCrossingCheck(false)->FindConflicts(late);
    // The train is a minute behind D6 at A and C too, yet the expected list has one entry for the
    // pair, at B.
    EXPECT_EQ(rural, (std::vector<AutoTrainConflict>{{AutoTrainConflict::Kind::TooNear, "D6", "B", ""}}));
}

}  // namespace
}  // namespace velmarik
