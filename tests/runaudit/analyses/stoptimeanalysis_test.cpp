/*
 * Checks how a train's stop at a station is sorted into kinds and how its waits and length are
 * scored. The score functions are called directly with table rows, while the sorting is tested
 * through a small fixture that holds a diagram, a temporary chart and the analysis. A test first
 * enters lines, trains, track items and split or merge records, then calls Run, which finishes the
 * diagram and starts the analysis, and then queries the results by train id, station name and
 * kind. The closing tests pass scores and results to the drawing functions and read texts, colours
 * and positions back from a recording canvas.
 */
#include "runaudit/analyses/stoptimeanalysis.h"

#include <gtest/gtest.h>

#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "runaudit/analyses/stoptimeanalysis_drawing.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using namespace testdiagram;
using velmarik::testing::RecordingCanvas;
using Kind = TrainContactType;
using Strings = std::vector<std::string>;

constexpr TimeSpan MS(int m, int s) { return TimeSpan(0, m, s); }

// One row of the score table. The urban flag belongs to the row because the bands differ: for a
// single siding a before-wait of 1:30 has already dropped to 0.9 in urban use, while 2:29 still
// scores 1.0 in rural use.
struct ScoreCase {
    const char* table;  // "before", "after" or "stop"
    Kind kind;
    bool urban;
    TimeSpan span;
    float score;
};

class ScoreBands : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreBands, BandBoundaries) {
    const ScoreCase& c = GetParam();
    // The copy into a std::string makes the comparisons below compare characters; on the raw const
    // char* they would compare addresses.
    const std::string t = c.table;
    // A table name other than "before" or "after" falls through to the stop-time score, so a
    // misspelt name would silently test the wrong function.
    const float got = t == "before"  ? StopTimeAnalysis::GetScoreOfBeforeTimeSpan(c.span, c.urban, c.kind)
                      : t == "after" ? StopTimeAnalysis::GetScoreOfAfterTimeSpan(c.span, c.urban, c.kind)
                                     : StopTimeAnalysis::GetScoreOfStopTime(c.span, c.urban, c.kind);
    // The comparison is exact, so a band has to return the same float as the literal in the row.
    // The message names table, kind and seconds, because the parameter index alone does not
    // identify the row.
    EXPECT_EQ(got, c.score) << t << " " << static_cast<int>(c.kind) << " " << c.span.TotalSeconds();
}

// Many rows sit on the two sides of a band edge, one second apart: a before-wait of 1:29 scores
// 1.0 and 1:30 scores 0.9, an after-wait of 3:44 scores 0.1 and 3:45 scores 0.0. Keep such pairs
// together when a band moves. The rows with -1 second show that a negative exchange wait scores 0,
// while a wait of exactly zero does not have to.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreBands,
    ::testing::Values(
        ScoreCase{"before", Kind::SingleSidingType, true, TimeSpan(0, 1, 29), 1.0f},
        ScoreCase{"before", Kind::SingleSidingType, true, TimeSpan(0, 1, 30), 0.9f},
        ScoreCase{"before", Kind::DoubleSidingType, true, TimeSpan(0, 0, 39), 0.0f},
        ScoreCase{"before", Kind::TripleSidingType, true, TimeSpan(0, 6, 0), 0.0f},
        ScoreCase{"before", Kind::SingleSidingType, false, TimeSpan(0, 2, 29), 1.0f},
        ScoreCase{"before", Kind::SingleSidingType, false, TimeSpan(0, 2, 30), 0.9f},
        ScoreCase{"before", Kind::SingleExchangeType, true, TimeSpan(0, 0, -1), 0.0f},
        ScoreCase{"before", Kind::DoubleExchangeType, false, TimeSpan(0, 0, 0), 0.5f},
        ScoreCase{"before", Kind::SplitMergeType, true, TimeSpan(0, 30, 0), 1.0f},
        ScoreCase{"after", Kind::SingleExchangeType, true, TimeSpan(0, 0, 0), 1.0f},
        ScoreCase{"after", Kind::SingleExchangeType, true, TimeSpan(0, 0, -1), 0.0f},
        ScoreCase{"after", Kind::SingleSidingType, true, TimeSpan(0, 3, 44), 0.1f},
        ScoreCase{"after", Kind::SingleSidingType, true, TimeSpan(0, 3, 45), 0.0f},
        ScoreCase{"after", Kind::SingleSidingType, false, TimeSpan(0, 1, 17), 0.1f},
        ScoreCase{"after", Kind::SingleSidingType, false, TimeSpan(0, 12, 59), 0.1f},
        ScoreCase{"after", Kind::MeaninglessStopType, false, TimeSpan(1, 0, 0), 1.0f},
        ScoreCase{"stop", Kind::SplitMergeType, true, TimeSpan(0, 2, 0), 1.0f},
        ScoreCase{"stop", Kind::SplitMergeType, true, TimeSpan(0, 0, 30), 0.0f},
        ScoreCase{"stop", Kind::SplitMergeType, true, TimeSpan(0, 0, 31), 1.0f},
        ScoreCase{"stop", Kind::SplitMergeType, false, TimeSpan(0, 13, 59), 0.2f},
        ScoreCase{"stop", Kind::MeaninglessStopType, true, TimeSpan(0, 1, 0), 1.0f},
        ScoreCase{"stop", Kind::MeaninglessStopType, true, TimeSpan(0, 1, 1), 0.9f},
        ScoreCase{"stop", Kind::MeaninglessStopType, false, TimeSpan(0, 10, 0), 0.0f},
        ScoreCase{"stop", Kind::SingleSidingType, true, TimeSpan(0, 1, 0), 0.0f}));

