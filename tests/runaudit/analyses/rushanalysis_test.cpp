// The rush analyses: the rural high-school windows and scores, the urban bands, slowdown rates
// and score tables.
#include <gtest/gtest.h>

#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::Stop;
using testdiagram::T;
using testdiagram::TestDiagram;

constexpr TimeSpan Min(int m) { return TimeSpan(0, m, 0); }

class RuralRush : public ::testing::Test {
protected:
    void SetUp() override { d.Line("本線", {{"P0", 0}, {"P1", 5}, {"P2", 10}, {"P3", 15}}); }
    // An up train arriving at P0 at the given time, or a down train leaving it.
    TrainItem& Up(const std::string& id, DateTime arr) {
        return d.Train(false, id, {At("P2", arr - Min(20)), At("P1", arr - Min(10)), At("P0", arr)});
    }
    TrainItem& Down(const std::string& id, DateTime dpt) {
        return d.Train(true, id, {At("P0", dpt), At("P1", dpt + Min(10)), At("P2", dpt + Min(20))});
    }
    TestDiagram d;
};

TEST_F(RuralRush, FirstStationWindowsAndScores) {
    Up("u0729", T(7, 29, 59));
    Up("u0730", T(7, 30));
    Up("u0750", T(7, 50));
    Up("u0801", T(8, 1));
    Up("exp", T(7, 45)).SetType(1);
    Up("frt", T(7, 46)).SetTrptType(TransportationType::FreightType);
    Down("d1530", T(15, 30));
    Down("d1555", T(15, 55));
    Down("d1601", T(16, 1));
    d.Finish();
    RuralRushAnalysis rural(d.core);
    rural.StartAnalysis({"P0"}, {T(8, 0)}, {T(15, 30)});
    EXPECT_EQ(rural.GetHighSchoolStationNames(), (std::vector<std::string>{"P0"}));
    EXPECT_EQ(rural.GetMorningResultCount(false, "P0"), 2);
    EXPECT_EQ(rural.GetMorningResultTrainID(false, "P0", 0), "u0730");
    EXPECT_EQ(rural.GetMorningResultTrainID(false, "P0", 1), "u0750");
    EXPECT_EQ(rural.GetMorningResultTime(false, "P0", 1), T(7, 50));
    EXPECT_EQ(rural.GetMorningResultTrainID(false, "P0", 2), "");
    EXPECT_EQ(rural.GetMorningResultTime(false, "P0", 2), DateTime::Empty());
    // The first station: no down trains in the morning, no up trains in the afternoon.
    EXPECT_EQ(rural.GetMorningResultCount(true, "P0"), 0);
    EXPECT_EQ(rural.GetEveningResultCount(false, "P0"), 0);
    EXPECT_EQ(rural.GetEveningResultCount(true, "P0"), 2);
    EXPECT_EQ(rural.GetEveningResultTrainID(true, "P0", 0), "d1530");
    EXPECT_FLOAT_EQ(rural.GetScore(true, false, "P0"), (0.5f + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(rural.GetScore(false, true, "P0"), (1.0f + 0.5f) / 2.0f);
    EXPECT_EQ(rural.GetScore(true, true, "P0"), 0.0f);
    EXPECT_FLOAT_EQ(rural.GetFinalScore(), 0.375f);
    // Names that are not among the results.
    EXPECT_EQ(rural.GetMorningResultCount(true, "P2"), -1);
    EXPECT_EQ(rural.GetTargetMorningTime("P2"), DateTime::Empty());
    EXPECT_EQ(rural.GetTargetMorningTime("P0"), T(8, 0));
    EXPECT_EQ(rural.GetMorningResultTrainID(true, "P2", 0), "");
}

TEST_F(RuralRush, MiddleStationBothDirectionsAndStartingTrains) {
    d.Train(true, "d", {At("P0", T(7, 30)), Stop("P1", T(7, 40), T(7, 41))});
    d.Train(true, "starts", {At("P1", T(7, 45)), At("P3", T(8, 0))});
    d.Train(false, "u", {At("P3", T(7, 30)), At("P1", T(7, 55))});
    d.Train(false, "ends", {At("P2", T(15, 20)), At("P1", T(15, 35))});
    d.Train(false, "u2", {At("P2", T(15, 30)), Stop("P1", T(15, 39), T(15, 40)), At("P0", T(15, 50))});
    d.Finish();
    RuralRushAnalysis rural(d.core);
    rural.StartAnalysis({"P1"}, {T(8, 0)}, {T(15, 30)});
    EXPECT_EQ(rural.GetMorningResultCount(true, "P1"), 1);
    EXPECT_EQ(rural.GetMorningResultTime(true, "P1", 0), T(7, 40));
    EXPECT_EQ(rural.GetMorningResultCount(false, "P1"), 1);
    EXPECT_EQ(rural.GetEveningResultCount(true, "P1"), 0);
    ASSERT_EQ(rural.GetEveningResultCount(false, "P1"), 1);
    EXPECT_EQ(rural.GetEveningResultTrainID(false, "P1", 0), "u2");
    EXPECT_EQ(rural.GetEveningResultTime(false, "P1", 0), T(15, 40));
    EXPECT_FLOAT_EQ(rural.GetScore(true, true, "P1"), 0.7f);  // 20 minutes before
    EXPECT_FLOAT_EQ(rural.GetScore(true, false, "P1"), 1.0f);
    EXPECT_FLOAT_EQ(rural.GetScore(false, false, "P1"), 1.0f);
}

TEST_F(RuralRush, LastStationDownInTheMorningUpInTheAfternoon) {
    // The last station: the morning down and the afternoon up trains count.
    d.Train(true, "dm", {At("P2", T(7, 40)), At("P3", T(7, 50))});
    d.Train(false, "ua", {At("P3", T(15, 40)), At("P2", T(15, 50))});
    d.Finish();
    RuralRushAnalysis rural(d.core);
    rural.StartAnalysis({"P3"}, {T(8, 0)}, {T(15, 30)});
    EXPECT_EQ(rural.GetMorningResultCount(true, "P3"), 1);
    EXPECT_EQ(rural.GetMorningResultCount(false, "P3"), 0);
    EXPECT_EQ(rural.GetEveningResultCount(true, "P3"), 0);
    EXPECT_EQ(rural.GetEveningResultCount(false, "P3"), 1);
    EXPECT_FLOAT_EQ(rural.GetFinalScore(), (1.0f + 0.0f + 0.0f + 1.0f) / 4.0f);

    // No station given: score 0 rather than an undefined mean.
    RuralRushAnalysis none(d.core);
    none.StartAnalysis({}, {}, {});
    EXPECT_TRUE(none.GetHighSchoolStationNames().empty());
    EXPECT_EQ(none.GetFinalScore(), 0.0f);
}

TEST(UrbanRushScores, Tables) {
    const std::vector<std::pair<TimeSpan, float>> spans = {
        {TimeSpan(0, 10, 0), 0.2f}, {TimeSpan(0, 10, 1), 0.0f}, {TimeSpan(0, 6, 0), 1.0f},
        {TimeSpan(0, 6, 1), 0.8f},  {TimeSpan(0, 9, 0), 0.4f},  {TimeSpan::Zero(), 1.0f}};
    for (auto [s, score] : spans) EXPECT_EQ(UrbanRushAnalysis::GetScoreOfTripChanceSpan(s), score);
    const std::vector<std::pair<float, float>> ratios = {
        {50.0f, 0.2f}, {49.9f, 0.0f}, {90.0f, 1.0f}, {89.9f, 0.8f}, {-1.0f, 0.0f}, {140.0f, 1.0f}};
    for (auto [r, score] : ratios) EXPECT_EQ(UrbanRushAnalysis::GetScoreOfSpeedDownRatio(r, 3), score);
}

// A, B, C on the main line, central station C, and a dead-end branch station X1 off B that no
// route joins to C.
class UrbanRush : public ::testing::Test {
protected:
    void SetUp() override {
        d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}});
        d.Line("Br", {{"X1", 2}}, "B", 0.0f);
        for (DateTime arr : {T(7, 30), T(7, 45), T(8, 0), T(8, 15), T(8, 30)})
            d.Train(true, "m" + std::to_string(arr.Hour() * 100 + arr.Minute()),
                    {At("A", arr - Min(20)), At("B", arr - Min(10)), At("C", arr)});
        for (DateTime dpt : {T(10, 0), T(18, 0), T(18, 30), T(19, 0), T(19, 1)})
            d.Train(false, "u" + std::to_string(dpt.Hour() * 100 + dpt.Minute()),
                    {At("C", dpt), At("B", dpt + Min(10)), At("A", dpt + Min(20))});
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
    }
    TestDiagram d;
    std::unique_ptr<TempChartCoreInterface> temp;
};

