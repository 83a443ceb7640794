/*
 * Checks the container that keeps the down and up trains of a diagram in two separate ordered
 * lists, most calls taking a direction flag and an index. The first group of tests works on the
 * lists directly: editing, lookup, reordering, renumbering, and repeated copies of a train at a
 * fixed interval. The second group drives the same lists through a fake grid, where a cell's
 * column selects the train, and a fake message box that records what was shown and supplies the
 * answer. Results are mostly compared as sequences of train numbers, built by the IDs helper.
 */
#include "chartcore/model/traininfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/fakes.h"

namespace velmarik {
namespace {

using testing::FakeGrid;
using testing::FakeMessageBox;

DateTime T(int h, int m, int s = 0) { return DateTime::OnReferenceDay(h, m, s); }

// Power, transport, type and operation date are set away from the values a newly added train gets,
// so a copy that lost one of them would show. Of the through-service flags, ToOther_Begin and
// ToOther_End_Reverse are on.
std::unique_ptr<TrainItem> Train(const std::string& id, bool down = true, const std::string& name = "",
                                 int namenum = 0) {
    auto t = std::make_unique<TrainItem>(id, name, namenum, PowerType::DieselPower, TransportationType::FreightType,
                                         2, OperationDateType::SeasonOperation, true, false, false, true, false,
                                         down);
    return t;
}

// Trains numbered as given in one direction.
TrainInfo WithTrains(const std::vector<std::string>& ids, bool down = true) {
    TrainInfo info;
    // The direction goes in twice, once to choose the list and once into the train itself; the two
    // have to agree for lookups that read IsDown.
    for (const auto& id : ids) info.AddTrain(down, Train(id, down));
    return info;
}

std::vector<std::string> IDs(const TrainInfo& info, bool down) {
    std::vector<std::string> ids;
    for (const auto& t : info.GetTrains(down)) ids.push_back(t->ID());
    return ids;
}

// A grid of one station row and the given number of train columns.
FakeGrid GridFor(int trains) { return FakeGrid::ForStations({{"A"}, {"B"}}, trains); }

// Both stations have no arrival row, so a time entered for either of them is a single departure
// time.
LineList OneLine() {
    LineList lines;
    auto line = std::make_unique<LineInfo>();
    line->SetIsMainLine(true);
    line->GetStationInfo().AddStation(
        StationItem("A", 0.0f, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    line->GetStationInfo().AddStation(
        StationItem("B", 5.0f, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    lines.push_back(std::move(line));
    return lines;
}

TEST(TrainInfoTest, ListOperations) {
    TrainInfo info = WithTrains({"1", "2", "3"});
    info.AddTrain(false, Train("U1", false));
    EXPECT_EQ(info.GetTrainCount(true), 3);
    EXPECT_EQ(info.GetTrainCount(false), 1);
    EXPECT_EQ(info.GetTrain(true, 3), nullptr);
    EXPECT_EQ(info.GetTrain(true, -1), nullptr);
    // This raw pointer is used again after the insert and the removals below. It stays valid
    // because the list owns its trains through unique_ptr, so shifting elements does not move the
    // train.
    TrainItem* second = info.GetTrain(true, 1);
    EXPECT_EQ(info.GetTrainID(true, second), 1);
    EXPECT_EQ(info.GetTrainID(false, second), -1);

    info.InsertTrain(true, 0, Train("0"));
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"0", "1", "2", "3"}));
    info.RemoveTrain(true, 3);
    info.RemoveTrain(true, 9);  // outside: nothing
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"0", "1", "2"}));

    // No direction is passed, so the call has to find the list holding the train by itself: first
    // the up list here, then the down list.
    info.DeleteThisTrain(info.GetTrain(false, 0));
    EXPECT_EQ(info.GetTrainCount(false), 0);
    info.DeleteThisTrain(second);
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"0", "1"}));

    info.ClearAllInfo();
    EXPECT_EQ(info.GetTrainCount(true), 0);
}

