// The express train analysis: stop counts, the all-stops section, stop ratio and scheduled speed,
// and their score tables in single precision.
#include "runaudit/analyses/specialrunaudit.h"

#include <cmath>
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::Pass;
using testdiagram::T;
using testdiagram::TestDiagram;

std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("S" + std::to_string(i));
    return names;
}

// A train over the 20 stations S0 to S19, covering 60 km from 6:00 to 7:20. The tests vary just
// the number of stops and the all-stops section.
SpecialRunAuditItem Item(int stops, std::optional<std::vector<std::string>> allstops) {
    return SpecialRunAuditItem("1", "S0", "S19", Names(20), stops, std::move(allstops), T(6, 0), T(7, 20), 0.0f,
                               60.0f);
}

TEST(SpecialRunAuditItemTest, StopRatioInSinglePrecision) {
    const SpecialRunAuditItem six = Item(6, std::nullopt);
    // In single precision 6 / 20 is about 0.30000001, just above the double 0.30, and it scores
    // 0.9. Likewise 14 / 20 comes out just below 0.70. Computing the ratio in double would move
    // such values to the other side of a bound or onto it.
    EXPECT_EQ(six.GetStopRatio(), 6.0f / 20.0f);
    EXPECT_GT(static_cast<double>(six.GetStopRatio()), 0.30);
    EXPECT_EQ(SpecialRunAudit::GetScoreOfStopRatio(six.GetStopRatio()), 0.9f);
    const SpecialRunAuditItem fourteen = Item(14, std::nullopt);
    EXPECT_LT(static_cast<double>(fourteen.GetStopRatio()), 0.70);
    EXPECT_EQ(SpecialRunAudit::GetScoreOfStopRatio(fourteen.GetStopRatio()), 0.2f);
    // An all-stops section of 8 stations is left out: (14 - 8) / (20 - 8).
    const SpecialRunAuditItem section = Item(14, std::vector<std::string>{"S5", "S12"});
    // Both ends count: S5 to S12 is 12 - 5 + 1 = 8 stations.
    EXPECT_EQ(section.GetAllStopCount(), 8);
    EXPECT_EQ(section.GetStopRatio(), 0.5f);
    EXPECT_EQ(SpecialRunAudit::GetScoreOfStopRatio(section.GetStopRatio()), 0.5f);
    // A section whose stations are not on the route counts nothing.
    EXPECT_EQ(Item(14, std::vector<std::string>{"S12", "S5"}).GetAllStopCount(), 0);
    EXPECT_EQ(section.GetTripDistance(), 60.0f);
}

TEST(SpecialRunAuditScores, Tables) {
    const std::vector<std::pair<float, float>> ratios = {
        {0.76f, 0.0f}, {0.75f, 0.1f}, {0.5f, 0.5f}, {0.29f, 1.0f}, {0.0f, 1.0f}, {NAN, 1.0f}};
    // A higher share of stops scores lower, and 0.75 still belongs to the 0.1 band while 0.76 gets
    // nothing. NAN compares false with every bound and is expected to end at 1.0.
    for (auto [r, s] : ratios) EXPECT_EQ(SpecialRunAudit::GetScoreOfStopRatio(r), s) << r;
    const std::vector<std::pair<float, float>> speeds = {
        {40.0f, 0.0f},  {40.1f, 0.1f}, {45.0f, 0.2f},  {45.1f, 0.3f},  {70.0f, 0.75f},
        {90.0f, 0.85f}, {110.0f, 0.95f}, {110.1f, 1.0f}, {NAN, 1.0f}};
    // A band includes its upper bound: 45.0 scores 0.2 and 45.1 already 0.3.
    for (auto [v, s] : speeds) EXPECT_EQ(SpecialRunAudit::GetScoreOfTrainSpeed(v), s) << v;
}