// Owns the whole chain from diagram to analysis. The declaration order matters on destruction: the
// analysis goes first, then the temporary chart it was given, and the diagram with its core last.
struct StopTime {
    TestDiagram d;
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<StopTimeAnalysis> analysis;
    // Passing false leaves the diagram without a line, for a test that lays out its own network.
    explicit StopTime(bool lineABC = true) {
        if (lineABC) d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
    }
    // Lines, trains, track items and split or merge records must be entered before this call,
    // since the temporary chart is initialized from the core here and the analysis starts at once.
    // The returned reference is valid as long as the fixture lives.
    StopTimeAnalysis& Run() {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        analysis = std::make_unique<StopTimeAnalysis>(d.core, *temp);
        analysis->StartAnalysis(d.core.ATrnInfo());
        return *analysis;
    }
};

// The limit is strict: a stop of exactly 1:00 gives no result, and 1:01 gives a meaningless stop.
// The freight train stands for 4:00 and still gets no result, so it is the train type that exempts
// it.
TEST(StopTimeAnalysis, StopLongerThanOneMinuteWithoutMetTrainIsMeaningless) {
    StopTime x;
    x.d.Train(true, "60", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 6)), At("C", T(10, 10))});
    x.d.Train(true, "61", {At("A", T(11, 0)), Stop("B", T(11, 5), T(11, 6, 1)), At("C", T(11, 10))});
    x.d.Train(true, "F", {At("A", T(12, 0)), Stop("B", T(12, 5), T(12, 9)), At("C", T(12, 10))},
              TransportationType::FreightType);
    StopTimeAnalysis& a = x.Run();
    EXPECT_EQ(a.GetTotalResultCount("60"), 0);
    // A train without a stop of the asked kind yields an empty optional, not an empty list.
    EXPECT_FALSE(a.GetStationNames("60", Kind::MeaninglessStopType).has_value());
    EXPECT_EQ(a.GetStationNames("61", Kind::MeaninglessStopType), Strings{"B"});
    EXPECT_EQ(a.GetStopTime("61", "B"), TimeSpan(0, 1, 1));
    EXPECT_EQ(a.GetTotalResultCount("F"), 0);
    EXPECT_EQ(a.GetTrainIDsForThisContactType(Kind::MeaninglessStopType), Strings{"61"});
}