TEST(TrainInfoTest, ExchangeAndMoveStayInsideTheList) {
    TrainInfo info = WithTrains({"a", "b", "c"});
    info.ExchangeTheseTrains(true, 0, 2);
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"c", "b", "a"}));
    // One bad index of the pair is enough to leave the list as it is, whichever side it is on.
    info.ExchangeTheseTrains(true, -1, 1);
    info.ExchangeTheseTrains(true, 2, 3);
    info.ExchangeTheseTrains(true, 5, 0);
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"c", "b", "a"}));

    info.MoveTrain(true, 1, true);  // towards the front
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "c", "a"}));
    // Index 1 is now c, not b: the index names a position, so it has to be read against the list
    // as the previous move left it.
    info.MoveTrain(true, 1, false);  // towards the back
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "a", "c"}));
    // Moving the first train forward or the last one back does nothing; the order does not wrap
    // round.
    info.MoveTrain(true, 0, true);
    info.MoveTrain(true, 2, false);
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(TrainInfoTest, LookupsByNumberSearchUpListFirst) {
    TrainInfo info = WithTrains({"D1", "X"});
    info.AddTrain(false, Train("U1", false));
    info.AddTrain(false, Train("X", false));
    // X exists in both directions, and the result being an up train shows which list is searched
    // first.
    ASSERT_NE(info.FindTrain("X"), nullptr);
    EXPECT_FALSE(info.FindTrain("X")->IsDown());
    EXPECT_EQ(info.FindTrain("nothing"), nullptr);
    EXPECT_TRUE(info.IsExistedThisTrainID("D1"));
    EXPECT_TRUE(info.IsExistedThisTrainID("U1"));
    // Numbers are compared with case: D1 exists, d1 does not.
    EXPECT_FALSE(info.IsExistedThisTrainID("d1"));
    // Up numbers come before down numbers, and the X held by both lists is reported twice.
    EXPECT_EQ(info.GetTrainIDs(), (std::vector<std::string>{"U1", "X", "D1", "X"}));
}

TEST(TrainInfoTest, NewTrainNameTakesTheLargestNumberPlusOne) {
    EXPECT_EQ(TrainInfo().GetNewTrainName(), "列車[1]");

    // Down contributes 1 and up contributes 7, so the next is 8. A non-numeric part and a missing
    // closing bracket are passed over.
    TrainInfo info = WithTrains({"列車[1]", "列車[x]", "101M", "列車[3"});
    info.AddTrain(false, Train("列車[7]", false));
    EXPECT_EQ(info.GetNewTrainName(), "列車[8]");

    // Gaps are not reused; other numbers of that shape do not count.
    TrainInfo other = WithTrains({"列車[40]", "列車[]", "列車[2]x", "x列車[99]"});
    // 40 is the largest number that counts. Were the text allowed to start in the middle, the 99
    // would count too and the result would be 100.
    EXPECT_EQ(other.GetNewTrainName(), "列車[41]");
}

TEST(TrainInfoTest, MaximumNameNumberOfOneDirection) {
    TrainInfo info;
    info.AddTrain(true, Train("1", true, "あずさ", 3));
    info.AddTrain(true, Train("2", true, "あずさ", 9));
    info.AddTrain(true, Train("3", true, "かいじ", 21));
    info.AddTrain(false, Train("4", false, "あずさ", 33));
    // Down trains of this name have 3 and 9. The 21 belongs to another name and the 33 to the
    // other direction, so neither counts.
    EXPECT_EQ(info.GetMaximumTrainNameNum(true, "あずさ"), 9);
    EXPECT_EQ(info.GetMaximumTrainNameNum(false, "あずさ"), 33);
    // -1 means that no train in this direction has the name, which keeps it apart from a number of
    // 0.
    EXPECT_EQ(info.GetMaximumTrainNameNum(true, "ひだ"), -1);
}

