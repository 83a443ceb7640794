// The diagram page: region, title and drawing, shared by every export target and the printer.
#include "editorcore/diagramexport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "editorcore/documentsession.h"

namespace velmarik::diagramexport {

namespace {

constexpr Color kWhite = Color::FromRgb(255, 255, 255);
constexpr Color kTitleColor = Color::FromRgb(0, 0, 0);

// Succeeds only when the whole text is one int: std::from_chars takes no leading space or plus
// sign, the end check turns away "6h", and a number too large for int fails. A minus sign does
// parse, so the caller must check the range.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::pair<int, int>> ParseHourRange(const std::string& text, std::string& error) {
    const std::size_t dash = text.find('-');
    const std::optional<int> start = dash == std::string::npos ? std::nullopt : WholeNumber(text.substr(0, dash));
    const std::optional<int> end = dash == std::string::npos ? std::nullopt : WholeNumber(text.substr(dash + 1));
    if (!start || !end || *start < 0 || *start > 23 || *end < 0 || *end > 48) {
        error = "expected START-END in whole hours (0 to 23, END up to 48), e.g. 6-10: " + text;
        return std::nullopt;
    }
    int to = *end;
    // END at or before START means the next day: "22-2" becomes 22 to 26, the same as "22-26", and
    // "6-6" becomes 6 to 30, a full day.
    if (to <= *start) to += 24;  // past midnight
    if (to - *start > 24) {
        error = "the range is longer than a day: " + text;
        return std::nullopt;
    }
    return std::pair<int, int>{*start, to};
}

RectF WholeRegion(const DiagramDrawing& drawing) { return RectF{0.0f, 0.0f, drawing.Width(), drawing.Height()}; }

std::optional<RectF> HourRegion(const DiagramDrawing& drawing, const ChartCoreInterface& core,
                                std::pair<int, int> hours, std::string& error) {
    const int startHour = core.dgSetting().StartHour();
    int endHour = core.dgSetting().EndHour();
    // A diagram from 4 to 4 lasts 24 hours, so its end becomes 28 and endHour - startHour is its
    // length.
    if (endHour <= startHour) endHour += 24;
    // The range as hours since the diagram's start, taking it a day later where that fits.
    int from = hours.first - startHour;
    int to = hours.second - startHour;
    // With a diagram from 4 to 4, the hours 2-3 give -2 to -1 and move to 22 to 23, which fits.
    // The hours 3-5 cross the diagram's start: they move to 23 to 25 and fail the check against
    // 24.
    if (from < 0) {
        from += 24;
        to += 24;
    }
    if (from < 0 || to > endHour - startHour) {
        error = "the hours " + std::to_string(hours.first) + "-" + std::to_string(hours.second % 24) +
                " are outside the diagram's time range " + std::to_string(startHour) + "-" +
                std::to_string(core.dgSetting().EndHour());
        return std::nullopt;
    }
    const float left = drawing.XOfHours(static_cast<float>(from)) - DiagramDrawing::kLeftMargin;
    const float right = drawing.XOfHours(static_cast<float>(to)) + DiagramDrawing::kRightMargin;
    return RectF{left, 0.0f, right - left, drawing.Height()};
}

std::string Title(const std::string& filePath, const ChartCoreInterface& core) {
    const std::size_t slash = filePath.find_last_of("/\\");
    const std::string file = filePath.empty() ? std::string(kUntitledName)
                                              : (slash == std::string::npos ? filePath : filePath.substr(slash + 1));
    const LineInfo* main = core.GetLineInfo(0);
    const std::string line = main ? main->Name() : std::string();
    return line.empty() ? file : file + " — " + line;
}

std::vector<RectF> PageRegions(const DiagramDrawing& drawing, RectF region, float pageAspect) {
    const float margins = DiagramDrawing::kLeftMargin + DiagramDrawing::kRightMargin;
    const float height = region.height + kTitleHeight;
    // The drawn part of the region, without its margins, and how much of it a page takes.
    const float from = region.x + DiagramDrawing::kLeftMargin;
    const float to = region.x + region.width - DiagramDrawing::kRightMargin;
    // The page is as high as the region plus the title band, which fixes its width: at aspect 1.5
    // and height 600 it is 900 wide, and step is what the margins leave of that.
    float step = pageAspect * height - margins;
    const float hour = drawing.XOfHours(1.0f) - drawing.XOfHours(0.0f);
    // Rounds down to whole hours: a step of 800 with hours 60 wide becomes 780, which is 13 hours.
    // A step shorter than an hour is kept, since rounding would make it zero.
    if (hour > 0.0f && step >= hour) step = std::floor(step / hour) * hour;
    // Must come before the loop, which would not end with a step of zero or less.
    if (pageAspect <= 0.0f || step <= 0.0f || to - from <= step + 0.5f) return {region};
    std::vector<RectF> pages;
    // The last page stops at the region's end and may be narrower: a drawn part 1500 wide in steps
    // of 780 gives 780 and 720. The half pixel keeps float rounding from adding a sliver of a
    // page.
    for (float x = from; x < to - 0.5f; x += step) {
        const float right = std::min(to, x + step);
        pages.push_back(RectF{x - DiagramDrawing::kLeftMargin, region.y, right - x + margins, region.height});
    }
    return pages;
}

RectF PageContent(RectF region) {
    return RectF{region.x, region.y - kTitleHeight, region.width, region.height + kTitleHeight};
}

void DrawPage(ICanvas& canvas, const DiagramDrawing& drawing, RectF region, const std::string& title,
              const DiagramSelection& selection) {
    // The ground comes first, as it covers the whole page and would hide whatever was drawn before
    // it.
    canvas.FillRectangle(kWhite, PageContent(region));
    canvas.DrawStringInBox(title, Font{"Noto Sans CJK JP", 12.0f, true}, kTitleColor,
                           RectF{region.x + 8.0f, region.y - kTitleHeight, region.width - 16.0f, kTitleHeight},
                           TextFormat{TextAlign::Near, TextAlign::Center});
    drawing.Draw(canvas, region, selection);
    drawing.DrawRulers(canvas, region, selection);
}

}  // namespace velmarik::diagramexport
