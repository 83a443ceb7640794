// The two result pictures of the trip analysis (the summary of all riding chances and one riding
// chance with its trains and changes), drawn on the canvas port so that the result dialog and the
// command-line tool only have to show them.
#pragma once

#include <string>

#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "runaudit/analyses/tripanalysis.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

inline const Font kTripPictureFont{"Arial", 10.0f, false};
inline constexpr Color kTripSkyBlue = Color::FromRgb(135, 206, 235);

// h + "時間" + m + "分" + s + "秒", of the span's components within the day.
std::string FormatTripSpan(TimeSpan span);
// The hours only when not 0, the minutes always, the seconds only when not 0.
std::string FormatTripConnection(TimeSpan span);

// 280 x 350. The score lookups need the analysis's station positions, hence not const.
PictureSize GetTripAnalysisSummaryPictureSize();
void DrawTripAnalysisSummary(TripAnalysis& analysis, ICanvas& canvas);
// 200 wide, 100 x legs + 50 high.
PictureSize GetTripChancePictureSize(const TripAnalysisInfo& chance);
void DrawTripChance(const TripAnalysisInfo& chance, int n, ICanvas& canvas);

}  // namespace velmarik
