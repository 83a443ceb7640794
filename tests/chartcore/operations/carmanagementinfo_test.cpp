/*
 * Joins small shuttle trains into vehicle rosters and checks the resulting run order, roster
 * numbers and messages. The tests put trains into one shared set, then either seed rosters
 * directly or let two trains be connected, and compare the whole roster list afterwards, because a
 * connect or cut replaces rosters under new numbers. Clean-up tests then change or delete trains
 * and check which connections survive. The last tests drive the command layer, which holds its own
 * rosters and sub-consists and asks a scripted dialog for the user's choices.
 */
#include "chartcore/operations/carmanagementinfo.h"

#include <gtest/gtest.h>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/operations/carmanagementlib.h"
#include "opsfixture.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using testing::AddTrain;
using testing::FakeMessageBox;
using testing::MakeTrain;
using testing::Row;

using Runs = std::vector<std::string>;

class FakeCarDialogs : public CarManagementDialogs {
public:
    std::optional<SubCarAssignment> AssignSubCars(const TrainItem& t1, const TrainItem& t2, const CarManagementInfo&,
                                                  const TrainSplitMergeInfo&) override {
        // The pair is recorded before answering, so a test can tell a cancelled chooser from one
        // that was not opened.
        asked.emplace_back(t1.ID(), t2.ID());
        return answer;
    }
    DialogResult EditTrainSplitMerge(const TrainItem& train, const TrainInfo&, const LineList&, const ExternalFuncLib&,
                                     TrainSplitMergeInfo& copy) override {
        // The copy is changed even when the result will be Cancel. That lets a test see whether
        // the caller discards the edited copy or takes it back.
        copy.AddNewItem(train.ID(), "A", "X");
        return editResult;
    }
    void ViewTrainSplitMerge(const TrainInfo&, const TrainSplitMergeInfo&) override { ++views; }

    std::optional<SubCarAssignment> answer;
    DialogResult editResult = DialogResult::OK;
    std::vector<std::pair<std::string, std::string>> asked;
    int views = 0;
};

// A short line A - X - Y with trains shuttling between A and X.
class RosterTest : public ::testing::Test {
protected:
    // The distances 0, 10 and 20 put A first in the down direction. Shuttles use A and X; Y serves
    // the trains that must miss a shuttle's terminal.
    RosterTest() : lines(testing::MainLineOnly({{"A", 0.0f}, {"X", 10.0f}, {"Y", 20.0f}})) {}

    // Down A -> X or up X -> A, departing at dep and arriving 30 minutes later.
    TrainItem* Shuttle(const std::string& id, bool down, const std::string& dep, const std::string& arr) {
        // The first row has no arrival, and the last has arrival equal to departure, so its stop
        // time is zero. The returned pointer refers to a train owned by the trains member, so it
        // must not be used after that train is deleted.
        std::vector<Row> rows;
        rows.push_back(Row{down ? "A" : "X", "", dep});
        rows.push_back(Row{down ? "X" : "A", arr, arr});
        return AddTrain(trains, MakeTrain(id, down, rows, lines));
    }
    // Trains t0, t1, ... alternating down and up, each fitting after the one before.
    std::vector<TrainItem*> Chain(int count, int firstHour = 6) {
        // Each run starts 40 minutes after the previous one and takes 30, which leaves 10 minutes
        // to turn. With the default hour t0 runs 6:00-6:30 from A, t1 6:40-7:10 from X and t2
        // 7:20-7:50 from A.
        std::vector<TrainItem*> out;
        for (int k = 0; k < count; ++k) {
            const int start = firstHour * 60 + 40 * k;
            const auto hm = [](int minutes) {
                // Minutes are not zero-padded, so 6:00 becomes "6:0". The time parser of the
                // fixture reads plain integers and accepts that.
                return std::to_string(minutes / 60) + ":" + std::to_string(minutes % 60);
            };
            out.push_back(Shuttle("t" + std::to_string(k), k % 2 == 0, hm(start), hm(start + 30)));
        }
        return out;
    }
    // Seeds a roster without any connection check, so the ids may be plain letters with no train
    // behind them. The dictionary is refreshed after the add because the tests then look rosters
    // up by run id.
    void Roster(const std::string& number, Runs runs) {
        CarManagementItem item(number);
        item.SetTrainIDs(std::move(runs));
        info.AddCarManagementItem(std::move(item));
        info.UpdateCarManagementDictionary();
    }
    // Number and runs are copied in list order, so a comparison also pins down where a replaced
    // roster ends up in the list.
    std::vector<std::pair<std::string, Runs>> Rosters() const {
        std::vector<std::pair<std::string, Runs>> out;
        for (const auto& r : info.GetCarManagementItems()) out.emplace_back(r.CarMgmtNumber(), r.GetTrainIDs());
        return out;
    }

