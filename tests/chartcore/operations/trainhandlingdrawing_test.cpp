// The box diagram drawn on the recording canvas: station positions by distance, bars, labels,
// times, turn lines and the start and end signs; unmatched runs, sub-consists and runs across
// midnight. Also the run texts of the roster list.
#include "chartcore/operations/trainhandlingdrawing.h"

#include <gtest/gtest.h>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/carmgmtrunlookup.h"
#include "chartcore/operations/opsfixture.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using testing::DrawnItem;
using testing::MakeTrain;
using testing::RecordingCanvas;

// With this width the outer stations at fractions 0.1 and 0.9 lie at x 50 and 450, the values used
// in the expected coordinates below.
constexpr float kW = 500;
constexpr float kFontHeight = 7.0f * 1.5f;  // the recording canvas's line height for 7 points

// Paint and Fractions build the run lookup and the drawing anew on each call, so trains and
// sub-consists must be set up before them, but may change between calls.
class TrainHandlingDrawingTest : public ::testing::Test {
protected:
    // Must run before Train, because trains derive their start and stop stations from these lines.
    // The overload with two points has nothing to do with it and just builds the expected end
    // points of a drawn line.
    void Line(const std::vector<std::pair<std::string, float>>& stations) { lines = testing::MainLineOnly(stations); }
    TrainItem* Train(const std::string& id, bool down, const std::vector<testing::Row>& rows) {
        return testing::AddTrain(trains, MakeTrain(id, down, rows, lines));
    }
    CarManagementItem Roster(std::vector<std::string> runs) {
        CarManagementItem r("[車両運用1]");
        r.SetTrainIDs(std::move(runs));
        return r;
    }
    RecordingCanvas Paint(const CarManagementItem& roster) {
        const CarMgmtRunLookup runs(trains, rosters, splitmerge);
        const TrainHandlingDrawing drawing(runs, lines, lines[0]->GetStationInfo().GetStations(), funcLib);
        RecordingCanvas canvas;
        drawing.Paint(canvas, roster, kW);
        return canvas;
    }
    std::vector<float> Fractions(const CarManagementItem& roster) {
        const CarMgmtRunLookup runs(trains, rosters, splitmerge);
        const TrainHandlingDrawing drawing(runs, lines, lines[0]->GetStationInfo().GetStations(), funcLib);
        std::vector<float> f;
        for (const auto& p : drawing.StationPositions(roster)) f.push_back(p.fraction);
        return f;
    }
    // The pointers refer into the canvas, which must outlive the result. The drawing order is
    // kept, so tests can address lines by index.
    static std::vector<const DrawnItem*> Of(const RecordingCanvas& c, DrawnItem::Kind kind) {
        std::vector<const DrawnItem*> out;
        for (const auto& d : c.items)
            if (d.kind == kind) out.push_back(&d);
        return out;
    }
    static std::vector<PointF> Line(PointF a, PointF b) { return {a, b}; }

    LineList lines;
    TrainInfo trains;
    CarManagementInfo rosters;
    TrainSplitMergeInfo splitmerge;
    ExternalFuncLib funcLib;
};

