// The two result pictures of the express train analysis (the kind's means and one train), drawn
// on the canvas port so that the result dialog and the command-line tool only have to show them.
#pragma once

#include <string>

#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "utilkit/datetime.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

// "1時間20分", "45分30秒", "2時間0分": hours only when not 0, minutes always, seconds only when not 0.
std::string FormatSpecialRunAuditDuration(TimeSpan span);
// Red below 0.5, orange below 0.8, otherwise black.
Color GetSpecialRunAuditScoreColor(float score);

// "<停車率>" and "<表定速度>" with the means of the kind.
void DrawSpecialRunAuditTotalResult(const SpecialRunAudit& analysis, int nType, ICanvas& canvas);
// The stops and the speed of one train; nothing when the kind does not hold the train.
void DrawSpecialRunAuditEachResult(const SpecialRunAudit& analysis, int nType, const std::string& id,
                                   ICanvas& canvas);

}  // namespace velmarik