TEST_F(UrbanRush, BandsSlowdownAndSums) {
    UrbanRushAnalysis urban(2, T(7, 30), T(8, 30), T(18, 0), T(19, 0), d.core, *temp);
    urban.StartAnalysis();
    // Morning towards C on the arrival basis, both band ends included.
    EXPECT_EQ(urban.GetTripCount(true, 0), 5);
    EXPECT_EQ(urban.GetMaximumTripChanceSpan(true, 1), Min(15));
    EXPECT_EQ(urban.GetMeanTripChanceSpan(true, 1), Min(15));
    // Evening from C, 18:00 to 19:00 inclusive.
    EXPECT_EQ(urban.GetTripCount(false, 1), 3);
    EXPECT_EQ(urban.GetMinimumTripChanceSpan(false, 1), Min(30));
    // One daytime riding chance: no daytime mean speed, no slowdown rate.
    EXPECT_EQ(urban.DaytimeInfo().GetTripCount(1), 1);
    EXPECT_EQ(urban.DaytimeInfo().GetMeanTripChanceSpeed(1), -1.0f);
    EXPECT_EQ(urban.GetSpeedDownRatio(false, 1), -1.0f);
    // The station no route joins: counts 0, zero spans, speed -1.
    EXPECT_EQ(urban.GetTripCount(true, 3), 0);
    EXPECT_EQ(urban.GetTripCount(false, 3), 0);
    EXPECT_EQ(urban.DaytimeInfo().GetTripCount(3), 0);
    EXPECT_EQ(urban.GetMeanTripChanceSpeed(false, 3), -1.0f);
    EXPECT_EQ(urban.GetMaximumTripChanceSpan(false, 3), TimeSpan::Zero());
    // The central station has no entry at all.
    EXPECT_EQ(urban.GetTripCount(true, 2), -1);
    EXPECT_EQ(urban.GetAppropriateResultCount(true), 2);
    EXPECT_EQ(urban.GetAppropriateResultCount(false), 2);
    // 15- and 30-minute intervals score 0; no slowdown rate scores 0.
    EXPECT_EQ(urban.GetTotalScoreOfTripChanceSpan(true), 0.0f);
    EXPECT_EQ(urban.GetTotalScoreOfSpeedDownRatio(false), 0.0f);
    // Mean riding-chance speed of the morning from B: 5 km over 7.5 + 10 minutes.
    const float speed = 5.0f / static_cast<float>(450.0 + 600.0) * 3600.0f;
    EXPECT_FLOAT_EQ(urban.GetMeanTripChanceSpeed(true, 1), speed);
    EXPECT_EQ(urban.GetScoreOfTripChanceSpeed(speed, "B"), 0.6f);  // 5 km from C
}

TEST_F(UrbanRush, SlowdownRateAgainstTheDaytime) {
    for (DateTime dpt : {T(10, 30), T(11, 0)})
        d.Train(false, "day" + std::to_string(dpt.Hour() * 100 + dpt.Minute()),
                {At("C", dpt), At("B", dpt + Min(10)), At("A", dpt + Min(20))});
    d.Finish();
    temp->InitializeTempChartCore();
    UrbanRushAnalysis urban(2, T(7, 30), T(8, 30), T(18, 0), T(19, 0), d.core, *temp);
    urban.StartAnalysis();
    const float day = urban.DaytimeInfo().GetMeanTripChanceSpeed(0);
    const float evening = urban.GetMeanTripChanceSpeed(false, 0);
    ASSERT_GT(day, 0.0f);
    EXPECT_FLOAT_EQ(urban.GetSpeedDownRatio(false, 0), evening / day * 100.0f);
    // Daytime and evening both every 30 minutes: no slowdown.
    EXPECT_FLOAT_EQ(urban.GetSpeedDownRatio(false, 0), 100.0f);
}

}  // namespace
}  // namespace velmarik