// Ten stations 0..45 km; kinds 普通, 急行, 特急 by default.
class SpecialRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::pair<std::string, float>> stations;
        for (int i = 0; i < 10; ++i) stations.emplace_back("S" + std::to_string(i), 5.0f * static_cast<float>(i));
        d.Line("本線", stations);
    }
    // Each test adds its trains and calls Finish before it builds the audit on d.core.
    TestDiagram d;
};

TEST_F(SpecialRun, OnlyLocalTrainsGiveEmptyKindEntries) {
    // The train keeps kind 0, the local one, which gets no entry. Kinds 1 and 2 have entries
    // without trains, hence two results but a total of 0.
    d.Train(true, "1", {At("S0", T(6, 0)), At("S9", T(7, 0))});
    d.Finish();
    SpecialRunAudit audit(d.core, d.core.ExFuncLib());
    audit.StartAnalysis();
    EXPECT_EQ(audit.GetResultCount(), 2);
    EXPECT_EQ(audit.GetTotalResultCount(), 0);
    EXPECT_EQ(audit.GetTrainIDCount(1), 0);
    // Kind 3 does not exist and gives -1, unlike kind 1, which exists and counts 0 trains.
    EXPECT_EQ(audit.GetTrainIDCount(3), -1);
    EXPECT_FALSE(audit.GetTrainIDs(0).has_value());
    EXPECT_EQ(audit.GetStopRatio(1, "1"), -1.0f);
    // The mean over no trains is not a number, whereas asking for one unknown train gives -1.
    EXPECT_TRUE(std::isnan(audit.GetMeanStopRatio(1)));
}

TEST_F(SpecialRun, ExpressTrainMeasures) {
    // Up express from S9 to S0 stopping at S9, S5, S0; passes the others. 45 km in 1 hour.
    std::vector<testdiagram::Call> calls;
    // The train runs from S9 down to S0, six minutes a station: S5 is reached at 8:00 + 4 * 6 min
    // = 8:24.
    for (int i = 9; i >= 0; --i) {
        const DateTime t = T(8, 0) + TimeSpan(0, (9 - i) * 6, 0);
        const std::string n = "S" + std::to_string(i);
        calls.push_back(i == 9 || i == 5 || i == 0 ? At(n, t) : Pass(n, t));
    }
    // The loop put S0 at 8:54. Replacing that call with 9:00 makes the trip exactly one hour, so
    // 45 km gives 45 km/h.
    calls.back() = At("S0", T(9, 0));
    TrainItem& x = d.Train(false, "X1", calls);
    x.SetType(1);
    TrainItem& all = d.Train(true, "L", {At("S0", T(6, 0)), At("S1", T(6, 5)), At("S2", T(6, 10)),
                                         At("S3", T(6, 15)), At("S4", T(6, 20)), Pass("S5", T(6, 25)),
                                         At("S6", T(6, 30)), At("S7", T(6, 35)), At("S8", T(6, 40)),
                                         At("S9", T(6, 45))});
    // A kind of its own keeps this train out of kind 1, whose mean speed is then that of X1 alone.
    all.SetType(2);
    d.Finish();
    SpecialRunAudit audit(d.core, d.core.ExFuncLib());
    audit.StartAnalysis();
    EXPECT_EQ(audit.GetTotalResultCount(), 2);
    EXPECT_EQ(audit.GetStopCount(1, "X1"), 3);
    EXPECT_EQ(audit.GetAllStopCount(1, "X1"), 0);
    // Three stops among ten stations, with no all-stops section to take off either number.
    EXPECT_EQ(audit.GetStopRatio(1, "X1"), 0.3f);
    EXPECT_EQ(audit.GetDepartureTime(1, "X1"), T(8, 0));
    EXPECT_EQ(audit.GetArrivalTime(1, "X1"), T(9, 0));
    EXPECT_FLOAT_EQ(audit.GetTripDistance(1, "X1"), 45.0f);
    EXPECT_FLOAT_EQ(audit.GetTrainSpeed(1, "X1"), 45.0f);
    EXPECT_FLOAT_EQ(audit.GetMeanTrainSpeed(1), 45.0f);
    // S0..S4 stop everywhere: a section of five stations; (9 - 5) / (10 - 5).
    const SpecialRunAuditInfo* kind2 = audit.GetResult(2);
    ASSERT_NE(kind2, nullptr);
    // The section is held as its two end stations. Passing S5 closes the run that began at S0, and
    // the later stops S6 to S9 do not extend it.
    EXPECT_EQ(kind2->Items()[0].AllStopNames(), (std::vector<std::string>{"S0", "S4"}));
    EXPECT_EQ(audit.GetAllStopCount(2, "L"), 5);
    EXPECT_EQ(audit.GetStopCount(2, "L"), 9);
    EXPECT_EQ(audit.GetStopRatio(2, "L"), 4.0f / 5.0f);
}