TEST(StopTimeAnalysis, SidingOnDoubleTrackIgnoresOppositeTrains) {
    StopTime x;
    // The local waits at B from 10:05 to 10:12; the express passes at 10:06; an up train calls
    // at B at 10:08.
    x.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 12)), At("C", T(10, 17))});
    // The express has no entry for B. The expected waits follow from its place on the line: B is
    // at 5 of 10 km, halfway between 10:03 and 10:09, hence 10:06.
    x.d.Train(true, "E", {At("A", T(10, 3)), At("C", T(10, 9))});
    x.d.Train(false, "U", {At("C", T(10, 3)), Stop("B", T(10, 8), T(10, 9)), At("A", T(10, 14))});
    StopTimeAnalysis& a = x.Run();
    ASSERT_EQ(a.GetStationNames("L", Kind::SingleSidingType), Strings{"B"});
    // The before-wait runs from the local's arrival to the passing, 10:05 to 10:06, and the
    // after-wait from the passing to its departure, 10:06 to 10:12. Together they make up the stop
    // of 7:00.
    EXPECT_EQ(a.GetBeforeTimeSpan("L", "B"), TimeSpan(0, 1, 0));
    EXPECT_EQ(a.GetAfterTimeSpan("L", "B"), TimeSpan(0, 6, 0));
    EXPECT_EQ(a.GetStopTime("L", "B"), TimeSpan(0, 7, 0));
    EXPECT_TRUE(a.ContainsLongBeforeSidingTime(false, Kind::SingleSidingType));  // 1:00 is short for rural
    EXPECT_FALSE(a.ContainsLongBeforeSidingTime(true, Kind::SingleExchangeType));

    // On single track the same up train makes it a double exchange unless the sub-rule holds.
    StopTime y;
    // The track item spans A to C and so covers B in between. It has to be entered before Run,
    // because it is what makes the up train count as a crossing train.
    y.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "C", 1));
    y.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 12)), At("C", T(10, 17))});
    y.d.Train(true, "E", {At("A", T(10, 3)), At("C", T(10, 9))});
    y.d.Train(false, "U", {At("C", T(10, 0)), Stop("B", T(10, 5, 30), T(10, 7)), At("A", T(10, 12))});
    StopTimeAnalysis& b = y.Run();
    // The up train arrives while the local stands, but what it meets during its own stop is the
    // express alone: the local's stop is a single siding after all.
    EXPECT_EQ(b.GetStationNames("L", Kind::SingleSidingType), Strings{"B"});
    // The up train stands from 10:05:30 to 10:07 and the express passes at 10:06, within that
    // stop. The local arrived earlier and leaves later, so it is not counted, and one crossing
    // train is left.
    EXPECT_EQ(b.GetStationNames("U", Kind::SingleExchangeType), Strings{"B"});
}

// The local L stops at B from 10:05 to 10:20 among a catalogue of other trains. Down trains
// E1-E4 pass B at 10:08, 10:11, 10:14 and 10:17; P1 stops there from 10:08 to 10:09. Up trains
// U1, U2 and U4 pass B at 10:10, 10:14 and 10:08:30; U5 stops there from 10:05 to 10:07, U6
// from 10:12 to 10:16 and U7 from 10:07 to 10:09.
void AddCatalogueTrain(TestDiagram& d, const std::string& id) {
    // A down train takes 4 minutes for the 10 km and so passes B, the midpoint, 2 minutes after m:
    // E1 starts at 10:06 and passes at 10:08. An id that matches none of the conditions adds no
    // train and raises no error.
    auto down = [&](int m) { d.Train(true, id, {At("A", T(10, m)), At("C", T(10, m + 4))}); };
    if (id == "E1") down(6);
    if (id == "E2") down(9);
    if (id == "E3") down(12);
    if (id == "E4") down(15);
    if (id == "P1") d.Train(true, id, {At("A", T(10, 6)), Stop("B", T(10, 8), T(10, 9)), At("C", T(10, 11))});
    if (id == "U1") d.Train(false, id, {At("C", T(10, 6)), At("A", T(10, 14))});
    if (id == "U2") d.Train(false, id, {At("C", T(10, 10)), At("A", T(10, 18))});
    if (id == "U4") d.Train(false, id, {At("C", T(10, 4, 30)), At("A", T(10, 12, 30))});
    if (id == "U6") d.Train(false, id, {At("C", T(10, 8)), Stop("B", T(10, 12), T(10, 16)), At("A", T(10, 20))});
    if (id == "U5") d.Train(false, id, {At("C", T(10, 1)), Stop("B", T(10, 5), T(10, 7)), At("A", T(10, 12))});
    if (id == "U7") d.Train(false, id, {At("C", T(10, 3)), Stop("B", T(10, 7), T(10, 9)), At("A", T(10, 13))});
}

