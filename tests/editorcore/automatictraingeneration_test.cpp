// Generating a train as the editor does, on the bundled example: a local that waits at a new siding
// for the limited express behind it, settings that do not lead through (naming the gap), and a train that stopped
// short, which is kept only when the planner says so.
#include "editorcore/automatictraingeneration.h"

#include <gtest/gtest.h>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/trainitem.h"
#include "runaudit/runauditinterface.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {
namespace {

using testing::FakeMessageBox;

// GoogleTest builds a new fixture for each test, so every test starts from a freshly opened
// example and its edits never reach another test. The request is preset to a 普通 train from 中岡 to
// 岡松 at 8:15; a test overwrites just the fields it is about.
class AutomaticTrainGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works on a chart that
        // did not open.
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        request.traintype = "普通";
        request.startstn = "中岡";
        request.endstn = "岡松";
        request.starttime = DateTime::OnReferenceDay(8, 15, 0);
    }
    ChartCoreInterface core;
    FakeMessageBox messages;
    AutomaticTrainRequest request;
};

// With a siding at 宮宮 the local leaving 中岡 at 9:18 lets the limited express 5057 pass there;
// without it, it is held at 中岡 till the express has left.
TEST_F(AutomaticTrainGenerationTest, ALocalWaitsAtTheNewSidingForTheExpressBehindAndIsAdded) {
    request.endstn = "西新";
    request.starttime = DateTime::OnReferenceDay(9, 18, 0);
    request.bIsCrossingConsidered = true;
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    RunAuditInterface audit(core, temp, core.ExFuncLib());
    // The same request is planned twice and only the siding differs. With it the local leaves at
    // 9:18, stands at 宮宮 from 9:23 to 9:26 and arrives at 9:51:00. Without it the local stays at
    // 中岡 from the requested 9:18 until 9:23 and arrives at 9:53:30, two and a half minutes later.
    // Either way that is one wait.
    struct Case {
        bool siding;
        const char* heldAt;
        DateTime from, to;  // the hold there
        const char* summary;
    } cases[] = {
        {true, "宮宮", DateTime::OnReferenceDay(9, 23, 0), DateTime::OnReferenceDay(9, 26, 0),
         "（普通・下り）を作成しました: 中岡 9:18:00発 → 西新 9:51:00着\n他の列車のための待ち合わせ: 1回"},
        {false, "中岡", DateTime::OnReferenceDay(9, 18, 0), DateTime::OnReferenceDay(9, 23, 0),
         "（普通・下り）を作成しました: 中岡 9:23:00発 → 西新 9:53:30着\n他の列車のための待ち合わせ: 1回"},
    };
    const std::vector<std::string> names = core.GetAllStationNames();
    const StationMap stations = core.GetStationsDic();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldAt);
        // The exchange flag is read back and written unchanged, so the siding is the one setting
        // that varies. It has to be set before the train is generated.
        core.ATrnInfo().SetStationItem(AutomaticStationItem("宮宮", c.siding, core.ATrnInfo().GetIsExchangePossible("宮宮")));
        messages.shown.clear();
        // A new train goes to the end of its direction's list, so the count taken now is the index
        // it must get.
        const int before = core.GetTrainInfo().GetTrainCount(true);
        const std::unique_ptr<IAutoTrainCheck> check = audit.CreateTrainCrossingCheck(true);

        const AutomaticTrainGeneration g = GenerateAutomaticTrain(core, request, messages, check.get());

        ASSERT_TRUE(g.added) << messages.Texts().front();
        EXPECT_TRUE(g.outcome.IsCleanSuccess()) << "the crossing check finds nothing";
        EXPECT_EQ(g.outcome.waitCount, 1);
        EXPECT_EQ(g.index, before);
        const TrainItem* train = core.GetTrainInfo().GetTrain(true, g.index);
        // At the siding the hold begins with the arrival, which GetTime gives for false. At the
        // starting station there is no arrival, so the hold runs from the requested start to the
        // departure, which GetTime gives for true.
        const DateTime from = c.siding ? train->GetTime(false, c.heldAt) : request.starttime;
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(train->GetTime(true, c.heldAt), c.to);
        // Meanwhile only the limited express passes there.
        std::vector<std::string> passing;
        for (const auto& t : core.GetTrainInfo().GetTrains(true)) {
            const DateTime at = core.GetTimeAtThisStation(true, c.heldAt, *t, names, stations);
            // The new train is left out by comparing pointers, and trains with no time at the
            // station are skipped. Both ends of the hold count as inside it.
            if (t.get() != train && !at.IsEmpty() && at >= c.from && at <= c.to) passing.push_back(t->ID());
        }
        EXPECT_EQ(passing, std::vector<std::string>{"5057"});
        EXPECT_EQ(core.dgSetting().GetTrainTypeString(core.GetTrainInfo().FindTrain("5057")->Type()), "特急");
        EXPECT_EQ(train->GetStartStopStationsInfo().StartStnName(), "中岡") << "its derived stations are set up";
        EXPECT_TRUE(core.Modified());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.Last().caption, kAutomaticTrainCaption);
        EXPECT_EQ(messages.Last().icon, MessageIcon::Information);
        // The ID is chosen during generation, so it is read from the train, and the table holds
        // just the text that follows it.
        EXPECT_EQ(messages.Last().text, "列車 " + train->ID() + c.summary);
        // Without this the second case would plan around the local of the first one, and its times
        // would no longer match the table.
        core.GetTrainInfo().RemoveTrain(true, g.index);
    }
}

