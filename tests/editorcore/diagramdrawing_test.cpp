/*
 * Checks where a train diagram places times, stations and trains, what it draws and what it finds
 * under a point, all without a window. A test builds a small line with trains in a TestDiagram,
 * calls Finish, adjusts the settings and constructs a DiagramDrawing on its core. Rebuild computes
 * the geometry, so it must run before positions, polylines or hits are asked for, and again after
 * settings change; UpdateTrains does the same for chosen trains. Draw then sends its output to a
 * RecordingCanvas, whose recorded items are compared with coordinates worked out independently by
 * XAt and YAt.
 */
#include "editorcore/diagramdrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "support/fakes.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::Pass;
using testdiagram::Stop;
using testdiagram::T;
using testdiagram::TestDiagram;
using testing::DrawnItem;
using testing::RecordingCanvas;

// Five stations 10 apart: the route spans 600 px at zoom 1, 15 px per distance unit, so station
// k lies at y = 28 + 150 k; one hour is 240 px, so h:00 lies at x = 110 + 240 h.
constexpr float kPxPerUnit = 15.0f;
// YAt(20) is 28 + 300 = 328. It holds for a route 40 units long at zoom 1; other routes or zooms
// need their own arithmetic.
float YAt(float distance) { return DiagramDrawing::kTopMargin + distance * kPxPerUnit; }
// Hours count from the left edge of the diagram, not from midnight: XAt(6.5) is 110 + 1560 = 1670,
// which is 6:30 only when the start hour is 0.
float XAt(float hours) { return DiagramDrawing::kLeftMargin + hours * DiagramDrawing::kPixelsPerHour; }

// Finish is left to the caller, so that branches and trains can still be added.
void MainLine(TestDiagram& d) {
    d.Line("本線", {{"A", 0}, {"B", 10}, {"C", 20}, {"D", 30}, {"E", 40}});
}

// Larger than the whole drawing (5890 by 648 px at zoom 1), so nothing is left out for being out
// of view.
const RectF kEverything{0, 0, 100000, 100000};

// The tolerance absorbs float rounding and is far below the 4 px that one minute takes up.
bool Near(PointF a, PointF b) { return std::fabs(a.x - b.x) < 0.05f && std::fabs(a.y - b.y) < 0.05f; }

// Points are compared in sequence, so a polyline running the opposite way does not match.
bool SamePolyline(const std::vector<PointF>& a, const std::vector<PointF>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Near(a[i], b[i])) return false;
    return true;
}

::testing::AssertionResult HasPolylines(const std::vector<std::vector<PointF>>& actual,
                                        const std::vector<std::vector<PointF>>& expected) {
    auto print = [](const std::vector<std::vector<PointF>>& lines) {
        std::string s;
        for (const auto& l : lines) {
            s += "[";
            for (const auto& p : l) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
            s += "] ";
        }
        return s;
    };
    // The polylines may come in any sequence, but their number must agree, so an extra piece fails
    // as surely as a missing one.
    bool ok = actual.size() == expected.size();
    for (const auto& e : expected)
        ok = ok && std::any_of(actual.begin(), actual.end(), [&](const auto& a) { return SamePolyline(a, e); });
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << print(actual) << "\nexpected " << print(expected);
}

// Finds horizontal lines by requiring both ends at the height. The pointers refer into
// canvas.items, so the canvas must outlive them and must not be drawn on meanwhile.
std::vector<const DrawnItem*> LinesAtY(const RecordingCanvas& canvas, float y) {
    std::vector<const DrawnItem*> found;
    for (const auto& d : canvas.items)
        if (d.kind == DrawnItem::Kind::Line && d.points.size() == 2 && std::fabs(d.points[0].y - y) < 0.01f &&
            std::fabs(d.points[1].y - y) < 0.01f)
            found.push_back(&d);
    return found;
}

