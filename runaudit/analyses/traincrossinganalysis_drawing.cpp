/*
 * Lays out the findings of a finished crossing analysis as lines of text: three sections, each
 * with a blue heading and then red records, or a black なし when it has none. Sizing and drawing
 * read the same counts, so the analysis must not run again between the two calls.
 */
#include "runaudit/analyses/traincrossinganalysis_drawing.h"

#include <string>

namespace velmarik {

PictureSize GetTrainCrossingResultPictureSize(const TrainCrossingAnalysis& analysis) {
    const int records = analysis.GetTooNearResultCount() + analysis.GetIncorrectSidingResultCount() +
                        analysis.GetIncorrectExchangeResultCount();
    // The nine extra lines cover three headings, two blank lines and up to three なし lines: with no
    // records, eight lines are drawn in a height of 135.
    return PictureSize{300, kResultLineHeight * (records + 9)};
}

void DrawTrainCrossingResult(const TrainCrossingAnalysis& analysis, ICanvas& canvas) {
    int line = 0;
    // Captures line by reference, so each call moves the next text down one pitch; a bare ++line
    // leaves a blank row.
    auto text = [&](const std::string& s, Color color) {
        canvas.DrawString(s, kResultPictureFont, color, PointF{0.0f, static_cast<float>(line * kResultLineHeight)});
        ++line;
    };

    text("<過接近>", kResultBlue);
    for (int i = 0; i < analysis.GetTooNearResultCount(); ++i) {
        const TooNearRunAuditInfo* r = analysis.GetThisTooNearResult(i);
        text(r->ID1() + "/" + r->ID2() + "[" + r->Name() + "]", kResultRed);
    }
    if (analysis.GetTooNearResultCount() == 0) text("なし", kResultBlack);

    ++line;
    text("<不正待避>", kResultBlue);
    for (int i = 0; i < analysis.GetIncorrectSidingResultCount(); ++i) {
        const IncorrectSidingRunAuditInfo* r = analysis.GetThisIncorrectSidingResult(i);
        text(r->ID1() + "/" + r->ID2() + "[" + r->Name1() + "-" + r->Name2() + "]", kResultRed);
    }
    if (analysis.GetIncorrectSidingResultCount() == 0) text("なし", kResultBlack);

    ++line;
    text("<不正交換>", kResultBlue);
    for (int i = 0; i < analysis.GetIncorrectExchangeResultCount(); ++i) {
        const IncorrectExchangeRunAuditInfo* r = analysis.GetThisIncorrectExchangeResult(i);
        text(r->ID1() + "/" + r->ID2() + "[" + r->Name1() + "-" + r->Name2() + "]", kResultRed);
    }
    if (analysis.GetIncorrectExchangeResultCount() == 0) text("なし", kResultBlack);
}

}  // namespace velmarik
