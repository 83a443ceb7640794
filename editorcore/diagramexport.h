// The diagram as a page for export and printing: which part of the drawing goes on the page (the
// whole time range of the diagram settings, an hour range, or the part the view shows), the title
// above it, and the page drawn onto a canvas by the same DiagramDrawing the view uses. The target
// (a PDF page, an SVG picture, a PNG image, a printer) only maps the page's content rectangle onto
// its own surface.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "utilkit/ports/canvas.h"

namespace velmarik {

class ChartCoreInterface;
class DiagramDrawing;
struct DiagramSelection;

namespace diagramexport {

// The title band above the drawing, in drawing pixels.
inline constexpr float kTitleHeight = 30.0f;

// "START-END" in whole hours of the day, e.g. "6-10"; END may pass midnight as "22-26" or "22-2".
// nullopt with `error` set when the text is not of that form.
std::optional<std::pair<int, int>> ParseHourRange(const std::string& text, std::string& error);

// The part of the drawing that shows the whole diagram.
RectF WholeRegion(const DiagramDrawing& drawing);
// The part between two hours of the day, with the station names on its left and the full height.
// nullopt with `error` set when the hours are not inside the diagram's time range.
std::optional<RectF> HourRegion(const DiagramDrawing& drawing, const ChartCoreInterface& core,
                                std::pair<int, int> hours, std::string& error);

// "<file name> — <line name>", or only the one that is not empty. The file name is the last part of
// the path; a diagram never saved is "無題".
std::string Title(const std::string& filePath, const ChartCoreInterface& core);

// The region cut into pages of the given proportions (width / height) along the time axis, in
// whole hours where an hour fits on a page: a whole day on landscape paper takes several pages,
// each with the station names on its left. A region that fits is one page.
std::vector<RectF> PageRegions(const DiagramDrawing& drawing, RectF region, float pageAspect);

// The rectangle (drawing coordinates) a page of `region` covers: the title band above the region.
RectF PageContent(RectF region);
// Draws the page: white ground, the title, the drawing of `region` with its station names and
// hours. The canvas works in drawing coordinates; the caller maps PageContent onto its surface.
void DrawPage(ICanvas& canvas, const DiagramDrawing& drawing, RectF region, const std::string& title,
              const DiagramSelection& selection);

}  // namespace diagramexport
}  // namespace velmarik