// Each run has its own row, 20 apart: the first bar lies at y 30 and the second at y 50. Down and
// up runs share the same x range but place their name and times on opposite sides.
TEST_F(TrainHandlingDrawingTest, ATurnBackRosterOverTwoStations) {
    Line({{"X", 0}, {"Y", 10}});
    Train("A", true, {{"X", "", "9:00"}, {"Y", "9:40", "9:40"}});
    Train("B", false, {{"Y", "", "9:50"}, {"X", "10:30", "10:30"}});
    const RecordingCanvas c = Paint(Roster({"A", "B"}));

    const DrawnItem* x = c.FindText("X");
    const DrawnItem* y = c.FindText("Y");
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->rect, (RectF{20, 2, 60, kFontHeight}));
    EXPECT_EQ(y->rect, (RectF{420, 2, 60, kFontHeight}));
    EXPECT_EQ(x->format, (TextFormat{TextAlign::Center, TextAlign::Far}));
    EXPECT_EQ(x->font, (Font{"Arial", 7.0f, false}));

    // From here the local name hides the fixture's line list. Both bars are listed from left to
    // right, also for the up train.
    const auto lines = Of(c, DrawnItem::Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->points, Line({50, 30}, {450, 30}));
    EXPECT_EQ(lines[1]->points, Line({50, 50}, {450, 50}));
    EXPECT_EQ(lines[2]->points, Line({450, 30}, {450, 50})) << "the turn at Y, the up train's start";
    EXPECT_EQ(lines[0]->pen, (Pen{Color::FromRgb(0, 0, 0), 1.0f, DashStyle::Solid}));

    // The bar is 400 wide and starts at 50, so a third lies near x 183 and two thirds near 317. A
    // name box of width 55 centred there begins at 155 or 289. Its bottom edge rests on the bar.
    struct Text {
        const char* text;
        RectF box;
    } texts[] = {{"900", {17, 26, 25, kFontHeight}},  {"940", {458, 26, 25, kFontHeight}},
                 {"1030", {17, 46, 25, kFontHeight}}, {"950", {458, 46, 25, kFontHeight}},
                 {"A", {155, 30 - kFontHeight, 55, kFontHeight}},  // a third of the way for down
                 {"B", {289, 50 - kFontHeight, 55, kFontHeight}}};  // two thirds for up
    for (const Text& t : texts) {
        const DrawnItem* d = c.FindText(t.text);
        ASSERT_NE(d, nullptr) << t.text;
        EXPECT_EQ(d->rect, t.box) << t.text;
    }
    EXPECT_EQ(c.FindText("900")->format, (TextFormat{TextAlign::Far, TextAlign::Near}));

    // The start and end signs belong to the roster and not to the single runs: one circle for the
    // first start and one triangle for the last end. The turn at Y gets the connecting line alone.
    const auto circles = Of(c, DrawnItem::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->rect, (RectF{42, 26, 8, 8})) << "left of X, where the down train starts";
    const auto triangles = Of(c, DrawnItem::Kind::Polygon);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0]->points, (std::vector<PointF>{{50, 50}, {43, 47}, {43, 53}})) << "left of X";
    // The height grows by 20 per run on top of a fixed 80: 2 runs give 120 and 12 runs give 320.
    EXPECT_EQ(TrainHandlingDrawing::PictureHeight(2), 120);
    EXPECT_EQ(TrainHandlingDrawing::PictureHeight(12), 320);
}

// The outer stations stay at 0.1 and 0.9, and those between follow the distances only roughly. For
// 0, 2, 10 a plain proportion would give 0.26, but 0.4 is expected; for 0, 8, 10 it would give
// 0.74 and 0.7 is expected. Evenly spaced stations come out even.
TEST_F(TrainHandlingDrawingTest, StationsArePlacedByDistance) {
    struct Case {
        std::vector<float> distances;
        std::vector<float> fractions;
    } cases[] = {{{0, 2, 10}, {0.1f, 0.4f, 0.9f}},
                 {{0, 5, 10}, {0.1f, 0.5f, 0.9f}},
                 {{0, 8, 10}, {0.1f, 0.7f, 0.9f}},
                 {{0, 1, 2, 3, 4}, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}}};
    for (const Case& k : cases) {
        std::vector<std::pair<std::string, float>> stations;
        for (std::size_t i = 0; i < k.distances.size(); ++i) stations.emplace_back("S" + std::to_string(i), k.distances[i]);
        Line(stations);
        // The cases reuse ids such as T1 for other stations, so the earlier trains must go first.
        trains.ClearAllInfo();
        // Runs picked against the distance order: the last stretch first, then the others backwards.
        std::vector<std::string> runs;
        // The index is unsigned and stops at 1, so the access to the station before it stays in
        // range. For three stations the roster is T2, T1.
        for (std::size_t i = stations.size() - 1; i >= 1; --i) {
            const std::string id = "T" + std::to_string(i);
            Train(id, true, {{stations[i - 1].first, "", "9:00"}, {stations[i].first, "9:10", "9:10"}});
            runs.push_back(id);
        }
        const std::vector<float> got = Fractions(Roster(runs));
        ASSERT_EQ(got.size(), k.fractions.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], k.fractions[i]) << k.distances.size() << ":" << i;
    }
}

