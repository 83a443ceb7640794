// The line settings grid: track signs, which cells may change, the track buttons, the bulk edit
// and what the settings become after OK.
#include "chartcore/facade/automaticlinesettingeditor.h"

#include <gtest/gtest.h>

#include "chartcore/facade/automaticlinesetting.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/opsfixture.h"

namespace velmarik {
namespace {

using testing::MainLineOnly;
using Column = AutomaticLineSettingEditor::Column;

// One main line of seven stations, A to G, so that rows 0 to 6 of the grid stand for them in
// order. GoogleTest builds a new fixture for each test, so changes to the line or settings don't
// carry over.
class AutomaticLineSettingEditorTest : public ::testing::Test {
protected:
    AutomaticLineSettingEditorTest()
        : lines(MainLineOnly({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}, {"F", 5}, {"G", 6}})) {}
    // The sign in row r describes the stretch from row r-1 to row r, which is why row 0 is blank
    // and seven rows show six stretches.
    std::vector<std::string> Signs(const AutomaticLineSettingEditor& e) {
        std::vector<std::string> s;
        for (int r = 0; r < e.RowCount(); ++r) s.push_back(e.TrackSign(r));
        return s;
    }
    LineList lines;
    // Starts without entries. A stretch with no track item shows as double track, so the tests add
    // only the exceptions.
    AutomaticTrainInfo settings;
};

TEST_F(AutomaticLineSettingEditorTest, LoadsTrackSignsAndFlagsFromTheSettings) {
    settings.AddTrackItem(AutomaticTrackItem("B", "C", 1));
    settings.AddTrackItem(AutomaticTrackItem("E", "F", 4));
    settings.SetStationItem(AutomaticStationItem("C", true, false));
    settings.SetStationItem(AutomaticStationItem("F", false, true));
    const AutomaticLineSettingEditor e(lines, settings);
    ASSERT_EQ(e.RowCount(), 7);
    // B-C single appears in row 2, the row of C, and E-F with four tracks in row 5, the row of F.
    EXPECT_EQ(Signs(e), (std::vector<std::string>{"", "||", "|", "||", "||", "||||", "||"}));
    // First and last rows have no choice; between two double-track stretches exchange is 無効.
    const std::vector<std::string> siding = {"", "不可能", "可能", "不可能", "不可能", "不可能", ""};
    // D in row 3 has double track on both sides. E in row 4 has double track on one side and four
    // tracks on the other, so it reads 不可能 and not 無効.
    const std::vector<std::string> exchange = {"", "不可能", "不可能", "無効", "不可能", "可能", ""};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(e.SidingText(r), siding[static_cast<std::size_t>(r)]) << r;
        EXPECT_EQ(e.ExchangeText(r), exchange[static_cast<std::size_t>(r)]) << r;
    }
}

TEST_F(AutomaticLineSettingEditorTest, TrackButtonsCoverTheStretchesBetweenTheFirstAndLastRow) {
    AutomaticLineSettingEditor e(lines, settings);
    // Cells of rows 5 and 2 (and row 2 twice): stretches 2-3, 3-4 and 4-5.
    EXPECT_EQ(e.SetTrackCount({5, 2, 2}, 1), std::nullopt);
    // Rows 2 to 5 enclose three stretches, whose signs are in rows 3, 4 and 5. Row 2 keeps its
    // sign because that belongs to the stretch B-C, outside the selection.
    EXPECT_EQ(Signs(e), (std::vector<std::string>{"", "||", "||", "|", "|", "|", "||"}));
    // The same row twice encloses no stretch, so it is refused just like an empty selection.
    EXPECT_EQ(e.SetTrackCount({3, 3}, 4), std::string(kSelectSeveralRowsMessage));
    EXPECT_EQ(e.SetTrackCount({}, 4), std::string(kSelectSeveralRowsMessage));
    for (int count : {0, 3, 5, -1})
        EXPECT_EQ(e.SetTrackCount({1, 6}, count), std::string(kBadTrackCountMessage)) << count;
    EXPECT_EQ(Signs(e)[3], "|") << "a refused press changes nothing";
}