    LineList lines;
    TrainInfo trains;
    TrainSplitMergeInfo splitmerge;
    // Starts empty for each test, as do the trains and messages, so automatic numbering begins at
    // 1.
    CarManagementInfo info;
    FakeMessageBox messages;
};

// A1 reaches X at 10:00 and B1 leaves it at 10:10. The two -1 arguments stand for whole trains
// rather than sub-consists. Passing the pair in reverse must give the same run order, since the
// times decide it and not the order of selection.
TEST_F(RosterTest, TurnBackGivesOneRosterInEitherOrder) {
    TrainItem* a = Shuttle("A1", true, "9:00", "10:00");
    TrainItem* b = Shuttle("B1", false, "10:10", "10:40");
    ASSERT_TRUE(info.AddCarManagementInfo({a, b}, -1, -1, splitmerge, messages));
    const std::vector<std::pair<std::string, Runs>> expected = {{"[車両運用1]", {"A1", "B1"}}};
    EXPECT_EQ(Rosters(), expected);
    EXPECT_TRUE(messages.shown.empty());

    CarManagementInfo reversed;
    ASSERT_TRUE(reversed.AddCarManagementInfo({b, a}, -1, -1, splitmerge, messages));
    EXPECT_EQ(reversed.GetCarManagementItems()[0].GetTrainIDs(), (Runs{"A1", "B1"}));
    EXPECT_EQ(reversed.GetNextTrainID("A1"), "B1");
    // The last run of a roster has no successor, which is reported as an empty id.
    EXPECT_EQ(reversed.GetNextTrainID("B1"), "");
}

TEST_F(RosterTest, ConnectionTestCases) {
    TrainItem* downToX = Shuttle("d1", true, "9:00", "9:30");
    TrainItem* downFromX = AddTrain(trains, MakeTrain("d2", true, {{"X", "", "9:40"}, {"Y", "10:00", "10:00"}}, lines));
    TrainItem* upFromY = AddTrain(trains, MakeTrain("u1", false, {{"Y", "", "9:40"}, {"X", "10:00", "10:00"}}, lines));
    TrainItem* downAtoX = Shuttle("d3", true, "10:00", "10:30");
    TrainItem* upEarly = Shuttle("u2", false, "8:00", "8:40");
    TrainItem* throughEnd = Shuttle("d4", true, "9:00", "9:30");
    // Although d4 ends at X like d1, this flag takes away its terminal there, so d2 starting at X
    // can't connect to it.
    throughEnd->SetToOther_End(true);

    struct Case {
        const char* what;
        TrainItem* t1;
        TrainItem* t2;
        CarTurnConnectionType expected;
    };
    // The direction of the trains selects the failure. Opposite directions without a common
    // turning point give NoTurnStation, and the same direction without end meeting start gives
    // NoConnectionStation. A null train is answered with NotInTime instead of being dereferenced.
    const Case cases[] = {
        {"down then down at X", downToX, downFromX, CarTurnConnectionType::Connected},
        {"later train first", downFromX, downToX, CarTurnConnectionType::Connected},
        {"down ends X, up starts Y", downToX, upFromY, CarTurnConnectionType::NoTurnStation},
        {"two down trains A->X", downToX, downAtoX, CarTurnConnectionType::NoConnectionStation},
        {"turn back at A too early", upEarly, downToX, CarTurnConnectionType::Connected},
        {"through-running end is no terminal", throughEnd, downFromX, CarTurnConnectionType::NoConnectionStation},
        {"same train", downToX, downToX, CarTurnConnectionType::SameTrain},
        {"missing train", downToX, nullptr, CarTurnConnectionType::NotInTime},
    };
    for (const Case& c : cases) EXPECT_EQ(info.IsConnected(c.t1, c.t2, -1, -1, splitmerge), c.expected) << c.what;

    // Overlapping in time: d1 runs 9:00-9:30 at X, u3 leaves X at 9:20.
    TrainItem* overlap = Shuttle("u3", false, "9:20", "9:50");
    // Neither order works: u3 leaves X ten minutes before d1 gets there, and u3 reaches A at 9:50,
    // long after d1 left at 9:00. The departure of 9:00 is not taken as one on the next day.
    EXPECT_EQ(info.IsConnected(downToX, overlap, -1, -1, splitmerge), CarTurnConnectionType::NotInTime);
}

