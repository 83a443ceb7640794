#include "chartcore/operations/automatictraininfo.h"

#include <gtest/gtest.h>

#include "opsfixture.h"

namespace velmarik {
namespace {

using testing::At;
using testing::MakeTrain;
using testing::Row;

constexpr TimeSpan Min(int m) { return TimeSpan(0, m, 0); }

// Six stations A..F, 5 km apart; a local kind "普通" stopping everywhere, 5 minutes between
// stations and 1 minute at each stop, in both directions.
class AutoTrainTest : public ::testing::Test {
protected:
    AutoTrainTest()
        : lines(testing::MainLineOnly(
              {{"A", 0.0f}, {"B", 5.0f}, {"C", 10.0f}, {"D", 15.0f}, {"E", 20.0f}, {"F", 25.0f}})),
          stnNames(AutomaticTrainInfo::GetLineStationNames(lines, 0)),
          stations(lines[0]->GetStationInfo().GetStations()) {
        for (std::size_t i = 0; i + 1 < stnNames.size(); ++i) {
            settings.AddThisTrainItem(true, "普通", stnNames[i], stnNames[i + 1], Min(5), Min(1));
            settings.AddThisTrainItem(false, "普通", stnNames[i + 1], stnNames[i], Min(5), Min(1));
        }
        item.SetID("new");
    }

    AutoTrainOutcome Generate(bool down, const std::string& from, const std::string& to, const std::string& dep,
                              bool crossing, const std::string& kind = "普通") {
        item.SetIsDown(down);
        return settings.AddTimetableItems(down, "", kind, item, trains.GetTrains(true), trains.GetTrains(false),
                                          {from, to}, {At(dep), DateTime::Empty()}, {DateTime::Empty(), DateTime::Empty()},
                                          crossing, stnNames, stations);
    }
    void Existing(const std::string& id, bool down, const std::vector<Row>& rows) {
        trains.AddTrain(down, MakeTrain(id, down, rows, lines));
    }
    // "arrival-departure" per station, "レ" for a passed station.
    std::vector<std::string> Timetable() const {
        std::vector<std::string> out;
        for (const std::string& stn : stnNames) {
            const TimetableItem* e = item.GetTimetableItem(stn);
            if (!e) {
                out.push_back("-");
            } else if (e->IsPassage()) {
                out.push_back("レ");
            } else {
                const auto hm = [](DateTime t) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%d:%02d", t.Hour(), t.Minute());
                    return std::string(buf);
                };
                out.push_back(hm(e->ArrivalTime()) + "-" + hm(e->Time()) + (e->IsOperationalStop() ? "運" : ""));
            }
        }
        return out;
    }

