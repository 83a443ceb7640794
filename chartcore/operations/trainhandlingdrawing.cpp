/*
 * Draws a roster as rows of horizontal bars, one for each run whose train is found.
 * StationPositions() collects the end stations of those runs, sorts them by distance and spreads
 * them over the width; Paint() looks up each bar's ends there, joins the rows with vertical turn
 * lines and puts signs at the first and last row. Nothing is kept between calls, and the run
 * lookup, lines and stations are held by reference, so they must outlive the drawing.
 */
#include "chartcore/operations/trainhandlingdrawing.h"

#include <algorithm>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/carmgmtrunlookup.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

const Font kFont{"Arial", 7.0f, false};
const Color kBlack = Color::FromRgb(0, 0, 0);
const Pen kPen{kBlack, 1.0f, DashStyle::Solid};

PointF P(float x, float y) { return PointF{x, y}; }
// Coordinates of the triangles are whole pixels.
PointF WholeP(float x, float y) { return PointF{static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y))}; }

}  // namespace

float TrainHandlingDrawing::Distance(const std::string& stnname) const {
    return funcLib_.GetThisStationDistance(stnname, lines_, stations_);
}

std::vector<TrainHandlingDrawing::StationPosition> TrainHandlingDrawing::StationPositions(
    const CarManagementItem& roster) const {
    std::vector<std::string> names;
    // Each station is listed once however many runs turn there, because the number of names
    // selects the layout further down.
    const auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const std::string& id : roster.GetTrainIDs()) {
        if (!runs_.FindTrain(id)) continue;
        add(runs_.FirstStation(id));
        add(runs_.LastStation(id));
    }
    const int n = static_cast<int>(names.size());
    std::vector<float> distances;
    for (const auto& name : names) distances.push_back(Distance(name));
    // Names and distances are swapped together, so an index keeps meaning the same station in both
    // vectors.
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
            if (distances[a] > distances[b]) {
                std::swap(distances[a], distances[b]);
                std::swap(names[a], names[b]);
            }
        }
    }
    std::vector<StationPosition> positions;
    for (int i = 0; i < n; ++i) {
        // This start value stays for a roster with a single station, where both ends of a bar fall
        // on the same x.
        float fraction = 0.1f;
        if (n == 2) {
            fraction = i == 0 ? 0.1f : 0.9f;
        } else if (n == 3 && i == 1) {
            const float before = distances[1] - distances[0];
            const float after = distances[2] - distances[1];
            // The middle station leans towards its nearer neighbour without being to scale:
            // distances 0, 10 and 40 give 0.4, while 0, 30 and 40 give 0.7.
            fraction = before < after ? 0.4f : before == after ? 0.5f : 0.7f;
        } else if (n == 3) {
            fraction = i == 0 ? 0.1f : 0.9f;
        } else if (n > 1) {
            // From four stations on the spacing is even whatever the distances: five stations lie
            // at 0.1, 0.3, 0.5, 0.7 and 0.9.
            fraction = 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(n - 1);
        }
        positions.push_back({names[static_cast<std::size_t>(i)], fraction});
    }
    return positions;
}

void TrainHandlingDrawing::Paint(ICanvas& canvas, const CarManagementItem& roster, float width) const {
    const float fontHeight = canvas.MeasureString("0", kFont).y;
    const std::vector<StationPosition> positions = StationPositions(roster);
    const auto xOf = [&](const std::string& name) {
        for (const auto& p : positions)
            if (p.name == name) return width * p.fraction;
        return width * 0.1f;
    };
    for (const auto& p : positions) {
        canvas.DrawStringInBox(p.name, kFont, kBlack, RectF{width * p.fraction - 30, 2, 60, fontHeight},
                               TextFormat{TextAlign::Center, TextAlign::Far});
    }
    const std::vector<std::string>& ids = roster.GetTrainIDs();
    const int m = static_cast<int>(ids.size());
    for (int i = 0; i < m; ++i) {
        const std::string& id = ids[static_cast<std::size_t>(i)];
        const TrainItem* train = runs_.FindTrain(id);
        // An unmatched run draws nothing but keeps its row, since y depends on the position in the
        // roster.
        if (!train) continue;
        const bool down = train->IsDown();
        const std::string first = runs_.FirstStation(id);
        const std::string last = runs_.LastStation(id);
        // The third run, i = 2, lies at y = 70. The step of 20 must agree with PictureHeight() and
        // with the turn line, which reaches up by the same amount.
        const float y = 30.0f + 20.0f * static_cast<float>(i);
        const float x1 = xOf(first);
        const float x2 = xOf(last);
        canvas.DrawLine(kPen, P(x1, y), P(x2, y));

        // The ID sits a third of the way along the direction of travel: with x1 = 30 and x2 = 270
        // its centre is 110 for a down train and 190 for an up train.
        const float centre = x1 + (x2 - x1) * (down ? 1.0f / 3.0f : 2.0f / 3.0f);
        canvas.DrawStringInBox(id, kFont, kBlack,
                               RectF{static_cast<float>(static_cast<int>(centre - 27.5f)), y - fontHeight, 55, fontHeight},
                               TextFormat{TextAlign::Center, TextAlign::Center});
        const TextFormat timeFormat{TextAlign::Far, TextAlign::Near};
        // The first station in down order is where a down train departs but where an up train
        // arrives, so the direction itself serves as the departure flag; the last station takes
        // the opposite.
        canvas.DrawStringInBox(textformat::FormatCellTime(train->GetTime(down, first), false), kFont, kBlack,
                               RectF{x1 - 33, y - 4, 25, fontHeight}, timeFormat);
        canvas.DrawStringInBox(textformat::FormatCellTime(train->GetTime(!down, last), false), kFont, kBlack,
                               RectF{x2 + 8, y - 4, 25, fontHeight}, timeFormat);

        const float travelStart = down ? x1 : x2;
        const float travelEnd = down ? x2 : x1;
        // The line rises from this run's start to the row above, so it meets the previous bar's
        // end only if that run ended at the same station.
        if (i > 0) canvas.DrawLine(kPen, P(travelStart, y - 20), P(travelStart, y));
        if (i == 0) {
            if (train->ToOther_Begin()) {
                // The strokes begin 4 units behind the start, seen in the direction of travel, and
                // meet on it, which makes an arrowhead pointing along the run.
                const float back = down ? -4.0f : 4.0f;
                canvas.DrawLine(kPen, P(travelStart + back, y - 4), P(travelStart, y));
                canvas.DrawLine(kPen, P(travelStart + back, y + 4), P(travelStart, y));
            } else {
                // The circle lies outside the bar and touches its start: it spans x1 - 8 to x1 for
                // a down train and x2 to x2 + 8 for an up train.
                canvas.DrawEllipse(kPen, RectF{down ? x1 - 8 : x2, y - 4, 8, 8});
            }
        }
        if (i == m - 1) {
            const float back = down ? -4.0f : 4.0f;
            if (train->ToOther_End()) {
                canvas.DrawLine(kPen, P(travelEnd + back, y - 4), P(travelEnd, y));
                canvas.DrawLine(kPen, P(travelEnd + back, y + 4), P(travelEnd, y));
            } else {
                // The base of the triangle lies 7 units beyond the end of travel, with the tip on
                // the bar's end.
                const float out = down ? 7.0f : -7.0f;
                canvas.DrawPolygon(kPen, {WholeP(travelEnd, y), WholeP(travelEnd + out, y - 3),
                                          WholeP(travelEnd + out, y + 3)});
            }
        }
    }
}

}  // namespace velmarik
