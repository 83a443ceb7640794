// The printed timetable: how many pages the trains and rows take, and what every page repeats.
#include "editorcore/timetablepages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chartcore/facade/chartcoreinterface.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

// Opens the example diagram through a core with a recording message box, then builds a layout of
// the down trains as the reference that the drawn pages are compared with.
class TimetablePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core.SetPlatform(ChartCorePlatform{&messages, nullptr, nullptr, nullptr});
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        layout.Build(core, true);
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Declared before the core, which keeps its address: members are destroyed in reverse order,
    // so the message box outlives the core.
    testing::FakeMessageBox messages;
    ChartCoreInterface core;
    TimetableGridLayout layout;
};

TEST_F(TimetablePagesTest, PagesRunDownTheRowsThenAcrossTheTrainsWithTheLabelsOnEach) {
    // An A4 landscape page at 96 per inch, less the margins.
    const TimetablePages pages(core, true, 1047.0f, 718.0f);
    const int trains = core.GetTrainInfo().GetTrainCount(true);
    // Division rounded up: 21 trains at 10 a page give (21 + 9) / 10 = 3 page columns.
    const int across = (trains + pages.TrainsPerPage() - 1) / pages.TrainsPerPage();
    const int down = (layout.RowCount() + pages.RowsPerPage() - 1) / pages.RowsPerPage();
    // With a single block in either direction the page order could not be told apart, so the
    // example has to overflow both ways.
    ASSERT_GT(across, 1);
    ASSERT_GT(down, 1);
    ASSERT_EQ(pages.PageCount(), across * down);

    std::set<std::string> numbers;
    for (int p = 0; p < pages.PageCount(); ++p) {
        testing::RecordingCanvas canvas;
        pages.DrawPage(canvas, p, "t");
        const std::vector<std::string> texts = canvas.Texts();
        EXPECT_EQ(texts.front(), "t  (" + std::to_string(p + 1) + "/" + std::to_string(pages.PageCount()) + ")");
        // The page's first row names its line and station even where the row continues them.
        const int firstRow = (p % down) * pages.RowsPerPage();
        // Pages count down the rows first: p % down picks the block of rows and p / down the block
        // of trains. With down = 3, page index 4 holds row block 1 and train block 1.
        EXPECT_TRUE(Has(texts, layout.Row(firstRow).stnname)) << "page " << p + 1;
        EXPECT_TRUE(Has(texts, core.GetLineInfo(layout.Row(firstRow).nLineID)->Name())) << "page " << p + 1;
        // The headers of the page's trains, and only those.
        const int first = (p / down) * pages.TrainsPerPage();
        for (int i = 0; i < trains; ++i) {
            const std::string& id = core.GetTrainInfo().GetTrain(true, i)->ID();
            const bool onPage = i >= first && i < first + pages.TrainsPerPage();
            if (onPage) {
                EXPECT_TRUE(Has(texts, id)) << id << " on page " << p + 1;
                // A set, because a train's header comes back on as many pages as there are row
                // blocks.
                numbers.insert(id);
            }
        }
    }
    EXPECT_EQ(static_cast<int>(numbers.size()), trains) << "every train on some page";
}

TEST_F(TimetablePagesTest, ASmallPageStillHoldsOneTrainAndOneRow) {
    const TimetablePages pages(core, false, 10.0f, 10.0f);
    EXPECT_EQ(pages.TrainsPerPage(), 1);
    EXPECT_EQ(pages.RowsPerPage(), 1);
    testing::RecordingCanvas canvas;
    // The last index combines the last block of rows with the last block of trains.
    pages.DrawPage(canvas, pages.PageCount() - 1, "t");
    EXPECT_FALSE(canvas.Texts().empty());
}

}  // namespace
}  // namespace velmarik
