// The diagram as the editor draws it: time across, distance down. Stations stand on the distance
// axis at their distances on the main line's scale; the hours run from StartHour to EndHour with a
// grid line every Scale minutes; every train is drawn with its kind's pen through the points of its
// drawable entries, with its kind's stop or pass marks, its number, and the optional roster,
// siding-station and time-text drawings of the display settings.
//
// The drawing keeps every train's points in drawing coordinates and its bounding box, so a redraw
// touches only the trains that cross the visible part, and a command that changed a few trains
// recomputes only those.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "utilkit/ports/canvas.h"

namespace velmarik {

class ChartCoreInterface;
class TrainItem;

// What the user selected on the diagram.
struct DiagramSelection {
    std::vector<TrainItem*> trains;      // in the order picked
    std::vector<std::string> stations;   // names, in the order picked
    bool Contains(const TrainItem* train) const;
    bool ContainsStation(const std::string& name) const;
};

class DiagramDrawing {
public:
    // Fixed parts of the layout, in pixels at zoom 100.
    static constexpr float kLeftMargin = 110.0f;    // station names
    static constexpr float kTopMargin = 28.0f;      // hour labels
    static constexpr float kRightMargin = 20.0f;
    static constexpr float kBottomMargin = 20.0f;
    static constexpr float kPixelsPerHour = 240.0f;

    explicit DiagramDrawing(const ChartCoreInterface& core);
    ~DiagramDrawing();
    DiagramDrawing(const DiagramDrawing&) = delete;
    DiagramDrawing& operator=(const DiagramDrawing&) = delete;

    // The viewer's own magnification on top of the diagram setting's zoom (1 = as set); it is not
    // part of the diagram. Takes effect at the next Rebuild.
    void SetViewScale(float scale);
    float ViewScale() const;

    // Recomputes the station axis, the scale and every train (after opening or creating a diagram,
    // after station, line or display-setting changes, and on zoom).
    void Rebuild();
    // Recomputes the points of these trains of one direction (indexes outside the list are ignored).
    void UpdateTrains(bool bIsDown, const std::vector<int>& indexes);

    // Size of the whole drawing at the current zoom, in pixels.
    float Width() const;
    float Height() const;

    // Draws everything that crosses the visible rectangle (drawing coordinates) onto the canvas,
    // in drawing coordinates, with the selection highlighted.
    void Draw(ICanvas& canvas, RectF visible, const DiagramSelection& selection) const;
    // Keeps the station names and the hour labels in view while the drawing scrolls: draws them
    // again on white bands along the left and top edges of the visible rectangle (only along an
    // edge that has scrolled away from the drawing's own margin). Call after Draw.
    void DrawRulers(ICanvas& canvas, RectF visible, const DiagramSelection& selection) const;
    // How many trains the last Draw drew (for tests and benchmarks).
    int LastDrawnTrainCount() const { return lastDrawnTrains_; }

    // The train whose line passes within `tolerance` pixels of the point (the nearest one), or
    // nullptr.
    TrainItem* FindTrainAt(PointF point, float tolerance = 4.0f) const;
    // The station whose name label (left margin) or station line is at the point's height, within
    // `tolerance` pixels, when the point lies in the left margin; nullopt otherwise. With the
    // rulers drawn, a view passes the point's x within its visible area, since the names stay at
    // its left edge.
    std::optional<std::string> FindStationAt(PointF point, float tolerance = 6.0f) const;

    // Coordinates: x of a time given as hours since StartHour, y of a station (nullopt when the
    // station has no distance).
    float XOfHours(float hours) const;
    std::optional<float> YOfStation(const std::string& stnname) const;
    // The drawn polylines of a train (empty when it is not drawn): one per line it runs on, plus
    // the copies shifted by a day where it runs across midnight.
    std::vector<std::vector<PointF>> TrainPolylines(const TrainItem& train) const;

private:
    struct Impl;
    const ChartCoreInterface& core_;
    std::unique_ptr<Impl> impl_;
    mutable int lastDrawnTrains_ = 0;
};

}  // namespace velmarik