    LineList lines;
    std::vector<std::string> stnNames;
    StationMap stations;
    AutomaticTrainInfo settings;
    TrainInfo trains;
    TrainItem item;
};

using Cells = std::vector<std::string>;

TEST_F(AutoTrainTest, LegQueries) {
    AutomaticTrainItem k("快速");
    k.AddThisTrainItem("A", "C", Min(8), Min(1));
    k.AddThisTrainItem("C", "D", Min(4), Min(2));
    k.AddThisTrainItem("D", "F", Min(7), Min(1));
    EXPECT_EQ(k.GetNextStop(true, "A", stnNames), "C");
    EXPECT_EQ(k.GetNextStop(true, "B", stnNames), "C");  // inside the leg A-C
    EXPECT_EQ(k.GetNextStop(true, "E", stnNames), "F");
    EXPECT_EQ(k.GetNextStop(false, "B", stnNames), "D");  // going up, the first leg start after B
    EXPECT_EQ(k.GetNextStop(true, "Z", stnNames), "");
    EXPECT_TRUE(k.IsValidTimeInfo(true, 0, 5, stnNames));
    EXPECT_TRUE(k.IsValidTimeInfo(true, 0, 3, stnNames));
    EXPECT_FALSE(k.IsValidTimeInfo(true, 0, 4, stnNames));  // passes over E
    EXPECT_EQ(k.GetRequiredTimeBetweenTheseStations(0, 5, stnNames, stations), Min(8 + 1 + 4 + 2 + 7 + 1));
    EXPECT_EQ(k.GetRequiredTimeBetweenTheseStations(0, 2, stnNames, stations), Min(9));
    EXPECT_EQ(k.GetReqTime(true, 2, stnNames, stations), Min(4));
    EXPECT_EQ(k.GetStpTime(2, stnNames), Min(2));
    EXPECT_EQ(k.GetStpTime(1, stnNames), TimeSpan::Zero());

    // A leg that ends where it begins, and legs that lead back, are never valid.
    AutomaticTrainItem loop("x");
    loop.AddThisTrainItem("A", "A", Min(1), Min(1));
    EXPECT_FALSE(loop.IsValidTimeInfo(true, 0, 5, stnNames));
    AutomaticTrainItem back("y");
    back.AddThisTrainItem("A", "C", Min(1), Min(1));
    back.AddThisTrainItem("C", "B", Min(1), Min(1));
    EXPECT_FALSE(back.IsValidTimeInfo(true, 0, 5, stnNames));

    // The later station chosen first: the merged leg runs in the order given, with no stop time.
    k.SetPassage("D", "A", stnNames);
    ASSERT_EQ(k.GetAutoTimes().size(), 2u);
    const AutomaticTimeItem* merged = k.GetAutoTimes().find("D-A");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->ReqTime(), Min(12));
    EXPECT_EQ(merged->StpTime(), TimeSpan::Zero());

    k.SetStpTime("F", Min(3));
    EXPECT_EQ(k.GetAutoTimes().find("D-F")->StpTime(), Min(3));
    k.ClearAllTimeInfoForThisLine({"D", "F"});
    EXPECT_EQ(k.GetAutoTimes().size(), 1u);
}

TEST_F(AutoTrainTest, SettingsQueries) {
    settings.AddTrackItem(AutomaticTrackItem("B", "D", 1));
    settings.AddTrackItem(AutomaticTrackItem("D", "F", 4));
    settings.AddTrackItem(AutomaticTrackItem("A", "Z", 1));  // not on this line
    EXPECT_TRUE(settings.IsSingleTrack(1, 2, stnNames));
    EXPECT_TRUE(settings.IsSingleTrack(2, stnNames));
    EXPECT_FALSE(settings.IsSingleTrack(0, 1, stnNames));
    EXPECT_TRUE(settings.IsDoubleTrack(0, 1, stnNames));
    EXPECT_FALSE(settings.IsDoubleTrack(3, 4, stnNames));  // quadruple: neither
    EXPECT_FALSE(settings.IsSingleTrack(3, 4, stnNames));
    EXPECT_FALSE(settings.IsSingleTrack(0, stnNames));

    settings.SetStationItem(AutomaticStationItem("C", true, false));
    EXPECT_TRUE(settings.GetIsSidingPossible("C"));
    EXPECT_FALSE(settings.GetIsExchangePossible("C"));
    EXPECT_FALSE(settings.GetIsSidingPossible("B"));

    EXPECT_TRUE(settings.IsValidTimeInfo(true, "普通", 0, 5, stnNames));
    EXPECT_TRUE(settings.IsValidTimeInfo(false, "普通", 5, 0, stnNames));
    EXPECT_FALSE(settings.IsValidTimeInfo(true, "急行", 0, 5, stnNames));
    settings.DeleteThisTimeItem(true, "普通", "C", "D");
    EXPECT_FALSE(settings.IsValidTimeInfo(true, "普通", 0, 5, stnNames));
    settings.SetPassage(true, "急行", "A", "C", stnNames);
    EXPECT_EQ(settings.GetAutoTrainItem(true, "急行"), nullptr);

    AutomaticTrainInfo copy;
    copy.CopyAllItems(settings);
    EXPECT_EQ(copy, settings);
    copy.ClearAllTimeInfo();
    EXPECT_TRUE(copy.GetAutoTrainItem(true, "普通")->GetAutoTimes().empty());
    EXPECT_FALSE(settings.GetAutoTrainItem(true, "普通")->GetAutoTimes().empty());
    copy.ClearAllTrackItems();
    EXPECT_TRUE(copy.GetTrackItems().empty() && copy.GetStationItems().empty());

    const std::vector<TrainTypeSetting> kinds{TrainTypeSetting("快速", {}, LineType::NarrowSolid, {})};
    settings.AddThisTrainItem(true, "快速", "A", "F", Min(20), Min(1));
    settings.CleanupUnnecessaryItems(kinds);
    EXPECT_EQ(settings.GetDownTrainItems().size(), 1u);
    EXPECT_TRUE(settings.GetUpTrainItems().empty());
    settings.CleanupUnnecessaryItems(std::vector<TrainTypeSetting>{});
    EXPECT_TRUE(settings.GetDownTrainItems().empty());
    settings.Clear();
    EXPECT_TRUE(settings.GetTrackItems().empty());
    EXPECT_FALSE(settings.AddAutomaticTrain(true, lines));
}

