/*
 * Builds a one-line diagram in memory and checks which trains are counted as beginning or ending
 * at one station, and how those rows are written as CSV. The helper makes trains from bare station
 * and time pairs; the test adds them after the stations, then sets up their start and stop
 * information before counting.
 */
#include "chartcore/exchange/traincount.h"

#include <gtest/gtest.h>

#include "chartcore/facade/chartcoreinterface.h"

using namespace velmarik;

namespace {

// Stations left out of times get no timetable entry, so a train that passes one by has nothing
// there. The last constructor argument is the direction and has to agree with the list the train
// is added to.
std::unique_ptr<TrainItem> Train(const std::string& id, bool down, std::vector<std::pair<std::string, DateTime>> times) {
    auto t = std::make_unique<TrainItem>(id, "", 0, PowerType::ElectricPower, TransportationType::PassengerType, 1,
                                         OperationDateType::EverydayOperation, false, false, false, false, false, down);
    for (auto& [s, tm] : times) t->AddThisTimeTableItem(s, tm.Hour(), tm.Minute(), tm.Second());
    return t;
}

}  // namespace

TEST(TrainCount, ListsTrainsBeginningAndEndingAtTheStation) {
    ChartCoreInterface core;
    auto& st = core.GetLineInfoList()[0]->GetStationInfo();
    for (auto [n, d] : {std::pair{"A", 0.0f}, {"B", 3.0f}, {"C", 7.0f}})
        st.AddStation(StationItem(n, d, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    core.GetTmpStationInfoMgmt().UpdateAllValues(core.GetLineInfoList());
    TrainInfo& trains = core.GetTrainInfo();
    trains.AddTrain(true, Train("1", true, {{"B", DateTime::OnReferenceDay(6, 0, 30)}, {"C", DateTime::OnReferenceDay(6, 9, 0)}}));
    auto through = Train("3", true, {{"B", DateTime::OnReferenceDay(7, 0, 0)}, {"C", DateTime::OnReferenceDay(7, 9, 0)}});
    // Set before the move below, after which through no longer holds the train. This flag alone
    // turns the row from Begin into FromOtherLine.
    through->SetToOther_Begin(true);
    trains.AddTrain(true, std::move(through));
    // Runs from A to C with no time at B, so it must not appear in the count for B.
    trains.AddTrain(true, Train("5", true, {{"A", DateTime::OnReferenceDay(8, 0, 0)}, {"C", DateTime::OnReferenceDay(8, 9, 0)}}));
    trains.AddTrain(false, Train("2", false, {{"C", DateTime::OnReferenceDay(9, 0, 0)}, {"B", DateTime::OnReferenceDay(9, 5, 15)}}));
    trains.SetupStartStopStationsInfo(core.GetLineInfoList());

    const auto rows = TrainCount(core).Count(0, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].type, BeginEndType::Begin);
    EXPECT_EQ(rows[1].type, BeginEndType::FromOtherLine);
    EXPECT_EQ(rows[2].trainID, "2");
    EXPECT_EQ(rows[2].type, BeginEndType::End);
    EXPECT_EQ(rows[2].number, 3);
    // Seven fields a row: a beginning at 6:00:30 fills the fourth as 0600-30, an end the fifth, a
    // beginning from another line the sixth. The last row has no line break.
    EXPECT_EQ(TrainCount::ToCsv(rows),
              "1,1,急行,0600-30,,,\r\n"
              "2,3,急行,,,0700-00,\r\n"
              "3,2,急行,,0905-15,,");
    // A station index past the three stations, or a line index past the single line, gives no
    // rows.
    EXPECT_TRUE(TrainCount(core).Count(0, 7).empty());
    EXPECT_TRUE(TrainCount(core).Count(4, 0).empty());
}
