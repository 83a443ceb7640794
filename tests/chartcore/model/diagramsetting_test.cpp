/*
 * Checks the diagram's settings: display defaults, the list of train kinds with the pens derived
 * from it, and who owns the kind records. The kinds are reached by index, and an index outside the
 * list yields an empty name or black, thin solid drawing instead of an error. GetTrainTypeSettings
 * hands out pointers to the live records, so edits through them show at once.
 * UpdateTrainTypeSetting replaces the records with copies, after which pointers fetched earlier
 * must no longer be followed.
 */
#include "chartcore/model/diagramsetting.h"

#include <gtest/gtest.h>

#include "chartcore/model/timetablesetting.h"

namespace velmarik {
namespace {

constexpr Color kBlack = Color::FromArgb(255, 0, 0, 0);

TEST(DiagramSettingTest, DefaultsHoldThreeKinds) {
    DiagramSetting s;
    EXPECT_EQ(s.GetTrainTypes(), (std::vector<std::string>{"普通", "急行", "特急"}));
    EXPECT_EQ(s.Scale(), 60);
    EXPECT_EQ(s.Zoom(), 100);
    EXPECT_EQ(s.StartHour(), 0);
    EXPECT_EQ(s.EndHour(), 24);
    EXPECT_EQ(s.GetTrainStopPassType(0), StopPassType::ArrowStopPass);
    EXPECT_EQ(s.GetTrainStopPassType(1), StopPassType::CircleStopPass);
    EXPECT_EQ(s.GetTrainStopPassType(2), StopPassType::CircleStopPass);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetTrainColor(i), kBlack);
    EXPECT_EQ(s.GetTrainTypeString(2), "特急");
    // One past the end and -1 are both answered with empty text, so callers may look up an
    // unchecked index.
    EXPECT_EQ(s.GetTrainTypeString(3), "");
    EXPECT_EQ(s.GetTrainTypeString(-1), "");
    EXPECT_EQ(s.GetTrainColor(3), kBlack);

    TimetableSetting t;
    EXPECT_TRUE(t.OperationalStopType());
    EXPECT_FALSE(t.SecondDisplayType());
}

TEST(DiagramSettingTest, TrainPenFollowsTheKindsLineType) {
    const Color red = Color::FromArgb(255, 255, 0, 0);
    struct Case {
        LineType lntype;
        float width;
        DashStyle dash;
    };
    // The line type splits into two parts: thick or thin sets the width to 2 or 1, dotted or solid
    // sets the dash. NoLine still yields a thin solid pen.
    const Case cases[] = {
        {LineType::NoLine, 1.0f, DashStyle::Solid},
        {LineType::NarrowSolid, 1.0f, DashStyle::Solid},
        {LineType::ThickSolid, 2.0f, DashStyle::Solid},
        {LineType::NarrowDot, 1.0f, DashStyle::Dash},
        {LineType::ThickDot, 2.0f, DashStyle::Dash},
    };
    for (const Case& c : cases) {
        DiagramSetting s;
        s.UpdateTrainTypeSetting(std::vector<TrainTypeSetting>{
            TrainTypeSetting("k", red, c.lntype, StopPassType::ArrowStopPass)});
        const Pen pen = s.GetTrainPen(0);
        EXPECT_EQ(pen.color, red) << static_cast<int>(c.lntype);
        EXPECT_EQ(pen.width, c.width) << static_cast<int>(c.lntype);
        EXPECT_EQ(pen.dash, c.dash) << static_cast<int>(c.lntype);
        // The update left a single kind, so index 1 is out of range and gets the default pen, not
        // the red one of kind 0.
        EXPECT_EQ(s.GetTrainPen(1), (Pen{kBlack, 1.0f, DashStyle::Solid}));
    }
}

TEST(DiagramSettingTest, ClearAllInfoResetsAllButTheTemporaryFlags) {
    DiagramSetting s;
    s.SetScale(10);
    s.SetZoom(250);
    s.SetStartHour(4);
    s.SetEndHour(26);
    s.SetbSmallTrnID(true);
    s.SetDefaultTrainType(2);
    s.SetbCarMgmt(true);
    s.SetbSubCarMgmt(true);
    s.SetbSmallStopCircle(true);
    s.SetbSidingDrawing(true);
    s.SetbHourDrawing(true);
    // Shrinks the list to one kind, so the three names checked after the reset prove that the
    // defaults were rebuilt.
    s.UpdateTrainTypeSetting(std::vector<TrainTypeSetting>{TrainTypeSetting()});

    s.ClearAllInfo();
    EXPECT_EQ(s.Scale(), 60);
    EXPECT_EQ(s.Zoom(), 100);
    EXPECT_EQ(s.StartHour(), 0);
    EXPECT_EQ(s.EndHour(), 24);
    EXPECT_FALSE(s.bSmallTrnID());
    EXPECT_EQ(s.DefaultTrainType(), 0);
    EXPECT_FALSE(s.bCarMgmt());
    EXPECT_FALSE(s.bSubCarMgmt());
    EXPECT_EQ(s.GetTrainTypes(), (std::vector<std::string>{"普通", "急行", "特急"}));
    // These three are the temporary flags: set above and still set after the reset.
    EXPECT_TRUE(s.bSmallStopCircle());
    EXPECT_TRUE(s.bSidingDrawing());
    EXPECT_TRUE(s.bHourDrawing());
}

TEST(DiagramSettingTest, KindRecordsAreSharedUntilUpdated) {
    DiagramSetting s;
    std::vector<TrainTypeSetting*> shared = s.GetTrainTypeSettings();
    ASSERT_EQ(shared.size(), 3u);
    shared[0]->SetType("各停");
    EXPECT_EQ(s.GetTrainTypeString(0), "各停");

    // Updating from the setting's own records must not read freed ones.
    s.UpdateTrainTypeSetting(shared);
    EXPECT_EQ(s.GetTrainTypes(), (std::vector<std::string>{"各停", "急行", "特急"}));
    std::vector<TrainTypeSetting*> fresh = s.GetTrainTypeSettings();
    // Compares addresses only; the old pointers are not followed after the update.
    EXPECT_NE(fresh[0], shared[0]);
    fresh[1]->SetLnType(LineType::ThickDot);

    TrainTypeSetting outside("快速", Color::FromArgb(255, 0, 0, 255), LineType::ThickSolid,
                             StopPassType::CircleStopPass);
    s.UpdateTrainTypeSetting(std::vector<TrainTypeSetting*>{&outside});
    // The setting took its own copy, so renaming the caller's record afterwards leaves the stored
    // 快速 as it was.
    outside.SetType("changed");
    EXPECT_EQ(s.GetTrainTypes(), (std::vector<std::string>{"快速"}));
    EXPECT_EQ(s.GetTrainPen(0).width, 2.0f);
}

TEST(DiagramSettingTest, CopiesOwnTheirKinds) {
    DiagramSetting s;
    s.SetZoom(150);
    DiagramSetting copy(s);
    copy.GetTrainTypeSettings()[0]->SetType("copy");
    EXPECT_EQ(copy.Zoom(), 150);
    EXPECT_EQ(s.GetTrainTypeString(0), "普通");
    // Assignment has to copy the records as the copy constructor does: s takes over the name, but
    // the two settings must not share a record.
    s = copy;
    EXPECT_EQ(s.GetTrainTypeString(0), "copy");
    EXPECT_NE(s.GetTrainTypeSettings()[0], copy.GetTrainTypeSettings()[0]);
}

}  // namespace
}  // namespace velmarik