TEST_F(AutoTrainTest, BranchLineStationListIsFramedByJunctions) {
    lines.push_back(testing::MakeLine("支線", {{"P", 0.0f}, {"Q", 3.0f}}));
    lines[1]->SetStartStnName("C");
    EXPECT_EQ(AutomaticTrainInfo::GetLineStationNames(lines, 1), (std::vector<std::string>{"C", "P", "Q"}));
    lines[1]->SetEndStnName("F");
    EXPECT_EQ(AutomaticTrainInfo::GetLineStationNames(lines, 1), (std::vector<std::string>{"C", "P", "Q", "F"}));
    EXPECT_TRUE(AutomaticTrainInfo::GetLineStationNames(lines, 2).empty());
}

TEST_F(AutoTrainTest, WithoutOtherTrainsStopByStop) {
    const AutoTrainOutcome out = Generate(true, "A", "F", "10:00", false);
    EXPECT_TRUE(out.Succeeded());
    EXPECT_TRUE(out.message.empty());
    EXPECT_EQ(Timetable(), (Cells{"10:00-10:00", "10:05-10:06", "10:11-10:12", "10:17-10:18", "10:23-10:24", "10:29-10:30"}));

    item.ClearAllTimeTables();
    EXPECT_TRUE(Generate(false, "E", "B", "8:00", false).Succeeded());
    EXPECT_EQ(Timetable(), (Cells{"-", "8:17-8:18", "8:11-8:12", "8:05-8:06", "8:00-8:00", "-"}));
}

TEST_F(AutoTrainTest, RequiredStopsStretchTheStopTimeOnlyWithoutOtherTrains) {
    const std::vector<std::string> stops{"A", "C", "F"};
    const std::vector<DateTime> dep{At("10:00"), At("10:15"), {}};
    const std::vector<DateTime> arr{{}, At("10:11"), {}};
    item.SetIsDown(true);
    EXPECT_TRUE(settings.AddTimetableItems(true, "", "普通", item, trains.GetTrains(true), trains.GetTrains(false), stops,
                                           dep, arr, false, stnNames, stations).Succeeded());
    EXPECT_EQ(item.GetStopTimeSpan("C"), Min(4));
    EXPECT_EQ(item.GetTime("F"), At("10:33"));

    TrainItem other;
    other.SetIsDown(true);
    EXPECT_TRUE(settings.AddTimetableItems(true, "", "普通", other, trains.GetTrains(true), trains.GetTrains(false),
                                           stops, dep, arr, true, stnNames, stations).Succeeded());
    EXPECT_EQ(other.GetStopTimeSpan("C"), Min(1));

    // Arrival 23:58, departure 00:02: four minutes across midnight.
    TrainItem night;
    night.SetIsDown(true);
    const std::vector<DateTime> ndep{At("23:40"), At("0:02"), {}};
    const std::vector<DateTime> narr{{}, At("23:58"), {}};
    settings.AddTimetableItems(true, "", "普通", night, trains.GetTrains(true), trains.GetTrains(false), stops, ndep,
                               narr, false, stnNames, stations);
    EXPECT_EQ(night.GetStopTimeSpan("C"), Min(4));
}

