#include "tempchartcore/tempchartcoreinterface.h"

#include <gtest/gtest.h>

#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using namespace testdiagram;

// A local waiting at B for an express, and a later local that a passenger can change to at B.
struct Facade : ::testing::Test {
    TestDiagram d;
    TrainItem* local = nullptr;
    TrainItem* express = nullptr;
    TrainItem* later = nullptr;
    void SetUp() override {
        d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
        local = &d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 12)), At("C", T(10, 17))});
        express = &d.Train(true, "E", {At("A", T(10, 3)), At("C", T(10, 9))});
        later = &d.Train(true, "M", {At("A", T(10, 20)), At("B", T(10, 25)), At("C", T(10, 30))});
        d.Finish();
    }
};

TEST_F(Facade, AnswersNothingBeforeInitialisation) {
    TempChartCoreInterface temp(d.core);
    std::pmr::vector<TrainItem*> calculated;
    EXPECT_TRUE(temp.GetSidingTrains(true, "B", "L", d.Names(), d.Stations()).empty());
    EXPECT_FALSE(temp.GetSidingStationNames(*local).has_value());
    EXPECT_EQ(temp.GetNearestTrain(*express, calculated, "B", d.Names(), d.Stations()), nullptr);
}

TEST_F(Facade, InitialisationBuildsBothParts) {
    TempChartCoreInterface temp(d.core);
    temp.InitializeTempChartCore();
    EXPECT_EQ(IDs(temp.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())), std::vector<std::string>{"E"});
    std::pmr::vector<TrainItem*> calculated;
    // The express passes B at 10:06; the local leaves at 10:12.
    EXPECT_EQ(temp.GetNearestTrain(*express, calculated, "B", d.Names(), d.Stations()), local);
    EXPECT_TRUE(temp.IsPossibleToCross(*local, *express));
    EXPECT_FALSE(temp.IsPossibleToCross(*express, *later));
}

TEST_F(Facade, UpdateRebuildsTheWholeDepartureIndex) {
    TempChartCoreInterface temp(d.core);
    temp.UpdateTempChartCoreForThisTrain(*express);
    // The express reaches B at 10:06; with the local already taken, the later local (never
    // updated itself) is the next departure.
    std::pmr::vector<TrainItem*> calculated{local};
    EXPECT_EQ(temp.GetNearestTrain(*express, calculated, "B", d.Names(), d.Stations()), later);
    EXPECT_EQ(IDs(temp.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())), std::vector<std::string>{"E"});

    TempChartCoreInterface byIndex(d.core);
    byIndex.UpdateTempChartCoreForThisTrain(true, 2);
    std::pmr::vector<TrainItem*> none;
    EXPECT_EQ(byIndex.GetNearestTrain(*express, none, "B", d.Names(), d.Stations()), local);

    TempChartCoreInterface bySet(d.core);
    bySet.UpdateTempChartCoreForTheseTrains({local});
    std::pmr::vector<TrainItem*> none2;
    EXPECT_EQ(IDs(bySet.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())), std::vector<std::string>{"E"});
    EXPECT_EQ(bySet.GetNearestTrain(*express, none2, "B", d.Names(), d.Stations()), local);
}

}  // namespace
}  // namespace velmarik
