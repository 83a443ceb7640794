// Riding-chance statistics over the results of one search, and the two score tables.
#include <gtest/gtest.h>

#include "runaudit/analyses/tripanalysis.h"
#include "support/fixtures.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::T;
using testdiagram::TestDiagram;

// Direct trains from A to B (20 km), each taking 30 minutes, leaving at the given times.
class Statistics : public ::testing::Test {
protected:
    // Each call adds the line and its trains to the same diagram, so a test calls this once. An
    // empty list still gives a search that succeeds, only without riding chances. The returned
    // reference points into the fixture and lasts as long as the test.
    TripAnalysis& Search(const std::vector<DateTime>& departures) {
        d.Line("本線", {{"A", 0}, {"B", 20}});
        int n = 0;
        for (DateTime t : departures)
            d.Train(true, std::to_string(n++), {At("A", t), At("B", t + TimeSpan(0, 30, 0))});
        // The order matters: the diagram is completed first, the interface is then built on its
        // core and initialised, and the search runs on both.
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        trip = std::make_unique<TripAnalysis>(d.core, *temp);
        EXPECT_TRUE(trip->StartAnalysis(true, "A", "B", 0, 0, 24, 0));
        return *trip;
    }
    TestDiagram d;
    // Members are destroyed in reverse order, so trip goes before temp, and temp before the
    // diagram they were built on.
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<TripAnalysis> trip;
};

TEST_F(Statistics, NoRidingChance) {
    TripAnalysis& t = Search({});
    EXPECT_EQ(t.GetTripCount(), 0);
    // Without riding chances the speed statistics give -1 as a mark for "no value", while the time
    // statistics give zero.
    EXPECT_EQ(t.GetMaximumTripChanceSpeed(), -1.0f);
    EXPECT_EQ(t.GetMinimumTripChanceSpeed(), -1.0f);
    EXPECT_EQ(t.GetMeanTripSpeed(), -1.0f);
    EXPECT_EQ(t.GetStandardDeviationTripSpeed(0.0f), -1.0f);
    EXPECT_EQ(t.GetMeanRequiredTime(), TimeSpan::Zero());
    EXPECT_EQ(t.GetMaximumRequiredTime(), TimeSpan::Zero());
}

TEST_F(Statistics, OneRidingChance) {
    TripAnalysis& t = Search({T(6, 0)});
    // An ASSERT, because GetResult(0) below needs a result to exist.
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(t.GetMaximumTripChanceSpan(), TimeSpan::Zero());
    EXPECT_EQ(t.GetMinimumTripChanceSpan(), TimeSpan::Zero());
    EXPECT_EQ(t.GetMeanTripChanceSpan(), TimeSpan::Zero());
    EXPECT_EQ(t.GetStandardDeviationTripChanceSpan(TimeSpan::Zero()), TimeSpan::Zero());
    EXPECT_EQ(t.GetMeanTripChanceSpeed(), -1.0f);
    EXPECT_EQ(t.GetStandardDeviationTripChanceSpeed(0.0f), -1.0f);
    // One chance makes no pair, so there is no interval to measure: the maximum stays at 0 and the
    // minimum at 300, which leaves the minimum above the maximum. The mean is -1 instead.
    EXPECT_EQ(t.GetMaximumTripChanceSpeed(), 0.0f);
    EXPECT_EQ(t.GetMinimumTripChanceSpeed(), 300.0f);
    EXPECT_EQ(t.GetMeanRequiredTime(), TimeSpan(0, 30, 0));
    EXPECT_FLOAT_EQ(t.GetMeanTripSpeed(), 40.0f);
    EXPECT_FLOAT_EQ(t.GetResult(0).GetTripSpeed(), 40.0f);
}

TEST_F(Statistics, TwoRidingChances) {
    TripAnalysis& t = Search({T(6, 0), T(7, 0)});
    ASSERT_EQ(t.GetTripCount(), 2);
    EXPECT_EQ(t.GetMaximumTripChanceSpan(), TimeSpan(1, 0, 0));
    EXPECT_EQ(t.GetMinimumTripChanceSpan(), TimeSpan(1, 0, 0));
    EXPECT_EQ(t.GetMeanTripChanceSpan(), TimeSpan(1, 0, 0));
    // 20 km over half an hour of waiting plus half an hour of riding.
    const float expected = 20.0f / static_cast<float>(1800.0 + 1800.0) * 3600.0f;
    // Compared exactly, so the expected value must round as the result does: the sum of seconds is
    // narrowed to float before the division, then multiplied by 3600.
    EXPECT_EQ(t.GetMeanTripChanceSpeed(), expected);
    EXPECT_EQ(t.GetMaximumTripChanceSpeed(), expected);
    EXPECT_EQ(t.GetMinimumTripChanceSpeed(), expected);
    EXPECT_EQ(t.GetStandardDeviationTripChanceSpeed(t.GetMeanTripChanceSpeed()), 0.0f);
}

// The pair 0:40 to 5:10 gets a zero span and zero speed. Maximum and minimum skip it, but the
// means still divide by both pairs: (0 + 30) / 2 = 15 minutes, from which each pair deviates by
// 15.
TEST_F(Statistics, NightPairHasNoIntervalButCountsInTheMeans) {
    TripAnalysis& t = Search({T(0, 40), T(5, 10), T(5, 40)});
    ASSERT_EQ(t.GetTripCount(), 3);
    EXPECT_EQ(t.GetTripChanceSpan(0), TimeSpan::Zero());
    EXPECT_EQ(t.GetTripChanceSpeed(0), 0.0f);
    EXPECT_EQ(t.GetMaximumTripChanceSpan(), TimeSpan(0, 30, 0));
    EXPECT_EQ(t.GetMinimumTripChanceSpan(), TimeSpan(0, 30, 0));
    EXPECT_EQ(t.GetMeanTripChanceSpan(), TimeSpan(0, 15, 0));
    EXPECT_EQ(t.GetStandardDeviationTripChanceSpan(TimeSpan(0, 15, 0)), TimeSpan(0, 15, 0));
    // The wait is half of the 30-minute interval, 900 s, not half of the 15-minute mean.
    const float speed = 20.0f / static_cast<float>(900.0 + 1800.0) * 3600.0f;
    EXPECT_EQ(t.GetMaximumTripChanceSpeed(), speed);
    EXPECT_EQ(t.GetMinimumTripChanceSpeed(), speed);
    EXPECT_EQ(t.GetMeanTripChanceSpeed(), speed / 2.0f);
}

