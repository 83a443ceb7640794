/*
 * Merges the timetables of several trains into one and checks every station's cell on a line A, X,
 * B, C. Where one train ends and the other begins, the arrival of the first and the departure of
 * the second form a single stop. Some tests call the merge of a parent and a child directly; the
 * others go through the selection dialog, which picks the surviving train and removes the rest
 * from the train set.
 */
#include "chartcore/operations/mergetrains.h"

#include <gtest/gtest.h>

#include "opsfixture.h"

namespace velmarik {
namespace {

using testing::AddTrain;
using testing::At;
using testing::MakeTrain;
using testing::Row;

// Answers the selection with an index into the offered list and records the ids in the order
// offered. An empty answer stands for Cancel; the default picks the first train.
class FakeSelectTrain : public MergeTrainsDialogs {
public:
    std::optional<int> SelectTrain(const std::vector<TrainItem*>& trains) override {
        for (const TrainItem* t : trains) listed.push_back(t->ID());
        return answer;
    }
    std::optional<int> answer = 0;
    std::vector<std::string> listed;
};

class MergeTrainsTest : public ::testing::Test {
protected:
    MergeTrainsTest()
        : lines(testing::MainLineOnly({{"A", 0.0f}, {"X", 10.0f}, {"B", 20.0f}, {"C", 30.0f}})) {}

    TrainItem* Train(const std::string& id, bool down, const std::vector<Row>& rows) {
        return AddTrain(trains, MakeTrain(id, down, rows, lines));
    }
    // "arrival-departure" per station in down order.
    std::vector<std::string> CellsOf(const TrainItem& t) const {
        // Hours and minutes are not padded, so 9:00 reads 9:0. A station without an entry gives a
        // dash, a passage replaces both times by レ with its time if it has one, and an operational
        // stop gets 運 appended.
        std::vector<std::string> out;
        for (const std::string& stn : lines[0]->GetStationInfo().GetStationNames()) {
            const TimetableItem* e = t.GetTimetableItem(stn);
            if (!e) {
                out.push_back("-");
                continue;
            }
            const auto hm = [](DateTime d) { return std::to_string(d.Hour()) + ":" + std::to_string(d.Minute()); };
            std::string cell = hm(e->ArrivalTime()) + "-" + hm(e->Time());
            if (e->IsPassage()) cell = "レ" + (e->Time().IsEmpty() ? std::string() : hm(e->Time()));
            if (e->IsOperationalStop()) cell += "運";
            out.push_back(cell);
        }
        return out;
    }

