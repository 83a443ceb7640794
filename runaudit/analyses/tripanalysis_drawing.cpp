/*
 * Paints the trip search's results as text and frames at fixed coordinates. The summary picture
 * pulls its statistics from the analysis, computing each mean once and handing it to the matching
 * standard deviation. The picture of one riding chance reads only that chance and stacks one block
 * per leg. Each size function has to stay in step with the coordinates of its drawing function.
 */
#include "runaudit/analyses/tripanalysis_drawing.h"

#include "utilkit/textformat.h"

namespace velmarik {

namespace {

void Text(ICanvas& canvas, const std::string& text, Color color, float x, float y) {
    canvas.DrawString(text, kTripPictureFont, color, {x, y});
}

std::string Speed(float v) { return textformat::FormatGeneral(v) + "km/h"; }

}  // namespace

// All three parts are printed even when zero, and whole days are dropped: 65 minutes gives
// 1時間5分0秒, and so does 25 hours 5 minutes.
std::string FormatTripSpan(TimeSpan span) {
    return std::to_string(span.Hours()) + "時間" + std::to_string(span.Minutes()) + "分" +
           std::to_string(span.Seconds()) + "秒";
}

// Five minutes gives 5分, while an hour and 30 seconds gives 1時間0分30秒.
std::string FormatTripConnection(TimeSpan span) {
    std::string text;
    if (span.Hours() != 0) text += std::to_string(span.Hours()) + "時間";
    text += std::to_string(span.Minutes()) + "分";
    if (span.Seconds() != 0) text += std::to_string(span.Seconds()) + "秒";
    return text;
}

PictureSize GetTripAnalysisSummaryPictureSize() { return {280, 350}; }

void DrawTripAnalysisSummary(TripAnalysis& a, ICanvas& c) {
    const int n = a.GetTripCount();
    const Pen frame{kResultOrange, 1.0f};
    Text(c, "乗車機会", kResultBlue, 0, 0);
    Text(c, "乗車機会数 : " + std::to_string(n) + "回", kResultBlack, 10, 15);
    // Intervals need a pair of riding chances, so with none or one the picture ends after the
    // count. This also guarantees that result 0 exists further down.
    if (n < 2) return;
    Text(c, "乗車機会間隔", kResultBlue, 20, 30);
    const TimeSpan meanSpan = a.GetMeanTripChanceSpan();
    Text(c, "最小 : " + FormatTripSpan(a.GetMinimumTripChanceSpan()), kResultBlack, 30, 45);
    Text(c, "最大 : " + FormatTripSpan(a.GetMaximumTripChanceSpan()), kResultBlack, 30, 60);
    Text(c, "平均 : " + FormatTripSpan(meanSpan), kResultBlack, 30, 75);
    Text(c, "標準偏差 : " + FormatTripSpan(a.GetStandardDeviationTripChanceSpan(meanSpan)), kResultBlack, 30, 90);
    c.DrawRectangle(frame, {0, 0, 250, 105});
    Text(c, "所要時間", kResultBlue, 0, 120);
    const TimeSpan meanReq = a.GetMeanRequiredTime();
    Text(c, "最小 : " + FormatTripSpan(a.GetMinimumRequiredTime()), kResultBlack, 10, 135);
    Text(c, "最大 : " + FormatTripSpan(a.GetMaximumRequiredTime()), kResultBlack, 10, 150);
    Text(c, "平均 : " + FormatTripSpan(meanReq), kResultBlack, 10, 165);
    Text(c, "標準偏差 : " + FormatTripSpan(a.GetStandardDeviationRequiredTime(meanReq)), kResultBlack, 10, 180);
    c.DrawRectangle(frame, {0, 120, 250, 75});
    Text(c, "乗車機会速度", kResultBlue, 0, 210);
    // One search has a single start and end, so the first riding chance can name them for all.
    const std::string start = a.GetResult(0).GetStartStnName(), end = a.GetResult(0).GetEndStnName();
    const float mean = a.GetMeanTripChanceSpeed();
    const float speeds[] = {a.GetMinimumTripChanceSpeed(), a.GetMaximumTripChanceSpeed(), mean};
    const char* const labels[] = {"最小 : ", "最大 : ", "平均 : "};
    for (int i = 0; i < 3; ++i) {
        // A speed scoring exactly 0, the bottom of the scale, turns red. The score takes the
        // destination first and the start second.
        const Color color = a.GetScoreOfTripChanceSpeed(speeds[i], end, start) == 0.0f ? kResultRed : kResultBlack;
        Text(c, labels[i] + Speed(speeds[i]), color, 10, static_cast<float>(225 + 15 * i));
    }
    Text(c, "標準偏差 : " + Speed(a.GetStandardDeviationTripChanceSpeed(mean)), kResultBlack, 10, 270);
    c.DrawRectangle(frame, {0, 210, 250, 75});
    Text(c, "表定速度", kResultBlue, 0, 300);
    const float trip = a.GetMeanTripSpeed();
    Text(c, "平均 : " + Speed(trip), kResultBlack, 10, 315);
    Text(c, "標準偏差 : " + Speed(a.GetStandardDeviationTripSpeed(trip)), kResultBlack, 10, 330);
    c.DrawRectangle(frame, {0, 300, 250, 45});
}

PictureSize GetTripChancePictureSize(const TripAnalysisInfo& chance) {
    // The last leg's frame ends at 100 x legs + 38, so two legs end at 238 within a height of 250.
    return {200, 100 * chance.GetItemCount() + 50};
}

void DrawTripChance(const TripAnalysisInfo& r, int n, ICanvas& c) {
    Text(c, "結果" + std::to_string(n + 1), kResultBlack, 10, 10);
    TimeSpan required = r.GetArrivalTime() - r.GetDepartureTime();
    // A negative difference means the trip runs past midnight: 23:50 to 0:20 gives -23:30, and a
    // day more makes it 30 minutes.
    if (required.Ticks() < 0) required = required + TimeSpan::FromDays(1);
    Text(c, textformat::FormatShortTime(r.GetDepartureTime()) + "→" + textformat::FormatShortTime(r.GetArrivalTime()) + "   ",
         kResultBlack, 10, 30);
    Text(c, FormatTripSpan(required), kResultBlue, 90, 30);
    const int legs = r.GetItemCount();
    for (int i = 0; i < legs; ++i) {
        // Each leg's frame covers y0 + 58 to y0 + 138 and the next starts at y0 + 158, leaving a
        // gap for the connection time at y0 + 140.
        const float y0 = 100.0f * static_cast<float>(i);
        c.DrawRectangle(Pen{kTripSkyBlue, 1.0f}, {0, y0 + 58, 190, 80});
        Text(c, r.GetTimeString(true, i) + "発", kResultRed, 10, y0 + 60);
        Text(c, r.GetStationName(true, i), kResultBlack, 70, y0 + 60);
        Text(c, r.GetTrainID(i), kResultBlack, 70, y0 + 90);
        Text(c, r.GetTimeString(false, i) + "着", kResultRed, 10, y0 + 120);
        // Only the last leg names its alighting station, since an earlier one is the next block's
        // boarding station. The last leg also has no following leg to measure a connection to.
        if (i == legs - 1) {
            Text(c, r.GetStationName(false, i), kResultBlack, 70, y0 + 120);
        } else {
            const TimeSpan conn = r.GetConnectionTime(i);
            Text(c, "(" + FormatTripConnection(conn) + ")",
                 TripAnalysis::GetScoreOfConnectionTime(conn) == 0.0f ? kResultRed : kResultBlue, 50, y0 + 140);
        }
    }
}

}  // namespace velmarik