// The unknown run draws nothing but still takes up row 1, so the sub-consist is drawn at y 70 and
// not 50. The turn line spans the row directly above it, from 50 to 70, even though that row is
// empty.
TEST_F(TrainHandlingDrawingTest, UnmatchedRunsKeepTheirRowSubConsistsUseTheirStationsAndMidnightIsKept) {
    Line({{"X", 0}, {"M", 4}, {"Y", 10}});
    Train("A", true, {{"X", "", "23:10"}, {"Y", "23:40", "23:40"}});
    TrainItem* c = Train("C", false, {{"Y", "", "23:50"}, {"M", "0:05", "0:06"}, {"X", "0:20", "0:20"}});
    c->SetToOther_End(true);
    // Limits C付1 to Y-M, so its bar ends at M and the 0:20 arrival at X plays no part.
    splitmerge.AddNewItem("C", "Y", "M");
    const RecordingCanvas canvas = Paint(Roster({"A", "GONE", "C付1"}));

    EXPECT_EQ(canvas.FindText("GONE"), nullptr);
    const auto lines = Of(canvas, DrawnItem::Kind::Line);
    // Bars at rows 0 and 2, the turn line of the third run, and the two strokes of an arrow.
    ASSERT_EQ(lines.size(), 5u);
    // M at distance 4 of 10 lies at fraction 0.4, which is x 200.
    const float xM = kW * 0.4f;
    EXPECT_EQ(lines[1]->points, Line({xM, 70}, {450, 70})) << "the sub-consist runs Y-M only";
    EXPECT_EQ(lines[2]->points, Line({450, 50}, {450, 70}));
    EXPECT_EQ(lines[3]->points, Line({xM + 4, 66}, {xM, 70})) << "runs through to another line at its end";
    EXPECT_EQ(lines[4]->points, Line({xM + 4, 74}, {xM, 70}));
    // The open arrow takes the place of the filled triangle when the last run goes through to
    // another line.
    EXPECT_EQ(Of(canvas, DrawnItem::Kind::Polygon).size(), 0u);
    ASSERT_NE(canvas.FindText("C付1"), nullptr);
    EXPECT_NE(canvas.FindText("2340"), nullptr);
    // The hour has no leading zero but the minutes have two digits, so 0:05 is written 005. It is
    // the arrival, not the 0:06 departure.
    EXPECT_NE(canvas.FindText("005"), nullptr) << "its arrival at M after midnight";
    EXPECT_NE(canvas.FindText("2350"), nullptr);
}

// Stations are collected from the runs that are found. With none, not even station names are
// drawn.
TEST_F(TrainHandlingDrawingTest, NothingButStationlessSpaceForARosterOfUnmatchedRuns) {
    Line({{"X", 0}, {"Y", 10}});
    const RecordingCanvas c = Paint(Roster({"GONE1", "GONE2"}));
    EXPECT_TRUE(c.items.empty());
}

// A run text gives the departure at the start and the arrival at the end, so A shows 9:40 and not
// 9:41. The station name of eight characters is cut to five plus dots, while one of six stays
// whole; the count goes by characters and not by bytes.
TEST_F(TrainHandlingDrawingTest, RunTextsShortenLongNamesAndMarkThroughRunning) {
    Line({{"長い名前の駅です", 0}, {"Y", 10}});
    TrainItem* b = Train("B", false, {{"Y", "", "9:50:15"}, {"長い名前の駅です", "10:30", "10:31"}});
    // Puts the through-running mark before the start station in the text of B.
    b->SetToOther_Begin(true);
    Train("A", true, {{"長い名前の駅です", "", "9:00"}, {"Y", "9:40", "9:41"}});
    splitmerge.AddNewItem("A", "長い名前の駅です", "Y");
    const CarMgmtRunLookup runs(trains, rosters, splitmerge);
    EXPECT_EQ(runs.RunText("B"), "B / 9:50:15[(直通)Y] - 10:30:00[長い名前の...]");
    EXPECT_EQ(runs.RunText("A"), "A / 9:00:00[長い名前の...] - 9:40:00[Y]");
    EXPECT_EQ(runs.RunText("A付1"), "A付1 / 9:00:00[長い名前の...] - 9:40:00[Y]");
    // An id without a train is returned as it is, so the list can still show the run.
    EXPECT_EQ(runs.RunText("GONE"), "GONE");
    // The sub-consist A付1 is offered as an id of its own next to the whole train A.
    EXPECT_EQ(runs.SortedIDs(), (std::vector<std::string>{"A", "A付1", "B"}));
    EXPECT_EQ(CarMgmtRunLookup::ShortStationName("六文字の駅名"), "六文字の駅名");
}

}  // namespace
}  // namespace velmarik