TEST_F(SpecialRun, SectionIntoTheLastFourStationsIsNotFound) {
    TrainItem& t = d.Train(true, "X", {At("S0", T(6, 0)), Pass("S1", T(6, 5)), Pass("S2", T(6, 10)),
                                       Pass("S3", T(6, 15)), At("S4", T(6, 20)), At("S5", T(6, 25)),
                                       At("S6", T(6, 30)), At("S7", T(6, 35)), At("S8", T(6, 40)),
                                       At("S9", T(6, 45))});
    t.SetType(1);
    d.Finish();
    SpecialRunAudit audit(d.core, d.core.ExFuncLib());
    audit.StartAnalysis();
    // The train stops at all stations from S4 to its last one, six in a row, but no passed station
    // closes that run before the last four stations, so it is not taken as a section.
    EXPECT_EQ(audit.GetAllStopCount(1, "X"), 0);
    // No section is an absent value, not an empty list.
    EXPECT_FALSE(audit.GetResult(1)->Items()[0].AllStopNames().has_value());
}

TEST_F(SpecialRun, AllStopsSectionMustEndBeforeTheLastFourStations) {
    // Stops everywhere from S0 except at one station: the section ends before it only when that
    // station still lies in the walk (index below 10 - 4).
    struct Case {
        int passed;
        int allstops;
    };
    // Passing S5 closes the run S0 to S4, five stations. Passing S4 closes S0 to S3, four
    // stations. Passing S6 comes too late, since 6 is not below 10 - 4, and the count stays 0.
    for (const Case c : {Case{5, 5}, Case{6, 0}, Case{4, 4}}) {
        // A new diagram for each case, so that the trains and stations of the case before do not
        // remain in it.
        TestDiagram t;
        std::vector<std::pair<std::string, float>> stations;
        std::vector<testdiagram::Call> calls;
        for (int i = 0; i < 10; ++i) {
            const std::string n = "S" + std::to_string(i);
            stations.emplace_back(n, 5.0f * static_cast<float>(i));
            const DateTime at = T(6, 0) + TimeSpan(0, 5 * i, 0);
            calls.push_back(i == c.passed ? Pass(n, at) : At(n, at));
        }
        t.Line("本線", stations);
        t.Train(true, "X", calls).SetType(1);
        t.Finish();
        SpecialRunAudit audit(t.core, t.core.ExFuncLib());
        audit.StartAnalysis();
        EXPECT_EQ(audit.GetAllStopCount(1, "X"), c.allstops) << "passing S" << c.passed;
    }
}

