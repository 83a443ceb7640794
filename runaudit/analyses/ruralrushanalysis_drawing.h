// The result picture of the rural rush analysis for one high-school station, drawn on the canvas
// port so that the result dialog and the command-line tool only have to show it.
#pragma once

#include <string>
#include <vector>

#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

// 200 wide, 15 x (the four train counts + 7) high.
PictureSize GetRuralRushResultPictureSize(const RuralRushAnalysis& analysis, const std::string& name);
// allnames: every station of the diagram, which decides the directions a station's count line shows
// (the first station has only up trains in the morning and down trains in the afternoon, the last
// one the other way round).
void DrawRuralRushResult(const RuralRushAnalysis& analysis, const std::vector<std::string>& allnames,
                         const std::string& name, ICanvas& canvas);

}  // namespace velmarik
