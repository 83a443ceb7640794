// The total analysis: the crossing gate, the partial scores with their weights and truncation,
// and the details and comments pictures.
#include "runaudit/analyses/totalanalysis.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "chartcore/model/traintypesetting.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"
#include "utilkit/textformat.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::T;
using testdiagram::TestDiagram;
using velmarik::testing::FakeBusyIndicator;
using velmarik::testing::RecordingCanvas;

constexpr TimeSpan Min(int m) { return TimeSpan(0, m, 0); }

// One drawn text: its line (y = 15 x line), x and colour.
struct Drawn {
    std::string text;
    // Counted from 0. It is a line on the picture, not an index into the texts, and the two drift
    // apart where the drawing leaves a line empty.
    int line;
    float x;
    Color color;
};

// Compares text, position, colour and font size in drawing order. Positions are compared exactly,
// which works because they are small whole numbers.
void ExpectDrawn(const RecordingCanvas& canvas, const std::vector<Drawn>& expected) {
    // A fatal assertion leaves just this helper, and the calling test goes on. It has to come
    // first, because the loop indexes both lists with the same i.
    ASSERT_EQ(canvas.items.size(), expected.size()) << ::testing::PrintToString(canvas.Texts());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& got = canvas.items[i];
        EXPECT_EQ(got.text, expected[i].text) << i;
        EXPECT_EQ(got.points[0], (PointF{expected[i].x, expected[i].line * 15.0f})) << expected[i].text;
        EXPECT_EQ(got.color, expected[i].color) << expected[i].text;
        EXPECT_EQ(got.font.size, 10.0f);
    }
}

// The two counts come first, morning then evening, followed by three sums for the morning and
// three for the evening. A band's fraction is the mean of its sums divided by its count, and the
// two fractions are multiplied: full marks and half marks give 1.0 x 0.5 = 0.5, where a mean would
// give 0.75. A band with count 0 is left out, and with both at 0 the result is 0.
TEST(TotalAnalysisScores, UrbanRushFraction) {
    EXPECT_EQ(TotalAnalysis::GetUrbanRushFraction(4, 0, 4, 4, 4, 0, 0, 0), 1.0f);
    EXPECT_EQ(TotalAnalysis::GetUrbanRushFraction(4, 4, 4, 4, 4, 2, 2, 2), 0.5f);
    EXPECT_EQ(TotalAnalysis::GetUrbanRushFraction(0, 4, 0, 0, 0, 2, 2, 2), 0.5f);
    EXPECT_EQ(TotalAnalysis::GetUrbanRushFraction(0, 0, 1, 1, 1, 1, 1, 1), 0.0f);
}

// Points are cut off, not rounded: 20 x 0.99 = 19.8 gives 19, and 20 x 0.0499 = 0.998 gives 0.
TEST(TotalAnalysisScores, PointsAreTruncated) {
    EXPECT_EQ(TotalAnalysis::GetPoints(20, 0.99f), 19);
    EXPECT_EQ(TotalAnalysis::GetPoints(40, 1.0f), 40);
    EXPECT_EQ(TotalAnalysis::GetPoints(40, 0.0f), 0);
    EXPECT_EQ(TotalAnalysis::GetPoints(20, 0.05f), 1);
    EXPECT_EQ(TotalAnalysis::GetPoints(20, 0.0499f), 0);
}

TEST(TotalAnalysisScores, TripChanceFractionDivisor) {
    // 10 counted pairs and 5 connection times: 35.
    EXPECT_EQ(TotalAnalysis::GetTripChanceSpeedFraction(10, 10, 10, 5, 10, 5), 1.0f);
    // The divisor is three scores per pair plus one per connection time, 3 x 10 + 5 = 35, so a sum
    // of 7 gives 0.2.
    EXPECT_EQ(TotalAnalysis::GetTripChanceSpeedFraction(7, 0, 0, 0, 10, 5), 0.2f);
    // With neither pairs nor connection times the divisor would be 0, and the function returns 0
    // instead of dividing.
    EXPECT_EQ(TotalAnalysis::GetTripChanceSpeedFraction(1, 1, 1, 1, 0, 0), 0.0f);
}