// Five attempts fail but three messages are expected. Choosing the same train twice or a single
// train is refused silently, while the other three attempts each report their own reason, in the
// order of the calls.
TEST_F(RosterTest, FailuresShowTheirMessages) {
    TrainItem* downToX = Shuttle("d1", true, "9:00", "9:30");
    TrainItem* upFromY = AddTrain(trains, MakeTrain("u1", false, {{"Y", "", "9:40"}, {"X", "10:00", "10:00"}}, lines));
    TrainItem* downAtoX = Shuttle("d3", true, "10:00", "10:30");
    TrainItem* overlap = Shuttle("u3", false, "9:20", "9:50");

    EXPECT_FALSE(info.AddCarManagementInfo({downToX, upFromY}, -1, -1, splitmerge, messages));
    EXPECT_FALSE(info.AddCarManagementInfo({downToX, downAtoX}, -1, -1, splitmerge, messages));
    EXPECT_FALSE(info.AddCarManagementInfo({downToX, overlap}, -1, -1, splitmerge, messages));
    EXPECT_FALSE(info.AddCarManagementInfo({downToX, downToX}, -1, -1, splitmerge, messages));
    EXPECT_FALSE(info.AddCarManagementInfo({downToX}, -1, -1, splitmerge, messages));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"折り返し駅が発見できません", "接続駅が発見できません",
                                                          "時間的に正しく接続していない列車は選択できません"}));
    for (const auto& m : messages.shown) {
        EXPECT_EQ(m.caption, "エラー");
        EXPECT_EQ(m.icon, MessageIcon::Error);
    }
    // A refused connect must not leave a partial roster behind.
    EXPECT_TRUE(info.GetCarManagementItems().empty());
}

// Runs shortly after midnight carry small clock times but belong after the late evening runs. Each
// pair is passed with its later run first, except for the direct check, so an ordering by plain
// clock time or by selection would be noticed.
TEST_F(RosterTest, MidnightConnectionsAndOrdering) {
    // Arrives 23:50, the next run leaves at 00:20.
    TrainItem* late = Shuttle("L", true, "23:20", "23:50");
    TrainItem* after = Shuttle("M", false, "0:20", "0:50");
    ASSERT_EQ(info.IsConnected(late, after, -1, -1, splitmerge), CarTurnConnectionType::Connected);
    ASSERT_TRUE(info.AddCarManagementInfo({after, late}, -1, -1, splitmerge, messages));
    EXPECT_EQ(info.GetCarManagementItems()[0].GetTrainIDs(), (Runs{"L", "M"}));

    // 01:00-01:30 and 23:00-23:40: the early run belongs to the following day, so it comes last.
    CarManagementInfo other;
    // By the clock alone N could come first, since it reaches X at 1:30 and E leaves there at
    // 23:00. The expected connection is at A, where E arrives at 23:40 and N leaves at 1:00.
    TrainItem* night = Shuttle("N", true, "1:00", "1:30");
    TrainItem* evening = Shuttle("E", false, "23:00", "23:40");
    ASSERT_TRUE(other.AddCarManagementInfo({night, evening}, -1, -1, splitmerge, messages));
    EXPECT_EQ(other.GetCarManagementItems()[0].GetTrainIDs(), (Runs{"E", "N"}));

    // Both after midnight and before two: ordered as times of the same following day.
    CarManagementInfo third;
    TrainItem* n1 = Shuttle("P", true, "0:10", "0:40");
    TrainItem* n2 = Shuttle("Q", false, "1:10", "1:40");
    ASSERT_TRUE(third.AddCarManagementInfo({n2, n1}, -1, -1, splitmerge, messages));
    EXPECT_EQ(third.GetCarManagementItems()[0].GetTrainIDs(), (Runs{"P", "Q"}));
}