TEST(TrainInfoTest, ReorderingRefillsThePositionsOfTheNamedTrains) {
    struct Case {
        std::vector<int> order;
        std::vector<std::string> expected;
    };
    // The positions of the listed trains are filled again in the order given. For {4, 1} positions
    // 1 and 4 are open: train 4 goes to 1 and train 1 to 4. For {5, 3, 0} positions 0, 3 and 5
    // receive 5, 3 and 0, so 3 stays where it was.
    const Case cases[] = {
        {{4, 1}, {"0", "4", "2", "3", "1", "5"}},
        {{}, {"0", "1", "2", "3", "4", "5"}},
        {{5, 3, 0}, {"5", "1", "2", "3", "4", "0"}},
        // A repeated index and one outside the list are dropped, so no train is lost.
        {{4, 9, 4, 1}, {"0", "4", "2", "3", "1", "5"}},
    };
    for (const Case& c : cases) {
        // Each train is numbered after its starting index, so the expected texts can be read
        // directly as old positions.
        TrainInfo info = WithTrains({"0", "1", "2", "3", "4", "5"});
        info.ChangeTrainSequenceWithThisTrainIDList(true, c.order);
        EXPECT_EQ(IDs(info, true), c.expected);
    }
}

TEST(TrainInfoTest, AutomaticNumberingStepsByTwoAndMovesAHolderAside) {
    // Train 3 is not selected but holds 103M, which b is about to receive, so it has to give that
    // number up first.
    TrainInfo info = WithTrains({"a", "b", "c", "103M"});
    info.AddTrain(false, Train("101M", false));  // the other direction does not count
    const std::vector<int> changed = info.ModifyTrainIDsAutomatically(true, {0, 1, 2}, 101, "M", "", 5);
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"101M", "103M", "105M", "列車[1]"}));
    // The result lists indexes in the order they were changed: 3 was moved aside to a new train
    // number, then 0, 1 and 2 got 101M, 103M and 105M.
    EXPECT_EQ(changed, (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(info.GetTrain(true, 0)->NameNum(), 0);  // no name given: names kept
    EXPECT_EQ(info.GetTrain(false, 0)->ID(), "101M");

    TrainInfo named = WithTrains({"x", "y"});
    // Numbers follow the order of the index list, not the position in the diagram: index 1 gets 2
    // and index 0 gets 4. The name number also steps by two, from 1 to 3.
    named.ModifyTrainIDsAutomatically(true, {1, 0}, 2, "", "快速", 1);
    EXPECT_EQ(IDs(named, true), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(named.GetTrain(true, 1)->Name(), "快速");
    EXPECT_EQ(named.GetTrain(true, 1)->NameNum(), 1);
    EXPECT_EQ(named.GetTrain(true, 0)->NameNum(), 3);
}

TEST(TrainInfoTest, RenumberingSelectedTrainsThatHoldTheirOwnNewNumbers) {
    // Each train already holds a number of the new series: it is first moved aside, then given its
    // new number, so its index occurs twice.
    TrainInfo info = WithTrains({"101M", "103M"});
    const std::vector<int> changed = info.ModifyTrainIDsAutomatically(true, {0, 1}, 101, "M", "", 0);
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"101M", "103M"}));
    // The first 0, 1 are the moves aside and the second 0, 1 the final numbers. Code that reads
    // this list has to accept repeated indexes, although the trains end with the numbers they
    // began with.
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 0, 1}));
}

TEST(TrainInfoTest, PatternNumbers) {
    struct Case {
        std::string source;
        std::vector<std::string> idList;
        std::string expected;
    };
    // The number steps by two until the list does not contain the whole text, trailing character
    // included. From 101M with 101M, 103M and 105M taken it goes 103M, 105M, 107M. 12A becomes 14A
    // although 14 is taken, since the texts differ.
    const Case cases[] = {
        {"101M", {"101M"}, "103M"},
        {"101M", {"101M", "103M", "105M"}, "107M"},
        {"101M", {"101M", "103K"}, "103M"},  // another letter does not block
        {"101", {"101", "103M"}, "103"},
        {"2", {}, "4"},
        {"12A", {"14"}, "14A"},
        {"快速", {}, "列車[1]"},  // no numeric part
        {"", {}, "列車[1]"},
        {"9列", {"11列"}, "13列"},  // the last character may be any character
    };
    for (const Case& c : cases) {
        // The diagram is empty, so in these cases nothing but the list can block a number.
        TrainInfo info;
        auto source = Train(c.source);
        // The call adds its candidate to the list it is given, so it works on a copy and the case
        // table stays const.
        std::vector<std::string> list = c.idList;
        EXPECT_EQ(info.GetNewTrainIDForPatternDiagram(*source, list), c.expected) << c.source;
    }

    // A number that a train of the diagram already has is replaced by a new train number.
    TrainInfo info = WithTrains({"101M"});
    info.AddTrain(false, Train("103M", false));
    std::vector<std::string> list{"101M"};
    // 103M is free in the list but held by an up train. Unlike automatic numbering, this check
    // looks at both directions.
    EXPECT_EQ(info.GetNewTrainIDForPatternDiagram(*info.GetTrain(true, 0), list), "列車[1]");
    // The candidate was still noted, so the next copy steps past it.
    EXPECT_EQ(list, (std::vector<std::string>{"101M", "103M"}));
}