TEST(SpecialRunSpeed, SixtyKilometresInEightyMinutes) {
    // 45 km/h scores 0.2; a freight train of the kind is analysed as well.
    TestDiagram d;
    d.Line("本線", {{"A", 0}, {"B", 30}, {"C", 60}});
    d.Train(true, "F", {At("A", T(6, 0)), Pass("B", T(6, 40)), At("C", T(7, 20))}, TransportationType::FreightType)
        .SetType(1);
    d.Finish();
    SpecialRunAudit audit(d.core, d.core.ExFuncLib());
    audit.StartAnalysis();
    ASSERT_TRUE(audit.Contains(1, "F"));
    // 60 km in 4800 s is 60 / 4800 * 3600 = 45 km/h. The comparison is exact because 45 is the
    // upper bound of its band, and a result slightly above it would score 0.3.
    EXPECT_EQ(audit.GetTrainSpeed(1, "F"), 45.0f);
    EXPECT_EQ(SpecialRunAudit::GetScoreOfTrainSpeed(audit.GetTrainSpeed(1, "F")), 0.2f);
    // The first and last stations count as stops; B is passed and does not.
    EXPECT_EQ(audit.GetStopCount(1, "F"), 2);
    EXPECT_FALSE(audit.Contains(2, "F"));
}

TEST(SpecialRunBranch, TrainFromTheJunctionHasTheWholeBranchAsItsRoute) {
    TestDiagram d;
    d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}});
    d.Line("Br", {{"X1", 2}, {"X2", 4}, {"X3", 6}, {"X4", 8}}, "B", 0.0f);
    d.Train(true, "b", {At("B", T(6, 0)), At("X1", T(6, 5)), Pass("X2", T(6, 8)), Pass("X3", T(6, 11)),
                        At("X4", T(6, 14))})
        .SetType(1);
    d.Finish();
    SpecialRunAudit audit(d.core, d.core.ExFuncLib());
    audit.StartAnalysis();
    ASSERT_TRUE(audit.Contains(1, "b"));
    // The route starts at the junction B, without A, and includes the passed stations X2 and X3,
    // so the stop ratio is 3 stops out of 5 stations.
    EXPECT_EQ(audit.GetResult(1)->Items()[0].StnNames(), (std::vector<std::string>{"B", "X1", "X2", "X3", "X4"}));
    EXPECT_EQ(audit.GetStopRatio(1, "b"), 3.0f / 5.0f);
}

TEST(SpecialRunSpeed, SpeedOnABandsBoundIsTheBound) {
    // 2.5 km in 150 s and 15 km in 15 min are 60 km/h exactly and score 0.6, not 0.7.
    ChartCoreInterface core;
    ASSERT_TRUE(testing::OpenFixture(core, "boundary_speeds.xml"));
    SpecialRunAudit audit(core, core.ExFuncLib());
    audit.StartAnalysis();
    for (const char* id : {"E1", "E2"}) {
        // Exact equality is needed here: a rounding error of one float step above 60 would lift
        // the score from 0.6 to 0.7.
        EXPECT_EQ(audit.GetTrainSpeed(1, id), 60.0f) << id;
        EXPECT_EQ(SpecialRunAudit::GetScoreOfTrainSpeed(audit.GetTrainSpeed(1, id)), 0.6f) << id;
    }
    EXPECT_EQ(audit.GetMeanTrainSpeed(1), 60.0f);
}

TEST_F(SpecialRun, OneKindOnlyGivesNoEntries) {
    // Replacing the list with a single kind leaves just kind 0, which gets no entry. Kind 1 is
    // then unknown and its mean speed is -1, not the NaN of a kind that has an entry but no
    // trains.
    d.core.dgSetting().UpdateTrainTypeSetting(std::vector<TrainTypeSetting>{TrainTypeSetting()});
    d.Train(true, "1", {At("S0", T(6, 0)), At("S9", T(7, 0))});
    d.Finish();
    SpecialRunAudit audit(d.core, d.core.ExFuncLib());
    audit.StartAnalysis();
    EXPECT_EQ(audit.GetResultCount(), 0);
    EXPECT_EQ(audit.GetTrainIDCount(1), -1);
    EXPECT_EQ(audit.GetMeanTrainSpeed(1), -1.0f);
}

}  // namespace
}  // namespace velmarik
