/*
 * Writes classified stops as rows of text, either for one contact type over the trains that have
 * it or for one train over the contact types. Both pictures step through a running line number
 * that is turned into pixels, and both leave the time spans of a stop to DrawStopTimeResultLine.
 * The colours come from the static score functions of StopTimeAnalysis. The drawing only queries
 * the analysis, which must have run before.
 */
#include "runaudit/analyses/stoptimeanalysis_drawing.h"

namespace velmarik {

namespace {

PointF At(float x, int line) { return PointF{x, static_cast<float>(line * kResultLineHeight)}; }

// The first ten characters and "..." for longer names.
std::string ShortName(const std::string& name) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut falls
    // right before the first byte of the eleventh character and never splits one. A name of
    // exactly ten characters comes back whole.
    int chars = 0;
    for (std::size_t k = 0; k < name.size(); ++k) {
        if ((static_cast<unsigned char>(name[k]) & 0xC0) == 0x80) continue;
        if (chars == 10) return name.substr(0, k) + "...";
        ++chars;
    }
    return name;
}

// Indexed by the numeric value of TrainContactType, so the order must follow the enum.
const char* const kSectionHeaders[kTrainContactTypeCount] = {"<待避>",     "<交換>",     "<二重待避>",    "<二重交換>",
                                                            "<三重待避>", "<分割併合>", "<無意味な停車>"};

}  // namespace

std::string FormatStopTimeSpan(TimeSpan span) {
    return std::to_string(span.Hours()) + ":" + std::to_string(span.Minutes()) + ":" + std::to_string(span.Seconds());
}

// The float is compared with double limits: 0.3f widens to slightly more than 0.3, so a score of
// exactly 0.3f is orange, and 0.8f is black.
Color GetStopTimeScoreColor(float score) {
    if (score < 0.3) return kResultRed;
    if (score < 0.8) return kResultOrange;
    return kResultBlack;
}

void DrawStopTimeResultLine(ICanvas& canvas, float y, TrainContactType type, bool bisurban, TimeSpan stop,
                            TimeSpan before, TimeSpan after) {
    // These two kinds are judged by the length of the stop alone; the others keep the stop black
    // and have the waits before and after coloured instead.
    const bool stopScored = type == TrainContactType::SplitMergeType || type == TrainContactType::MeaninglessStopType;
    const Color stopColor =
        stopScored ? GetStopTimeScoreColor(StopTimeAnalysis::GetScoreOfStopTime(stop, bisurban, type)) : kResultBlack;
    canvas.DrawString("(停車)" + FormatStopTimeSpan(stop), kResultPictureFont, stopColor, PointF{0.0f, y});
    if (stopScored) return;
    canvas.DrawString("(前)" + FormatStopTimeSpan(before), kResultPictureFont,
                      GetStopTimeScoreColor(StopTimeAnalysis::GetScoreOfBeforeTimeSpan(before, bisurban, type)),
                      PointF{100.0f, y});
    canvas.DrawString("(後)" + FormatStopTimeSpan(after), kResultPictureFont,
                      GetStopTimeScoreColor(StopTimeAnalysis::GetScoreOfAfterTimeSpan(after, bisurban, type)),
                      PointF{180.0f, y});
}

PictureSize DrawStopTimeResultByKind(const StopTimeAnalysis& analysis, TrainContactType type, bool bisurban,
                                     ICanvas& canvas) {
    int line = 0;
    for (const std::string& id : analysis.GetTrainIDsForThisContactType(type)) {
        canvas.DrawString("[" + id + "]", kResultPictureFont, kResultBlue, At(0.0f, line));
        const std::vector<std::string> stations = analysis.GetStationNames(id, type).value_or(std::vector<std::string>{});
        int k = line + 1;
        for (const std::string& stn : stations) {
            canvas.DrawString(stn, kResultPictureFont, kResultBlack, At(0.0f, k));
            DrawStopTimeResultLine(canvas, static_cast<float>((k + 1) * kResultLineHeight), type, bisurban,
                                   analysis.GetStopTime(id, stn), analysis.GetBeforeTimeSpan(id, stn),
                                   analysis.GetAfterTimeSpan(id, stn));
            k += 2;
        }
        // One line for the train and two for each station: three stations take 7 lines, which is
        // where k has stopped.
        line += 2 * static_cast<int>(stations.size()) + 1;
    }
    return PictureSize{300, kResultLineHeight * line + 20};
}

PictureSize GetStopTimeResultByTrainPictureSize(const StopTimeAnalysis& analysis, const std::string& id) {
    // The 20 spare lines cover the seven headers and up to seven lines for empty sections.
    return PictureSize{300, kResultLineHeight * (2 * analysis.GetTotalResultCount(id) + 20)};
}

void DrawStopTimeResultByTrain(const StopTimeAnalysis& analysis, const std::string& id, bool bisurban,
                               ICanvas& canvas) {
    int line = 0;
    for (int k = 0; k < kTrainContactTypeCount; ++k) {
        const auto type = static_cast<TrainContactType>(k);
        canvas.DrawString(kSectionHeaders[k], kResultPictureFont, kResultBlue, At(0.0f, line++));
        const std::vector<std::string> stations = analysis.GetStationNames(id, type).value_or(std::vector<std::string>{});
        if (stations.empty()) {
            canvas.DrawString("なし", kResultPictureFont, kResultBlack, At(0.0f, line++));
            continue;
        }
        for (const std::string& stn : stations) {
            canvas.DrawString(ShortName(stn), kResultPictureFont, kResultBlack, At(0.0f, line++));
            // The increment above has already moved line to the row below the name.
            DrawStopTimeResultLine(canvas, static_cast<float>(line * kResultLineHeight), type, bisurban,
                                   analysis.GetStopTime(id, stn), analysis.GetBeforeTimeSpan(id, stn),
                                   analysis.GetAfterTimeSpan(id, stn));
            ++line;
        }
    }
}

}  // namespace velmarik