// The lower limit belongs to the better colour: 20 is already orange and 70 already green.
TEST(TotalAnalysisScores, FinalResultLabel) {
    EXPECT_EQ(GetTotalAnalysisFinalResultText(85), "85点");
    EXPECT_EQ(GetTotalAnalysisFinalResultColor(19), kResultRed);
    EXPECT_EQ(GetTotalAnalysisFinalResultColor(20), kResultOrange);
    EXPECT_EQ(GetTotalAnalysisFinalResultColor(69), kResultOrange);
    EXPECT_EQ(GetTotalAnalysisFinalResultColor(70), kResultGreen);
}

// Lays a three-station line and leaves the trains to the test, which adds them before Run. The
// analysis is declared last and so destroyed first, ahead of the temporary chart, the busy
// indicator and the diagram it was given.
class TotalRun : public ::testing::Test {
protected:
    void SetUp() override { d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}}); }
    // Locals down and up every 30 minutes over the day.
    void Locals() {
        // Gives 32 trains in each direction, starting from 6:00 to 21:30. At B the down train is
        // there 10 minutes and the up train 15 minutes after the slot, so they do not share a time
        // at that station.
        for (int h = 6; h < 22; ++h)
            for (int m : {0, 30}) {
                const DateTime t = T(h, m);
                // Hour and minute form one number, such as 630, which keeps the ids distinct; the
                // D or U prefix separates the directions.
                const std::string id = std::to_string(h * 100 + m);
                d.Train(true, "D" + id, {At("A", t), At("B", t + Min(10)), At("C", t + Min(20))});
                d.Train(false, "U" + id, {At("C", t + Min(5)), At("B", t + Min(15)), At("A", t + Min(25))});
            }
    }
    // Finishes the diagram, builds the temporary chart from it and runs the analysis with the busy
    // indicator attached. Trains or lines added afterwards would not be part of the run. The
    // returned reference lives as long as the fixture.
    TotalAnalysis& Run(bool urban) {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        total = std::make_unique<TotalAnalysis>(d.core, *temp, d.core.ExFuncLib());
        // The urban run gets two rush bands, 7:00 to 8:00 and 18:00 to 19:00, and empty lists for
        // the rural side. The rural run gets the stations A and B with one morning and one evening
        // time for each, and default values for the bands.
        if (urban)
            total->StartAnalysis(true, 2, T(7, 0), T(8, 0), T(18, 0), T(19, 0), {}, {}, {}, &busy);
        else
            total->StartAnalysis(false, 0, {}, {}, {}, {}, {"A", "B"}, {T(8, 0), T(8, 0)}, {T(15, 30), T(15, 30)},
                                 &busy);
        return *total;
    }
    std::vector<TrainTypeSetting*> Kinds() { return d.core.dgSetting().GetTrainTypeSettings(); }

    TestDiagram d;
    FakeBusyIndicator busy;
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<TotalAnalysis> total;
};

TEST_F(TotalRun, CrossingFindingGatesEverything) {
    Locals();
    // Follows D600 ten seconds behind at A, B and C, which is close enough to produce crossing
    // findings.
    d.Train(true, "near", {At("A", T(6, 0, 10)), At("B", T(6, 10, 10)), At("C", T(6, 20, 10))});
    TotalAnalysis& t = Run(true);
    ASSERT_GT(t.GetTrainCrossingResultCount(), 0);
    // One finding is enough to bring the total to 0. The later analyses are not run, so the urban
    // count reads -1 and the special-run analysis is null. Callers have to expect both.
    EXPECT_EQ(t.GetFinalScore(Kinds()), 0);
    EXPECT_EQ(t.GetAppropriateResultCount(true), -1);
    EXPECT_EQ(t.GetSpecialRunAudit(), nullptr);
    // The progress text of the rush analysis must be absent, which shows that the step was skipped
    // and not merely ignored in the score.
    EXPECT_EQ(std::count(busy.lines.begin(), busy.lines.end(), std::string("混雑時間分析中...")), 0);
    // The early exit has to clean up like a full run: the progress display is closed and the wait
    // cursor is taken back.
    EXPECT_FALSE(busy.progressOpen);
    EXPECT_FALSE(busy.waitCursor);

    RecordingCanvas details;
    DrawTotalAnalysisDetails(t, Kinds(), details);
    // After a crossing finding the details stop at the crossing block, and the comments shrink to
    // a single red sentence.
    EXPECT_EQ(details.Texts(), (std::vector<std::string>{"<列車交差分析>",
                                                         std::to_string(t.GetTrainCrossingResultCount()) + "ヶ所発生"}));
    EXPECT_EQ(details.items[1].color, kResultRed);
    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    EXPECT_EQ(comments.Texts(), (std::vector<std::string>{"このままでは、ダイヤ通りの運行ができません"}));
    EXPECT_EQ(comments.items[0].color, kResultRed);

    // The crossing analysis the run made, as the tool reports it.
    const TrainCrossingAnalysis& crossing = t.GetTrainCrossingAnalysis();
    // The crossing score is 0 as well, and its three kinds of finding must add up to the count
    // that the total analysis reports.
    EXPECT_EQ(crossing.GetFinalScore(), 0.0f);
    EXPECT_EQ(crossing.GetTooNearResultCount() + crossing.GetIncorrectSidingResultCount() +
                  crossing.GetIncorrectExchangeResultCount(),
              t.GetTrainCrossingResultCount());
}