TEST_F(AutomaticTrainGenerationTest, SettingsThatDoNotLeadThroughAreRefusedNamingTheGap) {
    // Removing this one leg breaks the 普通 route after 原松. It matters for the first case; the other
    // four must report their own reason although the gap is there as well.
    core.ATrnInfo().DeleteThisTimeItem(true, "普通", "原松", "宮谷");
    struct Case {
        const char* start;
        const char* end;
        bool down;
        const char* kind;
        const char* message;
    } cases[] = {
        {"中岡", "岡松", true, "普通", "自動列車の設定（普通・下り）に原松から先の区間がありません（岡松まで届きません）"},
        {"中岡", "中岡", true, "普通", "出発駅と到着駅が同じです"},
        {"岡松", "中岡", true, "普通", "到着駅が出発駅より手前にあります（下り列車）"},
        {"中岡", "どこか", true, "普通", "出発駅または到着駅がこの路線にありません"},
        {"中岡", "岡松", true, "存在しない種別",
         "自動列車の設定（存在しない種別・下り）がありません。自動列車設定で所要時間を設定してください"},
    };
    const int before = core.GetTrainInfo().GetTrainCount(true);
    for (const Case& c : cases) {
        messages.shown.clear();
        request.startstn = c.start;
        request.endstn = c.end;
        request.bIsDown = c.down;
        request.traintype = c.kind;
        const AutomaticTrainGeneration g = GenerateAutomaticTrain(core, request, messages);
        EXPECT_FALSE(g.added) << c.message;
        // One message per refusal: the first reason found is shown and no second one follows.
        ASSERT_EQ(messages.shown.size(), 1u) << c.message;
        EXPECT_EQ(messages.Last().text, c.message);
        EXPECT_EQ(messages.Last().caption, "エラー");
    }
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), before);
    // This also holds after the DeleteThisTimeItem call above, because editing the automatic
    // settings directly does not mark the chart as modified.
    EXPECT_FALSE(core.Modified());
}

TEST_F(AutomaticTrainGenerationTest, AnExpressPassingTheArrivalStationIsNamed) {
    // 急行 does not stop at every station: ask for one where it passes.
    const std::vector<std::string> names = AutomaticTrainInfo::GetLineStationNames(core.GetLineInfoList(), 0);
    const AutomaticTrainItem* kind = core.ATrnInfo().GetAutoTrainItem(true, "急行");
    ASSERT_NE(kind, nullptr);
    std::string passed;
    for (const std::string& n : names) {
        // A station without a time item for this kind is one where it does not stop. The line's
        // first station is passed over, and the first match after it is taken from the loaded
        // data, so no station name is fixed here.
        if (n == names.front() || kind->GetAutomaticTimeItem(n, names)) continue;
        passed = n;
        break;
    }
    ASSERT_FALSE(passed.empty());
    request.traintype = "急行";
    request.endstn = passed;
    // Asked directly, the check returns its text instead of showing it, and no train is planned.
    const auto message = FindMissingLeg(core.ATrnInfo(), request, names);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("が到着駅" + passed + "に停車しません"), std::string::npos) << *message;
}