// Font size tells the kinds of text apart: minutes are written at 6, train numbers normally at 8.
// Sorting makes the result independent of drawing order.
std::vector<std::string> TextsOfSize(const RecordingCanvas& canvas, float size) {
    std::vector<std::string> texts;
    for (const auto& d : canvas.items)
        if ((d.kind == DrawnItem::Kind::String || d.kind == DrawnItem::Kind::StringInBox) && d.font.size == size)
            texts.push_back(d.text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(DiagramDrawingLayout, PlacesTimesAndStationsOnTheScale) {
    TestDiagram d;
    MainLine(d);
    d.Line("支線", {{"X", 5}});  // no junction: no distance on the main line's scale
    d.Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();
    EXPECT_FLOAT_EQ(drawing.XOfHours(6.0f), XAt(6.0f));
    EXPECT_FLOAT_EQ(*drawing.YOfStation("A"), YAt(0));
    EXPECT_FLOAT_EQ(*drawing.YOfStation("C"), YAt(20));
    EXPECT_FLOAT_EQ(*drawing.YOfStation("E"), YAt(40));
    // A station that exists but has no place on the scale gives the same empty result as an
    // unknown name.
    EXPECT_FALSE(drawing.YOfStation("X"));
    EXPECT_FALSE(drawing.YOfStation("どこにもない駅"));
    EXPECT_FLOAT_EQ(drawing.Width(), 110 + 24 * 240 + 20);
    EXPECT_FLOAT_EQ(drawing.Height(), 28 + 600 + 20);

    // The setting's zoom and the viewer's scale multiply; the margins stay.
    d.core.dgSetting().SetZoom(200);
    drawing.SetViewScale(1.5f);
    drawing.Rebuild();
    EXPECT_FLOAT_EQ(drawing.XOfHours(1.0f), 110 + 240 * 3);
    EXPECT_FLOAT_EQ(*drawing.YOfStation("B"), 28 + 150 * 3);

    // An end hour at or before the start hour runs to the same hour of the next day.
    d.core.dgSetting().SetZoom(100);
    drawing.SetViewScale(1.0f);
    d.core.dgSetting().SetStartHour(4);
    // From 4:00 to 2:00 of the next day is 22 hours, hence 110 + 5280 + 20 = 5410 px.
    d.core.dgSetting().SetEndHour(2);
    drawing.Rebuild();
    EXPECT_FLOAT_EQ(drawing.Width(), 110 + 22 * 240 + 20);
}

TEST(DiagramDrawingLayout, ManyStationsStretchTheRouteAndOneStationDoesNotBreakIt) {
    TestDiagram d;
    std::vector<std::pair<std::string, float>> stations;
    for (int i = 0; i < 60; ++i) stations.emplace_back("S" + std::to_string(i), static_cast<float>(i));
    d.Line("本線", stations).Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();
    // At the usual 600 px, sixty stations would stand about 10 px apart. The route grows to 14 px
    // for each of the 60 stations, 840 px between the first and the last.
    EXPECT_FLOAT_EQ(*drawing.YOfStation("S59") - *drawing.YOfStation("S0"), 14 * 60);

    TestDiagram one;
    // With one station the route has length zero, so a scale found by dividing by that length
    // would not be finite. The exact position is left open; it only has to be a usable number.
    one.Line("本線", {{"A", 3}}).Finish();
    DiagramDrawing single(one.core);
    single.Rebuild();
    ASSERT_TRUE(single.YOfStation("A"));
    EXPECT_TRUE(std::isfinite(*single.YOfStation("A")));
    EXPECT_TRUE(std::isfinite(single.Height()));
}

TEST(DiagramDrawingTrains, PolylinesRunThroughTheTimesInLineOrder) {
    TestDiagram d;
    MainLine(d);
    // A stop with arrival and departure gives two points at the same height, a pass gives one.
    // This train therefore has five points for four stations.
    TrainItem& down = d.Train(true, "1M", {At("A", T(6, 0)), Pass("B", T(6, 10)), Stop("C", T(6, 20), T(6, 22)),
                                           At("D", T(6, 30))});
    TrainItem& up = d.Train(false, "2M", {At("E", T(7, 0)), Stop("C", T(7, 10), T(7, 12)), At("A", T(7, 30))});
    // A stop whose time was never entered and a passing entry without a time have no point.
    TrainItem& gaps = d.Train(true, "3M", {At("A", T(8, 0)), Pass("B", DateTime{}), At("C", T(8, 20))});
    gaps.GetTimetables().insert("D", TimetableItem("D", DateTime{}, TimeSpan{}, StopType::NormalStopType));
    d.Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();

    EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(down),
                             {{{XAt(6.0f), YAt(0)}, {XAt(6 + 10 / 60.0f), YAt(10)}, {XAt(6 + 20 / 60.0f), YAt(20)},
                               {XAt(6 + 22 / 60.0f), YAt(20)}, {XAt(6.5f), YAt(30)}}}));
    // Points follow the line from A onwards even for an up train, so its times run backwards: 7:30
    // at A, then 7:12 and 7:10 at C, then 7:00 at E.
    EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(up),
                             {{{XAt(7.5f), YAt(0)}, {XAt(7.2f), YAt(20)}, {XAt(7 + 10 / 60.0f), YAt(20)},
                               {XAt(7.0f), YAt(40)}}}));
    // The untimed pass at B is bridged by a straight segment from A to C, and the untimed stop at
    // D leaves the run ending at C.
    EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(gaps),
                             {{{XAt(8.0f), YAt(0)}, {XAt(8 + 20 / 60.0f), YAt(20)}}}));
}