TEST_F(TotalRun, StationEndClassesAcrossBranchLines) {
    d.Line("支線", {{"X1", 2}, {"X2", 4}}, "B", 0.0f);
    // The objects are built by hand here and no analysis is started, so the checks below see the
    // state before a run.
    d.Finish();
    TempChartCoreInterface tc(d.core);
    TotalAnalysis t(d.core, tc, d.core.ExFuncLib());
    // Main line ends; the branch's junction starts it, its last station ends it.
    const std::vector<std::pair<std::string, int>> cases = {{"A", 1}, {"C", 2}, {"B", 1}, {"X1", 0}, {"X2", 2}};
    // Class 1 is the start of a line, 2 its end and 0 a station in between. B lies in the middle
    // of the main line, but the branch starts there, and that decides its class.
    for (const auto& [name, end] : cases) EXPECT_EQ(t.GetStationEndClass(name), end) << name;
    // Before any run: no rural results, so no station lacks high-school trains.
    EXPECT_FALSE(t.GetHighSchoolStationNames().has_value());
    // -1 marks a missing urban result and differs from 0, which would mean a run that found no
    // suitable station.
    EXPECT_EQ(t.GetAppropriateResultCount(true), -1);
}

TEST_F(TotalRun, UrbanRunWithoutExpressTrains) {
    Locals();
    TotalAnalysis& t = Run(true);
    // A fatal check, because a crossing finding would skip the analyses that the rest of the test
    // reads.
    ASSERT_EQ(t.GetTrainCrossingResultCount(), 0);
    // Progress: the crossing steps, then each analysis, the riding-chance step once per origin.
    const std::vector<std::string> tail(busy.lines.end() - 6, busy.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"混雑時間分析中...", "優等列車分析中...", "乗車機会速度分析中...[A]",
                                              "乗車機会速度分析中...[B]", "乗車機会速度分析中...[C]",
                                              "停車時間分析中..."}));
    // One progress display serves the whole run, although the riding-chance step reports once per
    // origin station.
    EXPECT_EQ(busy.progressShown, 1);
    EXPECT_FALSE(busy.progressOpen);

    // Every ordered pair has 32 riding chances every 30 minutes.
    EXPECT_EQ(t.GetTripCount(0, 2), 32);
    // Three stations give 3 x 2 = 6 ordered pairs. The locals run the full length of the line, so
    // no pair needs a change and the number of connection times is 0.
    EXPECT_EQ(t.GetAppropriateTripChanceSpeedCount(), 6);
    EXPECT_EQ(t.GetAppropriateConnectionTimesCount(), 0);
    EXPECT_EQ(TotalAnalysis::GetPairKey(0, 5), "0-5");

    // No express trains: the rush weighs 40 and the express part nothing.
    EXPECT_EQ(t.GetSpecialRunAudit()->GetTotalResultCount(), 0);
    // A known train kind without trains scores 0, while an unknown name is answered with -1.
    EXPECT_EQ(t.GetScoreOfSpecialTrainStopRatio("急行"), 0.0f);
    EXPECT_EQ(t.GetScoreOfSpecialTrainStopRatio("none"), -1.0f);
    // The argument tells whether express trains exist. Without them the rush part has a weight of
    // 40, with them 20, and the other 20 go to the express part.
    const int rush = t.GetRushFinalScore(false);
    // Recomputes the points from the public sums, so the test ties the getter to its inputs
    // without fixing a number. Morning values come before evening values within the counts and
    // within the sums.
    EXPECT_EQ(rush, TotalAnalysis::GetPoints(
                        40, TotalAnalysis::GetUrbanRushFraction(
                                t.GetAppropriateResultCount(true), t.GetAppropriateResultCount(false),
                                t.GetTotalScoreOfTripChanceSpan(true), t.GetTotalScoreOfTripChanceSpeed(true),
                                t.GetTotalScoreOfSpeedDownRatio(true), t.GetTotalScoreOfTripChanceSpan(false),
                                t.GetTotalScoreOfTripChanceSpeed(false), t.GetTotalScoreOfSpeedDownRatio(false))));
    // The express part has to be missing from the sum here, because the diagram contains no
    // express trains.
    EXPECT_EQ(t.GetFinalScore(Kinds()), rush + t.GetTripChanceSpeedFinalScore() + t.GetStopTimeFinalScore());

    RecordingCanvas details;
    DrawTotalAnalysisDetails(t, Kinds(), details);
    const auto texts = details.Texts();
    ASSERT_EQ(texts.size(), 26u);
    EXPECT_EQ(texts[1], "問題なし");
    EXPECT_EQ(texts[2], "<混雑時間分析>");
    EXPECT_EQ(texts[3], "朝 : ");
    EXPECT_EQ(details.items[3].color, kResultBrown);
    const std::string m = std::to_string(t.GetAppropriateResultCount(true));
    // The figure after the slash is the number of counted stations, the highest sum that can be
    // reached. The sum itself is printed with three decimals.
    EXPECT_EQ(texts[4], "乗車機会間隔 : " + textformat::FormatFixed(t.GetTotalScoreOfTripChanceSpan(true), 3) + " / " + m);
    EXPECT_EQ(texts[7], "夕方 : ");
    EXPECT_EQ(texts[11], "<優等列車分析>");
    EXPECT_EQ(details.items[11].points[0].y, 11 * 15.0f);
    EXPECT_EQ(texts[12], "優等列車なし");
    EXPECT_EQ(texts[13], "<乗車機会速度分析>");
    EXPECT_EQ(texts[14], "乗車機会速度:");
    EXPECT_EQ(texts[15], "平均:" + textformat::FormatFixed(t.GetScoreOfMeanTripChanceSpan(), 3) + "/6");
    // No connection: one empty line before the stop time block.
    EXPECT_EQ(texts[18], "<停車時間分析>");
    EXPECT_EQ(details.items[18].points[0].y, 19 * 15.0f);
    EXPECT_EQ(texts[19], "待避:なし");
    EXPECT_EQ(texts[21], "二重待避:なし");
    EXPECT_EQ(texts[25], "無意味な停車:なし");
    // The size is computed from the train kinds alone, so it does not change with the results.
    EXPECT_EQ(GetTotalAnalysisDetailsPictureSize(Kinds()), (PictureSize{200, 15 * 3 * 3 + 400}));

    // Two riding chances per band, 30 minutes apart (interval score 0), the same speed as in the
    // daytime; riding-chance speeds score 0.3 and 0.6.
    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    EXPECT_EQ(comments.Texts(), (std::vector<std::string>{
                                    "朝の本数が不足している駅があるようです",
                                    "夕方の本数が不足している駅があるようです",
                                    "朝の列車速度は日中と変化ありません",
                                    "夕方の列車速度は日中と変化ありません",
                                    "最小乗車機会速度の成績が悪いようです",
                                    "乗車機会が広く開いているところはありませんか",
                                }));
    ASSERT_EQ(comments.items.size(), 6u);
    EXPECT_EQ(comments.items[0].color, kResultRed);
    EXPECT_EQ(comments.items[2].color, kResultBlack);
    EXPECT_EQ(comments.items[4].color, kResultOrange);
    EXPECT_EQ(comments.items[5].points[0], (PointF{30.0f, 75.0f}));
}