TEST_F(AutomaticTrainGenerationTest, ATrainThatStoppedShortIsKeptOnlyOnYes) {
    AutoTrainOutcome stopped;
    stopped.result = AutoTrainResult::NoProgress;
    stopped.stationName = "宮谷";
    stopped.message = "宮谷での待ち合わせが繰り返されるため、作成を中止しました";
    stopped.waitCount = 3;
    // AddGeneratedTrain takes ownership of the train it is given, so each call needs a newly built
    // one. Two stations are the least that makes a partial run worth offering.
    const auto partial = [] {
        auto t = std::make_unique<TrainItem>();
        t->SetID("自動1");
        t->AddThisTimeTableItem("中岡", 8, 15, 0);
        t->AddThisTimeTableItem("宮宮", 8, 20, 0);
        return t;
    };
    const int before = core.GetTrainInfo().GetTrainCount(true);

    // The answer is set before the call because the question is asked inside it. No comes first,
    // so the count can be seen unchanged before Yes raises it by one.
    messages.Answer(DialogResult::No);
    EXPECT_FALSE(AddGeneratedTrain(core, request, partial(), stopped, messages).added);
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), before);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().buttons, MessageButtons::YesNo);
    // The question joins the outcome's message, its station and its wait count of 3, then asks
    // whether to keep the train.
    EXPECT_EQ(messages.Last().text,
              "列車 自動1（普通・下り）は到着駅まで作成できませんでした: "
              "宮谷での待ち合わせが繰り返されるため、作成を中止しました（停止した駅: 宮谷）\n"
              "他の列車のための待ち合わせ: 3回\n" +
                  std::string(kKeepPartialTrainQuestion));

    messages.Answer(DialogResult::Yes);
    EXPECT_TRUE(AddGeneratedTrain(core, request, partial(), stopped, messages).added);
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), before + 1);

    // Nothing but the departure: not offered at all.
    auto alone = std::make_unique<TrainItem>();
    alone->AddThisTimeTableItem("中岡", 8, 15, 0);
    messages.shown.clear();
    // The last answer given was Yes, yet the train is refused: with a single station there is no
    // question, just the error.
    EXPECT_FALSE(AddGeneratedTrain(core, request, std::move(alone), stopped, messages).added);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().caption, "エラー");
}

}  // namespace
}  // namespace velmarik

namespace velmarik {
namespace {

// Without other trains considered, a local laid into the busy morning runs into trains; with the
// crossing check it is still added, but the planner is told which trains it conflicts with.
TEST_F(AutomaticTrainGenerationTest, AConflictingTrainIsReportedNotAPlainSuccess) {
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    RunAuditInterface audit(core, temp, core.ExFuncLib());
    const std::unique_ptr<IAutoTrainCheck> check = audit.CreateTrainCrossingCheck(true);
    // The planner now ignores other trains while the check is still passed in, so the conflicts
    // come from checking the finished train, not from planning it.
    request.bIsCrossingConsidered = false;

    const AutomaticTrainGeneration g = GenerateAutomaticTrain(core, request, messages, check.get());

    ASSERT_TRUE(g.added);
    ASSERT_TRUE(g.outcome.HasConflicts());
    EXPECT_EQ(messages.Last().icon, MessageIcon::Warning);
    EXPECT_NE(messages.Last().text.find(kAutoTrainConflictMessage), std::string::npos) << messages.Last().text;
    // The general conflict sentence is not enough; the message must also describe the first
    // conflict in its formatted form.
    EXPECT_NE(messages.Last().text.find(FormatAutoTrainConflict(g.outcome.conflicts.front())), std::string::npos);
}

}  // namespace
}  // namespace velmarik
