// The printed timetable pages.
#include "editorcore/timetablepages.h"

#include <algorithm>

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

namespace {

constexpr Color kBlack = Color::FromRgb(0, 0, 0);
constexpr Color kRuleColor = Color::FromRgb(150, 150, 150);
constexpr Color kHeaderGround = Color::FromRgb(235, 235, 235);
constexpr const char* kFontFamily = "Noto Sans CJK JP";

// Rounds up: 21 by 10 gives 30 / 10 = 3, and 20 by 10 gives 29 / 10 = 2. Zero items give 0, which
// the constructor raises to one page.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 1; }

}  // namespace

// Works out how many trains and rows fit on a page and splits the grid both ways: with 10 trains
// and 40 rows to a page, 25 trains and 90 rows make 3 column pages by 3 row pages. The rows and
// counts are fixed here, so later changes to the trains or stations do not alter the page split.
TimetablePages::TimetablePages(const ChartCoreInterface& core, bool bIsDown, float width, float height)
    : core_(core), bIsDown_(bIsDown), width_(width) {
    layout_.Build(core, bIsDown);
    trainCount_ = core.GetTrainInfo().GetTrainCount(bIsDown);
    const float labels = kLineColumnWidth + kStationColumnWidth + kKindColumnWidth;
    // At least one, even when the labels leave no room, so that each column page moves on by a
    // train.
    trainsPerPage_ = std::max(1, static_cast<int>((width - labels) / kTrainColumnWidth));
    rowsPerPage_ = std::max(1, static_cast<int>((height - kTitleHeight - kHeaderHeight) / kRowHeight));
    columnPages_ = std::max(1, CeilDiv(trainCount_, trainsPerPage_));
    // Must not be zero, because DrawPage divides by it.
    rowPages_ = std::max(1, CeilDiv(layout_.RowCount(), rowsPerPage_));
}