TEST_F(Statistics, EqualDeparturesGiveAZeroPair) {
    TripAnalysis& t = Search({T(6, 0), T(6, 0), T(6, 20)});
    // Trains leaving together remain separate chances. Their zero interval is left out of the
    // minimum, which is the 20 minutes of the second pair.
    ASSERT_EQ(t.GetTripCount(), 3);
    EXPECT_EQ(t.GetTripChanceSpan(0), TimeSpan::Zero());
    EXPECT_EQ(t.GetTripChanceSpeed(0), 0.0f);
    EXPECT_EQ(t.GetMinimumTripChanceSpan(), TimeSpan(0, 20, 0));
    // Integer division of whole seconds: 1200 / 2.
    EXPECT_EQ(t.GetMeanTripChanceSpan(), TimeSpan(0, 10, 0));
}

TEST_F(Statistics, RequiredTimeAcrossMidnight) {
    // The last second of the day still falls inside a window ending at 24:00.
    TripAnalysis& t = Search({T(23, 59, 59)});
    ASSERT_EQ(t.GetTripCount(), 1);
    // Arrives 0:29:59 on the reference day: a day is added.
    EXPECT_EQ(t.GetResult(0).GetRequiredTime(), TimeSpan(0, 30, 0));
}

TEST(TripChanceScores, SpeedBandsByDistance) {
    struct Case {
        float speed, distance, score;
    };
    // A speed on a limit earns the higher score, and a distance on a limit belongs to the shorter
    // band: 35 km/h is enough for 1.0 at 10 km, while 49.9 km/h gives only 0.9 at 12 km. The "no
    // value" speed of -1 scores 0.
    const std::vector<Case> cases = {
        {16.0f, 12.0f, 0.1f}, {15.9f, 12.0f, 0.0f}, {50.0f, 12.0f, 1.0f}, {49.9f, 12.0f, 0.9f},
        {2.9f, 3.0f, 0.0f},   {3.0f, 3.0f, 0.1f},   {25.0f, 2.0f, 1.0f},  {10.0f, 3.5f, 0.1f},
        {9.99f, 10.0f, 0.0f}, {34.9f, 10.0f, 0.9f}, {35.0f, 10.0f, 1.0f}, {-1.0f, 20.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TripAnalysis::GetScoreOfTripChanceSpeedForDistance(c.speed, c.distance), c.score)
            << c.speed << " km/h over " << c.distance << " km";
}

TEST(TripChanceScores, ConnectionBands) {
    struct Case {
        TimeSpan t;
        float score;
    };
    // Here the limit itself keeps the better score: 3:00 gives 1.0 and one second more 0.9. A
    // negative time scores like the shortest connection.
    const std::vector<Case> cases = {
        {TimeSpan(0, 3, 0), 1.0f},   {TimeSpan(0, 3, 1), 0.9f},  {TimeSpan(1, 0, 0), 0.1f},
        {TimeSpan(1, 0, 1), 0.0f},   {TimeSpan(0, 10, 0), 0.8f}, {TimeSpan(0, 10, 1), 0.7f},
        {TimeSpan(0, -5, 0), 1.0f},  {TimeSpan(0, 50, 1), 0.1f}, {TimeSpan(0, 25, 0), 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TripAnalysis::GetScoreOfConnectionTime(c.t), c.score) << c.t.TotalSeconds() << " s";
}

TEST(TripChanceScores, DistanceFromStationPositions) {
    TestDiagram d;
    d.Line("本線", {{"A", 0}, {"B", 2}, {"C", 12}});
    d.Finish();
    TempChartCoreInterface temp(d.core);
    TripAnalysis t(d.core, temp);
    // The distance ignores direction, so C to A counts as 12 km. No search has to run first.
    EXPECT_EQ(t.GetScoreOfTripChanceSpeed(16.0f, "C", "A"), 0.1f);   // 12 km
    EXPECT_EQ(t.GetScoreOfTripChanceSpeed(16.0f, "A", "B"), 0.8f);   // 2 km
    EXPECT_EQ(t.GetScoreOfTripChanceSpeed(16.0f, "B", "C"), 0.6f);   // 10 km
}

TEST(TripSpeed, SpeedOnABoundIsTheBound) {
    // L1 takes 15 min for the 15 km from B to C: 60 km/h, not 60.000004.
    ChartCoreInterface core;
    ASSERT_TRUE(testing::OpenFixture(core, "boundary_speeds.xml"));
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    TripAnalysis trip(core, temp);
    ASSERT_TRUE(trip.StartAnalysis(true, "B", "C", 0, 0, 24, 0));
    ASSERT_EQ(trip.GetTripCount(), 1);
    // EXPECT_EQ is deliberate: EXPECT_FLOAT_EQ tolerates a few units in the last place and would
    // accept 60.000004.
    EXPECT_EQ(trip.GetResult(0).GetTripSpeed(), 60.0f);
    EXPECT_EQ(trip.GetMeanTripSpeed(), 60.0f);
}

}  // namespace
}  // namespace velmarik