TEST_F(TotalRun, RuralDetailsAndHighSchoolComment) {
    Locals();
    TotalAnalysis& t = Run(false);
    ASSERT_TRUE(t.GetHighSchoolStationNames().has_value());
    EXPECT_EQ(t.GetStationEndClass("A"), 1);
    EXPECT_EQ(t.GetStationEndClass("C"), 2);
    EXPECT_EQ(t.GetStationEndClass("B"), 0);
    // The flag is true for down trains. A is the start of the line, so pupils can reach it in the
    // morning by up trains and leave it in the evening by down trains; one direction is printed
    // for each band.
    const int mu = t.GetMorningResultCount(false, "A");
    const int ed = t.GetEveningResultCount(true, "A");
    RecordingCanvas details;
    DrawTotalAnalysisDetails(t, Kinds(), details);
    const auto texts = details.Texts();
    EXPECT_EQ(texts[3], "朝 : ");
    EXPECT_EQ(texts[4], "A:上り" + std::to_string(mu) + "本");
    // B lies between the ends, so both directions are printed, down before up.
    EXPECT_EQ(texts[5], "B:下り" + std::to_string(t.GetMorningResultCount(true, "B")) + "本-上り" +
                            std::to_string(t.GetMorningResultCount(false, "B")) + "本");
    EXPECT_EQ(texts[6], "夕方 : ");
    EXPECT_EQ(texts[7], "A:下り" + std::to_string(ed) + "本");
    EXPECT_EQ(texts[9], "<優等列車分析>");
    // Both counts must be above zero: a station with morning trains but none in the evening still
    // lacks high-school trains.
    EXPECT_EQ(t.ContainsHighSchoolTrains("A"), mu != 0 && ed != 0);

    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    const auto c = comments.Texts();
    const bool missing = !t.ContainsHighSchoolTrains("A") || !t.ContainsHighSchoolTrains("B");
    // The comment appears once, no matter how many of the stations lack trains.
    EXPECT_EQ(std::count(c.begin(), c.end(), std::string("高校生列車が存在しない駅があります")), missing ? 1 : 0);
}

