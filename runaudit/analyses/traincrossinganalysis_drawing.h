// The result picture of the train crossing analysis, drawn on the canvas port so that the result
// dialog only has to paint it.
#pragma once

#include "runaudit/analyses/traincrossinganalysis.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

// The font, line pitch and colours of the analysis result pictures.
inline const Font kResultPictureFont{"sans-serif", 10.0f, false};
inline constexpr int kResultLineHeight = 15;
inline constexpr Color kResultBlue = Color::FromRgb(0, 0, 255);
inline constexpr Color kResultRed = Color::FromRgb(255, 0, 0);
inline constexpr Color kResultBlack = Color::FromRgb(0, 0, 0);
inline constexpr Color kResultOrange = Color::FromRgb(255, 165, 0);

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// 300 pixels wide, 15 x (number of records + 9) high.
PictureSize GetTrainCrossingResultPictureSize(const TrainCrossingAnalysis& analysis);
void DrawTrainCrossingResult(const TrainCrossingAnalysis& analysis, ICanvas& canvas);

}  // namespace velmarik