TEST_F(AutoTrainTest, WalkAcrossMidnightKeepsTimesOfDay) {
    // An existing train that would conflict if times were compared by time of day only.
    Existing("X", true, {{"C", "", "0:04"}, {"D", "0:06", "0:06"}, {"E", "0:08", "0:08"}});
    EXPECT_TRUE(Generate(true, "A", "F", "23:55", true).Succeeded());
    EXPECT_EQ(Timetable(), (Cells{"23:55-23:55", "0:00-0:01", "0:06-0:07", "0:12-0:13", "0:18-0:19", "0:24-0:25"}));
}

TEST_F(AutoTrainTest, PastMidnightTheWalkStillSeesEarlyMorningTrains) {
    // Y leaves B at 0:01 with the times the local would have after midnight: the local, still
    // on the evening's walk, leaves A a minute later and follows it instead of running alongside.
    Existing("Y", true, {{"B", "", "0:01"}, {"C", "0:06", "0:07"}, {"D", "0:12", "0:13"}, {"E", "0:18", "0:19"},
                         {"F", "0:24", "0:24"}});
    const AutoTrainOutcome out = Generate(true, "A", "F", "23:55", true);
    EXPECT_TRUE(out.Succeeded());
    EXPECT_EQ(out.waitCount, 1);
    EXPECT_EQ(Timetable(), (Cells{"23:55-23:56", "0:01-0:02", "0:07-0:08", "0:13-0:14", "0:19-0:20", "0:25-0:26"}));
}

TEST_F(AutoTrainTest, KindWithoutLegsGivesDepartureAndPassages) {
    settings.AddThisTrainItem(true, AutomaticTrainItem("回送"));
    const AutoTrainOutcome out = Generate(true, "B", "E", "9:00", false, "回送");
    EXPECT_EQ(out.result, AutoTrainResult::NoNextStop);
    EXPECT_EQ(out.stationName, "B");
    EXPECT_FALSE(out.message.empty());
    EXPECT_EQ(Timetable(), (Cells{"-", "9:00-9:00", "レ", "レ", "レ", "-"}));
}

TEST_F(AutoTrainTest, SettingsThatCannotReachTheArrivalEndClearly) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> legs;
        bool crossing;
        AutoTrainResult result;
        Cells timetable;
    };
    const Case cases[] = {
        {"passes over the arrival station", {{"A", "C"}, {"C", "E"}}, false, AutoTrainResult::PassedArrival,
         {"10:00-10:00", "レ", "10:05-10:06", "レ", "-", "-"}},
        {"leads back to a station with an entry", {{"A", "C"}, {"C", "B"}}, false,
         AutoTrainResult::StationRevisited, {"10:00-10:00", "10:11-10:12", "10:05-10:06", "レ", "-", "-"}},
        {"same, considering other trains", {{"A", "C"}, {"C", "B"}}, true, AutoTrainResult::StationRevisited,
         {"10:00-10:00", "10:11-10:12", "10:05-10:06", "レ", "-", "-"}},
        {"legs end early", {{"A", "B"}}, true, AutoTrainResult::NoNextStop,
         {"10:00-10:00", "10:05-10:06", "レ", "レ", "-", "-"}},
    };
    for (const Case& c : cases) {
        AutomaticTrainItem kind("k");
        for (const auto& [s, e] : c.legs) kind.AddThisTrainItem(s, e, Min(5), Min(1));
        settings.AddThisTrainItem(true, kind);
        item.ClearAllTimeTables();
        const AutoTrainOutcome out = Generate(true, "A", "D", "10:00", c.crossing, "k");
        EXPECT_EQ(out.result, c.result) << c.what;
        EXPECT_FALSE(out.Succeeded()) << c.what;
        EXPECT_FALSE(out.message.empty()) << c.what;
        EXPECT_EQ(Timetable(), c.timetable) << c.what;
        settings.GetDownTrainItems().pop_back();
    }
}