TEST(TrainInfoTest, PatternCopiesOfOneTrain) {
    LineList lines = OneLine();
    TrainInfo info;
    auto source = Train("101M", true, "あずさ", 3);
    source->AddThisTimeTableItem("A", 6, 0, 0);
    source->AddThisTimeTableItem("B", 6, 10, 0);
    info.AddTrain(true, std::move(source));
    // This train is not copied; it is there to make 9 the largest number of the name, above the
    // source's 3.
    info.AddTrain(true, Train("x", true, "あずさ", 9));

    // One list serves all repetitions and starts with the source's own number. Starting afresh for
    // each repetition would propose 103M again.
    std::vector<std::string> idList{"101M"};
    // The shift is the interval times r: 15:30 for the first copy and 31:00 for the second, both
    // measured from the source and not from the previous copy.
    for (int r = 1; r <= 2; ++r) info.CreatePatternCopies(true, {0}, idList, 15, 30, r, lines);

    // Copies are appended, so the two original trains keep indexes 0 and 1.
    ASSERT_EQ(info.GetTrainCount(true), 4);
    const TrainItem& first = *info.GetTrain(true, 2);
    const TrainItem& second = *info.GetTrain(true, 3);
    EXPECT_EQ(first.ID(), "103M");
    EXPECT_EQ(second.ID(), "105M");
    EXPECT_EQ(first.GetTime("A"), T(6, 15, 30));
    EXPECT_EQ(first.GetTime("B"), T(6, 25, 30));
    EXPECT_EQ(second.GetTime("A"), T(6, 31, 0));
    // Name number: the larger of its own + 2 and the largest of that name + 2.
    EXPECT_EQ(first.NameNum(), 11);
    EXPECT_EQ(second.NameNum(), 13);
    EXPECT_EQ(first.Name(), "あずさ");
    EXPECT_EQ(first.PwType(), PowerType::DieselPower);
    EXPECT_EQ(first.TrptType(), TransportationType::FreightType);
    EXPECT_EQ(first.Type(), 2);
    // The operation date is not carried over: the source runs seasonally, the copy every day.
    EXPECT_EQ(first.OpDateType(), OperationDateType::EverydayOperation);
    EXPECT_TRUE(first.ToOther_Begin());
    EXPECT_TRUE(first.ToOther_End_Reverse());
    EXPECT_TRUE(first.IsDown());
    // Nothing here calls the start and stop setup, so the copying itself has filled this in from
    // the given lines.
    EXPECT_EQ(first.GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_EQ(first.GetStartStopStationsInfo().EndStnName(), "B");
    EXPECT_EQ(idList, (std::vector<std::string>{"101M", "103M", "105M"}));
    // The source is untouched.
    EXPECT_EQ(info.GetTrain(true, 0)->GetTime("A"), T(6, 0));
}

TEST(TrainInfoTest, PatternCopiesOfTwoTrainsShareTheNumberList) {
    TrainInfo info = WithTrains({"101M", "103M"});
    info.GetTrain(true, 1)->SetName("");  // unnamed: name number 0
    std::vector<std::string> idList{"101M", "103M"};
    LineList lines = OneLine();
    // In the first repetition 101M finds 103M in the list and goes on to 105M; 103M then finds
    // 105M just noted and takes 107M. The selection is passed as {1, 0} to show that its order
    // does not matter.
    for (int r = 1; r <= 2; ++r) info.CreatePatternCopies(true, {1, 0}, idList, 10, 0, r, lines);
    // Per repetition in ascending index order: 101M → 105M, 103M → 107M, then 109M and 111M.
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"101M", "103M", "105M", "107M", "109M", "111M"}));
    // A copy of an unnamed train keeps name number 0 and does not step by two.
    EXPECT_EQ(info.GetTrain(true, 3)->NameNum(), 0);
}

