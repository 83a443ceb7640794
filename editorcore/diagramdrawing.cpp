/*
 * Turns trains, stations and rosters into lines, marks and boxes, paints them, and finds what lies
 * under a point. Rebuild lays out the two axes first and then places each train against them;
 * UpdateTrains recalculates chosen trains on the axes already there. The results stay in Impl in
 * drawing coordinates, and painting and searching read them from there. A change to the settings,
 * the lines or the stations, or the removal of a train, therefore needs a Rebuild before the next
 * drawing.
 */
#include "editorcore/diagramdrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/trainsplitmergeinfo.h"

namespace velmarik {

// Compares addresses, not train numbers, so a copy of a selected train does not count as selected.
bool DiagramSelection::Contains(const TrainItem* train) const {
    return std::find(trains.begin(), trains.end(), train) != trains.end();
}

bool DiagramSelection::ContainsStation(const std::string& name) const {
    return std::find(stations.begin(), stations.end(), name) != stations.end();
}

namespace {

constexpr const char* kFontFamily = "Noto Sans CJK JP";
constexpr Color kWhite = Color::FromRgb(255, 255, 255);
constexpr Color kHourLineColor = Color::FromRgb(110, 110, 110);
constexpr Color kHalfHourLineColor = Color::FromRgb(160, 160, 160);
constexpr Color kTenMinuteLineColor = Color::FromRgb(195, 195, 195);
constexpr Color kFineLineColor = Color::FromRgb(225, 225, 225);
constexpr Color kStationLineColor = Color::FromRgb(170, 170, 170);
constexpr Color kSidingLineColor = Color::FromRgb(220, 0, 0);
constexpr Color kLabelColor = Color::FromRgb(40, 40, 40);
constexpr Color kHighlightColor = Color::FromRgb(0, 120, 215);
constexpr Color kRosterColor = Color::FromRgb(0, 120, 0);

// A time is never more than this many hours earlier than the one before it in travel order; a
// bigger step back is a run across midnight.
constexpr float kMidnightJump = 12.0f;

// These are diameters; AddLinePoints subtracts half to centre the circle. Like the other mark
// sizes here they are not multiplied by the zoom, which moves positions only.
constexpr float kStopCircle = 6.0f;
constexpr float kSmallStopCircle = 3.0f;
constexpr float kArrowHalfLength = 3.0f;
constexpr float kArrowHalfWidth = 2.5f;
constexpr float kTimeTextWidth = 12.0f;
constexpr float kTimeTextHeight = 9.0f;

Font MakeFont(float size, bool bold = false) { return Font{kFontFamily, size, bold}; }

// Touching edges count as an intersection. This matters for level or upright lines, whose boxes
// have no height or no width and would otherwise be culled.
bool Intersects(const RectF& a, const RectF& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Grows the box to take in a point. The empty flag is needed because a fresh RectF at 0,0 would
// otherwise pull the origin into the box.
void Extend(RectF& box, bool& empty, float x, float y) {
    if (empty) {
        box = RectF{x, y, 0, 0};
        empty = false;
        return;
    }
    // The far edges are taken before x and y move. With x 10 and width 5, a point at 4 gives right
    // 15, then x 4 and width 11; computed after the move, the right edge would be 9.
    const float right = std::max(box.x + box.width, x);
    const float bottom = std::max(box.y + box.height, y);
    box.x = std::min(box.x, x);
    box.y = std::min(box.y, y);
    box.width = right - box.x;
    box.height = bottom - box.y;
}

void Extend(RectF& box, bool& empty, const RectF& r) {
    Extend(box, empty, r.x, r.y);
    Extend(box, empty, r.x + r.width, r.y + r.height);
}

// Projects p onto the line through a and b and clamps the foot to the segment. For a (0,0), b
// (10,0) and p (13,4), t is 1.3, clamped to 1, and the distance to b is 5. When a and b coincide,
// t stays 0 and the distance to a is returned.
float SegmentDistance(PointF p, PointF a, PointF b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = 0.0f;
    if (len2 > 0.0f) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// NoLine would come out as a narrow solid pen here, so the callers decide beforehand whether a
// line is drawn. The extra width is added on top of 1 or 2.
Pen StationPen(LineType lntype, Color color, float extra) {
    Pen pen;
    pen.color = color;
    pen.width = (lntype == LineType::ThickSolid || lntype == LineType::ThickDot ? 2.0f : 1.0f) + extra;
    pen.dash = (lntype == LineType::NarrowDot || lntype == LineType::ThickDot) ? DashStyle::Dash : DashStyle::Solid;
    return pen;
}

std::string TwoDigits(int minute) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", minute);
    return buf;
}

// One point of a train before the layout: hours since the start hour, unwrapped across midnight,
// and what it stands for.
struct RawPoint {
    float hours = 0;
    float y = 0;
    bool departure = false;  // the entry's departure (its stored time), not its arrival
    StopType stoptype = StopType::NormalStopType;
    // Taken from the entered time instead of from hours, so the written minute cannot suffer from
    // float rounding.
    int minute = 0;
    bool single = false;     // the entry has one point only
};

// Splits a polyline (hours across, pixels down) at the edges of the drawn time range.
std::vector<std::vector<PointF>> ClipToRange(const std::vector<PointF>& pts, float lo, float hi) {
    // Each segment is cut by itself, and consecutive segments stay in one piece as long as the
    // line does not cross an edge of the range. A line that leaves and returns gives two pieces.
    std::vector<std::vector<PointF>> pieces;
    std::vector<PointF> current;
    // Ends the current piece. A single point cannot be stroked and is dropped; the clear puts the
    // vector into a known state after the move.
    auto flush = [&] {
        if (current.size() >= 2) pieces.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const PointF a = pts[i - 1], b = pts[i];
        const float dx = b.x - a.x;
        float tin = 0.0f, tout = 1.0f;
        // No time passes along this segment, so the division below would be by zero. It lies
        // wholly inside or wholly outside.
        if (dx == 0.0f) {
            if (a.x < lo || a.x > hi) {
                flush();
                continue;
            }
        } else {
            // The fractions of the segment at which it meets the two edges; which comes first
            // depends on its direction, hence the min and max. From -1 to 3 hours in a range of 0
            // to 24 they are 0.25 and 6.25, so the part from 0.25 to 1 is kept and starts at hour
            // 0.
            const float ta = (lo - a.x) / dx, tb = (hi - a.x) / dx;
            tin = std::max(0.0f, std::min(ta, tb));
            tout = std::min(1.0f, std::max(ta, tb));
            if (tin > tout) {
                flush();
                continue;
            }
        }
        const PointF pa{a.x + tin * dx, a.y + tin * (b.y - a.y)};
        const PointF pb{a.x + tout * dx, a.y + tout * (b.y - a.y)};
        // A segment that enters through an edge begins a new piece; otherwise its start is the
        // point the previous segment ended on.
        if (current.empty() || tin > 0.0f) {
            flush();
            current.push_back(pa);
        }
        // Skips repeated points, so a segment that merely touches an edge leaves one point, which
        // flush discards.
        if (!(current.back() == pb)) current.push_back(pb);
        if (tout < 1.0f) flush();
    }
    flush();
    return pieces;
}

// The day shifts k (in days) for which [lo, hi] + 24 k overlaps (0, range); a copy that would only
// touch an end of the range is not drawn.
std::pair<int, int> DayShifts(float lo, float hi, float range) {
    // For 22 to 26 hours in a range of 24, this gives -1 and 0: the run is drawn at 22 to 26 and
    // again at -2 to 2, so that the part after midnight shows at the left. When nothing overlaps,
    // the first value exceeds the second and the callers' loops do not run.
    return {static_cast<int>(std::floor(-hi / 24.0f)) + 1, static_cast<int>(std::ceil((range - lo) / 24.0f)) - 1};
}

struct TimeText {
    std::string text;
    RectF box;
    TextAlign align = TextAlign::Near;
};

// The text is drawn from at; the box, whose width is an estimate, serves to test whether the label
// is in view.
struct TrainLabel {
    PointF at;
    RectF box;
};

// What ComputeTrain leaves for one train, in drawing coordinates. The train pointer is not owned
// and is still read when the number is painted, so the train must outlive this entry.
struct TrainGeometry {
    TrainItem* train = nullptr;
    bool drawable = false;  // false for kinds drawn without a line
    Pen pen;
    std::vector<std::vector<PointF>> polylines;
    std::vector<RectF> circles;
    std::vector<std::vector<PointF>> arrows;
    std::vector<TrainLabel> labels;
    std::vector<TimeText> times;
    // Encloses lines, marks and texts, so that one test can skip the whole train. It means
    // something only while empty is false.
    RectF box;
    bool empty = true;
};

// One station on the vertical axis. The distance decides the order, and y is filled in once the
// scale is known.
struct StationAxisItem {
    std::string name;
    float distance = 0;
    float y = 0;
    LineType lntype = LineType::NarrowSolid;
    // Set only when the setting for drawing sidings is on, so painting need not ask the setting
    // again.
    bool siding = false;
    bool mainLine = false;
    // Whether its name is written: every main-line station, and a branch station whose name does
    // not run into a name already written (branch stations stand between main-line ones).
    bool labelled = true;
};

// The least vertical gap between two written names: 12 pixels apart clash, 13 do not.
constexpr float kLabelSpacing = 13.0f;

struct KindStyle {
    Pen pen;
    bool noline = false;
    StopPassType marks = StopPassType::ArrowStopPass;
};

// Finished shapes in drawing coordinates, with the times already shifted and cut to the drawn
// range.
struct RosterGeometry {
    std::vector<std::vector<PointF>> lines;
    std::vector<std::pair<std::string, RectF>> labels;
};

}  // namespace

// Holds the layout and all that was computed on it. X and Y depend on the scales and margins, so
// those must be set before a position is computed.
struct DiagramDrawing::Impl {
    // Set from outside and kept across Rebuild, which multiplies it into zoom; until then a new
    // value has no effect on the layout.
    float viewScale = 1.0f;
    // Layout of the last Rebuild.
    float zoom = 1.0f;
    int startHour = 0;
    float rangeHours = 24.0f;
    float pixelsPerHour = kPixelsPerHour;
    // Stays 0 when the stations share one distance, which puts them all at the top margin.
    float pixelsPerDistance = 0.0f;
    float originDistance = 0.0f;
    float width = kLeftMargin + kRightMargin;
    float height = kTopMargin + kBottomMargin;
    // Step of the time grid in minutes; it must be above 0, as Draw divides by it and steps with
    // it.
    int scale = 60;
    bool smallTrnID = false;
    bool smallStopCircle = false;
    bool hourDrawing = false;

