// The pictures of the total analysis result dialog (details and comments) and its score label,
// drawn on the canvas port so that the dialog only has to paint them.
#pragma once

#include <string>
#include <vector>

#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

class TrainTypeSetting;

inline constexpr Color kResultBrown = Color::FromRgb(165, 42, 42);
inline constexpr Color kResultGreen = Color::FromRgb(0, 128, 0);

// "85点"; red below 20, orange below 70, otherwise green.
std::string GetTotalAnalysisFinalResultText(int total);
Color GetTotalAnalysisFinalResultColor(int total);

// 200 wide, 15 x 3 x number of kinds + 400 high.
PictureSize GetTotalAnalysisDetailsPictureSize(const std::vector<TrainTypeSetting*>& trntypesettings);
void DrawTotalAnalysisDetails(const TotalAnalysis& analysis, const std::vector<TrainTypeSetting*>& trntypesettings,
                              ICanvas& canvas);

// 400 x 600.
PictureSize GetTotalAnalysisCommentsPictureSize();
void DrawTotalAnalysisComments(const TotalAnalysis& analysis, const std::vector<TrainTypeSetting*>& trntypesettings,
                               ICanvas& canvas);

}  // namespace velmarik