TEST(TrainInfoTest, StartStopStationsOfAllTrainsAndOfOne) {
    LineList lines = OneLine();
    TrainInfo info = WithTrains({"1"});
    info.AddTrain(false, Train("2", false));
    info.GetTrain(true, 0)->AddThisTimeTableItem("A", 6, 0, 0);
    info.GetTrain(true, 0)->AddThisTimeTableItem("B", 6, 9, 0);
    info.GetTrain(false, 0)->AddThisTimeTableItem("B", 7, 0, 0);
    // One call covers both directions. The up train has a single entry, B, which is therefore its
    // start.
    info.SetupStartStopStationsInfo(lines);
    EXPECT_EQ(info.GetTrain(true, 0)->GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_EQ(info.GetTrain(false, 0)->GetStartStopStationsInfo().StartStnName(), "B");

    info.GetTrain(true, 0)->DeleteThisTimeTableItem("A");
    // With the entry at A gone, running the setup again for this train makes B the start.
    info.SetupStartStopStationsInfoForThisTrain(true, 0, lines);
    info.SetupStartStopStationsInfoForThisTrain(true, 5, lines);  // no such train: nothing
    EXPECT_EQ(info.GetTrain(true, 0)->GetStartStopStationsInfo().StartStnName(), "B");

    // The argument names the stations to keep. Both trains have just B left, so both end up with
    // no entries.
    info.CleanupUnnecessaryTimeInfo({"A"});
    EXPECT_EQ(info.GetTrain(true, 0)->GetTimetableCount(), 0);
    EXPECT_EQ(info.GetTrain(false, 0)->GetTimetableCount(), 0);
}

// ---- Grid commands ----

TEST(TrainInfoGridTest, AddTrainInsertsAfterTheCurrentTrainOrAppends) {
    struct Case {
        std::optional<int> column;
        bool inserted;
        int at;
    };
    // Columns 0 to 2 hold row labels, so the train index is the column minus 3. Column 3 is train
    // 0 and the new one goes in at 1; on the last train, on a label or without a current cell it
    // is appended at 3 and the call returns false.
    const Case cases[] = {
        {3, true, 1},        // first of three trains
        {4, true, 2},
        {5, false, 3},       // last train's column
        {1, false, 3},       // a row-label column
        {std::nullopt, false, 3},
    };
    for (const Case& c : cases) {
        TrainInfo info = WithTrains({"列車[4]", "b", "c"});
        FakeGrid grid = GridFor(3);
        if (c.column) grid.Click(0, *c.column);
        EXPECT_EQ(info.AddTrain(true, grid), c.inserted);
        ASSERT_EQ(info.GetTrainCount(true), 4);
        const TrainItem& added = *info.GetTrain(true, c.at);
        EXPECT_EQ(added.ID(), "列車[5]");
        // The grid command sets electric power itself; a default-constructed train has NoPower.
        EXPECT_EQ(added.PwType(), PowerType::ElectricPower);
        EXPECT_EQ(added.TrptType(), TransportationType::PassengerType);
        EXPECT_EQ(added.OpDateType(), OperationDateType::EverydayOperation);
        EXPECT_EQ(added.Type(), 0);
        EXPECT_TRUE(added.Name().empty());
        EXPECT_TRUE(added.IsDown());
        EXPECT_FALSE(added.ToOther_Begin() || added.ToOther_End() || added.ToOther_Middle());
    }

    TrainInfo up;
    FakeGrid grid = GridFor(0);
    EXPECT_FALSE(up.AddTrain(false, grid));
    EXPECT_FALSE(up.GetTrain(false, 0)->IsDown());
}

TEST(TrainInfoGridTest, DeleteTrainAsksAndRemovesOnlyOnYes) {
    FakeGrid grid = GridFor(4);
    // Columns 5, 3 and 3 stand for trains 2, 0 and 0. The result is expected sorted and without
    // the repeat, as {0, 2}.
    grid.Select({{0, 5}, {1, 3}, {0, 3}});

    TrainInfo kept = WithTrains({"a", "b", "c", "d"});
    FakeMessageBox no;
    no.Answer(DialogResult::No);
    // The indexes are returned even when the user declines, so the return value alone does not
    // tell whether trains were removed.
    EXPECT_EQ(kept.DeleteTrain(true, grid, no), (std::vector<int>{0, 2}));
    EXPECT_EQ(kept.GetTrainCount(true), 4);
    ASSERT_EQ(no.shown.size(), 1u);
    EXPECT_EQ(no.Last().text, "選択中の列車を削除します。よろしいですか?");
    EXPECT_EQ(no.Last().caption, "削除確認");
    EXPECT_EQ(no.Last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(no.Last().icon, MessageIcon::Question);

    TrainInfo info = WithTrains({"a", "b", "c", "d"});
    FakeMessageBox yes;
    yes.Answer(DialogResult::Yes);
    EXPECT_EQ(info.DeleteTrain(true, grid, yes), (std::vector<int>{0, 2}));
    // Both indexes refer to the list before the deletion. Removing 0 and then 2 from the shortened
    // list would take d and leave c.
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "d"}));
}