TEST(DiagramDrawingTrains, RunsAcrossMidnightAreUnwrappedAndDrawnOnBothEnds) {
    struct Case {
        const char* name;
        int startHour, endHour;
        bool down;
        std::vector<testdiagram::Call> calls;
        std::vector<std::vector<PointF>> expected;
    };
    // Expected hours count from the start hour. In the third case 3:00 is 23 hours after 4:00, and
    // 5:00 is 25. The run crosses the right edge at 24, halfway, so it is cut at the interpolated
    // height YAt(10) although the train has no entry at B. One piece ends at 24 and the other goes
    // on from 0 to 1. In the last case 23:00 and 1:00 become 19 and 21, so nothing is cut.
    const std::vector<Case> cases = {
        {"down across midnight", 0, 24, true,
         {At("A", T(23, 30)), At("B", T(0, 0)), At("C", T(0, 30))},
         {{{XAt(23.5f), YAt(0)}, {XAt(24.0f), YAt(10)}}, {{XAt(0.0f), YAt(10)}, {XAt(0.5f), YAt(20)}}}},
        {"up across midnight", 0, 24, false,
         {At("D", T(23, 30)), At("C", T(0, 0)), At("B", T(0, 30))},
         {{{XAt(24.0f), YAt(20)}, {XAt(23.5f), YAt(30)}}, {{XAt(0.5f), YAt(10)}, {XAt(0.0f), YAt(20)}}}},
        {"before the start hour", 4, 4, true,
         {At("A", T(3, 0)), At("C", T(5, 0))},
         {{{XAt(0.0f), YAt(10)}, {XAt(1.0f), YAt(20)}}, {{XAt(23.0f), YAt(0)}, {XAt(24.0f), YAt(10)}}}},
        {"inside the range", 4, 4, true,
         {At("A", T(23, 0)), At("C", T(1, 0))},
         {{{XAt(19.0f), YAt(0)}, {XAt(21.0f), YAt(20)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDiagram d;
        MainLine(d);
        TrainItem& t = d.Train(c.down, "9M", c.calls);
        d.Finish();
        d.core.dgSetting().SetStartHour(c.startHour);
        d.core.dgSetting().SetEndHour(c.endHour);
        DiagramDrawing drawing(d.core);
        drawing.Rebuild();
        EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(t), c.expected));
    }
}

TEST(DiagramDrawingTrains, BranchRunsJoinAtTheJunctionAndNoLineKindsAreNotDrawn) {
    TestDiagram d;
    MainLine(d);
    // The branch leaves the main line at C (branch distance 100) and has two stations of its own.
    d.Line("支線", {{"P", 105}, {"Q", 110}}, "C", 100.0f);
    TrainItem& t = d.Train(true, "5M", {At("A", T(6, 0)), At("C", T(6, 20)), At("P", T(6, 30)), At("Q", T(6, 40))});
    TrainItem& hidden = d.Train(true, "6M", {At("A", T(9, 0)), At("B", T(9, 10))});
    // The type is an index into the train kinds; 3 refers to the 回送 kind appended below, which has
    // no line. It takes effect because Rebuild runs after the kinds are updated.
    hidden.SetType(3);
    d.Finish();
    auto kinds = d.core.dgSetting().GetTrainTypeSettings();
    std::vector<TrainTypeSetting> edited;
    // The settings are copied by value, since the update is given a complete new list and the
    // pointers belong to the old one.
    for (auto* k : kinds) edited.push_back(*k);
    edited.push_back(TrainTypeSetting("回送", Color::FromRgb(0, 0, 0), LineType::NoLine, StopPassType::ArrowStopPass));
    d.core.dgSetting().UpdateTrainTypeSetting(edited);
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();

    // P lies 5 beyond C on the main line's scale.
    EXPECT_FLOAT_EQ(*drawing.YOfStation("P"), YAt(25));
    // The run is split into one polyline per line, and both contain the point at C, so the drawn
    // train shows no gap at the junction.
    EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(t),
                             {{{XAt(6.0f), YAt(0)}, {XAt(6 + 20 / 60.0f), YAt(20)}},
                              {{XAt(6 + 20 / 60.0f), YAt(20)}, {XAt(6.5f), YAt(25)}, {XAt(6 + 40 / 60.0f), YAt(30)}}}));
    EXPECT_TRUE(drawing.TrainPolylines(hidden).empty());
    // This point lies exactly on the way from A to B at 9:05. A train that is not drawn cannot be
    // picked either.
    EXPECT_EQ(drawing.FindTrainAt({XAt(9 + 5 / 60.0f), YAt(5)}), nullptr);

    // The number is written once, where the train starts.
    RecordingCanvas canvas;
    drawing.Draw(canvas, kEverything, {});
    const auto texts = canvas.Texts();
    // The train has two polylines, yet its number is not repeated for the second.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "5M"), 1);
    const DrawnItem* id = canvas.FindText("5M");
    ASSERT_NE(id, nullptr);
    EXPECT_NEAR(id->points[0].x, XAt(6.0f), 4.0f);
    EXPECT_NEAR(id->points[0].y, YAt(0), 16.0f);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "6M"), 0);
    EXPECT_EQ(drawing.LastDrawnTrainCount(), 1);
}