TEST_F(TotalRun, RuralStationWithoutTrainsIsCommented) {
    // Two down trains and no up train leave A without a morning train in the direction it needs,
    // so the missing-train comment is certain to appear.
    d.Train(true, "D1", {At("A", T(6, 0)), At("B", T(6, 10)), At("C", T(6, 20))});
    d.Train(true, "D2", {At("A", T(9, 0)), At("B", T(9, 10)), At("C", T(9, 20))});
    TotalAnalysis& t = Run(false);
    EXPECT_FALSE(t.ContainsHighSchoolTrains("A"));
    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    const auto c = comments.Texts();
    // Stops the test before c[0] is read from an empty list.
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], "高校生列車が存在しない駅があります");
    // Rush fraction of the rural analysis, weight 40 without express trains.
    EXPECT_EQ(t.GetRushFinalScore(false), TotalAnalysis::GetPoints(40, t.GetRuralRushAnalysis()->GetFinalScore()));
}

TEST_F(TotalRun, ExpressKindsAreScoredAndCommented) {
    Locals();
    // A fast express A-C: 10 km in 5 minutes, stopping at both ends only.
    for (int h : {7, 12, 17}) {
        // The express leaves A at 21 past, after the local of the full hour has reached C at 20
        // past, and arrives before the next one starts at 30 past. Trains in the same direction
        // therefore do not get in each other's way, and the run passes the crossing gate.
        TrainItem& x = d.Train(true, "X" + std::to_string(h),
                               {At("A", T(h, 21)), testdiagram::Pass("B", T(h, 23)), At("C", T(h, 26))});
        x.SetType(2);
    }
    TotalAnalysis& t = Run(true);
    ASSERT_EQ(t.GetTrainCrossingResultCount(), 0);
    // Type 1 has no trains in this diagram, so the three expresses must be counted under type 2
    // alone.
    EXPECT_EQ(t.GetSpecialTrainCount(1), 0);
    EXPECT_EQ(t.GetSpecialTrainCount(2), 3);
    // Ratio 2/3 scores 0.2 each; 120 km/h scores 1.0 each.
    EXPECT_FLOAT_EQ(t.GetScoreOfSpecialTrainStopRatio("特急"), 0.6f);
    EXPECT_FLOAT_EQ(t.GetScoreOfSpecialTrainSpeed("特急"), 3.0f);
    // The fraction is the mean of the stop-ratio score and the speed score: (0.2 + 1.0) / 2 = 0.6
    // of 20 points, which is 12.
    EXPECT_EQ(t.GetSpecialTrainFinalScore(Kinds()), TotalAnalysis::GetPoints(20, (0.2f + 1.0f) / 2.0f));
    EXPECT_EQ(t.GetFinalScore(Kinds()), t.GetRushFinalScore(true) + t.GetSpecialTrainFinalScore(Kinds()) +
                                            t.GetTripChanceSpeedFinalScore() + t.GetStopTimeFinalScore());

    RecordingCanvas details;
    DrawTotalAnalysisDetails(t, Kinds(), details);
    const auto texts = details.Texts();
    EXPECT_EQ(texts[11], "<優等列車分析>");
    EXPECT_EQ(texts[12], "特急:");
    // The details print sums over the trains, not means: 3 x 0.2 = 0.600 out of 3.
    EXPECT_EQ(texts[13], "停車率:0.600/3");
    EXPECT_EQ(texts[14], "表定速度:3.000/3");
    EXPECT_EQ(texts[15], "<乗車機会速度分析>");

    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    const auto c = comments.Texts();
    // Returns the index of the comment, or c.size() when it is absent. The checks below use that
    // value as the sign for a missing comment.
    auto pos = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    // Speed sum 3.0 is above 3 x 0.9: the express trains are fast enough; the stop ratio is not
    // below 3 x 0.2.
    ASSERT_LT(pos("優等列車の速度は十分に速いようです"), static_cast<long>(c.size()));
    EXPECT_EQ(pos("優等列車のうち停車率が高すぎるものがあるようです"), static_cast<long>(c.size()));
    EXPECT_EQ(comments.items[static_cast<std::size_t>(pos("優等列車の速度は十分に速いようです"))].color, kResultBlue);
}