TEST(TrainInfoGridTest, DeleteTrainRefusesAHeaderSelection) {
    TrainInfo info = WithTrains({"a", "b"});
    FakeGrid grid = GridFor(2);
    // Column 3 is a train but column 2 is a row label, and one label cell is enough to refuse the
    // whole selection.
    grid.Select({{0, 3}, {0, 2}});
    FakeMessageBox messages;
    // Yes is prepared so that a confirmation reached by mistake would delete a train and fail the
    // count below.
    messages.Answer(DialogResult::Yes);
    EXPECT_EQ(info.DeleteTrain(true, grid, messages), std::nullopt);
    EXPECT_EQ(info.GetTrainCount(true), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "列車のみを正しく選択してください");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().buttons, MessageButtons::OK);
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
}

TEST(TrainInfoGridTest, MoveTrainFollowsTheCurrentCell) {
    TrainInfo info = WithTrains({"a", "b", "c"});
    FakeGrid grid = GridFor(3);
    FakeMessageBox messages;

    grid.Click(1, 4);
    EXPECT_EQ(info.MoveTrain(true, true, grid, messages), (GridCell{1, 4}));
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "a", "c"}));
    // The current cell did not follow the moved train: column 4 still means index 1, which is now
    // a, and so a moves back past c.
    EXPECT_EQ(info.MoveTrain(true, false, grid, messages), (GridCell{1, 4}));
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "c", "a"}));

    // At the ends nothing moves, and the current cell is still returned.
    grid.Click(0, 3);
    EXPECT_EQ(info.MoveTrain(true, true, grid, messages), (GridCell{0, 3}));
    grid.Click(0, 5);
    EXPECT_EQ(info.MoveTrain(true, false, grid, messages), (GridCell{0, 5}));
    EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(TrainInfoGridTest, MoveTrainRefusals) {
    struct Case {
        bool current;
        std::vector<GridCell> selected;
        std::optional<std::string> message;
    };
    // Without a current cell the command ends silently. The second selection covers two columns as
    // well, yet gets the message about label cells, so that check comes before the one for several
    // trains.
    const Case cases[] = {
        {false, {{0, 4}}, std::nullopt},
        {true, {{0, 4}, {0, 1}}, "時刻のみを正しく選択してください"},
        {true, {{0, 4}, {1, 5}}, "複数選択は許可されていません"},
    };
    for (const Case& c : cases) {
        TrainInfo info = WithTrains({"a", "b", "c"});
        FakeGrid grid = GridFor(3);
        if (c.current) grid.SetCurrentCell(0, 4);
        grid.Select(c.selected);
        FakeMessageBox messages;
        EXPECT_EQ(info.MoveTrain(true, true, grid, messages), std::nullopt);
        EXPECT_EQ(IDs(info, true), (std::vector<std::string>{"a", "b", "c"}));
        if (c.message) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.Last().text, *c.message);
            EXPECT_EQ(messages.Last().caption, "エラー");
            EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

}  // namespace
}  // namespace velmarik