TEST(DiagramDrawingTrains, OnlyTrainsCrossingTheVisibleRectAreDrawn) {
    TestDiagram d;
    MainLine(d);
    // The hour doubles as the index: the train leaving at 2:00 is number 2 in the down list, which
    // the lookup further down relies on.
    for (int h = 0; h < 10; ++h) d.Train(true, "T" + std::to_string(h), {At("A", T(h, 0)), At("E", T(h, 30))});
    d.Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();

    RecordingCanvas all;
    drawing.Draw(all, kEverything, {});
    EXPECT_EQ(drawing.LastDrawnTrainCount(), 10);

    // 2:05 to 2:55: only the train of 2:00 crosses it.
    RecordingCanvas part;
    // 200 px are 50 minutes, so the view ends at 2:55. The train of 2:00 runs until 2:30 and
    // reaches into it; the one of 3:00 starts to its right.
    drawing.Draw(part, RectF{XAt(2 + 5 / 60.0f), 0, 200, 700}, {});
    EXPECT_EQ(drawing.LastDrawnTrainCount(), 1);
    EXPECT_EQ(part.FindText("T3"), nullptr);
    ASSERT_EQ(part.Count(DrawnItem::Kind::Lines), 1);
    const TrainItem& t2 = *d.core.GetTrainInfo().GetTrain(true, 2);
    for (const auto& item : part.items)
        if (item.kind == DrawnItem::Kind::Lines) {
            // A train that touches the view is drawn with its full polyline, not cut at the edges.
            EXPECT_TRUE(SamePolyline(item.points, drawing.TrainPolylines(t2)[0]));
        }
    // The grid draws only the lines in view: 2:10, 2:20 ... 2:50 at scale 10.
    d.core.dgSetting().SetScale(10);
    drawing.Rebuild();
    RecordingCanvas grid;
    drawing.Draw(grid, RectF{XAt(2 + 5 / 60.0f), 0, 200, 700}, {});
    int vertical = 0;
    for (const auto& item : grid.items)
        if (item.kind == DrawnItem::Kind::Line && item.points[0].x == item.points[1].x) ++vertical;
    // A vertical line is one whose two ends share the same x, which leaves the station lines out
    // of the count.
    EXPECT_EQ(vertical, 5);
}