// Giving t1 a new successor takes away its old one. The roster is cut behind t1, the tail t2 gets
// number 2, and the head joined with C gets number 3, so number 1 disappears.
TEST_F(RosterTest, ConnectingToAMiddleRunSplitsTheRoster) {
    const auto t = Chain(3);
    // Roster [t0, t1, t2]; a fresh down train C leaves A after t1 has come back there at 7:10.
    Roster("[車両運用1]", {"t0", "t1", "t2"});
    TrainItem* c = Shuttle("C", true, "7:30", "8:00");
    ASSERT_TRUE(info.AddCarManagementInfo({c, t[1]}, -1, -1, splitmerge, messages));
    const std::vector<std::pair<std::string, Runs>> expected = {{"[車両運用2]", {"t2"}},
                                                               {"[車両運用3]", {"t0", "t1", "C"}}};
    EXPECT_EQ(Rosters(), expected);

    // The clean-up that follows a connect drops the single run.
    info.ClearUnneccessaryInfo(trains.GetTrains(true), trains.GetTrains(false), splitmerge);
    EXPECT_EQ(Rosters(), (std::vector<std::pair<std::string, Runs>>{{"[車両運用3]", {"t0", "t1", "C"}}}));
    EXPECT_EQ(info.FindCarManagementItem("t2"), nullptr);
}

// The earlier run t1 keeps what precedes it and the later run t5 keeps what follows it. The pieces
// cut off are t4 and t2, numbered 3 and 4, and the joined roster t0, t1, t5, t6 takes 5. Later
// numbers count on from the highest one in use, which was 2.
TEST_F(RosterTest, SpliceCutsBothRostersWithConsecutiveNumbers) {
    const auto t = Chain(8);
    Roster("[車両運用1]", {"t0", "t1", "t2"});
    Roster("[車両運用2]", {"t4", "t5", "t6"});
    // The later run is passed first. Both trains run from X to A and so share no turning point,
    // which is why the test calls this method directly instead of the one that reports connection
    // errors.
    ASSERT_EQ(info.AddCarConnectionInfo(*t[5], *t[1], -1, -1, splitmerge), CarConnectionOutcome::Spliced);
    const std::vector<std::pair<std::string, Runs>> expected = {
        {"[車両運用3]", {"t4"}}, {"[車両運用4]", {"t2"}}, {"[車両運用5]", {"t0", "t1", "t5", "t6"}}};
    EXPECT_EQ(Rosters(), expected);
    // Lookup by run id must follow the move to the new rosters, as the old numbers are gone.
    EXPECT_EQ(info.FindCarManagementItem("t6")->CarMgmtNumber(), "[車両運用5]");
    EXPECT_EQ(info.FindCarManagementItem("t2")->CarMgmtNumber(), "[車両運用4]");
}