TEST_F(AutoTrainTest, InvalidInputChangesNothing) {
    EXPECT_EQ(Generate(true, "A", "Z", "10:00", false).result, AutoTrainResult::InvalidInput);
    EXPECT_EQ(Generate(true, "D", "A", "10:00", false).result, AutoTrainResult::InvalidInput);
    EXPECT_EQ(Generate(true, "A", "A", "10:00", false).result, AutoTrainResult::InvalidInput);
    EXPECT_EQ(Generate(true, "A", "D", "", false).result, AutoTrainResult::InvalidInput);
    EXPECT_EQ(item.GetTimetableCount(), 0);
    item.AddThisTimeTableItem("A", 9, 0, 0);
    EXPECT_EQ(Generate(true, "A", "D", "10:00", false).result, AutoTrainResult::InvalidInput);
    EXPECT_EQ(item.GetTimetableCount(), 1);
}

TEST_F(AutoTrainTest, StartInsideALegRunsTheRestOfItByDistanceInBothModes) {
    // The rapid stops at A, C and F; starting at B, halfway along A-C (10 minutes), it needs the
    // remaining 5 minutes to C whether other trains are considered or not.
    AutomaticTrainItem rapid("快速");
    rapid.AddThisTrainItem("A", "C", Min(10), Min(1));
    rapid.AddThisTrainItem("C", "F", Min(12), Min(1));
    settings.AddThisTrainItem(true, rapid);
    const Cells expected{"-", "10:00-10:00", "10:05-10:06", "レ", "レ", "10:18-10:19"};
    for (bool crossing : {false, true}) {
        SCOPED_TRACE(crossing ? "other trains considered" : "other trains not considered");
        item.ClearAllTimeTables();
        EXPECT_TRUE(Generate(true, "B", "F", "10:00", crossing, "快速").Succeeded());
        EXPECT_EQ(Timetable(), expected);
    }
    // A share that is not a whole second is cut to the second, as an entry keeps it: 2 of 3 km.
    lines = testing::MainLineOnly({{"P", 0.0f}, {"Q", 1.0f}, {"R", 3.0f}});
    stnNames = AutomaticTrainInfo::GetLineStationNames(lines, 0);
    stations = lines[0]->GetStationInfo().GetStations();
    settings.AddThisTrainItem(true, "快速", "P", "R", TimeSpan(0, 3, 4), Min(0));
    item.ClearAllTimeTables();
    EXPECT_TRUE(Generate(true, "Q", "R", "10:00", false, "快速").Succeeded());
    EXPECT_EQ(item.GetTime("R"), At("10:02:02"));
}