TEST(DiagramDrawingMarks, CirclesOnStopsArrowsOnPassesAndTimeTexts) {
    struct Case {
        const char* name;
        int kind;  // 0 arrows, 1 circles with the default kinds
        bool smallCircle;
        // The train stops at A, C and E and passes B and D. A circle kind therefore gives three
        // circles and no arrows, an arrow kind two arrows and no circles.
        int circles, arrows;
        float diameter;
    };
    const std::vector<Case> cases = {
        {"arrow kind", 0, false, 0, 2, 0},
        {"circle kind", 1, false, 3, 0, 6},
        {"small circles", 1, true, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDiagram d;
        MainLine(d);
        TrainItem& t = d.Train(true, "101", {At("A", T(6, 0)), Pass("B", T(6, 10)), Stop("C", T(6, 20), T(6, 22)),
                                             Pass("D", T(6, 30)), At("E", T(6, 45))});
        t.SetType(c.kind);
        d.Finish();
        d.core.dgSetting().SetbSmallStopCircle(c.smallCircle);
        DiagramDrawing drawing(d.core);
        drawing.Rebuild();
        RecordingCanvas canvas;
        drawing.Draw(canvas, kEverything, {});
        EXPECT_EQ(canvas.Count(DrawnItem::Kind::Ellipse), c.circles);
        EXPECT_EQ(canvas.Count(DrawnItem::Kind::FillPolygon), c.arrows);
        for (const auto& item : canvas.items) {
            if (item.kind == DrawnItem::Kind::Ellipse) {
                EXPECT_FLOAT_EQ(item.rect.width, c.diameter);
            }
            if (item.kind == DrawnItem::Kind::FillPolygon) {
                // The tip (first point) lies further along the train's way (down and right).
                ASSERT_EQ(item.points.size(), 3u);
                // The tip is compared with the middle of the two base points. Both coordinates
                // grow because this is a down train, moving away from A as time passes.
                EXPECT_GT(item.points[0].y, (item.points[1].y + item.points[2].y) / 2);
                EXPECT_GT(item.points[0].x, (item.points[1].x + item.points[2].x) / 2);
            }
        }
        if (c.circles > 0) {
            // The stop at C is marked at its departure.
            bool atDeparture = false;
            for (const auto& item : canvas.items)
                if (item.kind == DrawnItem::Kind::Ellipse)
                    atDeparture = atDeparture || Near(PointF{item.rect.x + item.rect.width / 2,
                                                             item.rect.y + item.rect.height / 2},
                                                      PointF{XAt(6 + 22 / 60.0f), YAt(20)});
            EXPECT_TRUE(atDeparture);
        }
        EXPECT_TRUE(TextsOfSize(canvas, 6.0f).empty());  // no time texts unless asked for
        const DrawnItem* id = canvas.FindText("101");
        ASSERT_NE(id, nullptr);
        EXPECT_FLOAT_EQ(id->font.size, 8.0f);
    }

    // Minutes beside the stop points (not at passes), and the small train number.
    TestDiagram d;
    MainLine(d);
    d.Train(true, "101", {At("A", T(6, 35)), Pass("B", T(6, 40)), Stop("C", T(6, 45), T(6, 47)), At("D", T(6, 58))});
    d.Finish();
    d.core.dgSetting().SetbHourDrawing(true);
    d.core.dgSetting().SetbSmallTrnID(true);
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();
    RecordingCanvas canvas;
    drawing.Draw(canvas, kEverything, {});
    // The number is in this list because the small setting writes it at the same size as the
    // minutes. The pass at B leaves no 40, while the stop at C gives both 45 and 47. The order is
    // that of sorted text, so 101 comes first.
    EXPECT_EQ(TextsOfSize(canvas, 6.0f), (std::vector<std::string>{"101", "35", "45", "47", "58"}));
    // The arrival is written before its point, the departure after it.
    EXPECT_LT(canvas.FindText("45")->rect.x + canvas.FindText("45")->rect.width, XAt(6.75f));
    EXPECT_GT(canvas.FindText("47")->rect.x, XAt(6 + 47 / 60.0f));
}

TEST(DiagramDrawingStations, StationLinesFollowTheLineTypeAndSidingStationsAreRed) {
    TestDiagram d;
    MainLine(d);
    d.Finish();
    d.core.GetStationFromName("B")->SetLnType(LineType::NoLine);
    d.core.GetStationFromName("D")->SetLnType(LineType::ThickDot);
    d.core.ATrnInfo().SetStationItem(AutomaticStationItem("C", true, false));
    DiagramDrawing drawing(d.core);

    // The siding at C exists in both rounds. Only the drawing setting changes, so in the plain
    // round C must look exactly like A.
    for (bool siding : {false, true}) {
        SCOPED_TRACE(siding ? "siding drawing" : "plain");
        d.core.dgSetting().SetbSidingDrawing(siding);
        drawing.Rebuild();
        RecordingCanvas canvas;
        drawing.Draw(canvas, kEverything, {});
        // NoLine removes the station line altogether, whatever the siding setting is.
        EXPECT_TRUE(LinesAtY(canvas, YAt(10)).empty());
        ASSERT_EQ(LinesAtY(canvas, YAt(0)).size(), 1u);
        ASSERT_EQ(LinesAtY(canvas, YAt(20)).size(), 1u);
        ASSERT_EQ(LinesAtY(canvas, YAt(30)).size(), 1u);
        const Pen plain = LinesAtY(canvas, YAt(0))[0]->pen;
        const Pen c = LinesAtY(canvas, YAt(20))[0]->pen;
        const Pen thickDot = LinesAtY(canvas, YAt(30))[0]->pen;
        EXPECT_FLOAT_EQ(plain.width, 1.0f);
        EXPECT_EQ(plain.dash, DashStyle::Solid);
        EXPECT_FLOAT_EQ(thickDot.width, 2.0f);
        EXPECT_EQ(thickDot.dash, DashStyle::Dash);
        if (siding) {
            EXPECT_GT(c.color.r, 200);
            EXPECT_LT(c.color.g, 50);
            EXPECT_GT(c.width, plain.width);
        } else {
            EXPECT_EQ(c, plain);
        }
        // The name sits in the left margin, right-aligned, on the station's height.
        const DrawnItem* name = canvas.FindText("C");
        ASSERT_NE(name, nullptr);
        EXPECT_LE(name->rect.x + name->rect.width, DiagramDrawing::kLeftMargin);
        EXPECT_EQ(name->format.horizontal, TextAlign::Far);
        EXPECT_NEAR(name->rect.y + name->rect.height / 2, YAt(20), 0.01f);
    }
}

TEST(DiagramDrawingHits, FindsTheNearestTrainAndStationsInTheMargin) {
    TestDiagram d;
    MainLine(d);
    TrainItem& a = d.Train(true, "1", {At("A", T(6, 0)), At("E", T(7, 0))});
    TrainItem& b = d.Train(true, "2", {At("A", T(6, 2)), At("E", T(7, 2))});
    d.Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();
    // Train 1 passes (XAt(6.5), YAt(20)); train 2 runs 8 px to its right.
    const float x = XAt(6.5f), y = YAt(20);
    struct Case {
        PointF at;
        TrainItem* expected;
    };
    // At x + 6 train 1 is 6 px away and train 2 is 2 px away, so the nearer one wins over the one
    // listed first. At x + 20 the closest train is still 12 px off, which is too far for a hit.
    const std::vector<Case> cases = {
        {{x, y}, &a},
        {{x + 2, y}, &a},
        {{x + 6, y}, &b},
        {{x + 8, y}, &b},
        {{x + 20, y}, nullptr},
        {{XAt(10), y}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(drawing.FindTrainAt(c.at), c.expected) << c.at.x - x;

    // In the margin 3 px or 5 px beside a station's height still counts, 40 px does not. Right of
    // the margin even a point exactly on the station line finds no station, so it stays free for
    // trains.
    EXPECT_EQ(drawing.FindStationAt({50, YAt(20) + 3}), "C");
    EXPECT_EQ(drawing.FindStationAt({100, YAt(30) - 5}), "D");
    EXPECT_FALSE(drawing.FindStationAt({50, YAt(20) + 40}));
    EXPECT_FALSE(drawing.FindStationAt({XAt(1), YAt(20)}));
}

TEST(DiagramDrawingRulers, NamesAndHoursFollowTheScrolledEdges) {
    TestDiagram d;
    MainLine(d);
    d.Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();
    // Gives the rectangle of the first boxed text that equals the label, or nothing when it was
    // not drawn.
    auto boxOf = [](const RecordingCanvas& canvas, const std::string& text) -> std::optional<RectF> {
        for (const DrawnItem& item : canvas.items)
            if (item.kind == DrawnItem::Kind::StringInBox && item.text == text) return item.rect;
        return std::nullopt;
    };
    // Not scrolled: the drawing's own margins show the labels, nothing is drawn again.
    RecordingCanvas unscrolled;
    drawing.DrawRulers(unscrolled, RectF{0, 0, 800, 600}, {});
    EXPECT_TRUE(unscrolled.items.empty());

    // Scrolled right and down: the names stand at the left edge, the hours along the top edge.
    const RectF visible{XAt(6), YAt(10) - 20, 800, 400};
    RecordingCanvas scrolled;
    drawing.DrawRulers(scrolled, visible, {});
    const auto c = boxOf(scrolled, "C");
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->x, visible.x + 2, 0.01f);
    EXPECT_NEAR(c->y + c->height / 2, YAt(20), 0.01f);
    EXPECT_FALSE(boxOf(scrolled, "A").has_value()) << "above the visible part";
    const auto seven = boxOf(scrolled, "7");
    ASSERT_TRUE(seven.has_value());
    // The hour is centred on its own grid position, so it moves with the diagram sideways but
    // keeps its distance from the top edge.
    EXPECT_NEAR(seven->x + seven->width / 2, XAt(7), 0.01f);
    EXPECT_NEAR(seven->y, visible.y + 4, 0.01f);
    EXPECT_FALSE(boxOf(scrolled, "6").has_value()) << "behind the band of names";
}

TEST(DiagramDrawingUpdates, UpdateMovesOnlyTheGivenTrainsAndRebuildFollowsDeletions) {
    TestDiagram d;
    MainLine(d);
    TrainItem& moved = d.Train(true, "1", {At("A", T(6, 0)), At("E", T(7, 0))});
    TrainItem& other = d.Train(true, "2", {At("A", T(8, 0)), At("E", T(9, 0))});
    d.Finish();
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();

    moved.SetTimeDown(0, 30, 0);
    // Both trains are shifted but just one is passed to UpdateTrains, so the other must still show
    // its old times below.
    other.SetTimeDown(0, 30, 0);
    // 7 and -1 match no train and have to be skipped without disturbing the update of index 0.
    drawing.UpdateTrains(true, {0, 7, -1});
    EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(moved), {{{XAt(6.5f), YAt(0)}, {XAt(7.5f), YAt(40)}}}));
    EXPECT_TRUE(HasPolylines(drawing.TrainPolylines(other), {{{XAt(8.0f), YAt(0)}, {XAt(9.0f), YAt(40)}}}));
    EXPECT_EQ(drawing.FindTrainAt({XAt(7.0f), YAt(20)}), &moved);

    // A train added after the last Rebuild is drawn once it is updated.
    TrainItem& added = d.Train(true, "3", {At("A", T(10, 0)), At("E", T(11, 0))});
    // The two earlier down trains have indices 0 and 1, so the added one is 2.
    drawing.UpdateTrains(true, {2});
    EXPECT_EQ(drawing.FindTrainAt({XAt(10.5f), YAt(20)}), &added);

    d.core.GetTrainInfo().RemoveTrain(true, 0);
    drawing.Rebuild();
    EXPECT_EQ(drawing.FindTrainAt({XAt(7.0f), YAt(20)}), nullptr);
    // Rebuild reads the trains afresh, so the earlier shift of this train finally shows: it now
    // runs from 8:30 to 9:30 and is halfway at 9:00.
    EXPECT_EQ(drawing.FindTrainAt({XAt(9.0f), YAt(20)}), &other);
    RecordingCanvas canvas;
    drawing.Draw(canvas, kEverything, {});
    EXPECT_EQ(drawing.LastDrawnTrainCount(), 2);
}