// Linking t0 to t3 would skip t1 and t2 inside one roster. The times alone allow it, as t0 reaches
// X at 6:30 and t3 leaves there at 8:00, so the refusal comes from the roster and not from the
// connection check. The roster must stay whole and one error is shown.
TEST_F(RosterTest, BothRunsInOneRosterAreRefused) {
    const auto t = Chain(4);
    Roster("[車両運用1]", {"t0", "t1", "t2", "t3"});
    // t0 and t3 turn back at A in time, but lie in the same roster two runs apart.
    ASSERT_EQ(info.IsConnected(t[0], t[3], -1, -1, splitmerge), CarTurnConnectionType::Connected);
    EXPECT_FALSE(info.AddCarManagementInfo({t[0], t[3]}, -1, -1, splitmerge, messages));
    EXPECT_EQ(Rosters(), (std::vector<std::pair<std::string, Runs>>{{"[車両運用1]", {"t0", "t1", "t2", "t3"}}}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().caption, "エラー");
}

TEST_F(RosterTest, NoOrderConnectsNothing) {
    // Both runs turn back at A, but t2 has no time at its travel start: no order holds.
    TrainItem* up = Shuttle("u", false, "6:00", "6:30");
    TrainItem* down = Shuttle("d", true, "7:00", "7:30");
    // With its 7:00 departure, d would follow u, which reaches A at 6:30. Emptying that time
    // removes the basis for an order, and the outcome is NoOrder with no roster created.
    down->GetTimetableItem("A")->SetTime(DateTime::Empty());
    EXPECT_EQ(info.AddCarConnectionInfo(*up, *down, -1, -1, splitmerge), CarConnectionOutcome::NoOrder);
    EXPECT_TRUE(info.GetCarManagementItems().empty());
}

// A cut needs the two ids next to each other in the given order. Pieces left with one run are
// dropped: cutting a from b in a, b, c leaves b, c, and cutting a roster of two leaves nothing.
// The reversed pair c, b matches nothing.
TEST_F(RosterTest, CuttingRosters) {
    struct Case {
        Runs runs;
        std::string p, n;
        std::vector<Runs> after;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, "b", "c", {{"a", "b"}, {"c", "d"}}},
        {{"a", "b", "c"}, "a", "b", {{"b", "c"}}},
        {{"a", "b", "c"}, "b", "c", {{"a", "b"}}},
        {{"a", "b"}, "a", "b", {}},
        // A pair that does not occur in the roster keeps it whole.
        {{"a", "b", "c"}, "x", "b", {{"a", "b", "c"}}},
        {{"a", "b", "c"}, "c", "b", {{"a", "b", "c"}}},
        {{"a", "b", "c"}, "a", "zz", {{"a", "b", "c"}}},
    };
    for (const Case& c : cases) {
        CarManagementInfo rosters;
        CarManagementItem item("[車両運用1]");
        item.SetTrainIDs(c.runs);
        rosters.AddCarManagementItem(item);
        rosters.UpdateCarManagementDictionary();
        rosters.DeleteCarConnectionInfo(c.p, c.n);
        std::vector<Runs> after;
        for (const auto& r : rosters.GetCarManagementItems()) after.push_back(r.GetTrainIDs());
        EXPECT_EQ(after, c.after) << c.p << "|" << c.n;
        // The dictionary was last refreshed by the test before the cut, so these lookups show that
        // the cut itself keeps it in step with the remaining runs.
        for (const auto& r : c.after)
            for (const auto& id : r) EXPECT_NE(rosters.FindCarManagementItem(id), nullptr) << id;
    }
}

TEST_F(RosterTest, VanishedTrainsAndSubConsistsLeaveTheRosters) {
    const auto t = Chain(3);
    Roster("[車両運用1]", {"t0", "t1", "t2"});
    // Without t1, its neighbours t0 and t2 are not joined across the gap. Each would stand alone,
    // so the whole roster goes.
    trains.DeleteThisTrain(t[1]);
    info.ClearUnneccessaryInfo(trains.GetTrains(true), trains.GetTrains(false), splitmerge);
    EXPECT_TRUE(info.GetCarManagementItems().empty());

    // t0 has two sub-consists: its third no longer exists, the second does.
    splitmerge.AddNewItem("t0", "A", "X");
    splitmerge.AddNewItem("t0", "A", "X");
    Roster("[車両運用2]", {"t0付3", "t2"});
    Roster("[車両運用3]", {"t0付2", "t2", "t0"});
    info.ClearUnneccessaryInfo(trains.GetTrains(true), trains.GetTrains(false), splitmerge);
    EXPECT_EQ(Rosters(), (std::vector<std::pair<std::string, Runs>>{{"[車両運用3]", {"t0付2", "t2", "t0"}}}));
}