TEST_F(AutomaticLineSettingEditorTest, ExchangeBetweenDoubleTracksIsRefusedUntilAStretchIsSingle) {
    AutomaticLineSettingEditor e(lines, settings);
    EXPECT_FALSE(e.CanChange(3, Column::Exchange));
    EXPECT_EQ(e.SetCell(3, Column::Exchange, "可能"), std::string(kCellCannotChangeMessage));
    EXPECT_EQ(e.ExchangeText(3), "無効");
    // Makes D-E single, so D no longer lies between two double tracks and its exchange cell goes
    // from 無効 to a changeable 不可能.
    ASSERT_EQ(e.SetTrackCount({3, 4}, 1), std::nullopt);
    EXPECT_EQ(e.ExchangeText(3), "不可能");
    EXPECT_EQ(e.SetCell(3, Column::Exchange, "可能"), std::nullopt);
    EXPECT_EQ(e.ExchangeText(3), "可能");
    // The ends and the read-only columns never change.
    for (int r : {0, 6}) {
        EXPECT_EQ(e.SetCell(r, Column::Siding, "可能"), std::string(kCellCannotChangeMessage)) << r;
        EXPECT_EQ(e.SidingText(r), "") << r;
    }
    EXPECT_FALSE(e.CanChange(2, Column::StationName));
    EXPECT_FALSE(e.CanChange(2, Column::SingleOrMultiple));
}

TEST_F(AutomaticLineSettingEditorTest, BulkEditChangesOnlyTheCellsThatMayChange) {
    AutomaticLineSettingEditor e(lines, settings);
    ASSERT_EQ(e.SetTrackCount({1, 2}, 1), std::nullopt);  // stretch B-C single
    // The selection mixes end rows, rows beside the single stretch and row 3 between double
    // tracks. Cells that can't change are passed over without stopping the rest, so row 3 still
    // gets its siding.
    e.ModifyRows({0, 1, 2, 3, 6}, "可能", "可能");
    EXPECT_EQ(e.SidingText(0), "");
    for (int r : {1, 2, 3}) EXPECT_EQ(e.SidingText(r), "可能") << r;
    EXPECT_EQ(e.ExchangeText(1), "可能");
    EXPECT_EQ(e.ExchangeText(2), "可能");
    EXPECT_EQ(e.ExchangeText(3), "無効") << "between double tracks: untouched";
    EXPECT_EQ(e.SidingText(4), "不可能") << "not selected";
}

TEST_F(AutomaticLineSettingEditorTest, OKStoresOnlyNonDoubleStretchesAndStationsWithAFlag) {
    // B starts with a siding flag so that clearing it below shows that a station left without
    // flags loses its stored entry.
    settings.SetStationItem(AutomaticStationItem("B", true, false));
    AutomaticLineSettingEditor e(lines, settings);
    // The two selections share row 5 but no stretch: rows 4 and 5 set E-F to four tracks, rows 5
    // and 6 set F-G to one.
    ASSERT_EQ(e.SetTrackCount({4, 5}, 4), std::nullopt);
    ASSERT_EQ(e.SetTrackCount({5, 6}, 1), std::nullopt);
    ASSERT_EQ(e.SetCell(1, Column::Siding, "不可能"), std::nullopt);
    ASSERT_EQ(e.SetCell(3, Column::Siding, "可能"), std::nullopt);
    ApplyAutomaticLineSetting(settings, lines, e.Values());
    // A-B to D-E stayed double and leave no item. Of the stations only D has a flag, which makes
    // the count below one.
    EXPECT_EQ(settings.GetTrackItems(),
              (std::vector<AutomaticTrackItem>{{"E", "F", 4}, {"F", "G", 1}}));
    ASSERT_EQ(settings.GetStationItems().size(), 1u);
    EXPECT_TRUE(settings.GetIsSidingPossible("D"));
    EXPECT_FALSE(settings.GetIsSidingPossible("B"));
}

TEST_F(AutomaticLineSettingEditorTest, BranchLinesAreFramedByTheirJunctions) {
    lines.push_back(testing::MakeLine("支線", {{"P", 0}, {"Q", 1}}));
    // The branch has only P and Q of its own. The start junction C adds a row before them, and
    // with no end junction set there is none after, which gives three rows.
    lines[1]->SetStartStnName("C");
    AutomaticLineSettingEditor e(lines, settings);
    e.SelectLine(1);
    ASSERT_EQ(e.RowCount(), 3);
    EXPECT_EQ(e.StationName(0), "C");
    // Rows 0 to 2 cover C-P and P-Q, so the stretch from the junction to the first branch station
    // is stored like the others. The main line is still all double track and adds no items.
    ASSERT_EQ(e.SetTrackCount({0, 2}, 1), std::nullopt);
    ApplyAutomaticLineSetting(settings, lines, e.Values());
    EXPECT_EQ(settings.GetTrackItems(), (std::vector<AutomaticTrackItem>{{"C", "P", 1}, {"P", "Q", 1}}));
}

}  // namespace
}  // namespace velmarik
