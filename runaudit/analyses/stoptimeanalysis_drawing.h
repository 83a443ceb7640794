// The two result pictures of the stop time analysis (by kind and by train), drawn on the canvas
// port so that the result dialog only has to paint them.
#pragma once

#include <string>

#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

// Hours, minutes and seconds as plain integer components: "0:1:30", negative ones for a negative span.
std::string FormatStopTimeSpan(TimeSpan span);
// Red below 0.3, orange below 0.8, otherwise black.
Color GetStopTimeScoreColor(float score);
// "(停車)", "(前)" and "(後)" of one item at y.
void DrawStopTimeResultLine(ICanvas& canvas, float y, TrainContactType type, bool bisurban, TimeSpan stop,
                            TimeSpan before, TimeSpan after);
// The picture of one kind; returns its size (300 wide, 15 x lines + 20 high).
PictureSize DrawStopTimeResultByKind(const StopTimeAnalysis& analysis, TrainContactType type, bool bisurban,
                                     ICanvas& canvas);
// 300 wide, 15 x (2 x the train's item count + 20) high.
PictureSize GetStopTimeResultByTrainPictureSize(const StopTimeAnalysis& analysis, const std::string& id);
void DrawStopTimeResultByTrain(const StopTimeAnalysis& analysis, const std::string& id, bool bisurban,
                               ICanvas& canvas);

}  // namespace velmarik