    LineList lines;
    TrainInfo trains;
    MergeTrains merge;
    FakeSelectTrain dialog;
};

using Cells = std::vector<std::string>;

TEST_F(MergeTrainsTest, ChildContinuesFromTheParentsEnd) {
    TrainItem* p = Train("P", true, {{"A", "", "9:00"}, {"X", "10:00", "10:00"}});
    TrainItem* c = Train("C", true, {{"X", "", "10:05"}, {"B", "10:30", "10:30"}});
    // The parent supplies the arrival at X, 10:00, and the child the departure, 10:05, which makes
    // a stop of five minutes.
    merge.MergeTimeTable(*p, *c, lines);
    EXPECT_EQ(CellsOf(*p), (Cells{"9:0-9:0", "10:0-10:5", "10:30-10:30", "-"}));
    EXPECT_EQ(p->GetStopTimeSpan("X"), TimeSpan(0, 5, 0));
}

// The mirrored case: now the child brings the 10:00 arrival and the parent keeps its 10:05
// departure, so the result is the same.
TEST_F(MergeTrainsTest, ChildArrivesWhereTheParentBegins) {
    TrainItem* p = Train("P", true, {{"X", "", "10:05"}, {"B", "10:30", "10:30"}});
    TrainItem* c = Train("C", true, {{"A", "", "9:00"}, {"X", "10:00", "10:00"}});
    merge.MergeTimeTable(*p, *c, lines);
    EXPECT_EQ(CellsOf(*p), (Cells{"9:0-9:0", "10:0-10:5", "10:30-10:30", "-"}));
}

TEST_F(MergeTrainsTest, UpTrainsUseTheirTravelOrder) {
    TrainItem* p = Train("P", false, {{"B", "", "9:00"}, {"X", "9:20", "9:20"}});
    TrainItem* c = Train("C", false, {{"X", "", "9:25"}, {"A", "9:50", "9:50"}});
    merge.MergeTimeTable(*p, *c, lines);
    // Cells are listed in down order, so an up train reads backwards in time, from 9:50 at A to
    // 9:00 at B.
    EXPECT_EQ(CellsOf(*p), (Cells{"9:50-9:50", "9:20-9:25", "9:0-9:0", "-"}));
}

// The chosen train touches both others at its own ends, so X and B each get an arrival and a
// departure from different trains. The result is the chosen object itself, and it is the only one
// left in the set.
TEST_F(MergeTrainsTest, MiddleTrainChosenJoinsThreeIntoOne) {
    TrainItem* t1 = Train("1", true, {{"A", "", "9:00"}, {"X", "9:20", "9:20"}});
    TrainItem* t2 = Train("2", true, {{"X", "", "9:25"}, {"B", "9:45", "9:45"}});
    TrainItem* t3 = Train("3", true, {{"B", "", "9:50"}, {"C", "10:10", "10:10"}});
    dialog.answer = 1;
    TrainItem* merged = merge.OnMergeTrains({t1, t2, t3}, lines, trains, dialog);
    ASSERT_EQ(merged, t2);
    EXPECT_EQ(dialog.listed, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(CellsOf(*merged), (Cells{"9:0-9:0", "9:20-9:25", "9:45-9:50", "10:10-10:10"}));
    ASSERT_EQ(trains.GetTrainCount(true), 1);
    EXPECT_EQ(trains.GetTrain(true, 0), t2);
}

// With the first train chosen, its own end X is still combined to 9:20-9:25. B is no end of that
// train, so it reads 9:45-9:45 here, where choosing the middle train gives 9:45-9:50.
TEST_F(MergeTrainsTest, FirstTrainChosenKeepsTheFirstMergedEntryWhereTheOthersMeet) {
    TrainItem* t1 = Train("1", true, {{"A", "", "9:00"}, {"X", "9:20", "9:20"}});
    TrainItem* t2 = Train("2", true, {{"X", "", "9:25"}, {"B", "9:45", "9:45"}});
    TrainItem* t3 = Train("3", true, {{"B", "", "9:50"}, {"C", "10:10", "10:10"}});
    dialog.answer = 0;
    TrainItem* merged = merge.OnMergeTrains({t1, t2, t3}, lines, trains, dialog);
    ASSERT_EQ(merged, t1);
    // At B the second train's arrival stays, not combined with the third's departure.
    EXPECT_EQ(CellsOf(*merged), (Cells{"9:0-9:0", "9:20-9:25", "9:45-9:45", "10:10-10:10"}));
    EXPECT_EQ(trains.GetTrainCount(true), 1);
}

// The parent ends at X and the child begins at B, so there is no stop to combine and the child's
// entries are copied with their kind. The passage at C ends up without a time, although its row
// gave 10:22.
TEST_F(MergeTrainsTest, EntriesWithoutCommonStationAreAddedWithTheirKinds) {
    TrainItem* p = Train("P", true, {{"A", "", "9:00"}, {"X", "9:20", "9:20"}});
    auto c = MakeTrain("C", true, {{"B", "", "10:00"}, {"C", "10:20", "10:22"}}, lines);
    c->SetOperationalStop("B");
    c->SetPassage("C");
    merge.MergeTimeTable(*p, *c, lines);
    EXPECT_EQ(CellsOf(*p), (Cells{"9:0-9:0", "9:20-9:20", "10:0-10:0運", "レ"}));
    EXPECT_TRUE(p->IsPassage("C"));
    EXPECT_TRUE(p->GetTime("C").IsEmpty());
    // Where both have entries (other than the ends) the parent's entry stays.
    auto d = MakeTrain("D", true, {{"A", "", "8:00"}, {"B", "", "8:30"}}, lines);
    merge.MergeTimeTable(*p, *d, lines);
    EXPECT_EQ(p->GetTime("B"), At("10:00"));
}

TEST_F(MergeTrainsTest, CancelLeavesEverythingUnchanged) {
    TrainItem* t1 = Train("1", true, {{"A", "", "9:00"}, {"X", "9:20", "9:20"}});
    TrainItem* t2 = Train("2", true, {{"X", "", "9:25"}, {"B", "9:45", "9:45"}});
    dialog.answer = std::nullopt;
    EXPECT_EQ(merge.OnMergeTrains({t1, t2}, lines, trains, dialog), nullptr);
    EXPECT_EQ(trains.GetTrainCount(true), 2);
    EXPECT_EQ(t1->GetTimetableCount(), 2);
    // An index beyond the two offered trains is treated like Cancel: null is returned and no train
    // is removed.
    dialog.answer = 5;
    EXPECT_EQ(merge.OnMergeTrains({t1, t2}, lines, trains, dialog), nullptr);
    EXPECT_EQ(trains.GetTrainCount(true), 2);
}

}  // namespace
}  // namespace velmarik
