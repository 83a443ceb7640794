/*
 * Writes the figures of an analysis as rows of text on a canvas and colours them by score. Both
 * drawing functions fetch the figures by kind and train ID from a SpecialRunAudit, so
 * StartAnalysis must have run before them. Skipped row numbers leave blank rows between the
 * sections.
 */
#include "runaudit/analyses/specialrunaudit_drawing.h"

#include "utilkit/textformat.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

namespace {

// Rows count from 0 at the top, each kResultLineHeight high.
void Line(ICanvas& canvas, int line, const std::string& text, Color color = kResultBlack) {
    canvas.DrawString(text, kResultPictureFont, color, {0.0f, static_cast<float>(line * kResultLineHeight)});
}

}  // namespace

std::string FormatSpecialRunAuditDuration(TimeSpan span) {
    // Whole seconds only, a fraction is dropped. 4830 s gives 4830 / 3600 = 1 hour, 80 % 60 = 20
    // minutes and 30 seconds.
    const long long total = span.Ticks() / TimeSpan::TicksPerSecond;
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    std::string text;
    if (h != 0) text += std::to_string(h) + "時間";
    text += std::to_string(m) + "分";
    if (s != 0) text += std::to_string(s) + "秒";
    return text;
}

// The bounds belong to the better colour: a speed of 55 km/h scores 0.5 and is orange, one of 75
// scores 0.8 and is black.
Color GetSpecialRunAuditScoreColor(float score) {
    return score < 0.5f ? kResultRed : score < 0.8f ? kResultOrange : kResultBlack;
}

// The means turn red only at a score of exactly 0, that is above a ratio of 0.75 or at 40 km/h and
// less. The comparison is exact because the tables return the literal 0.
void DrawSpecialRunAuditTotalResult(const SpecialRunAudit& analysis, int nType, ICanvas& canvas) {
    const float ratio = analysis.GetMeanStopRatio(nType);
    const float speed = analysis.GetMeanTrainSpeed(nType);
    Line(canvas, 0, "<停車率>", kResultBlue);
    Line(canvas, 1, "平均 : " + textformat::FormatGeneral(ratio * 100.0f) + " %",
         SpecialRunAudit::GetScoreOfStopRatio(ratio) == 0.0f ? kResultRed : kResultBlack);
    Line(canvas, 3, "<表定速度>", kResultBlue);
    Line(canvas, 4, "平均 : " + textformat::FormatGeneral(speed) + " km/h",
         SpecialRunAudit::GetScoreOfTrainSpeed(speed) == 0.0f ? kResultRed : kResultBlack);
}

void DrawSpecialRunAuditEachResult(const SpecialRunAudit& analysis, int nType, const std::string& id,
                                   ICanvas& canvas) {
    // Checked first, because the getters would otherwise hand over -1 and empty times to be drawn
    // as figures.
    if (!analysis.Contains(nType, id)) return;
    const float ratio = analysis.GetStopRatio(nType, id);
    const float speed = analysis.GetTrainSpeed(nType, id);
    const DateTime dpt = analysis.GetDepartureTime(nType, id);
    const DateTime arr = analysis.GetArrivalTime(nType, id);
    Line(canvas, 0, "<停車駅>", kResultBlue);
    Line(canvas, 1, "駅数 : " + std::to_string(analysis.GetStopCount(nType, id)));
    Line(canvas, 2, "各駅停車区間の駅数 : " + std::to_string(analysis.GetAllStopCount(nType, id)));
    Line(canvas, 3, "停車率 : " + textformat::FormatGeneral(ratio * 100.0f) + " %",
         GetSpecialRunAuditScoreColor(SpecialRunAudit::GetScoreOfStopRatio(ratio)));
    Line(canvas, 5, "<速度>", kResultBlue);
    Line(canvas, 6, "移動距離 : " + textformat::FormatGeneral(analysis.GetTripDistance(nType, id)) + " km");
    Line(canvas, 7, "出発時刻 : " + textformat::FormatLongTime(dpt));
    Line(canvas, 8, "到着時刻 : " + textformat::FormatLongTime(arr));
    // Subtracted with the same helper as in the speed calculation, so the duration shown fits the
    // speed below it.
    Line(canvas, 9, "所要時間 : " + FormatSpecialRunAuditDuration(UtilKitInterface().SubtractTimes(arr, dpt)));
    Line(canvas, 10, "表定速度 : " + textformat::FormatGeneral(speed) + " km/h",
         GetSpecialRunAuditScoreColor(SpecialRunAudit::GetScoreOfTrainSpeed(speed)));
}

}  // namespace velmarik