TEST(DiagramDrawingSelection, SelectedTrainsAndStationsAreHighlighted) {
    TestDiagram d;
    MainLine(d);
    TrainItem& t = d.Train(true, "1", {At("A", T(6, 0)), At("E", T(7, 0))});
    d.Train(true, "2", {At("A", T(8, 0)), At("E", T(9, 0))});
    d.Finish();
    // The thick line makes the trains 2 px wide, from which the band's width of 4 follows.
    d.core.dgSetting().GetTrainTypeSettings()[0]->SetLnType(LineType::ThickSolid);
    DiagramDrawing drawing(d.core);
    drawing.Rebuild();
    DiagramSelection selection;
    // Trains are selected by pointer and stations by name.
    selection.trains.push_back(&t);
    selection.stations.push_back("B");
    RecordingCanvas canvas;
    drawing.Draw(canvas, kEverything, selection);

    // The band (train width + 2) comes after the plain trains and before the train drawn again.
    std::vector<const DrawnItem*> lines;
    for (const auto& item : canvas.items)
        if (item.kind == DrawnItem::Kind::Lines) lines.push_back(&item);
    // Two plain trains, the band and the selected train once more make four. The band and the
    // redrawn train follow the same polyline, so the wider band shows on both sides.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FLOAT_EQ(lines[2]->pen.width, 4.0f);
    EXPECT_EQ(lines[2]->pen.color, Color::FromRgb(0, 120, 215));
    EXPECT_TRUE(SamePolyline(lines[2]->points, drawing.TrainPolylines(t)[0]));
    EXPECT_FLOAT_EQ(lines[3]->pen.width, 2.0f);
    EXPECT_TRUE(SamePolyline(lines[3]->points, drawing.TrainPolylines(t)[0]));

    // The selected station still has a single line: the highlight takes the place of the plain one
    // instead of being added over it.
    ASSERT_EQ(LinesAtY(canvas, YAt(10)).size(), 1u);
    EXPECT_EQ(LinesAtY(canvas, YAt(10))[0]->pen.color, Color::FromRgb(0, 120, 215));
    EXPECT_TRUE(canvas.FindText("B")->font.bold);
    EXPECT_FALSE(canvas.FindText("C")->font.bold);
}

