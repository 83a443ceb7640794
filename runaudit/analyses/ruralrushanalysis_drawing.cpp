/*
 * Writes one station's result onto a canvas as lines of text, the morning part above the evening
 * part. A running line number sets each vertical position, and the size function must allow for
 * the same lines that the drawing function writes.
 */
#include "runaudit/analyses/ruralrushanalysis_drawing.h"

#include <algorithm>

#include "utilkit/textformat.h"

namespace velmarik {

namespace {

const Font kFont{"Arial", 10.0f, false};

void Text(ICanvas& c, int line, const std::string& s, Color color = kResultBlack, float x = 0) {
    c.DrawString(s, kFont, color, {x, static_cast<float>(line * kResultLineHeight)});
}

}  // namespace

// The counts are clamped because an unknown station reports -1 for each.
PictureSize GetRuralRushResultPictureSize(const RuralRushAnalysis& a, const std::string& name) {
    const int n = std::max(0, a.GetMorningResultCount(true, name)) + std::max(0, a.GetMorningResultCount(false, name)) +
                  std::max(0, a.GetEveningResultCount(true, name)) + std::max(0, a.GetEveningResultCount(false, name));
    // The 7 covers three heading lines per part and the blank line between the parts; with 3
    // trains the picture is 10 lines high.
    return {200, kResultLineHeight * (n + 7)};
}

void DrawRuralRushResult(const RuralRushAnalysis& analysis, const std::vector<std::string>& allnames,
                         const std::string& name, ICanvas& c) {
    // For a name missing from a non-empty list, p equals the list's size, which matches neither
    // end, so both directions are shown.
    const long p = std::find(allnames.begin(), allnames.end(), name) - allnames.begin();
    const long last = static_cast<long>(allnames.size()) - 1;
    int line = 0;
    for (int part = 0; part < 2; ++part) {
        const bool morning = part == 0;
        Text(c, line++, morning ? "<朝の結果>" : "<夕方の結果>", kResultBlue);
        Text(c, line++, "目標時刻 : " + textformat::FormatShortTime(morning ? analysis.GetTargetMorningTime(name)
                                                                           : analysis.GetTargetEveningTime(name)));
        bool showDown = true, showUp = true;
        // Hides the direction the analysis does not search at an end station: at the first one,
        // down in the morning and up in the evening.
        if (p == 0) (morning ? showDown : showUp) = false;
        else if (p == last) (morning ? showUp : showDown) = false;
        auto count = [&](bool down) {
            return morning ? analysis.GetMorningResultCount(down, name) : analysis.GetEveningResultCount(down, name);
        };
        auto countText = [&](bool down) {
            return std::string(down ? "下り" : "上り") + std::to_string(count(down)) + "本";
        };
        Text(c, line, "列車本数 : ");
        // At most one direction is hidden, so the else branch can rely on up being shown, and it
        // moves into the first column.
        if (showDown) {
            Text(c, line, countText(true), count(true) > 0 ? kResultBlack : kResultRed, 75);
            if (showUp) Text(c, line, countText(false), count(false) > 0 ? kResultBlack : kResultRed, 130);
        } else {
            Text(c, line, countText(false), count(false) > 0 ? kResultBlack : kResultRed, 75);
        }
        ++line;
        for (int d = 0; d < 2; ++d) {
            const bool down = d == 0;
            // A count of -1 or 0 draws no lines.
            for (int i = 0; i < count(down); ++i) {
                const std::string id = morning ? analysis.GetMorningResultTrainID(down, name, i)
                                               : analysis.GetEveningResultTrainID(down, name, i);
                const DateTime t = morning ? analysis.GetMorningResultTime(down, name, i)
                                           : analysis.GetEveningResultTime(down, name, i);
                Text(c, line++, id + " - " + textformat::FormatLongTime(t), kResultBlack, 10);
            }
        }
        // Only the morning is followed by a blank line, as the picture height assumes.
        if (morning) ++line;
    }
}

}  // namespace velmarik