// The letter at the start of the description names the classification rule the case is aimed at.
// The expected waits belong to the stop of L at B, which lasts from 10:05 to 10:20 in each case.
struct ClassifyCase {
    const char* what;
    bool singleTrack;
    std::vector<std::string> others;
    bool splitMerge;
    Kind kind;
    TimeSpan before, after;
};

class Classify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, TakesTheFirstRuleThatApplies) {
    const ClassifyCase& c = GetParam();
    StopTime x;
    if (c.singleTrack) x.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "C", 1));
    x.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 20)), At("C", T(10, 25))});
    for (const std::string& id : c.others) AddCatalogueTrain(x.d, id);
    // This record makes B a split or merge station for L. Whether it decides the kind depends on
    // the rules before it: with three passing trains the triple siding still wins, with four the
    // record does.
    if (c.splitMerge) x.d.core.CarMgmtLib().TrnSplitMergeInfo().AddNewItem("L", "B", "C");
    StopTimeAnalysis& a = x.Run();
    // One stop must give exactly one result. A second rule that also fired would raise this count
    // even if the expected kind were present.
    ASSERT_EQ(a.GetTotalResultCount("L"), 1) << c.what;
    EXPECT_EQ(a.GetStationNames("L", c.kind), Strings{"B"}) << c.what;
    EXPECT_EQ(a.GetStopTime("L", "B"), TimeSpan(0, 15, 0)) << c.what;
    EXPECT_EQ(a.GetBeforeTimeSpan("L", "B"), c.before) << c.what;
    EXPECT_EQ(a.GetAfterTimeSpan("L", "B"), c.after) << c.what;
}

// Expected for kinds that measure no waits, namely split or merge stops and meaningless stops.
const TimeSpan kZero;

// In case a, E1 passes at 10:08 and P1 leaves at 10:09, so the waits are 3:00 and 10:20 - 10:09 =
// 11:00. In the double exchange with U1 and U6 the after-wait is taken from U6's arrival at 10:12,
// giving 8:00; its departure at 10:16 would give 4:00. When a crossing train drops out under rule
// b, both waits are measured against the passing train alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classify,
    ::testing::Values(
        // After-waits of sidings count from the later departure of the met trains.
        ClassifyCase{"a: two passing", false, {"E1", "P1"}, false, Kind::DoubleSidingType, MS(3, 0), MS(11, 0)},
        // Two passing and one crossing: neither a nor b nor c; d needs exactly one passing.
        ClassifyCase{"e: two passing, one crossing", true, {"E1", "E2", "U1"}, false, Kind::SingleExchangeType,
                     MS(5, 0), MS(10, 0)},
        // Double exchanges measure both waits against the arrivals of the met trains.
        ClassifyCase{"c: two crossing", true, {"U1", "U6"}, false, Kind::DoubleExchangeType, MS(5, 0), MS(8, 0)},
        ClassifyCase{"c: two crossing and one passing", true, {"U1", "U2", "E1"}, false,
                     Kind::DoubleExchangeType, MS(5, 0), MS(6, 0)},
        ClassifyCase{"b: neither met train stops", true, {"E1", "U1"}, false, Kind::DoubleExchangeType, MS(3, 0),
                     MS(10, 0)},
        ClassifyCase{"b: the crossing train meets only L", true, {"E1", "U5"}, false, Kind::SingleSidingType,
                     MS(3, 0), MS(12, 0)},
        ClassifyCase{"b: the crossing train meets only the passing one", true, {"E1", "U7"}, false,
                     Kind::SingleSidingType, MS(3, 0), MS(12, 0)},
        ClassifyCase{"b: the passing train meets only the crossing one", true, {"P1", "U4"}, false,
                     Kind::SingleSidingType, MS(3, 0), MS(11, 0)},
        ClassifyCase{"f: three passing", false, {"E1", "E2", "E3"}, false, Kind::TripleSidingType, MS(3, 0),
                     MS(6, 0)},
        ClassifyCase{"f before g", false, {"E1", "E2", "E3"}, true, Kind::TripleSidingType, MS(3, 0), MS(6, 0)},
        ClassifyCase{"g: four passing, split here", false, {"E1", "E2", "E3", "E4"}, true, Kind::SplitMergeType,
                     kZero, kZero},
        ClassifyCase{"h: four passing", false, {"E1", "E2", "E3", "E4"}, false, Kind::MeaninglessStopType, kZero,
                     kZero}));