TEST_F(AutoTrainTest, WaitAcrossMidnightCompletesWithANegativeStopTime) {
    // Single track C-D; the up train U comes into C from D only at 0:31:10, so the local, at C
    // from 22:55:30, waits there over midnight and leaves at 0:31:30: arrival 22:55:30 and a
    // negative stop time, the model's form of a stop across midnight.
    settings.AddTrackItem(AutomaticTrackItem("C", "D", 1));
    settings.SetStationItem(AutomaticStationItem("C", false, true));
    Existing("U", false, {{"D", "", "22:58"}, {"C", "0:31:10", "0:31:10"}});
    const AutoTrainOutcome out = Generate(true, "A", "F", "22:44:30", true);
    ASSERT_TRUE(out.Succeeded()) << out.message;
    EXPECT_EQ(out.waitCount, 1);
    const TimetableItem* atC = item.GetTimetableItem("C");
    ASSERT_NE(atC, nullptr);
    EXPECT_EQ(atC->Time(), At("0:31:30"));
    EXPECT_EQ(atC->StpTime(), -TimeSpan(22, 24, 0));
    EXPECT_EQ(atC->ArrivalTime(), At("22:55:30"));
    EXPECT_EQ(Timetable(), (Cells{"22:44-22:44", "22:49-22:50", "22:55-0:31", "0:36-0:37", "0:42-0:43", "0:48-0:49"}));
}

// An express leaves A at 10:07 and would catch the local up between C and D.
const std::vector<Row> kExpress = {{"A", "", "10:07"},       {"B", "10:10", "10:10"}, {"C", "10:13", "10:13"},
                                   {"D", "10:15", "10:15"}, {"E", "10:17", "10:17"}, {"F", "10:19", "10:19"}};

TEST_F(AutoTrainTest, WaitsAtASidingStationForAnOvertakingTrain) {
    Existing("X", true, kExpress);
    settings.SetStationItem(AutomaticStationItem("C", true, false));
    const AutoTrainOutcome out = Generate(true, "A", "F", "10:00", true);
    EXPECT_TRUE(out.Succeeded());
    EXPECT_EQ(out.waitCount, 1);
    EXPECT_EQ(Timetable(), (Cells{"10:00-10:00", "10:05-10:06", "10:11-10:14", "10:19-10:20", "10:25-10:26", "10:31-10:32"}));

    // Without other trains considered the express is ignored.
    item.ClearAllTimeTables();
    Generate(true, "A", "F", "10:00", false);
    EXPECT_EQ(item.GetTime("C"), At("10:12"));
}

TEST_F(AutoTrainTest, WithoutSidingTheTrainLeavesLater) {
    Existing("X", true, kExpress);
    const AutoTrainOutcome out = Generate(true, "A", "F", "10:00", true);
    EXPECT_TRUE(out.Succeeded());
    // Restart from the departure station after the express: its stop time grows by the delay.
    EXPECT_EQ(item.GetStopTimeSpan("A"), Min(8));
    EXPECT_EQ(Timetable(), (Cells{"10:00-10:08", "10:13-10:14", "10:19-10:20", "10:25-10:26", "10:31-10:32", "10:37-10:38"}));
}

TEST_F(AutoTrainTest, TrainWithTheNewTrainsNumberIsNoConflict) {
    Existing("new", true, kExpress);
    settings.SetStationItem(AutomaticStationItem("C", true, false));
    EXPECT_EQ(Generate(true, "A", "F", "10:00", true).waitCount, 0);
}

TEST_F(AutoTrainTest, WaitsUntilTheOvertakingTrainHasLeft) {
    // The express stands at C for two minutes: the local waiting there restarts a minute after
    // the express leaves, not after it comes in.
    Existing("X", true, {{"A", "", "10:07"}, {"C", "10:13", "10:15"}, {"D", "10:16", "10:16"}});
    settings.SetStationItem(AutomaticStationItem("C", true, false));
    const AutoTrainOutcome out = Generate(true, "A", "F", "10:00", true);
    EXPECT_TRUE(out.Succeeded());
    EXPECT_EQ(out.waitCount, 1);
    EXPECT_EQ(Timetable(), (Cells{"10:00-10:00", "10:05-10:06", "10:11-10:16", "10:21-10:22", "10:27-10:28", "10:33-10:34"}));
}

