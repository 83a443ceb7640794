// The duration texts of the express and trip pictures, and the rural picture's count line by the
// station's place on the route.
#include <gtest/gtest.h>

#include "runaudit/analyses/ruralrushanalysis_drawing.h"
#include "runaudit/analyses/specialrunaudit_drawing.h"
#include "runaudit/analyses/tripanalysis_drawing.h"
#include "support/fakes.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

TimeSpan HMS(int h, int m, int s) { return TimeSpan::FromSeconds(h * 3600 + m * 60 + s); }

TEST(AnalysisDrawings, DurationTexts) {
    EXPECT_EQ(FormatSpecialRunAuditDuration(HMS(1, 20, 0)), "1時間20分");
    EXPECT_EQ(FormatSpecialRunAuditDuration(HMS(0, 45, 30)), "45分30秒");
    EXPECT_EQ(FormatSpecialRunAuditDuration(HMS(2, 0, 0)), "2時間0分");
    EXPECT_EQ(FormatTripConnection(HMS(0, 2, 0)), "2分");
    EXPECT_EQ(FormatTripConnection(HMS(1, 5, 30)), "1時間5分30秒");
    EXPECT_EQ(FormatTripSpan(HMS(0, 7, 0)), "0時間7分0秒");
    // A required time of a day or more shows its hours within the day.
    EXPECT_EQ(FormatTripSpan(HMS(25, 0, 0)), "1時間0分0秒");
}

TEST(AnalysisDrawings, RuralCountLineShowsTheDirectionsThatServeTheStation) {
    using testdiagram::At;
    using testdiagram::T;
    testdiagram::TestDiagram d;
    d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}});
    d.Train(true, "D1", {At("A", T(7, 30)), At("B", T(7, 45)), At("C", T(7, 55))});
    d.Finish();
    RuralRushAnalysis analysis(d.core);
    const DateTime eight = DateTime::OnReferenceDay(8, 0, 0), half = DateTime::OnReferenceDay(15, 30, 0);
    analysis.StartAnalysis({"A", "B", "C"}, {eight, eight, eight}, {half, half, half});
    const std::vector<std::string> all = d.core.GetAllStationNames();
    // Morning count line (line 2): the first station up trains only, a middle one both, the last
    // down trains only, each count in red when 0.
    const struct {
        const char* station;
        std::vector<std::string> texts;
    } cases[] = {{"A", {"列車本数 : ", "上り0本"}}, {"B", {"列車本数 : ", "下り1本", "上り0本"}}, {"C", {"列車本数 : ", "下り1本"}}};
    for (const auto& c : cases) {
        testing::RecordingCanvas canvas;
        DrawRuralRushResult(analysis, all, c.station, canvas);
        std::vector<std::string> line2;
        for (const auto& item : canvas.items)
            if (item.points[0].y == 30.0f) line2.push_back(item.text);
        EXPECT_EQ(line2, c.texts) << c.station;
        const testing::DrawnItem* zero = canvas.FindText("上り0本");
        if (zero) {
            EXPECT_EQ(zero->color, kResultRed) << c.station;
        }
    }
    EXPECT_EQ(GetRuralRushResultPictureSize(analysis, "B").height, 15 * (1 + 7));
}

}  // namespace
}  // namespace velmarik