TEST(StopTimeAnalysis, StopAtAJunctionIsRecordedOncePerLine) {
    StopTime x(false);
    // A loop line leaves the main line at J and comes back at K.
    x.d.Line("main", {{"A", 0}, {"J", 5}, {"B", 10}, {"K", 15}, {"C", 20}});
    // The loop has its own distances, from 0 at J to 9 at K, so J and K appear in the station
    // lists of both lines.
    x.d.Line("loop", {{"X", 3}, {"Y", 6}}, "J", 0, "K", 9);
    // L runs over the loop and ends at K, which both lists hold; M stays on the main line.
    x.d.Train(true, "L",
              {At("A", T(10, 0)), Stop("J", T(10, 5), T(10, 8)), At("X", T(10, 11)), At("Y", T(10, 14)),
               At("K", T(10, 17))});
    x.d.Train(true, "M",
              {At("A", T(12, 0)), Stop("J", T(12, 5), T(12, 8)), At("B", T(12, 10)), At("C", T(12, 15))});
    StopTimeAnalysis& a = x.Run();
    // L stops once at J, but the stop is found through the main line and again through the loop.
    // The duplicate is expected, and it also enters the total count of 2. M does not use the loop
    // and gets a single entry.
    EXPECT_EQ(a.GetStationNames("L", Kind::MeaninglessStopType), (Strings{"J", "J"}));
    EXPECT_EQ(a.GetTotalResultCount("L"), 2);
    EXPECT_EQ(a.GetStopTime("L", "J"), TimeSpan(0, 3, 0));
    EXPECT_EQ(a.GetStationNames("M", Kind::MeaninglessStopType), Strings{"J"});
}

// L waits at single-track B from 10:05 to 10:20 for an up train that stops there from 10:10.
struct AfterExchangeCase {
    // Sets the after-wait, which for a single exchange counts from the up train's departure: 10:20
    // - 10:13:01 = 6:59. A departure at 10:21 makes it -1:00.
    DateTime upDeparts;
    bool contains;
};

class LongAfterExchange : public ::testing::TestWithParam<AfterExchangeCase> {};

TEST_P(LongAfterExchange, FindsAnAfterWaitScoringZero) {
    const AfterExchangeCase& c = GetParam();
    StopTime x;
    x.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "C", 1));
    x.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 20)), At("C", T(10, 25))});
    x.d.Train(false, "U", {At("C", T(10, 6)), Stop("B", T(10, 10), c.upDeparts), At("A", T(10, 30))});
    StopTimeAnalysis& a = x.Run();
    ASSERT_EQ(a.GetStationNames("L", Kind::SingleExchangeType), Strings{"B"});
    // The urban flag makes no difference for these waits, so both settings are held to the same
    // answer.
    EXPECT_EQ(a.ContainsLongAfterExchangeTime(true, Kind::SingleExchangeType), c.contains);
    EXPECT_EQ(a.ContainsLongAfterExchangeTime(false, Kind::SingleExchangeType), c.contains);
    // L has no stop of these kinds, so its long wait must not leak into the answer for them.
    EXPECT_FALSE(a.ContainsLongAfterExchangeTime(true, Kind::DoubleExchangeType));
    EXPECT_FALSE(a.ContainsLongAfterExchangeTime(true, Kind::SingleSidingType));
}

// The limit lies at 7:00, which already counts as too long. A negative wait is reported as well,
// since it also scores zero.
INSTANTIATE_TEST_SUITE_P(Cases, LongAfterExchange,
                         ::testing::Values(AfterExchangeCase{T(10, 13, 1), false},  // 6:59
                                           AfterExchangeCase{T(10, 13, 0), true},   // 7:00
                                           AfterExchangeCase{T(10, 21, 0), true})); // negative

struct SplitMergeCase {
    TimeSpan stop;
    bool urban;
    bool incorrect;
};

class IncorrectSplitMerge : public ::testing::TestWithParam<SplitMergeCase> {};