    std::vector<StationAxisItem> stations;  // by ascending y
    std::unordered_map<std::string, float> stationY;
    std::vector<std::vector<float>> lineY;  // per line, per index of its framed view; NaN when undrawn
    std::vector<KindStyle> kinds;
    KindStyle defaultKind;

    // Held by pointer so that the addresses in byTrain stay valid when the vector grows.
    std::vector<std::unique_ptr<TrainGeometry>> trains;  // in drawing order
    std::unordered_map<const TrainItem*, TrainGeometry*> byTrain;
    RosterGeometry rosters;

    // Takes hours since the start hour, not clock hours: with a start at 5, the clock time 7:30 is
    // passed as 2.5.
    float X(float hours) const { return kLeftMargin + hours * pixelsPerHour; }
    float Y(float distance) const { return kTopMargin + (distance - originDistance) * pixelsPerDistance; }
    // A type outside the list, such as a negative one, gets the default style instead of an
    // invalid access.
    const KindStyle& Kind(int type) const {
        return type >= 0 && type < static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(type)] : defaultKind;
    }

    void ComputeTrain(const ChartCoreInterface& core, TrainGeometry& g) const;
    void AddLinePoints(const TrainItem& train, const std::vector<RawPoint>& pts, bool labelled,
                       TrainGeometry& g) const;
    void ComputeRosters(const ChartCoreInterface& core);
    // The hour numbers in a band whose top is `top`, for the hours whose line lies in [left, right].
    void DrawHourLabels(ICanvas& canvas, float top, float left, float right) const;
    // A station's name, right-aligned in the band of names that starts at `left`.
    void DrawStationName(ICanvas& canvas, const StationAxisItem& s, float left, bool selected) const;
};

void DiagramDrawing::Impl::DrawHourLabels(ICanvas& canvas, float top, float left, float right) const {
    const Font font = MakeFont(9.0f);
    const float x0 = X(0.0f);
    // Includes the closing hour, so a range of 24 hours gets 25 labels, the first and last with
    // the same number.
    for (int h = 0; h <= static_cast<int>(rangeHours); ++h) {
        const float x = x0 + static_cast<float>(h) * pixelsPerHour;
        if (x < left || x > right) continue;
        // Start hour 22 and h 3 give 25, written as 1. The second modulo keeps the number from
        // going negative if the start hour is. The box is 40 wide and centred on the hour's line.
        canvas.DrawStringInBox(std::to_string(((startHour + h) % 24 + 24) % 24), font, kLabelColor,
                               RectF{x - 20.0f, top + 4.0f, 40.0f, kTopMargin - 8.0f},
                               TextFormat{TextAlign::Center, TextAlign::Far});
    }
}

// The selection colour takes precedence over the siding colour. The box reaches 8 above and below
// the station line, so the name is centred on it.
void DiagramDrawing::Impl::DrawStationName(ICanvas& canvas, const StationAxisItem& s, float left,
                                           bool selected) const {
    canvas.DrawStringInBox(s.name, MakeFont(9.0f, selected),
                           selected ? kHighlightColor : (s.siding ? kSidingLineColor : kLabelColor),
                           RectF{left + 2.0f, s.y - 8.0f, kLeftMargin - 10.0f, 16.0f},
                           TextFormat{TextAlign::Far, TextAlign::Center});
}

// Collects the timed points for each line, unwraps them across midnight and hands each run to
// AddLinePoints. UpdateTrains calls it on geometry that is already filled, so the old content is
// cleared first, also for a kind that is no longer drawn.
void DiagramDrawing::Impl::ComputeTrain(const ChartCoreInterface& core, TrainGeometry& g) const {
    const TrainItem& train = *g.train;
    g.polylines.clear();
    g.circles.clear();
    g.arrows.clear();
    g.labels.clear();
    g.times.clear();
    g.empty = true;
    g.box = RectF{};
    const KindStyle& kind = Kind(train.Type());
    g.drawable = !kind.noline;
    g.pen = kind.pen;
    if (!g.drawable) return;

    const bool down = train.IsDown();
    std::vector<std::vector<RawPoint>> perLine;
    std::vector<std::pair<float, float>> ends;  // (y of the first, y of the last point) in travel order
    const int lineCount = static_cast<int>(lineY.size());
    for (int l = 0; l < lineCount; ++l) {
        const std::vector<std::string>* names = core.GetStationNamesForThisLineID(l);
        if (names == nullptr) continue;
        const std::vector<float>& ys = lineY[static_cast<std::size_t>(l)];
        std::vector<RawPoint> pts;
        for (int id : train.GetStationIDsForDrawTrains(names)) {
            // The positions date from the last Rebuild, while the names are read afresh and may
            // have become more.
            if (id >= static_cast<int>(ys.size())) continue;
            const float y = ys[static_cast<std::size_t>(id)];
            // NaN marks a station that has no place on the axis; the line then runs straight on to
            // the next point.
            if (std::isnan(y)) continue;
            const std::string& name = (*names)[static_cast<std::size_t>(id)];
            const TimetableItem* item = train.GetTimetableItem(name);
            if (item == nullptr) continue;
            const std::size_t before = pts.size();
            // The points are stored in the line's station order for both directions, so for an up
            // train the departure comes before the arrival. Read from the back, its points are
            // then in travel order, arrival first.
            for (bool flag : {false, true}) {
                // The same choice of time as GetThisFloatTime, to skip entries without one: a stop
                // whose time was never entered has no place on the time axis.
                DateTime t;
                bool isDeparture;
                if (item->IsPassage()) {
                    t = item->Time();
                    isDeparture = true;
                } else {
                    isDeparture = down ? flag : !flag;
                    t = isDeparture ? item->Time() : item->ArrivalTime();
                }
                if (t.IsEmpty()) continue;
                const float h = train.GetThisFloatTime(name, flag, startHour);
                // Both readings give the same time for a stop without a dwell, so they share one
                // point, which counts as a departure if either does. The size test keeps the
                // comparison within this station.
                if (pts.size() > before && pts.back().hours == h) {
                    pts.back().departure = pts.back().departure || isDeparture;
                    continue;
                }
                pts.push_back(RawPoint{h, y, isDeparture, item->StpType(), t.Minute(), false});
            }
            if (pts.size() == before + 1) pts.back().single = true;
        }
        // A single point makes no line, so a train that only touches a line leaves nothing there.
        if (pts.size() < 2) continue;
        // Unwrap in travel order so that the times never step back across midnight.
        float offset = 0.0f;
        float prev = 0.0f;
        const int n = static_cast<int>(pts.size());
        for (int k = 0; k < n; ++k) {
            RawPoint& p = pts[static_cast<std::size_t>(down ? k : n - 1 - k)];
            float v = p.hours + offset;
            if (k > 0) {
                // A point at 0.2 after one at 23.5 lies more than 12 hours back and becomes 24.2.
                // The offset is kept for the points after it, so 0.5 becomes 24.5. A smaller step
                // back, such as 10.0 to 9.9, is left as entered.
                while (v < prev - kMidnightJump) {
                    offset += 24.0f;
                    v += 24.0f;
                }
            }
            p.hours = v;
            prev = v;
        }
        // Points are in station order, so an up train starts at the back of the list.
        ends.emplace_back(down ? pts.front().y : pts.back().y, down ? pts.back().y : pts.front().y);
        perLine.push_back(std::move(pts));
    }
    // The number goes where the train starts: at the first point of a line's run unless the train
    // comes there from another line (the junction is then the last point of that other run).
    std::vector<bool> labelled(perLine.size(), true);
    // Exact float comparison works here because both values are copies of the same station's entry
    // in stationY.
    for (std::size_t i = 0; i < perLine.size(); ++i)
        for (std::size_t j = 0; j < perLine.size(); ++j)
            if (i != j && ends[i].first == ends[j].second) labelled[i] = false;
    // When each run starts where another one ends, as on a loop, no run would carry the number, so
    // the first one gets it.
    if (!perLine.empty() && std::none_of(labelled.begin(), labelled.end(), [](bool b) { return b; }))
        labelled[0] = true;
    for (std::size_t i = 0; i < perLine.size(); ++i) AddLinePoints(train, perLine[i], labelled[i], g);
}

// Adds the shapes of one run, repeated for each day shift that reaches the drawn range, and grows
// the train's box with each shape. A shape left out of the box could vanish when Draw culls by it.
void DiagramDrawing::Impl::AddLinePoints(const TrainItem& train, const std::vector<RawPoint>& pts, bool labelled,
                                         TrainGeometry& g) const {
    const bool down = train.IsDown();
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (const RawPoint& p : pts) {
        lo = std::min(lo, p.hours);
        hi = std::max(hi, p.hours);
    }
    const StopPassType marks = Kind(train.Type()).marks;
    const float circle = smallStopCircle ? kSmallStopCircle : kStopCircle;
    // The same sizes as the font in Draw; if they differ, the label box no longer fits the text.
    const float idSize = smallTrnID ? 6.0f : 8.0f;
    const float idHeight = idSize * 1.6f;
    // An estimate without measuring text. At size 8, a number of five bytes gives 5 * 8 * 0.7 + 2
    // = 30.
    const float idWidth = static_cast<float>(train.ID().size()) * idSize * 0.7f + 2.0f;
    const auto inRange = [&](float h) { return h >= 0.0f && h <= rangeHours; };
    const int n = static_cast<int>(pts.size());

    const auto [kmin, kmax] = DayShifts(lo, hi, rangeHours);
    for (int k = kmin; k <= kmax; ++k) {
        const float shift = 24.0f * static_cast<float>(k);
        std::vector<PointF> hoursPts;
        hoursPts.reserve(pts.size());
        for (const RawPoint& p : pts) hoursPts.push_back(PointF{p.hours + shift, p.y});
        for (auto& piece : ClipToRange(hoursPts, 0.0f, rangeHours)) {
            // Clipping was done in hours, so the conversion to pixels has to come after it.
            for (PointF& q : piece) q.x = X(q.x);
            for (const PointF& q : piece) Extend(g.box, g.empty, q.x, q.y);
            g.polylines.push_back(std::move(piece));
        }
        for (int i = 0; i < n; ++i) {
            const RawPoint& p = pts[static_cast<std::size_t>(i)];
            const float h = p.hours + shift;
            if (!inRange(h)) continue;
            const PointF at{X(h), p.y};
            // Restricting this to departures gives one circle for a stop that has both an arrival
            // and a departure point.
            if (marks == StopPassType::CircleStopPass && p.stoptype == StopType::NormalStopType && p.departure) {
                g.circles.push_back(RectF{at.x - circle / 2, at.y - circle / 2, circle, circle});
                Extend(g.box, g.empty, g.circles.back());
            }
            if (marks == StopPassType::ArrowStopPass && p.stoptype == StopType::PassageType) {
                // Travel direction from the neighbours in travel order.
                const int prevI = down ? i - 1 : i + 1, nextI = down ? i + 1 : i - 1;
                // At either end of the run the point itself takes the place of the missing
                // neighbour, so the direction comes from the one that exists.
                const RawPoint& a = (prevI >= 0 && prevI < n) ? pts[static_cast<std::size_t>(prevI)] : p;
                const RawPoint& b = (nextI >= 0 && nextI < n) ? pts[static_cast<std::size_t>(nextI)] : p;
                // The hours are scaled first, so that the arrow follows the slope seen on the
                // canvas. The day shift is left out because it cancels in a difference.
                float dx = (b.hours - a.hours) * pixelsPerHour, dy = b.y - a.y;
                const float len = std::sqrt(dx * dx + dy * dy);
                if (len > 0.0f) {
                    dx /= len;
                    dy /= len;
                    const PointF tip{at.x + dx * kArrowHalfLength, at.y + dy * kArrowHalfLength};
                    const PointF base{at.x - dx * kArrowHalfLength, at.y - dy * kArrowHalfLength};
                    // The tip and the two base corners, found by turning the unit direction by 90
                    // degrees. For a direction of (1, 0), the tip is 3 to the right and the
                    // corners 3 to the left, 2.5 above and below.
                    g.arrows.push_back({tip, PointF{base.x - dy * kArrowHalfWidth, base.y + dx * kArrowHalfWidth},
                                        PointF{base.x + dy * kArrowHalfWidth, base.y - dx * kArrowHalfWidth}});
                    for (const PointF& q : g.arrows.back()) Extend(g.box, g.empty, q.x, q.y);
                }
            }
            if (hourDrawing && p.stoptype != StopType::PassageType) {
                // Minutes sit in the angle between the station line and the train's line.
                const bool lastInTravel = down ? i == n - 1 : i == 0;
                // An entry with one point shows its minute as an arrival at the end of the run and
                // as a departure elsewhere.
                const bool arrival = p.single ? lastInTravel : !p.departure;
                // A down train comes from the upper left and leaves to the lower right, so its
                // arrival minute goes below on the left and its departure minute above on the
                // right. For up trains the two heights are swapped.
                const bool below = down ? arrival : !arrival;
                TimeText t;
                t.text = TwoDigits(p.minute);
                t.align = arrival ? TextAlign::Far : TextAlign::Near;
                t.box = RectF{arrival ? at.x - kTimeTextWidth - 1 : at.x + 1,
                              below ? at.y + 1 : at.y - kTimeTextHeight - 1, kTimeTextWidth, kTimeTextHeight};
                Extend(g.box, g.empty, t.box);
                g.times.push_back(std::move(t));
            }
        }
        if (labelled) {
            const RawPoint& first = down ? pts.front() : pts.back();
            const float h = first.hours + shift;
            if (inRange(h)) {
                // Above the station line for a down train and beneath it for an up train, on the
                // side the train does not run towards.
                const PointF at{X(h) + 2.0f, down ? first.y - idHeight : first.y + 1.0f};
                const RectF box{at.x, at.y, idWidth, idHeight};
                Extend(g.box, g.empty, box);
                g.labels.push_back(TrainLabel{at, box});
            }
        }
    }
}

void DiagramDrawing::Impl::ComputeRosters(const ChartCoreInterface& core) {
    // Cleared before the setting is read, so switching car management off also removes connections
    // computed earlier.
    rosters = RosterGeometry{};
    const DiagramSetting& ds = core.dgSetting();
    if (!ds.bCarMgmt()) return;
    const bool withSub = ds.bSubCarMgmt();
    std::unordered_map<std::string, const TrainItem*> byID;
    byID.reserve(trains.size());
    // If two trains share a number, emplace keeps the first, which is the one earlier in drawing
    // order.
    for (const auto& g : trains) byID.emplace(g->train->ID(), g->train);
    const CarManagementInfo& info = core.CarMgmtLib().CarMgmtInfo();
    const TrainSplitMergeInfo& splitmerge = core.CarMgmtLib().TrnSplitMergeInfo();

    struct RunEnd {
        float hours;
        float y;
    };
    // The run's travel start (departure) or travel end (arrival).
    auto runEnd = [&](const std::string& rosterID, bool atStart) -> std::optional<RunEnd> {
        const int car = TrainSplitMergeInfo::GetCarsIDFromTrainID(rosterID);
        if (car >= 0 && !withSub) return std::nullopt;
        auto it = byID.find(TrainSplitMergeInfo::GetPureTrainIDFromTrainID(rosterID));
        if (it == byID.end()) return std::nullopt;
        const TrainItem* t = it->second;
        // The station lookup works in down order, so an up train departs from what it calls the
        // end station. For an up train at its start, false == true is false and the end name is
        // taken.
        const bool firstInDownOrder = t->IsDown() == atStart;
        const std::string stn = firstInDownOrder ? info.GetStartStnName(t, car, splitmerge)
                                                 : info.GetEndStnName(t, car, splitmerge);
        auto y = stationY.find(stn);
        const TimetableItem* item = t->GetTimetableItem(stn);
        // Without a place on the axis or a stored time the end cannot be drawn, and the caller
        // skips the label or the connection.
        if (y == stationY.end() || item == nullptr || item->Time().IsEmpty()) return std::nullopt;
        // Departure: GetThisFloatTime's flag is the direction; arrival: the opposite.
        return RunEnd{t->GetThisFloatTime(stn, atStart == t->IsDown(), startHour), y->second};
    };

    for (const CarManagementItem& roster : info.GetCarManagementItems()) {
        const auto& runs = roster.GetTrainIDs();
        // The roster number is written once, at the first run whose departure can be placed, which
        // need not be the first run in the list.
        bool labelled = false;
        for (std::size_t j = 0; j < runs.size(); ++j) {
            if (!labelled) {
                if (auto s = runEnd(runs[j], true)) {
                    const auto [kmin, kmax] = DayShifts(s->hours, s->hours, rangeHours);
                    for (int k = kmin; k <= kmax; ++k) {
                        const float x = X(s->hours + 24.0f * static_cast<float>(k));
                        // The box is 120 wide and ends 2 pixels left of the departure, just
                        // beneath the station line; the text is aligned to that right edge.
                        rosters.labels.emplace_back(roster.CarMgmtNumber(), RectF{x - 122.0f, s->y + 1.0f, 120.0f, 11.0f});
                    }
                    labelled = true;
                }
            }
            if (j + 1 >= runs.size()) continue;
            auto a = runEnd(runs[j], false);
            auto b = runEnd(runs[j + 1], true);
            if (!a || !b) continue;
            // The next departure may be after midnight: an arrival at 20 and a departure at 5
            // differ by more than 12 hours, so 5 becomes 29 and the connection runs forward.
            float hb = b->hours;
            while (hb < a->hours - kMidnightJump) hb += 24.0f;
            const auto [kmin, kmax] = DayShifts(std::min(a->hours, hb), std::max(a->hours, hb), rangeHours);
            for (int k = kmin; k <= kmax; ++k) {
                const float shift = 24.0f * static_cast<float>(k);
                std::vector<PointF> pts{{a->hours + shift, a->y}, {hb + shift, b->y}};
                for (auto& piece : ClipToRange(pts, 0.0f, rangeHours)) {
                    for (PointF& q : piece) q.x = X(q.x);
                    rosters.lines.push_back(std::move(piece));
                }
            }
        }
    }
}

// Nothing is laid out yet: until Rebuild runs, there are no stations or trains to draw or find.
DiagramDrawing::DiagramDrawing(const ChartCoreInterface& core) : core_(core), impl_(std::make_unique<Impl>()) {}

// Defined here because deleting Impl needs its complete type.
DiagramDrawing::~DiagramDrawing() = default;

// Zero, negative, infinite and NaN values are ignored and the earlier scale stays. The new one
// shows after the next Rebuild.
void DiagramDrawing::SetViewScale(float scale) {
    if (scale > 0.0f && std::isfinite(scale)) impl_->viewScale = scale;
}

float DiagramDrawing::ViewScale() const { return impl_->viewScale; }

// The steps depend on each other: scales and kinds, then the station axis, then the index tables
// for the lines, then the trains, and last the rosters, which look up trains and stations.
void DiagramDrawing::Rebuild() {
    Impl& d = *impl_;
    const DiagramSetting& ds = core_.dgSetting();
    // A zoom of zero or less (a damaged document) would fold the drawing into a line.
    const int zoomPercent = ds.Zoom() > 0 ? ds.Zoom() : 100;
    // A zoom of 150 percent with a view scale of 2 gives 3.
    d.zoom = static_cast<float>(zoomPercent) / 100.0f * d.viewScale;
    d.startHour = ds.StartHour();
    int endHour = ds.EndHour();
    // An end not after the start belongs to the next day: 5 to 2 gives 26 and a range of 21 hours,
    // and equal hours give a full day.
    if (endHour <= d.startHour) endHour += 24;
    d.rangeHours = static_cast<float>(endHour - d.startHour);
    d.pixelsPerHour = kPixelsPerHour * d.zoom;
    // A step of 0 or less would break the grid loop in Draw, so it falls back to hourly lines.
    d.scale = ds.Scale() > 0 ? ds.Scale() : 60;
    d.smallTrnID = ds.bSmallTrnID();
    d.smallStopCircle = ds.bSmallStopCircle();
    d.hourDrawing = ds.bHourDrawing();

    // Kinds.
    d.kinds.clear();
    const auto settings = ds.GetTrainTypeSettings();
    for (int i = 0; i < static_cast<int>(settings.size()); ++i) {
        const TrainTypeSetting* s = settings[static_cast<std::size_t>(i)];
        // The position in this list is the train type that Kind looks up, so no setting may be
        // skipped.
        d.kinds.push_back(KindStyle{ds.GetTrainPen(i), s->LnType() == LineType::NoLine, ds.GetTrainStopPassType(i)});
    }
    d.defaultKind = KindStyle{ds.GetTrainPen(-1), false, StopPassType::ArrowStopPass};

    // The station axis on the main line's scale.
    d.stations.clear();
    d.stationY.clear();
    const LineList& lines = core_.GetLineInfoList();
    const StationMap all = core_.GetStationsDic();
    const bool sidingDrawing = ds.bSidingDrawing();
    for (const auto& line : lines) {
        if (!line) continue;
        // The first line in the list is the main line.
        const bool mainLine = line.get() == lines.front().get();
        for (const std::string& name : line->GetStationInfo().GetStationNames()) {
            // A station on several lines keeps its first entry, so a junction with the main line
            // counts as a main-line station.
            if (d.stationY.count(name)) continue;
            const float dist = core_.ExFuncLib().GetThisStationDistance(name, lines, all);
            // A negative distance means the station has no place on the scale; it gets no entry,
            // and its index in lineY becomes NaN later.
            if (dist < 0.0f) continue;
            // Marks the name as taken; the real position replaces the 0 after sorting.
            d.stationY.emplace(name, 0.0f);
            StationAxisItem item;
            item.name = name;
            item.distance = dist;
            if (auto it = all.find(name); it != all.end() && it->second) item.lntype = it->second->LnType();
            item.siding = sidingDrawing && core_.ATrnInfo().GetIsSidingPossible(name);
            item.mainLine = mainLine;
            d.stations.push_back(std::move(item));
        }
    }
    float lo = 0.0f, hi = 0.0f;
    if (!d.stations.empty()) {
        lo = hi = d.stations.front().distance;
        for (const auto& s : d.stations) {
            lo = std::min(lo, s.distance);
            hi = std::max(hi, s.distance);
        }
    }
    d.originDistance = lo;
    // At zoom 1 the route takes at least 600 pixels, or 14 for each station if that is more: 30
    // stations give 600, 50 give 700.
    const float routePixels = std::max(600.0f, 14.0f * static_cast<float>(d.stations.size()));
    const float span = hi - lo;
    // The guard avoids dividing by zero when there is one station or all distances are equal.
    d.pixelsPerDistance = span > 0.0f ? routePixels / span * d.zoom : 0.0f;
    // Stable, so stations at the same distance stay in the order of the lines.
    std::stable_sort(d.stations.begin(), d.stations.end(),
                     [](const StationAxisItem& a, const StationAxisItem& b) { return a.distance < b.distance; });
    for (auto& s : d.stations) {
        s.y = d.Y(s.distance);
        d.stationY[s.name] = s.y;
    }
    {
        // Heights of the names already written, kept sorted. Main-line names go in first, so that
        // branch names give way to them.
        std::vector<float> written;
        for (const auto& s : d.stations)
            if (s.mainLine) written.push_back(s.y);
        std::sort(written.begin(), written.end());
        for (auto& s : d.stations) {
            if (s.mainLine) continue;
            // In a sorted list only the nearest name on either side can clash. With names at 100
            // and 140, one at 120 is written, while one at 130 is 10 away from the next and is
            // left out.
            const auto next = std::lower_bound(written.begin(), written.end(), s.y);
            const bool clashes = (next != written.end() && *next - s.y < kLabelSpacing) ||
                                 (next != written.begin() && s.y - *(next - 1) < kLabelSpacing);
            s.labelled = !clashes;
            // Inserting at the found place keeps the list sorted and makes this name count against
            // later ones.
            if (s.labelled) written.insert(next, s.y);
        }
    }
    d.width = kLeftMargin + d.rangeHours * d.pixelsPerHour + kRightMargin;
    d.height = kTopMargin + span * d.pixelsPerDistance + kBottomMargin;

    // Each line's framed view, index by index.
    d.lineY.clear();
    for (int l = 0; l < core_.GetLineCount(); ++l) {
        std::vector<float> ys;
        if (const auto* names = core_.GetStationNamesForThisLineID(l)) {
            ys.reserve(names->size());
            for (const std::string& name : *names) {
                auto it = d.stationY.find(name);
                ys.push_back(it == d.stationY.end() ? std::numeric_limits<float>::quiet_NaN() : it->second);
            }
        }
        // Pushed even when the line has no names, so that the index in lineY stays the line ID.
        d.lineY.push_back(std::move(ys));
    }

    // Every train.
    d.trains.clear();
    d.byTrain.clear();
    // Down trains are laid out and painted first, so up trains lie over them.
    for (bool down : {true, false}) {
        for (const auto& t : core_.GetTrainInfo().GetTrains(down)) {
            if (!t) continue;
            auto g = std::make_unique<TrainGeometry>();
            // The core owns the train; the drawing keeps the bare pointer until the next Rebuild,
            // which has to follow when a train is deleted.
            g->train = t.get();
            d.ComputeTrain(core_, *g);
            d.byTrain[t.get()] = g.get();
            d.trains.push_back(std::move(g));
        }
    }
    d.ComputeRosters(core_);
}

// Recomputes the given trains in place and leaves scales, stations and kinds as the last Rebuild
// set them. Indexes outside the list are skipped.
void DiagramDrawing::UpdateTrains(bool bIsDown, const std::vector<int>& indexes) {
    Impl& d = *impl_;
    const TrainInfo& info = core_.GetTrainInfo();
    for (int i : indexes) {
        if (i < 0 || i >= info.GetTrainCount(bIsDown)) continue;
        TrainItem* t = info.GetTrain(bIsDown, i);
        if (t == nullptr) continue;
        auto it = d.byTrain.find(t);
        TrainGeometry* g = nullptr;
        if (it != d.byTrain.end()) {
            g = it->second;
        } else {
            // A train the drawing has not seen yet: drawn last until the next Rebuild.
            d.trains.push_back(std::make_unique<TrainGeometry>());
            g = d.trains.back().get();
            g->train = t;
            d.byTrain[t] = g;
        }
        d.ComputeTrain(core_, *g);
    }
    // Numbers and times of the edited trains move the roster connections.
    d.ComputeRosters(core_);
}

float DiagramDrawing::Width() const { return impl_->width; }

float DiagramDrawing::Height() const { return impl_->height; }

float DiagramDrawing::XOfHours(float hours) const { return impl_->X(hours); }

std::optional<float> DiagramDrawing::YOfStation(const std::string& stnname) const {
    auto it = impl_->stationY.find(stnname);
    if (it == impl_->stationY.end()) return std::nullopt;
    return it->second;
}

// The lines are in drawing coordinates, one per piece inside the drawn range. The result is empty
// for a train the drawing does not know and for a kind without a line.
std::vector<std::vector<PointF>> DiagramDrawing::TrainPolylines(const TrainItem& train) const {
    auto it = impl_->byTrain.find(&train);
    if (it == impl_->byTrain.end()) return {};
    return it->second->polylines;
}

// Paints from the bottom up: grid, stations, rosters, trains, selection. What lies outside the
// visible rectangle, given in drawing coordinates, is left out where a cheap test can tell.
void DiagramDrawing::Draw(ICanvas& canvas, RectF visible, const DiagramSelection& selection) const {
    const Impl& d = *impl_;
    const float visRight = visible.x + visible.width, visBottom = visible.y + visible.height;
    const float x0 = d.X(0.0f), x1 = d.X(d.rangeHours);
    const float yTop = kTopMargin - 4.0f;
    const float yBottom = d.height - kBottomMargin + 4.0f;

    // Time grid.
    if (d.pixelsPerHour > 0.0f) {
        const float minutesTotal = d.rangeHours * 60.0f;
        const float pxPerMinute = d.pixelsPerHour / 60.0f;
        // The visible part turned into minutes since the start hour, so that off-screen grid lines
        // are not even visited.
        const float firstMin = std::max(0.0f, (visible.x - x0) / pxPerMinute);
        const float lastMin = std::min(minutesTotal, (visRight - x0) / pxPerMinute);
        const int step = d.scale;
        const float gy0 = std::max(yTop, visible.y), gy1 = std::min(yBottom, visBottom);
        if (gy0 <= gy1) {
            // Starts at the first multiple of the step in view: a step of 10 and a first minute of
            // 23.4 give 30.
            for (int m = static_cast<int>(std::ceil(firstMin / step)) * step; m <= lastMin; m += step) {
                const float x = x0 + static_cast<float>(m) * pxPerMinute;
                Pen pen;
                // Minutes count from a whole hour, so multiples of 60 fall on clock hours.
                if (m % 60 == 0) {
                    pen = Pen{kHourLineColor, 1.5f, DashStyle::Solid};
                } else if (m % 30 == 0) {
                    pen = Pen{kHalfHourLineColor, 1.0f, DashStyle::Dash};
                } else if (m % 10 == 0 && step < 10) {
                    // Ten-minute lines stand out only among finer ones; with a step of 10 they
                    // take the fine colour.
                    pen = Pen{kTenMinuteLineColor, 1.0f, DashStyle::Solid};
                } else {
                    pen = Pen{kFineLineColor, 1.0f, DashStyle::Solid};
                }
                canvas.DrawLine(pen, PointF{x, gy0}, PointF{x, gy1});
            }
        }
        // Hour labels along the top.
        if (visible.y < kTopMargin) d.DrawHourLabels(canvas, 0.0f, visible.x - 20.0f, visRight + 20.0f);
    }

    // Station lines and names.
    const float sx0 = std::max(x0, visible.x), sx1 = std::min(x1, visRight);
    for (const StationAxisItem& s : d.stations) {
        // The allowance of 10 covers the name, which reaches 8 beyond its line, so it is not cut
        // off at the edge.
        if (s.y < visible.y - 10.0f || s.y > visBottom + 10.0f) continue;
        const bool selected = selection.ContainsStation(s.name);
        if (sx0 <= sx1) {
            if (selected) {
                // A selected station gets its line even when its line type is NoLine.
                canvas.DrawLine(StationPen(LineType::ThickSolid, kHighlightColor, 0.0f), PointF{sx0, s.y},
                                PointF{sx1, s.y});
            } else if (s.siding) {
                canvas.DrawLine(StationPen(s.lntype == LineType::NoLine ? LineType::NarrowSolid : s.lntype,
                                           kSidingLineColor, 0.5f),
                                PointF{sx0, s.y}, PointF{sx1, s.y});
            } else if (s.lntype != LineType::NoLine) {
                canvas.DrawLine(StationPen(s.lntype, kStationLineColor, 0.0f), PointF{sx0, s.y}, PointF{sx1, s.y});
            }
        }
        // A selected name is written even where it would run into another one.
        if (visible.x < kLeftMargin && (s.labelled || selected)) d.DrawStationName(canvas, s, 0.0f, selected);
    }

    // Roster connections under the trains.
    if (!d.rosters.lines.empty() || !d.rosters.labels.empty()) {
        const Pen rosterPen{kRosterColor, 1.0f, DashStyle::Dash};
        for (const auto& line : d.rosters.lines) {
            RectF box;
            // Roster lines are stored without a box, so it is worked out here for each drawing.
            bool empty = true;
            for (const PointF& q : line) Extend(box, empty, q.x, q.y);
            if (Intersects(box, visible)) canvas.DrawLines(rosterPen, line);
        }
        const Font font = MakeFont(8.0f);
        for (const auto& [text, box] : d.rosters.labels)
            if (Intersects(box, visible))
                canvas.DrawStringInBox(text, font, kRosterColor, box, TextFormat{TextAlign::Far, TextAlign::Near});
    }

    // Trains.
    const Font idFont = MakeFont(d.smallTrnID ? 6.0f : 8.0f);
    const Font timeFont = MakeFont(6.0f);
    const Pen circlePenBase{Color{}, 1.0f, DashStyle::Solid};
    // Only the part of a polyline that crosses the visible rectangle goes to the canvas: stroking
    // long runs outside it costs the toolkit as much as drawing them.
    const RectF padded{visible.x - 8.0f, visible.y - 8.0f, visible.width + 16.0f, visible.height + 16.0f};
    std::vector<PointF> part;
    auto drawPolyline = [&](const Pen& pen, const std::vector<PointF>& line) {
        // These values mean that no segment has been found; if that stays so, first is not below
        // last and nothing is drawn.
        std::size_t first = line.size(), last = 0;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const PointF a = line[i - 1], b = line[i];
            const RectF seg{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            if (!Intersects(seg, padded)) continue;
            first = std::min(first, i - 1);
            last = i;
        }
        if (first >= last) return;
        if (first == 0 && last + 1 == line.size()) {
            canvas.DrawLines(pen, line);
            return;
        }
        // With segments 3-4 and 5-6 in view, points 3 to 6 are drawn as one line, including the
        // stretch between. The buffer is shared by the calls to save allocations, so its content
        // lasts only until the next one.
        part.assign(line.begin() + static_cast<std::ptrdiff_t>(first), line.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        canvas.DrawLines(pen, part);
    };
    // The white filling of the circles must follow the lines, since it hides the line inside the
    // circle.
    auto drawTrain = [&](const TrainGeometry& g) {
        for (const auto& line : g.polylines) drawPolyline(g.pen, line);
        Pen circlePen = circlePenBase;
        circlePen.color = g.pen.color;
        for (const RectF& c : g.circles) {
            if (!Intersects(c, visible)) continue;
            canvas.FillEllipse(kWhite, c);
            canvas.DrawEllipse(circlePen, c);
        }
        // The first point is the tip, and a square of 8 around it stands for the whole arrow in
        // the test.
        for (const auto& a : g.arrows)
            if (Intersects(RectF{a[0].x - 4.0f, a[0].y - 4.0f, 8.0f, 8.0f}, visible)) canvas.FillPolygon(g.pen.color, a);
        for (const TrainLabel& l : g.labels)
            if (Intersects(l.box, visible)) canvas.DrawString(g.train->ID(), idFont, g.pen.color, l.at);
        for (const TimeText& t : g.times)
            if (Intersects(t.box, visible))
                canvas.DrawStringInBox(t.text, timeFont, g.pen.color, t.box, TextFormat{t.align, TextAlign::Center});
    };
    int drawn = 0;
    for (const auto& g : d.trains) {
        if (!g->drawable || g->empty || !Intersects(g->box, visible)) continue;
        drawTrain(*g);
        ++drawn;
    }
    // Counts the trains of the first pass; those drawn again for the selection are not added.
    lastDrawnTrains_ = drawn;

    // The selection on top: a wide band in the highlight colour under the train drawn again.
    for (const TrainItem* t : selection.trains) {
        auto it = d.byTrain.find(t);
        // A selected train is only looked up by address, so one without geometry here is passed
        // over without being read.
        if (it == d.byTrain.end()) continue;
        const TrainGeometry& g = *it->second;
        if (!g.drawable || g.empty || !Intersects(g.box, visible)) continue;
        // Two pixels wider than the train's pen, which leaves one pixel of highlight showing on
        // each side.
        const Pen band{kHighlightColor, g.pen.width + 2.0f, DashStyle::Solid};
        for (const auto& line : g.polylines) drawPolyline(band, line);
        drawTrain(g);
    }
}

// Repeats the names and hours at the edges of the visible part once the drawing's own have
// scrolled away. It paints over white bands, so it has to be called after Draw on the same canvas.
void DiagramDrawing::DrawRulers(ICanvas& canvas, RectF visible, const DiagramSelection& selection) const {
    const Impl& d = *impl_;
    const Color white = Color::FromRgb(255, 255, 255);
    const Pen edge{kHourLineColor, 1.0f, DashStyle::Solid};
    // Up to half a pixel counts as not scrolled; the labels painted by Draw are then still in
    // place.
    if (visible.x > 0.5f) {
        canvas.FillRectangle(white, RectF{visible.x, visible.y, kLeftMargin, visible.height});
        canvas.DrawLine(edge, PointF{visible.x + kLeftMargin - 1.0f, visible.y},
                        PointF{visible.x + kLeftMargin - 1.0f, visible.y + visible.height});
        for (const StationAxisItem& s : d.stations) {
            if (s.y < visible.y - 10.0f || s.y > visible.y + visible.height + 10.0f) continue;
            const bool selected = selection.ContainsStation(s.name);
            if (s.labelled || selected) d.DrawStationName(canvas, s, visible.x, selected);
        }
    }
    if (visible.y > 0.5f && d.pixelsPerHour > 0.0f) {
        canvas.FillRectangle(white, RectF{visible.x, visible.y, visible.width, kTopMargin - 4.0f});
        canvas.DrawLine(edge, PointF{visible.x, visible.y + kTopMargin - 4.0f},
                        PointF{visible.x + visible.width, visible.y + kTopMargin - 4.0f});
        // With the name band shown, the hour labels begin to the right of it.
        const float left = visible.x + (visible.x > 0.5f ? kLeftMargin : 0.0f);
        d.DrawHourLabels(canvas, visible.y, left, visible.x + visible.width + 20.0f);
    }
    // Last, because names and hour labels may both reach into the corner. The width stops 1 short
    // to spare the edge line of the name band.
    if (visible.x > 0.5f && visible.y > 0.5f) {
        canvas.FillRectangle(white, RectF{visible.x, visible.y, kLeftMargin - 1.0f, kTopMargin - 4.0f});
    }
}

// Measures to the polylines only; circles, arrows and numbers cannot be hit, though they widen the
// box used to skip trains.
TrainItem* DiagramDrawing::FindTrainAt(PointF point, float tolerance) const {
    TrainItem* best = nullptr;
    float bestDistance = tolerance;
    for (const auto& g : impl_->trains) {
        if (!g->drawable || g->empty) continue;
        const RectF probe{point.x - tolerance, point.y - tolerance, 2 * tolerance, 2 * tolerance};
        if (!Intersects(g->box, probe)) continue;
        for (const auto& line : g->polylines) {
            for (std::size_t i = 1; i < line.size(); ++i) {
                const float dist = SegmentDistance(point, line[i - 1], line[i]);
                // A distance equal to the tolerance still counts, but a later line must be
                // strictly nearer to win. Among equally near trains, the one drawn first is
                // returned.
                if (dist <= bestDistance && (best == nullptr || dist < bestDistance)) {
                    bestDistance = dist;
                    best = g->train;
                }
            }
        }
    }
    return best;
}

std::optional<std::string> DiagramDrawing::FindStationAt(PointF point, float tolerance) const {
    // The band is measured from the left edge of the drawing, not of the visible part. A station
    // whose name is not written can still be found.
    if (point.x < 0.0f || point.x >= kLeftMargin) return std::nullopt;
    const StationAxisItem* best = nullptr;
    float bestDistance = tolerance;
    for (const StationAxisItem& s : impl_->stations) {
        const float dist = std::fabs(s.y - point.y);
        if (dist <= bestDistance && (best == nullptr || dist < bestDistance)) {
            bestDistance = dist;
            best = &s;
        }
    }
    if (best == nullptr) return std::nullopt;
    return best->name;
}

}  // namespace velmarik