void TimetablePages::DrawPage(ICanvas& canvas, int page, const std::string& title) const {
    // page counts from 0 and runs down the rows before moving on to the next trains: with 3 row
    // pages, page 4 is column page 1, row page 1.
    const int columnPage = page / rowPages_;
    const int rowPage = page % rowPages_;
    const int firstTrain = columnPage * trainsPerPage_;
    const int lastTrain = std::min(trainCount_, firstTrain + trainsPerPage_);
    const int firstRow = rowPage * rowsPerPage_;
    const int lastRow = std::min(layout_.RowCount(), firstRow + rowsPerPage_);
    const Font titleFont{kFontFamily, 10.0f, true};
    const Font font{kFontFamily, 7.0f, false};
    const Font bold{kFontFamily, 7.0f, true};
    const TextFormat left{TextAlign::Near, TextAlign::Center};
    const TextFormat centre{TextAlign::Center, TextAlign::Center};

    canvas.DrawStringInBox(title + "  (" + std::to_string(page + 1) + "/" + std::to_string(PageCount()) + ")",
                           titleFont, kBlack, RectF{0.0f, 0.0f, width_, kTitleHeight}, left);

    const float labelWidths[] = {kLineColumnWidth, kStationColumnWidth, kKindColumnWidth};
    const float labels = kLineColumnWidth + kStationColumnWidth + kKindColumnWidth;
    const float top = kTitleHeight;
    const float bodyTop = top + kHeaderHeight;
    // The grid ends at this page's last train and row, so a page that is not full gets a smaller
    // frame.
    const float right = labels + static_cast<float>(lastTrain - firstTrain) * kTrainColumnWidth;
    const float bottom = bodyTop + static_cast<float>(lastRow - firstRow) * kRowHeight;
    const Pen rule{kRuleColor, 0.5f, DashStyle::Solid};

    // Headers: the train number and its kind, in the kind's colour.
    canvas.FillRectangle(kHeaderGround, RectF{0.0f, top, right, kHeaderHeight});
    const DiagramSetting& ds = core_.dgSetting();
    const auto kinds = ds.GetTrainTypeSettings();
    for (int i = firstTrain; i < lastTrain; ++i) {
        const TrainItem* train = core_.GetTrainInfo().GetTrain(bIsDown_, i);
        // A missing train leaves its column empty; x comes from i, so later columns do not shift.
        if (!train) continue;
        const float x = labels + static_cast<float>(i - firstTrain) * kTrainColumnWidth;
        const Color colour = ds.GetTrainPen(train->Type()).color;
        canvas.DrawStringInBox(train->ID(), bold, colour, RectF{x, top, kTrainColumnWidth, kHeaderHeight / 2}, centre);
        const int type = train->Type();
        const std::string kind = type >= 0 && type < static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(type)]->Type() : std::string();
        canvas.DrawStringInBox(kind, font, colour, RectF{x, top + kHeaderHeight / 2, kTrainColumnWidth, kHeaderHeight / 2},
                               centre);
    }

    // The rows: labels, then every train's cell.
    for (int r = firstRow; r < lastRow; ++r) {
        const float y = bodyTop + static_cast<float>(r - firstRow) * kRowHeight;
        float x = 0.0f;
        for (int c = 0; c < TimetableGridLayout::kLabelColumnCount; ++c) {
            // The line and station names are repeated at the top of a continued page.
            std::string text = layout_.LabelText(r, c);
            // LabelText leaves a name empty below its first row, so the page's top row looks
            // upwards for it. With 40 rows to a page and a station's arrival in row 39, its
            // departure in row 40 finds the name one row up. The line name may be many rows up, on
            // the line's first row.
            if (r == firstRow && c < 2 && text.empty()) {
                for (int up = r; up >= 0 && text.empty(); --up) {
                    const TimetableGridRow& row = layout_.Row(up);
                    // The search for a station name ends at the station's own rows, so a
                    // neighbour's name is not borrowed.
                    if (c == 1 && row.stnname != layout_.Row(r).stnname) break;
                    text = layout_.LabelText(up, c);
                }
            }
            canvas.DrawStringInBox(text, font, kBlack, RectF{x + 2.0f, y, labelWidths[c] - 4.0f, kRowHeight}, left);
            x += labelWidths[c];
        }
        for (int i = firstTrain; i < lastTrain; ++i) {
            const TrainItem* train = core_.GetTrainInfo().GetTrain(bIsDown_, i);
            if (!train) continue;
            const std::optional<std::string> text = layout_.CellText(*train, r, core_.TSetting());
            if (!text || text->empty()) continue;
            const float cx = labels + static_cast<float>(i - firstTrain) * kTrainColumnWidth;
            canvas.DrawStringInBox(*text, font, kBlack, RectF{cx, y, kTrainColumnWidth, kRowHeight}, centre);
        }
        // Ruled only above a station's first row, so its arrival and departure stay in one band.
        if (layout_.Row(r).bIsFirstRow) canvas.DrawLine(rule, PointF{0.0f, y}, PointF{right, y});
    }

    // Frame and column rules.
    canvas.DrawRectangle(Pen{kBlack, 0.8f, DashStyle::Solid}, RectF{0.0f, top, right, bottom - top});
    canvas.DrawLine(rule, PointF{0.0f, bodyTop}, PointF{right, bodyTop});
    float x = 0.0f;
    for (float w : labelWidths) {
        x += w;
        canvas.DrawLine(rule, PointF{x, top}, PointF{x, bottom});
    }
    // Starts at the second train: the last label rule is already the first column's left edge, and
    // the frame closes the last column on the right.
    for (int i = firstTrain + 1; i < lastTrain; ++i) {
        const float cx = labels + static_cast<float>(i - firstTrain) * kTrainColumnWidth;
        canvas.DrawLine(rule, PointF{cx, top}, PointF{cx, bottom});
    }
}

}  // namespace velmarik