TEST_P(IncorrectSplitMerge, FindsASplitMergeStopScoringZero) {
    const SplitMergeCase& c = GetParam();
    StopTime x;
    // The departure is derived from the arrival, so the stop is exactly as long as the case says.
    // C is reached at 10:40, late enough for the longest stop of 14:00, which ends at 10:19.
    x.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 5) + c.stop), At("C", T(10, 40))});
    // N stands at B for 2:00 without a split or merge record, so the check has to pick out L's
    // stop by kind.
    x.d.Train(true, "N", {At("A", T(11, 0)), Stop("B", T(11, 5), T(11, 7)), At("C", T(11, 10))});
    // Here B is the second station of the record, while the classification test has it first.
    // Either way the stop at B becomes a split or merge stop.
    x.d.core.CarMgmtLib().TrnSplitMergeInfo().AddNewItem("L", "A", "B");
    StopTimeAnalysis& a = x.Run();
    ASSERT_EQ(a.GetStationNames("L", Kind::SplitMergeType), Strings{"B"});
    EXPECT_EQ(a.GetStopTime("L", "B"), c.stop);
    EXPECT_EQ(a.ContainsIncorrectSplitMergeStop(c.urban), c.incorrect)
        << c.stop.TotalSeconds() << (c.urban ? " urban" : " rural");
}

// Stops can be wrong at both ends of the range. 0:30 is too short for both settings and 0:31 is
// long enough; 10:00 is too long for urban use but not for rural use, where 14:00 is.
INSTANTIATE_TEST_SUITE_P(Cases, IncorrectSplitMerge,
                         ::testing::Values(SplitMergeCase{MS(0, 30), true, true}, SplitMergeCase{MS(0, 30), false, true},
                                           SplitMergeCase{MS(0, 31), true, false},
                                           SplitMergeCase{MS(9, 59), true, false},
                                           SplitMergeCase{MS(10, 0), true, true},
                                           SplitMergeCase{MS(10, 0), false, false},
                                           SplitMergeCase{MS(14, 0), false, true}));

TEST(StopTimeAnalysis, ScoreColoursChangeAtThreeAndEightTenths) {
    struct Case {
        float score;
        Color color;
    };
    // The limits belong to the better colour: 0.3 is already orange and 0.8 already black.
    for (const Case& c : {Case{0.2f, kResultRed}, Case{0.3f, kResultOrange}, Case{0.7f, kResultOrange},
                          Case{0.8f, kResultBlack}, Case{1.0f, kResultBlack}})
        EXPECT_EQ(GetStopTimeScoreColor(c.score), c.color) << c.score;
}

TEST(StopTimeAnalysis, DrawsByKindAndByTrain) {
    StopTime x;
    x.d.Train(true, "61", {At("A", T(11, 0)), Stop("B", T(11, 5), T(11, 8)), At("C", T(11, 10))});
    StopTimeAnalysis& a = x.Run();
    RecordingCanvas byKind;
    const PictureSize size = DrawStopTimeResultByKind(a, Kind::MeaninglessStopType, true, byKind);
    // Hours, minutes and seconds are printed without leading zeros, so three minutes read 0:3:0.
    EXPECT_EQ(byKind.Texts(), (Strings{"[61]", "B", "(停車)0:3:0"}));
    EXPECT_EQ(byKind.FindText("[61]")->color, kResultBlue);
    EXPECT_EQ(byKind.FindText("(停車)0:3:0")->color, kResultOrange);  // 0.7
    // Lines are 15 apart, which puts the third text at y = 30.
    EXPECT_EQ(byKind.FindText("(停車)0:3:0")->points[0].y, 30.0f);
    EXPECT_EQ(size, (PictureSize{300, 65}));

    RecordingCanvas byTrain;
    DrawStopTimeResultByTrain(a, "61", true, byTrain);
    // The picture by train lists the seven kinds in a fixed order and writes a placeholder under a
    // kind without results, so the headings appear even when there is nothing to show.
    EXPECT_EQ(byTrain.Texts(), (Strings{"<待避>", "なし", "<交換>", "なし", "<二重待避>", "なし", "<二重交換>", "なし",
                                        "<三重待避>", "なし", "<分割併合>", "なし", "<無意味な停車>", "B",
                                        "(停車)0:3:0"}));
    EXPECT_EQ(GetStopTimeResultByTrainPictureSize(a, "61"), (PictureSize{300, 15 * 22}));
    // The sign goes into the separate parts: -90 seconds split into 0 hours, -1 minute and -30
    // seconds.
    EXPECT_EQ(FormatStopTimeSpan(TimeSpan(0, 0, -90)), "0:-1:-30");
}

}  // namespace
}  // namespace velmarik