// Full bands every 5 minutes: the morning towards C is slow (40 minutes from A), the evening from
// C as fast as the daytime's trains every 10 minutes.
TEST_F(TotalRun, UrbanBandsEnoughTrainsAndSlowMorning) {
    // Thirteen trains reach C from 7:00 to 8:00, so both ends of the morning band are occupied.
    // The evening trains leave C from 18:00 to 19:00 in the same pattern.
    for (int k = 0; k <= 12; ++k) {
        const DateTime arr = T(7, 0) + Min(5 * k);
        d.Train(true, "m" + std::to_string(k), {At("A", arr - Min(40)), At("B", arr - Min(20)), At("C", arr)});
        const DateTime dpt = T(18, 0) + Min(5 * k);
        d.Train(false, "e" + std::to_string(k), {At("C", dpt), At("B", dpt + Min(5)), At("A", dpt + Min(10))});
    }
    // Forty-three trains leave C between 10:00 and 17:00. With 5 minutes per section they run
    // exactly as fast as the evening trains, which gives the daytime speed that both bands are
    // compared with.
    for (int k = 0; k <= 42; ++k) {
        const DateTime dpt = T(10, 0) + Min(10 * k);
        d.Train(false, "d" + std::to_string(k), {At("C", dpt), At("B", dpt + Min(5)), At("A", dpt + Min(10))});
    }
    TotalAnalysis& t = Run(true);
    ASSERT_EQ(t.GetTrainCrossingResultCount(), 0);
    // Slowdown 35 % and 44 % in the morning, 120 % and 133 % in the evening.
    EXPECT_EQ(t.GetAppropriateResultCount(true), 2);
    EXPECT_EQ(t.GetTotalScoreOfTripChanceSpan(true), 2.0f);
    EXPECT_EQ(t.GetTotalScoreOfSpeedDownRatio(true), 0.0f);
    EXPECT_EQ(t.GetTotalScoreOfSpeedDownRatio(false), 2.0f);
    // Without express trains the rush weighs 40: (1 + 0.45 + 0) / 3 x 1 of 40 is 19.33, and the
    // riding chances (4.1 + 4.3 + 1.9) / 18 of 40 are 22.9; both truncated.
    EXPECT_EQ(t.GetRushFinalScore(false), 19);
    // The divisor 18 is three scores for each of the six ordered pairs.
    EXPECT_EQ(t.GetTripChanceSpeedFinalScore(), 22);
    // No train was given a stop with separate arrival and departure, and without a result the
    // stop-time part earns 0 points, not full marks.
    EXPECT_EQ(t.GetStopTimeFinalScore(), 0);
    // The parts are cut off before they are added: 19 + 22 + 0 = 41. Adding 19.33 and 22.9 first
    // would give 42.
    EXPECT_EQ(t.GetFinalScore(Kinds()), 41);

    RecordingCanvas details;
    DrawTotalAnalysisDetails(t, Kinds(), details);
    const auto texts = details.Texts();
    ASSERT_EQ(texts.size(), 26u);
    // Cuts out the eight lines of the two rush bands, whose heading stands at index 2.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 3, texts.begin() + 11),
              (std::vector<std::string>{"朝 : ", "乗車機会間隔 : 2.000 / 2", "乗車機会速度 : 0.900 / 2",
                                        "減速率 : 0.000 / 2", "夕方 : ", "乗車機会間隔 : 2.000 / 2",
                                        "乗車機会速度 : 2.000 / 2", "減速率 : 2.000 / 2"}));

    // Equal sums say enough / unchanged in black; a slowdown sum below half says slow in red.
    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    ExpectDrawn(comments, {
                              {"朝の本数は十分です", 0, 0, kResultBlack},
                              {"夕方の本数は十分です", 1, 0, kResultBlack},
                              {"朝の列車速度が日中よりかなり遅いようです", 2, 0, kResultRed},
                              {"夕方の列車速度は日中と変化ありません", 3, 0, kResultBlack},
                              {"最小乗車機会速度の成績が悪いようです", 4, 0, kResultOrange},
                              {"乗車機会が広く開いているところはありませんか", 5, 30, kResultBlack},
                          });
}