// The clean-up rechecks connections of the trains it is given. With unchanged times nothing is
// cut, so the first call must keep the roster.
TEST_F(RosterTest, CleanupCutsConnectionsThatNoLongerHold) {
    const auto t = Chain(3);
    Roster("[車両運用1]", {"t0", "t1", "t2"});
    info.CleanupUnnecessaryInfo(trains, {t[1]}, splitmerge);
    EXPECT_EQ(info.GetCarManagementItems().size(), 1u);

    // t1 now arrives at A after t2 leaves there.
    t[1]->SetTimeDown(1, 0, 0);
    info.CleanupUnnecessaryInfo(trains, {t[1]}, splitmerge);
    EXPECT_EQ(Rosters(), (std::vector<std::pair<std::string, Runs>>{{"[車両運用2]", {"t0", "t1"}}}));
}

// The next number is one above the highest number in the bracketed form. Free names, a negative
// number and a non-number are passed over, so 7 leads to 8, and gaps such as 3 to 6 are not
// filled.
TEST_F(RosterTest, NewNumbersAndDeletion) {
    EXPECT_EQ(info.GetNewCarManagementItemNumber(), "[車両運用1]");
    Roster("[車両運用2]", {"a", "b"});
    Roster("朝の運用", {"c", "d"});
    Roster("[車両運用7]", {"e", "f"});
    Roster("[車両運用-9]", {"g", "h"});
    Roster("[車両運用x]", {"i", "j"});
    EXPECT_EQ(info.GetNewCarManagementItemNumber(), "[車両運用8]");
    // The index counts from 0, so this renames the roster numbered 7. Blanks around the number are
    // tolerated, hence 13 next.
    info.ModifyManagementNumber(2, "[車両運用 12 ]");
    EXPECT_EQ(info.GetNewCarManagementItemNumber(), "[車両運用13]");

    Roster("[車両運用2]", {"k", "l"});
    // Two rosters now share this number. Deletion removes the first one with runs a and b, and
    // leaves the one with k and l.
    info.DeleteCarManagementInfo("[車両運用2]");
    EXPECT_EQ(info.GetCarManagementNumbers(),
              (std::vector<std::string>{"朝の運用", "[車両運用 12 ]", "[車両運用-9]", "[車両運用x]", "[車両運用2]"}));
    EXPECT_EQ(info.FindCarManagementItem("a"), nullptr);
    EXPECT_EQ(info.FindCarManagementItem("k")->CarMgmtNumber(), "[車両運用2]");
    // Five rosters remain, so index 9 is out of range. It yields an empty text or a null pointer
    // instead of failing.
    EXPECT_EQ(info.GetCarManagementNumber(9), "");
    EXPECT_EQ(info.GetTrainIDs(9), nullptr);

    CarManagementInfo copy;
    // The links between runs are usable at once, without refreshing the dictionary of the copy.
    copy.CopyAllInfo(info);
    EXPECT_EQ(copy.GetCarManagementNumbers(), info.GetCarManagementNumbers());
    EXPECT_EQ(copy.GetNextTrainID("k"), "l");
}