TEST_F(AutoTrainTest, TrainStandingAheadIsFollowedOutOfTheStation) {
    // The express is already past B, stands at C and leaves just before the local would, then
    // would be caught before D. The local stays at C until a minute after the express has left.
    // With a train of the other direction coming in to C on the single track C-D as well, the
    // same stay at C lets both go first.
    struct Case {
        const char* what;
        bool opposite;
        int waits;
    };
    const Case cases[] = {
        {"same direction only", false, 1},
        {"with an opposite train on single track", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trains = TrainInfo();
        settings.GetTrackItems().clear();
        item = TrainItem();
        item.SetID("new");
        Existing("X", true, {{"B", "10:01", "10:02"}, {"C", "10:03", "10:13"}, {"D", "10:15", "10:15"}});
        settings.SetStationItem(AutomaticStationItem("B", true, false));
        if (c.opposite) {
            // Leaves D before the local would get there and ends at C at 10:14.
            Existing("Y", false, {{"D", "", "10:12:30"}, {"C", "10:14", "10:14"}});
            settings.AddTrackItem(AutomaticTrackItem("C", "D", 1));
        }
        const AutoTrainOutcome out = Generate(true, "A", "F", "10:00", true);
        EXPECT_TRUE(out.Succeeded());
        EXPECT_EQ(out.waitCount, c.waits);
        EXPECT_EQ(Timetable(), (Cells{"10:00-10:00", "10:05-10:06", "10:11-10:14", "10:19-10:20", "10:25-10:26", "10:31-10:32"}));
        EXPECT_EQ(item.GetStopTimeSpan("C"), Min(3));
    }
}

// An up train from F to A that meets the new down train between C and D.
const std::vector<Row> kOpposite = {{"F", "", "10:05"},       {"E", "10:08", "10:08"}, {"D", "10:11", "10:11"},
                                    {"C", "10:14", "10:14"}, {"B", "10:17", "10:17"}, {"A", "10:20", "10:20"}};

TEST_F(AutoTrainTest, CrossesAnOppositeTrainOnSingleTrack) {
    struct Case {
        const char* what;
        int tracks;
        int waits;
        std::string atC;
    };
    const Case cases[] = {
        {"single track: waits at the crossing station", 1, 1, "10:11-10:14"},
        {"double track", 2, 0, "10:11-10:12"},
        {"quadruple track", 4, 0, "10:11-10:12"},
    };
    for (const Case& c : cases) {
        settings.ClearAllTrackItems();
        settings.AddTrackItem(AutomaticTrackItem("A", "F", c.tracks));
        settings.SetStationItem(AutomaticStationItem("C", false, true));
        trains.ClearAllInfo();
        Existing("U", false, kOpposite);
        item.ClearAllTimeTables();
        const AutoTrainOutcome out = Generate(true, "A", "F", "10:00", true);
        EXPECT_TRUE(out.Succeeded()) << c.what;
        EXPECT_EQ(out.waitCount, c.waits) << c.what;
        EXPECT_EQ(Timetable()[2], c.atC) << c.what;
    }
}

TEST_F(AutoTrainTest, UpTrainCrossesAtTheStationBehindIt) {
    // Down train D1 from A meets the new up train from F between D and C; E allows crossing.
    settings.AddTrackItem(AutomaticTrackItem("A", "F", 1));
    settings.SetStationItem(AutomaticStationItem("E", false, true));
    Existing("D1", true,
             {{"A", "", "10:00"}, {"B", "10:03", "10:03"}, {"C", "10:06", "10:06"}, {"D", "10:09", "10:09"},
              {"E", "10:12", "10:12"}, {"F", "10:15", "10:15"}});
    const AutoTrainOutcome out = Generate(false, "F", "A", "10:00", true);
    EXPECT_TRUE(out.Succeeded());
    EXPECT_EQ(out.waitCount, 1);
    // The down train reaches E at 10:12: the new train waits there until then.
    EXPECT_EQ(item.GetTime("E"), At("10:12"));
    EXPECT_TRUE(item.GetTime("D") > At("10:12"));
}

TEST_F(AutoTrainTest, RestartTimes) {
    struct Case {
        bool same;
        std::string seen;
        DateTime restart;
    };
    const Case cases[] = {
        {true, "10:00:00", At("10:01:00")},  {true, "10:00:15", At("10:01:30")},
        {true, "10:00:30", At("10:01:30")},  {true, "10:00:45", At("10:02:00")},
        {true, "10:59:45", At("11:01:00")},  {false, "10:00:00", At("10:00:00")},
        {false, "10:00:10", At("10:00:30")}, {false, "10:00:40", At("10:01:00")},
        {true, "23:59:45", DateTime(2009, 1, 2, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        TrainItem t;
        t.AddThisTimeTableItem("C", At(c.seen).Hour(), At(c.seen).Minute(), At(c.seen).Second());
        AutomaticTrainInfo::CrossedTrains crossed;
        (c.same ? crossed.sameDirection : crossed.oppositeDirection).push_back(&t);
        EXPECT_EQ(AutomaticTrainInfo::GetStartTime(true, "C", crossed), c.restart) << c.seen;
    }

    // The latest time decides; on equal times the later train in the list (opposite after same).
    TrainItem early, late, tie;
    early.AddThisTimeTableItem("C", 9, 0, 0);
    late.AddThisTimeTableItem("C", 10, 0, 0);
    tie.AddThisTimeTableItem("C", 10, 0, 0);
    AutomaticTrainInfo::CrossedTrains crossed;
    crossed.sameDirection = {&late, &early};
    crossed.oppositeDirection = {&tie};
    EXPECT_EQ(AutomaticTrainInfo::GetStartTime(true, "C", crossed), At("10:00"));
    crossed.oppositeDirection.clear();
    EXPECT_EQ(AutomaticTrainInfo::GetStartTime(true, "C", crossed), At("10:01"));
    // Up trains go by departures: arrival 9:58, departure 10:00 at C.
    late.SetStopTime("C", Min(2));
    EXPECT_EQ(AutomaticTrainInfo::GetStartTime(true, "C", crossed), At("9:59"));
    EXPECT_EQ(AutomaticTrainInfo::GetStartTime(false, "C", crossed), At("10:01"));
    EXPECT_TRUE(AutomaticTrainInfo::GetStartTime(true, "B", crossed).IsEmpty());
}

TEST_F(AutoTrainTest, TrainsThatSkipTheWaitingStation) {
    // The express starts at B, so it has no time at A, where the local (with no siding on the way)
    // would wait for it: the local lets it pass at C, where it stands until a minute after.
    Existing("X", true, {{"B", "", "10:10"}, {"C", "10:13", "10:13"}, {"D", "10:15", "10:15"}});
    AutoTrainOutcome out = Generate(true, "A", "F", "10:00", true);
    EXPECT_TRUE(out.Succeeded());
    EXPECT_EQ(Timetable(), (Cells{"10:00-10:00", "10:05-10:06", "10:11-10:14", "10:19-10:20", "10:25-10:26", "10:31-10:32"}));

    // The up train U ends at C, so it never reaches B, the crossing station behind the meeting
    // point on the single track: there is no time to restart by.
    trains = TrainInfo();
    item.ClearAllTimeTables();
    settings.AddTrackItem(AutomaticTrackItem("A", "F", 1));
    settings.SetStationItem(AutomaticStationItem("B", false, true));
    Existing("U", false, {{"E", "", "10:05"}, {"D", "10:09", "10:09"}, {"C", "10:14", "10:14"}});
    out = Generate(true, "A", "F", "10:00", true);
    EXPECT_EQ(out.result, AutoTrainResult::NoRestartTime);
    EXPECT_EQ(out.stationName, "B");
    EXPECT_EQ(out.message, "Bで待ち合わせる列車の時刻が見つからないため、作成を中止しました");
    EXPECT_EQ(item.GetTimetableCount(), 6);
}

}  // namespace
}  // namespace velmarik
