// The plain values the dialogs edit: what they take over and the train dialog's checks.
#include "chartcore/facade/chartcoredialogs.h"

#include <gtest/gtest.h>

namespace velmarik {
namespace {

TEST(TrainPropertiesTest, SingleTrainChecksInOrder) {
    const std::vector<std::string> all{"101", "103", "105", "103"};
    // Only the first "103" is taken out, as the edited train's own number. The second stays in the
    // list, so a number used by another train is still noticed.
    const std::vector<std::string> others = TrainProperties::OtherTrainIDs(all, "103");
    EXPECT_EQ(others, (std::vector<std::string>{"101", "105", "103"}));

    struct Case {
        std::string id;
        std::optional<std::string> message;
    };
    // A number with 付 is refused whether the part before it is free (207) or taken (101).
    const Case cases[] = {
        {"", "列車番号が設定されていません"},
        {"101", "列車番号が重複しています"},
        {"207付1", "文字[付]を含む列車番号は指定できません"},
        {"101付1", "文字[付]を含む列車番号は指定できません"},
        {"207", std::nullopt},
    };
    for (const Case& c : cases) {
        TrainProperties p;
        p.id = c.id;
        // 207 is not in the list, so nothing is taken out and all of its numbers count as used.
        EXPECT_EQ(p.CheckSingleTrain(TrainProperties::OtherTrainIDs(all, "207")), c.message) << c.id;
    }
    // The edited train's own number is accepted.
    TrainProperties own;
    own.id = "105";
    EXPECT_EQ(own.CheckSingleTrain(TrainProperties::OtherTrainIDs(all, "105")), std::nullopt);
}

TEST(TrainPropertiesTest, SeveralTrainModeLeavesNumberNameAndFlagsAlone) {
    TrainItem train("101", "ひかり", 5, PowerType::ElectricPower, TransportationType::PassengerType, 1,
                    OperationDateType::EverydayOperation, true, false, false, false, false, true);
    TrainProperties p;
    p.type = 2;
    p.pwtype = PowerType::DieselPower;
    p.trpttype = TransportationType::DeadheadType;
    p.opdatetype = OperationDateType::SeasonOperation;
    // p still has its default number, name and flags. Had this call written more than the four
    // values set above, "101" and the rest would be lost.
    p.CopyCommonTo(train);
    EXPECT_EQ(train.Type(), 2);
    EXPECT_EQ(train.PwType(), PowerType::DieselPower);
    EXPECT_EQ(train.TrptType(), TransportationType::DeadheadType);
    EXPECT_EQ(train.OpDateType(), OperationDateType::SeasonOperation);
    EXPECT_EQ(train.ID(), "101");
    EXPECT_EQ(train.Name(), "ひかり");
    EXPECT_EQ(train.NameNum(), 5);
    EXPECT_TRUE(train.ToOther_Begin());

    // This one writes the defaults too, so reading the train back must give exactly p.
    p.CopyAllTo(train);
    EXPECT_EQ(TrainProperties::FromTrain(train), p);
}

TEST(AutomaticLineSettingValuesTest, PairsOutsideTheDialogCountAsDoubleTrackWithoutFlags) {
    AutomaticLineSettingValues v;
    // One line with a single pair. The lookups below go past the last pair, past the last line and
    // below zero, and each must give the default instead of reading outside the lists.
    v.Lines().push_back({{1, true, false}});
    EXPECT_EQ(v.GetTrackCount(0, 0), 1);
    EXPECT_TRUE(v.GetSidingPossible(0, 0));
    EXPECT_EQ(v.GetTrackCount(0, 1), 2);
    EXPECT_EQ(v.GetTrackCount(1, 0), 2);
    EXPECT_EQ(v.GetTrackCount(-1, 0), 2);
    EXPECT_FALSE(v.GetExchangePossible(0, 5));
}

}  // namespace
}  // namespace velmarik