// Neither A1 nor B1 has sub-consists at first, so they connect without a question. Repeating the
// pair, even in reverse, is refused with an information message and not an error.
TEST_F(RosterTest, ConnectCommandAsksForConsistsAndRefusesRepeats) {
    CarManagementLib lib;
    FakeCarDialogs dialogs;
    TrainItem* a = Shuttle("A1", true, "9:00", "10:00");
    TrainItem* b = Shuttle("B1", false, "10:10", "10:40");
    ASSERT_TRUE(lib.AddCarManagementInfo({a, b}, messages, dialogs));
    EXPECT_TRUE(dialogs.asked.empty());

    EXPECT_FALSE(lib.AddCarManagementInfo({b, a}, messages, dialogs));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "すでに接続済みです");
    EXPECT_EQ(messages.Last().caption, "確認");
    EXPECT_EQ(messages.Last().icon, MessageIcon::Information);

    // With sub-consists the chooser decides; Cancel does nothing.
    lib.TrnSplitMergeInfo().AddNewItem("C1", "A", "X");
    TrainItem* c = Shuttle("C1", true, "11:00", "11:30");
    EXPECT_FALSE(lib.AddCarManagementInfo({b, c}, messages, dialogs));
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(lib.CarMgmtInfo().GetCarManagementItems().size(), 1u);

    // The two indices belong to the trains in the order passed. Here -1 takes B1 as a whole and 0
    // takes the first sub-consist of C1, whose run id is C1付1 because the suffix counts from 1.
    dialogs.answer = SubCarAssignment{-1, 0};
    ASSERT_TRUE(lib.AddCarManagementInfo({b, c}, messages, dialogs));
    EXPECT_EQ(lib.CarMgmtInfo().GetCarManagementItems().back().GetTrainIDs(), (Runs{"A1", "B1", "C1付1"}));
    EXPECT_EQ(lib.CarMgmtInfo().GetStartStnName(c, 0, lib.TrnSplitMergeInfo()), "A");
}

// A sub-consist depends on the stations between which it runs. While A and X both exist the roster
// stays. Once X is missing from the list, the entry of t0 is removed, and its run is then dropped
// by the roster clean-up, which leaves t1 alone.
TEST_F(RosterTest, LibCleanupDropsSubConsistsOfRemovedStations) {
    CarManagementLib lib;
    const auto t = Chain(2);
    lib.TrnSplitMergeInfo().AddNewItem("t0", "A", "X");
    CarManagementItem item("[車両運用1]");
    item.SetTrainIDs({"t0付1", "t1"});
    lib.CarMgmtInfo().AddCarManagementItem(item);
    lib.CarMgmtInfo().UpdateCarManagementDictionary();

    lib.CleanupUnnecessaryInfo(trains, true, std::optional<std::vector<int>>{{0, 7}}, {"A", "X", "Y"});
    EXPECT_EQ(lib.CarMgmtInfo().GetCarManagementItems().size(), 1u);
    // X is gone: the sub-consist loses its entry, and the clean-up of vanished runs drops it.
    lib.CleanupUnnecessaryInfo(trains, true, std::nullopt, {"A", "Y"});
    // The count 0 means that the train is still known but has no entries, unlike -1 for a train
    // without any record.
    EXPECT_EQ(lib.TrnSplitMergeInfo().GetItemCount("t0"), 0);
    lib.CarMgmtInfo().ClearUnneccessaryInfo(trains.GetTrains(true), trains.GetTrains(false), lib.TrnSplitMergeInfo());
    EXPECT_TRUE(lib.CarMgmtInfo().GetCarManagementItems().empty());
}

// The fake adds an entry both times, so the counts show what is kept: still -1 after Cancel and 1
// after OK.
TEST_F(RosterTest, SplitMergeEditorTakesBackOnlyOnOK) {
    CarManagementLib lib;
    FakeCarDialogs dialogs;
    TrainItem* a = Shuttle("A1", true, "9:00", "10:00");
    ExternalFuncLib funcLib;
    dialogs.editResult = DialogResult::Cancel;
    EXPECT_EQ(lib.OnModifyTrainSplitMergeInfo(*a, trains, lines, funcLib, dialogs), DialogResult::Cancel);
    EXPECT_EQ(lib.TrnSplitMergeInfo().GetItemCount("A1"), -1);
    dialogs.editResult = DialogResult::OK;
    EXPECT_EQ(lib.OnModifyTrainSplitMergeInfo(*a, trains, lines, funcLib, dialogs), DialogResult::OK);
    EXPECT_EQ(lib.TrnSplitMergeInfo().GetItemCount("A1"), 1);
    lib.ViewTrainSplitMerge(trains, dialogs);
    EXPECT_EQ(dialogs.views, 1);
}

}  // namespace
}  // namespace velmarik