TEST(DiagramDrawingRosters, ConsecutiveRunsAreJoinedWhenRostersAreDrawn) {
    TestDiagram d;
    MainLine(d);
    d.Train(true, "1M", {At("A", T(6, 0)), At("D", T(6, 30))});
    d.Train(false, "2M", {At("D", T(7, 0)), At("A", T(7, 30))});
    d.Finish();
    CarManagementInfo& info = d.core.CarMgmtLib().CarMgmtInfo();
    CarManagementItem roster("[車両運用1]");
    // Joins are looked for between neighbours in this list. 1M to 2M gives one; the last 2M
    // follows a number that no train has, so it does not add a second.
    for (const char* id : {"1M", "2M", "1M付1", "99M", "2M"}) roster.AddNewTrainID(id);
    info.AddCarManagementItem(roster);
    info.UpdateCarManagementDictionary();
    DiagramDrawing drawing(d.core);

    // The train kinds used here have solid lines, so a dashed polyline can only be a roster
    // connection.
    auto rosterLines = [](const RecordingCanvas& canvas) {
        std::vector<const DrawnItem*> found;
        for (const auto& item : canvas.items)
            if (item.kind == DrawnItem::Kind::Lines && item.pen.dash == DashStyle::Dash) found.push_back(&item);
        return found;
    };
    drawing.Rebuild();
    RecordingCanvas off;
    drawing.Draw(off, kEverything, {});
    EXPECT_TRUE(rosterLines(off).empty());
    // The setting governs the roster's number as well as its connections.
    EXPECT_EQ(off.FindText("[車両運用1]"), nullptr);

    d.core.dgSetting().SetbCarMgmt(true);
    drawing.Rebuild();
    RecordingCanvas on;
    drawing.Draw(on, kEverything, {});
    // 1M's arrival at D to 2M's departure there; the sub-consist and the missing train join nothing.
    const auto found = rosterLines(on);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(SamePolyline(found[0]->points, {{XAt(6.5f), YAt(30)}, {XAt(7.0f), YAt(30)}}));
    const DrawnItem* number = on.FindText("[車両運用1]");
    ASSERT_NE(number, nullptr);
    // The roster's number ends just left of 6:00, where its first train starts.
    EXPECT_NEAR(number->rect.x + number->rect.width, XAt(6.0f), 4.0f);

    // After an edit the connection follows the train.
    d.core.GetTrainInfo().GetTrain(false, 0)->SetTimeDown(0, 30, 0);
    drawing.UpdateTrains(false, {0});
    RecordingCanvas moved;
    drawing.Draw(moved, kEverything, {});
    ASSERT_EQ(rosterLines(moved).size(), 1u);
    EXPECT_TRUE(SamePolyline(rosterLines(moved)[0]->points, {{XAt(6.5f), YAt(30)}, {XAt(7.5f), YAt(30)}}));
}

}  // namespace
}  // namespace velmarik
