// The train properties' field rules: what a transportation type enables and shows, several-train
// mode, and what OK takes over or refuses.
#include "chartcore/facade/trainpropertieseditor.h"

#include <gtest/gtest.h>

namespace velmarik {
namespace {

using Fields = TrainPropertiesEditor::Fields;

// Baseline train for the tests. The values are picked so that a blanked field is easy to tell from
// a stored one: type 2, namenum 7 and diesel power all differ from the 0 or empty text that a
// blanked field shows.
TrainProperties Train(TransportationType trpt) {
    TrainProperties p;
    p.id = "101M";
    p.name = "はやて";
    p.namenum = 7;
    p.type = 2;
    p.pwtype = PowerType::DieselPower;
    p.trpttype = trpt;
    p.toother_end = true;
    return p;
}

// Holds the edited train's own number, "101M", beside another train's, "103M", so the duplicate
// check has to tell the two apart.
const std::vector<std::string> kIDs{"99", "101M", "103M"};

TEST(TrainPropertiesEditorTest, TheTransportationTypeDecidesTheFields) {
    // Each value is followed by its flag. Diesel shows as power 2, and 0 is the blanked state.
    // Freight blanks only the power, deadhead blanks the kind, name and name number, and a
    // locomotive blanks all four.
    const Fields passenger{2, true, "はやて", true, 7, true, 2, true};
    const Fields freight{2, true, "はやて", true, 7, true, 0, false};
    const Fields deadhead{0, false, "", false, 0, false, 2, true};
    const Fields locomotive{0, false, "", false, 0, false, 0, false};
    struct Case {
        TransportationType type;
        Fields fields;
    };
    const Case cases[] = {
        {TransportationType::PassengerType, passenger},
        {TransportationType::FreightType, freight},
        {TransportationType::DeadheadType, deadhead},
        {TransportationType::LocomotiveType, locomotive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const TrainPropertiesEditor stored(kIDs, Train(c.type), 3);
        EXPECT_EQ(stored.GetLoadedFields(), c.fields);
        // Switching to it from a passenger train gives the same, and back restores the train's own.
        const TrainPropertiesEditor e(kIDs, Train(TransportationType::PassengerType), 3);
        EXPECT_EQ(e.GetFieldsForTransportation(static_cast<int>(c.type)), c.fields);
        // Asked right after the other type, so values blanked for a locomotive, for example, must
        // still be held somewhere to come back here.
        EXPECT_EQ(e.GetFieldsForTransportation(0), passenger);
    }
}

TEST(TrainPropertiesEditorTest, StoredValuesOutsideTheListsAreNotShown) {
    TrainProperties p = Train(TransportationType::PassengerType);
    // With three kinds the valid indexes are 0 to 2, so 5 selects nothing and shows as -1.
    p.type = 5;
    p.namenum = 1001;
    const Fields f = TrainPropertiesEditor(kIDs, p, 3).GetLoadedFields();
    EXPECT_EQ(f.kind, -1);
    EXPECT_EQ(f.namenum, std::nullopt);
    // The upper limit is inclusive: 1000 is still shown, while 1001 above gave no value.
    p.namenum = 1000;
    EXPECT_EQ(TrainPropertiesEditor(kIDs, p, 3).GetLoadedFields().namenum, std::optional<int>(1000));
}

TEST(TrainPropertiesEditorTest, OKTakesTheChoiceOrRefusesTheNumber) {
    TrainPropertiesEditor e(kIDs, Train(TransportationType::PassengerType), 3);
    // One choice serves all the cases and only its id changes. The accepted id comes last because
    // the checks after the loop read what that Confirm took over.
    TrainPropertiesEditor::Choice c{"101M", "", 0, -1, -1, 2, -1};
    struct Case {
        const char* id;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"", "列車番号が設定されていません"},
        {"103M", "列車番号が重複しています"},
        {"101付1", "文字[付]を含む列車番号は指定できません"},
        {"101M", std::nullopt},  // its own number
    };
    for (const Case& k : cases) {
        c.id = k.id;
        EXPECT_EQ(e.Confirm(c), k.refusal) << k.id;
    }
    // Nothing chosen: the first kind, electric power, every day.
    EXPECT_EQ(e.Values().type, 0);
    EXPECT_EQ(e.Values().pwtype, PowerType::ElectricPower);
    EXPECT_EQ(e.Values().trpttype, TransportationType::DeadheadType);
    EXPECT_EQ(e.Values().opdatetype, OperationDateType::EverydayOperation);
    EXPECT_EQ(e.Values().name, "");
    // The train started with this flag set, so it has to survive a Confirm that rewrites the other
    // values.
    EXPECT_TRUE(e.Values().toother_end) << "the flags are the through-running dialog's";
}

TEST(TrainPropertiesEditorTest, SeveralTrainModeStartsAtTheFirstItemsAndNeverRefuses) {
    TrainPropertiesEditor e(3);
    EXPECT_TRUE(e.IsSeveralTrainMode());
    const Fields f = e.GetLoadedFields();
    EXPECT_EQ(f.kind, -1) << "no kind is preselected";
    EXPECT_EQ(f.power, 0);
    EXPECT_EQ(e.GetToOtherText(), "");
    // The empty number that a single train's Confirm refuses passes here, since this mode was
    // built without any list of numbers.
    EXPECT_EQ(e.Confirm({"", "", 0, -1, 1, 1, 3}), std::nullopt);
    EXPECT_EQ(e.Values().type, 0);
    EXPECT_EQ(e.Values().pwtype, PowerType::ElectricPower);
    EXPECT_EQ(e.Values().trpttype, TransportationType::FreightType);
    EXPECT_EQ(e.Values().opdatetype, OperationDateType::SpDateNoOperation);
}

TEST(TrainPropertiesEditorTest, ThroughRunningTextFollowsBeginEndAndMiddle) {
    TrainProperties p = Train(TransportationType::PassengerType);
    // Train() sets this flag, which alone would already count as through-running.
    p.toother_end = false;
    TrainPropertiesEditor e(kIDs, p, 3);
    EXPECT_EQ(e.GetToOtherText(), "指定なし");
    // The second and fourth values are the reverse flags. The fifth, set alone in the next call,
    // is the middle flag and is enough to change the text.
    e.SetToOtherFlags({false, true, false, true, false});
    EXPECT_EQ(e.GetToOtherText(), "指定なし") << "the reverse flags alone are no through-running";
    e.SetToOtherFlags({false, false, false, false, true});
    EXPECT_EQ(e.GetToOtherText(), "指定あり");
    EXPECT_EQ(e.GetToOtherFlags(), (ToOtherLineFlags{false, false, false, false, true}));
}

}  // namespace
}  // namespace velmarik
