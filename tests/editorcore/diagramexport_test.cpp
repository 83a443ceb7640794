// The diagram page for export and printing: hour ranges, the parts of the drawing they cover, the
// cutting into pages and the title.
#include "editorcore/diagramexport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

// Gives each test a core holding the example diagram and a drawing over it. The members must stay
// in this order: drawing is constructed from core, and core is handed a pointer to messages, so
// messages has to be built first and destroyed last.
class DiagramExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The message box is the one platform service supplied, and it is in place before the file
        // is opened. The other three entries are null, so a test here must not take a path that
        // needs them.
        core.SetPlatform(ChartCorePlatform{&messages, nullptr, nullptr, nullptr});
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        // The drawing was constructed before the file was loaded, so it has to be rebuilt here,
        // and again after a change to the hour settings.
        drawing.Rebuild();
    }
    // The width of one hour, taken as the difference of two positions so that the left margin
    // cancels out.
    float Hour() const { return drawing.XOfHours(1.0f) - drawing.XOfHours(0.0f); }

    testing::FakeMessageBox messages;
    ChartCoreInterface core;
    DiagramDrawing drawing{core};
};

TEST(DiagramExportRangeTest, HourRangesAreReadOrRefusedWithTheReason) {
    std::string error;
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> expected;
    };
    // An end at or before the start belongs to the next day and gains 24: "22-2" becomes 22 to 26,
    // and "5-5" a full day, 5 to 29. A start of 24 is refused, as are blanks around the dash.
    const Case cases[] = {
        {"6-10", std::pair{6, 10}}, {"0-24", std::pair{0, 24}}, {"22-2", std::pair{22, 26}},
        {"22-26", std::pair{22, 26}}, {"5-5", std::pair{5, 29}},
        {"", std::nullopt}, {"6", std::nullopt}, {"6-", std::nullopt}, {"x-9", std::nullopt},
        {"24-26", std::nullopt}, {"6-50", std::nullopt}, {"-3-4", std::nullopt}, {"6 - 9", std::nullopt},
        {"2-30", std::nullopt},  // longer than a day
    };
    for (const Case& c : cases) {
        // The string is shared by all cases, so a reason left from the last one would make a good
        // range look refused.
        error.clear();
        EXPECT_EQ(diagramexport::ParseHourRange(c.text, error), c.expected) << c.text;
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text << ": " << error;
    }
}

TEST_F(DiagramExportTest, AnHourRangeCoversItsHoursWithTheNamesOnItsLeft) {
    std::string error;
    // HourRegion takes clock hours while XOfHours counts from the diagram's first hour, so start +
    // 7 on the clock lies at XOfHours(7).
    const int start = core.dgSetting().StartHour();
    const auto region = diagramexport::HourRegion(drawing, core, {start + 7, start + 9}, error);
    ASSERT_TRUE(region) << error;
    EXPECT_FLOAT_EQ(region->x, drawing.XOfHours(7) - DiagramDrawing::kLeftMargin);
    EXPECT_FLOAT_EQ(region->width, 2 * Hour() + DiagramDrawing::kLeftMargin + DiagramDrawing::kRightMargin);
    EXPECT_FLOAT_EQ(region->height, drawing.Height());

    // A diagram of 5 to 10 o'clock: 8-12 is not in it, and 5-10 is the whole drawing's width.
    core.dgSetting().SetStartHour(5);
    core.dgSetting().SetEndHour(10);
    drawing.Rebuild();
    // Hours 8 to 10 are in the drawing, but a range that is partly outside is refused, not
    // clipped.
    EXPECT_FALSE(diagramexport::HourRegion(drawing, core, {8, 12}, error));
    EXPECT_NE(error.find("outside"), std::string::npos);
    const auto all = diagramexport::HourRegion(drawing, core, {5, 10}, error);
    ASSERT_TRUE(all);
    EXPECT_FLOAT_EQ(all->x, 0.0f);
    EXPECT_FLOAT_EQ(all->width, drawing.Width());
    // A diagram across midnight takes the early hours as the next day's.
    core.dgSetting().SetStartHour(20);
    core.dgSetting().SetEndHour(4);
    drawing.Rebuild();
    // With a start at 20, clock hour 1 counts as 25, which is 25 - 20 = 5 hours into the drawing.
    const auto night = diagramexport::HourRegion(drawing, core, {1, 3}, error);
    ASSERT_TRUE(night) << error;
    EXPECT_FLOAT_EQ(night->x, drawing.XOfHours(5) - DiagramDrawing::kLeftMargin);
}

TEST_F(DiagramExportTest, AWideRegionIsCutIntoPagesOfWholeHours) {
    const RectF whole = diagramexport::WholeRegion(drawing);
    // Width over height, about 1.414, so the paper lies on its long side.
    const float aspect = 297.0f / 210.0f;
    const std::vector<RectF> pages = diagramexport::PageRegions(drawing, whole, aspect);
    // With a single page the checks on adjoining pages below would never run.
    ASSERT_GT(pages.size(), 1u);
    // Adjoining pages, each no wider than the paper allows, together the whole time range.
    const float margins = DiagramDrawing::kLeftMargin + DiagramDrawing::kRightMargin;
    EXPECT_FLOAT_EQ(pages.front().x, 0.0f);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const RectF& p = pages[i];
        // The title takes its height from the same sheet, so it counts towards the page's
        // proportions. The small allowance is for float rounding.
        EXPECT_LE(p.width / (p.height + diagramexport::kTitleHeight), aspect + 1e-3f) << i;
        if (i + 1 < pages.size()) {
            // Both margins are repeated on every page, so the next page starts after the drawn
            // hours, not after the full width. The last page is left out because it takes whatever
            // remains.
            const float drawn = p.width - margins;
            EXPECT_NEAR(drawn / Hour(), std::round(drawn / Hour()), 1e-3f) << "whole hours on page " << i;
            EXPECT_FLOAT_EQ(pages[i + 1].x, p.x + drawn);
        }
    }
    EXPECT_FLOAT_EQ(pages.back().x + pages.back().width, whole.x + whole.width);
    // A part that fits is one page, as it is.
    const RectF part{whole.x, whole.y, 2 * Hour() + margins, whole.height};
    ASSERT_EQ(diagramexport::PageRegions(drawing, part, aspect).size(), 1u);
    EXPECT_EQ(diagramexport::PageRegions(drawing, part, aspect).front(), part);
}

TEST_F(DiagramExportTest, TheTitleNamesTheFileAndTheLine) {
    EXPECT_EQ(diagramexport::Title("/some/where/diagram.xml", core), "diagram.xml — 本線");
    EXPECT_EQ(diagramexport::Title("C:\\data\\d.xml", core), "d.xml — 本線");
    EXPECT_EQ(diagramexport::Title("", core), "無題 — 本線");
    // Without a line name the dash goes too, leaving the bare file name.
    core.GetLineInfo(0)->SetName("");
    EXPECT_EQ(diagramexport::Title("d.xml", core), "d.xml");
}

}  // namespace
}  // namespace velmarik