// Down trains only: a local overtaken at B by two expresses, another by three, a stop at B with
// nobody to meet, and a change at B after 65 minutes. The five expresses run at 92 km/h (speed
// score 0.9 each, a sum of exactly 4.5 for 5 trains).
TEST_F(TotalRun, StopTimesConnectionsAndExpressPicturesExactly) {
    // Takes the departure from A and derives the other times. 10 km in 6:30 is about 92 km/h, and
    // the passing at B lies exactly halfway in time and distance.
    auto express = [&](const std::string& id, DateTime a) {
        d.Train(true, id, {At("A", a), testdiagram::Pass("B", a + TimeSpan(0, 3, 15)), At("C", a + TimeSpan(0, 6, 30))})
            .SetType(1);
    };
    // E1 and E2 pass B at 10:09:15 and 10:13:15, both within this stop, which makes it a double
    // siding. They reach C before L2 does, so the order after the overtaking holds.
    d.Train(true, "L2", {At("A", T(10, 0)), testdiagram::Stop("B", T(10, 5), T(10, 20)), At("C", T(10, 25))});
    express("E1", T(10, 6));
    express("E2", T(10, 10));
    // Three expresses pass B, at 14:09:15, 14:13:15 and 14:17:15, before L3 leaves at 14:20. That
    // makes a triple siding.
    d.Train(true, "L3", {At("A", T(14, 0)), testdiagram::Stop("B", T(14, 5), T(14, 20)), At("C", T(14, 25))});
    express("E3", T(14, 6));
    express("E4", T(14, 10));
    express("E5", T(14, 14));
    d.Train(true, "M", {At("A", T(12, 0)), testdiagram::Stop("B", T(12, 5), T(12, 7)), At("C", T(12, 12))});
    // S1 ends at B at 16:05 and S2 starts there at 17:10, so going on from A to C with them takes
    // a change of 65 minutes. That wait is long enough to score zero.
    d.Train(true, "S1", {At("A", T(16, 0)), At("B", T(16, 5))});
    d.Train(true, "S2", {At("B", T(17, 10)), At("C", T(17, 15))});
    TotalAnalysis& t = Run(true);
    ASSERT_EQ(t.GetTrainCrossingResultCount(), 0);
    EXPECT_EQ(t.GetConnectionTimes(0, 2), (std::vector<TimeSpan>{Min(65)}));
    EXPECT_EQ(t.GetAppropriateConnectionTimesCount(), 1);
    EXPECT_TRUE(t.ContainsZeroScoreConnectionTime());
    // An exact comparison on purpose: the sum has to sit right on the limit of 0.9 x 5 that the
    // comments are tested against below.
    EXPECT_EQ(t.GetSpecialTrainSpeedSum(1), 4.5f);
    EXPECT_EQ(t.GetScoreOfSpecialTrainStopRatio("急行"), 1.0f);
    // Express trains: rush 20 (no band has a counted station: 0), express (0.2 + 0.9) / 2 of 20
    // = 11, riding chances 2 / 10 of 40 = 8, stop times 1.3 / 3 of 20 = 8.67.
    EXPECT_EQ(t.GetRushFinalScore(true), 0);
    EXPECT_EQ(t.GetSpecialTrainFinalScore(Kinds()), 11);
    // Three pairs and one connection time give the divisor 3 x 3 + 1 = 10. The mean and maximum
    // scores add 1.0 each, the minimum and the connection time nothing.
    EXPECT_EQ(t.GetTripChanceSpeedFinalScore(), 8);
    // The three stops score 0.15, 0.35 and 0.8, which makes 1.3 / 3 x 20 = 8.67, cut off to 8.
    EXPECT_EQ(t.GetStopTimeFinalScore(), 8);
    // 0 + 11 + 8 + 8 = 27.
    EXPECT_EQ(t.GetFinalScore(Kinds()), 27);

    RecordingCanvas details;
    DrawTotalAnalysisDetails(t, Kinds(), details);
    const Color brown = kResultBrown;
    // All 30 texts stand on consecutive lines, because the connection block is filled this time
    // and leaves no gap. A band without counted stations is printed as 0.000 / 0, so the drawing
    // must not divide by the count.
    ExpectDrawn(details, {
                             {"<列車交差分析>", 0, 0, kResultBlue},
                             {"問題なし", 1, 0, kResultBlack},
                             {"<混雑時間分析>", 2, 0, kResultBlue},
                             {"朝 : ", 3, 0, brown},
                             {"乗車機会間隔 : 0.000 / 0", 4, 0, kResultBlack},
                             {"乗車機会速度 : 0.000 / 0", 5, 0, kResultBlack},
                             {"減速率 : 0.000 / 0", 6, 0, kResultBlack},
                             {"夕方 : ", 7, 0, brown},
                             {"乗車機会間隔 : 0.000 / 0", 8, 0, kResultBlack},
                             {"乗車機会速度 : 0.000 / 0", 9, 0, kResultBlack},
                             {"減速率 : 0.000 / 0", 10, 0, kResultBlack},
                             {"<優等列車分析>", 11, 0, kResultBlue},
                             {"急行:", 12, 0, brown},
                             {"停車率:1.000/5", 13, 0, kResultBlack},
                             {"表定速度:4.500/5", 14, 0, kResultBlack},
                             {"<乗車機会速度分析>", 15, 0, kResultBlue},
                             {"乗車機会速度:", 16, 0, brown},
                             {"平均:1.000/3", 17, 0, kResultBlack},
                             {"最大:1.000/3", 18, 0, kResultBlack},
                             {"最小:0.000/3", 19, 0, kResultBlack},
                             {"接続時間:", 20, 0, brown},
                             {"0.000/1", 21, 30, kResultBlack},
                             {"<停車時間分析>", 22, 0, kResultBlue},
                             {"待避:なし", 23, 0, kResultBlack},
                             {"交換:なし", 24, 0, kResultBlack},
                             {"二重待避:0.150/1", 25, 0, kResultBlack},
                             {"二重交換:なし", 26, 0, kResultBlack},
                             {"三重待避:0.350/1", 27, 0, kResultBlack},
                             {"分割併合による停車:なし", 28, 0, kResultBlack},
                             {"無意味な停車:0.800/1", 29, 0, kResultBlack},
                         });

    // A speed sum of exactly 0.9 of the count is not "fast enough" (strictly above is required);
    // a stop-ratio sum of 0.2 of it is not "too many stops" (strictly below is required).
    RecordingCanvas comments;
    DrawTotalAnalysisComments(t, Kinds(), comments);
    // The comments follow the order of the analyses: rush bands, riding chances, then stop times
    // by kind. A band without trains gets its own red comment in place of the ones on train
    // numbers and speed.
    ExpectDrawn(comments, {
                              {"朝の列車が設定されていません", 0, 0, kResultRed},
                              {"夕方の列車が設定されていません", 1, 0, kResultRed},
                              {"接続時間が不適切な事例があります", 2, 0, kResultRed},
                              {"最小乗車機会速度の成績が悪いようです", 3, 0, kResultOrange},
                              {"乗車機会が広く開いているところはありませんか", 4, 30, kResultBlack},
                              {"二重待避が存在します", 5, 0, kResultOrange},
                              {"回避できますか", 6, 30, kResultBlack},
                              {"三重待避が存在します", 7, 0, kResultOrange},
                              {"回避できますか", 8, 30, kResultBlack},
                              {"無意味な停車が存在します", 9, 0, kResultOrange},
                              {"回避できますか", 10, 30, kResultBlack},
                          });
}

}  // namespace
}  // namespace velmarik
