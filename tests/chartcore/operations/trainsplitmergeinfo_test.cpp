/*
 * Checks the record of split and merged sub-consists kept for each train. Roster IDs are first
 * parsed and built; then entries are added, removed and changed by zero-based index, searched by
 * station, and copied from one store to another. Each test starts from stores of its own, so
 * nothing carries over between them, and a TrainItem needs no more than an ID because entries are
 * found by it.
 */
#include "chartcore/operations/trainsplitmergeinfo.h"

#include <gtest/gtest.h>

#include "chartcore/model/trainitem.h"

namespace velmarik {
namespace {

TEST(TrainSplitMergeInfoTest, RosterTrainIDParsers) {
    struct Case {
        std::string id;
        int car;
        std::string pure;
    };
    // The text counts from one and the result from zero, so "102付3" gives 2. A missing,
    // unreadable, zero or negative number gives -1, yet the part before 付 still comes back. Blanks
    // round the number do no harm.
    const Case cases[] = {
        {"102付3", 2, "102"}, {"102", -1, "102"}, {"102付x", -1, "102"}, {"123M付1", 0, "123M"},
        {"102付", -1, "102"}, {"102付 2 ", 1, "102"}, {"102付0", -1, "102"}, {"102付-2", -1, "102"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrainSplitMergeInfo::GetCarsIDFromTrainID(c.id), c.car) << c.id;
        EXPECT_EQ(TrainSplitMergeInfo::GetPureTrainIDFromTrainID(c.id), c.pure) << c.id;
    }
    EXPECT_EQ(TrainSplitMergeInfo::GetRosterTrainID("123M", 1), "123M付2");
    EXPECT_EQ(TrainSplitMergeInfo::GetRosterTrainID("123M", -1), "123M");
}

TEST(TrainSplitMergeInfoTest, EntriesAndCounts) {
    TrainSplitMergeInfo info;
    // -1 stands for a train without an entry, 0 for an entry that is still empty.
    EXPECT_EQ(info.GetItemCount("1"), -1);
    EXPECT_FALSE(info.FindSubCars("1"));

    // An entry created with empty names has zero sub-consists.
    info.AddNewItem("1", "", "B");
    EXPECT_EQ(info.GetItemCount("1"), 0);
    EXPECT_FALSE(info.FindSubCars("1"));

    info.AddNewItem("1", "A", "B");
    info.AddNewItem("1", "B", "C");
    info.AddNewItem("1", "C", "D");
    EXPECT_TRUE(info.FindSubCars("1"));
    EXPECT_EQ(info.GetItemCount("1"), 3);

    // Removing sub-consist 1 renumbers the others.
    info.RemoveAt("1", 0);
    // B to C has moved to index 0 and C to D to index 1, so index 2 is past the end and reads as
    // an empty name.
    EXPECT_EQ(info.GetStartStnName("1", 0), "B");
    EXPECT_EQ(info.GetEndStnName("1", 1), "D");
    EXPECT_EQ(info.GetStartStnName("1", 2), "");
    EXPECT_EQ(info.GetEndStnName("2", 0), "");

    // A bad index or an unknown train is ignored, and ModifyItem creates no entry for train 2.
    info.RemoveAt("1", 5);
    info.ModifyItem("1", 7, "X", "Y");
    info.ModifyItem("2", 0, "X", "Y");
    EXPECT_EQ(info.GetItemCount("1"), 2);
    EXPECT_EQ(info.GetItemCount("2"), -1);
    info.ModifyItem("1", 1, "", "E");
    EXPECT_EQ(info.GetStartStnName("1", 1), "");
    EXPECT_EQ(info.GetEndStnName("1", 1), "E");
}

TEST(TrainSplitMergeInfoTest, SplitMergeStationAndCleanup) {
    TrainSplitMergeInfo info;
    info.AddNewItem("1", "A", "C");
    info.AddNewItem("1", "B", "D");
    info.AddNewItem("2", "A", "B");
    TrainItem t;
    t.SetID("1");
    EXPECT_TRUE(info.IsSplitMergeStation(t, "A"));
    EXPECT_TRUE(info.IsSplitMergeStation(t, "D"));
    EXPECT_FALSE(info.IsSplitMergeStation(t, "E"));

    // Station B is removed from the line: every sub-consist touching it goes.
    info.CleanupUnnecessaryInfo({"A", "C", "D"});
    EXPECT_EQ(info.GetItemCount("1"), 1);
    EXPECT_EQ(info.GetStartStnName("1", 0), "A");
    // The emptied entry itself stays, hence 0 and not -1.
    EXPECT_EQ(info.GetItemCount("2"), 0);
}

TEST(TrainSplitMergeInfoTest, CopiesAreDeepAndPerTrain) {
    TrainSplitMergeInfo live;
    live.AddNewItem("2", "A", "B");
    live.AddNewItem("1", "A", "B");
    TrainSplitMergeInfo copy;
    copy.CopyAllItems(live);
    EXPECT_EQ(copy, live);
    copy.AddNewItem("1", "B", "C");
    copy.AddNewItem("2", "C", "D");
    EXPECT_EQ(live.GetItemCount("1"), 1);

    // Only the edited train's entry is taken back.
    TrainItem t;
    t.SetID("1");
    live.CopyAllItemsOnThisTrain(t, copy);
    EXPECT_EQ(live.GetItemCount("1"), 2);
    EXPECT_EQ(live.GetItemCount("2"), 1);
    std::vector<std::string> order;
    for (const auto& [id, item] : live.GetTrnSplitMergeItemsDic()) order.push_back(id);
    // Replacing the entry of train 1 keeps its place in insertion order.
    EXPECT_EQ(order, (std::vector<std::string>{"2", "1"}));

    // A train the other does not know changes nothing; a new one is created and added.
    TrainItem unknown;
    unknown.SetID("9");
    live.CopyAllItemsOnThisTrain(unknown, copy);
    EXPECT_EQ(live.GetItemCount("9"), -1);
    TrainSplitMergeInfo other;
    other.AddNewItem("9", "X", "Y");
    live.CopyAllItemsOnThisTrain(unknown, other);
    EXPECT_EQ(live.GetItemCount("9"), 1);
    EXPECT_EQ(live.GetTrainSplitMergeItem("9")->TrnID(), "9");

    // A second entry for the same ID is refused.
    EXPECT_FALSE(live.AddTrainSplitMergeItem(TrainSplitMergeItem("9")));
    live.ClearAllInfo();
    EXPECT_TRUE(live.GetTrnSplitMergeItemsDic().empty());
}

}  // namespace
}  // namespace velmarik
