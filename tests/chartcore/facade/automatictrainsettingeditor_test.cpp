// The leg settings grid of one kind and direction: its marks, typed run and stop times with their
// errors, the start station found above passed rows, passages, the copy from the other direction
// and deleting a page.
#include "chartcore/facade/automatictrainsettingeditor.h"

#include <gtest/gtest.h>

#include "chartcore/operations/opsfixture.h"

namespace velmarik {
namespace {

using testing::MainLineOnly;

// The total is m * 60 + s, so Min(3, 5) is 185 seconds and Min(62) is 3720. Minutes may pass 59,
// which the "62-00" case needs.
TimeSpan Min(int m, int s = 0) { return TimeSpan::FromSeconds(m * 60 + s); }

class AutomaticTrainSettingEditorTest : public ::testing::Test {
protected:
    // Seven stations in a row, so going down row r is the r-th letter counted from zero (row 5 is
    // F). Going up the same rows run backwards (row 1 is F). The row numbers in the tests rest on
    // this.
    AutomaticTrainSettingEditorTest()
        : lines(MainLineOnly({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}, {"F", 5}, {"G", 6}})) {}
    // Builds a new editor from the settings as they stand, so a test adds its legs first. Until
    // Select is called the editor shows the down legs of 普通; the kind index given to Select
    // follows this list, so 1 is 急行.
    AutomaticTrainSettingEditor Editor() { return AutomaticTrainSettingEditor(lines, {"普通", "急行"}, settings); }
    // Reads one column from top to bottom, as far as RowCount goes, so comparing the result also
    // checks the number of rows.
    static std::vector<std::string> Column(const AutomaticTrainSettingEditor& e, bool stop) {
        std::vector<std::string> c;
        for (int r = 0; r < e.RowCount(); ++r) c.push_back(stop ? e.StopText(r) : e.TimeText(r));
        return c;
    }
    // Looks in the editor's modified copy, not in the fixture's settings, and always under 普通.
    // Null means either that the kind has no entry or that the entry lacks this leg. The tests
    // call it again after each edit instead of keeping the pointer.
    const AutomaticTimeItem* Leg(const AutomaticTrainSettingEditor& e, bool down, const std::string& key) {
        const AutomaticTrainItem* kind = e.GetModifiedAutoTrnInfo().GetAutoTrainItem(down, "普通");
        return kind ? kind->GetAutoTimes().find(key) : nullptr;
    }
    LineList lines;
    AutomaticTrainInfo settings;
};

TEST_F(AutomaticTrainSettingEditorTest, LegTimesAreMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(AutomaticTrainSettingEditor::FormatLegTime(Min(3, 5)), "3-05");
    EXPECT_EQ(AutomaticTrainSettingEditor::FormatLegTime(Min(62)), "62-00");
    // A good text has a value and an empty message; a bad one has no value and names the part that
    // failed. Missing seconds count as zero, so "3" and "3-" are both 3 minutes. "-5" is a minutes
    // error, not 0 minutes 5 seconds.
    struct Case {
        const char* text;
        std::optional<TimeSpan> value;
        const char* message;
    } cases[] = {{"3-30", Min(3, 30), ""},  {"3", Min(3), ""},        {"3-", Min(3), ""},
                 {" 4 - 5", Min(4, 5), ""}, {"x", std::nullopt, kBadMinutesMessage},
                 {"-5", std::nullopt, kBadMinutesMessage}, {"3-x", std::nullopt, kBadSecondsMessage}};
    for (const Case& c : cases) {
        const auto parsed = AutomaticTrainSettingEditor::ParseLegTime(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.message, c.message) << c.text;
    }
}

TEST_F(AutomaticTrainSettingEditorTest, TheGridMarksPassedRowsTheStartAndTheLastLeg) {
    settings.AddThisTrainItem(true, "普通", "C", "F", Min(5), Min(0, 30));
    settings.AddThisTrainItem(true, "普通", "F", "G", Min(2), Min(1));
    AutomaticTrainSettingEditor e = Editor();
    // The leg C-F starts at row 2 (○), passes rows 3 and 4 (↓) and writes its time on row 5, where
    // it ends. F also starts the leg F-G, but its cell keeps the time of the arriving leg.
    EXPECT_EQ(Column(e, false), (std::vector<std::string>{"", "", "○", "↓", "↓", "5-00", "2-00"}));
    // A stop time stands on the row where its leg ends. The last leg shows △ there, although one
    // minute is stored for it.
    EXPECT_EQ(Column(e, true), (std::vector<std::string>{"", "", "", "", "", "0-30", "△"}));
    // Up: the rows run from G to A; this kind has no up legs.
    e.Select(0, 0, false);
    EXPECT_EQ(e.StationName(0), "G");
    EXPECT_EQ(Column(e, false), std::vector<std::string>(7, ""));
    // A kind without an entry shows nothing either.
    e.Select(0, 1, true);
    EXPECT_EQ(Column(e, false), std::vector<std::string>(7, ""));
}

TEST_F(AutomaticTrainSettingEditorTest, ATypedTimeSetsTheLegFromTheRowAboveThePassedRows) {
    settings.AddThisTrainItem(true, "普通", "C", "F", Min(5), Min(0, 30));
    AutomaticTrainSettingEditor e = Editor();
    // Row 5 is F. The search for the start goes up over the ↓ rows E and D and stops at C, so the
    // existing leg C-F is changed and no E-F is made.
    EXPECT_EQ(e.EditCell(5, false, "3-30"), std::nullopt);
    ASSERT_NE(Leg(e, true, "C-F"), nullptr);
    EXPECT_EQ(Leg(e, true, "C-F")->ReqTime(), Min(3, 30));
    EXPECT_EQ(Leg(e, true, "C-F")->StpTime(), Min(0, 30)) << "the other value stays";
    EXPECT_EQ(e.TimeText(5), "3-30");

    // An empty optional means the edit was taken; otherwise it holds the message and the stored
    // leg keeps its old value.
    EXPECT_EQ(e.EditCell(5, false, "3-x"), std::string(kBadSecondsMessage));
    EXPECT_EQ(e.TimeText(5), "3-30") << "the grid is filled anew: the typing is undone";
    // Row 0 has no station above it, so no leg can end there.
    EXPECT_EQ(e.EditCell(0, true, "1"), std::string(kRowCannotBeEditedMessage));

    // Clearing the run time removes the whole leg, its 0-30 stop included, and with it the ○ and ↓
    // marks.
    EXPECT_EQ(e.EditCell(5, false, ""), std::nullopt);
    EXPECT_EQ(Leg(e, true, "C-F"), nullptr);
    EXPECT_EQ(Column(e, false), std::vector<std::string>(7, ""));
    // Settings outside the copy are untouched.
    EXPECT_EQ(settings.GetAutoTrainItem(true, "普通")->GetAutoTimes().find("C-F")->ReqTime(), Min(5));
}

TEST_F(AutomaticTrainSettingEditorTest, EditingBelowAPassedRowTakesTheStartFromFurtherUp) {
    settings.AddThisTrainItem(true, "普通", "A", "C", Min(4), Min(0));
    AutomaticTrainSettingEditor e = Editor();
    ASSERT_EQ(e.TimeText(1), "↓");
    // Row 1 is passed, so the stop typed at C belongs to A-C; the run time of 4 minutes must
    // survive.
    EXPECT_EQ(e.EditCell(2, true, "1-00"), std::nullopt);
    EXPECT_EQ(Leg(e, true, "A-C")->StpTime(), Min(1));
    EXPECT_EQ(Leg(e, true, "A-C")->ReqTime(), Min(4));
    // A new leg below takes the row above as its start and gives the kind a new entry.
    EXPECT_EQ(e.EditCell(3, false, "2"), std::nullopt);
    ASSERT_NE(Leg(e, true, "C-D"), nullptr);
    EXPECT_EQ(Leg(e, true, "C-D")->ReqTime(), Min(2));
    // Going up, row 0 is G and row 1 is F, hence the key "G-F". 急行 had no entry before this edit.
    e.Select(0, 1, false);
    EXPECT_EQ(e.EditCell(1, false, "7"), std::nullopt);
    ASSERT_NE(e.GetModifiedAutoTrnInfo().GetAutoTrainItem(false, "急行"), nullptr);
    EXPECT_NE(e.GetModifiedAutoTrnInfo().GetAutoTrainItem(false, "急行")->GetAutoTimes().find("G-F"), nullptr);
}

TEST_F(AutomaticTrainSettingEditorTest, PassageMergesTheLegsBetweenTheFirstAndLastRow) {
    settings.AddThisTrainItem(true, "普通", "A", "B", Min(2), Min(1));
    settings.AddThisTrainItem(true, "普通", "B", "C", Min(3), Min(1));
    settings.AddThisTrainItem(true, "普通", "C", "D", Min(4), Min(1));
    AutomaticTrainSettingEditor e = Editor();
    // One row twice spans no leg, so nothing can be merged.
    EXPECT_FALSE(e.SetPassage({2, 2}));
    // The rows may come in either order: {3, 1} covers B to D. The legs B-C and C-D become one of
    // 3 + 4 = 7 minutes, and the stop at D falls from one minute to zero.
    EXPECT_TRUE(e.SetPassage({3, 1}));
    ASSERT_NE(Leg(e, true, "B-D"), nullptr);
    EXPECT_EQ(Leg(e, true, "B-D")->ReqTime(), Min(7));
    EXPECT_EQ(Leg(e, true, "B-D")->StpTime(), Min(0));
    // A-B ends where the merged range begins, so it stays, and row 1 shows its 2-00 rather than a
    // ○.
    EXPECT_EQ(Column(e, false), (std::vector<std::string>{"○", "2-00", "↓", "7-00", "", "", ""}));
}

TEST_F(AutomaticTrainSettingEditorTest, CopyReversesTheOtherDirectionsLegsAndMovesTheirStops) {
    // A stop belongs to the station where its leg ends, so this is 30 seconds at B, and the next
    // leg has one minute at A. Reversed, B becomes the end of A-B, while no down leg ends at A to
    // take that minute.
    settings.AddThisTrainItem(false, "普通", "C", "B", Min(3), Min(0, 30));
    settings.AddThisTrainItem(false, "普通", "B", "A", Min(2), Min(1));
    settings.AddThisTrainItem(true, "普通", "E", "F", Min(9), Min(9));
    AutomaticTrainSettingEditor e = Editor();
    // The question names the source first and the direction being shown, which is overwritten,
    // second.
    EXPECT_EQ(e.CopyQuestion(), "[上り]の内容を[下り]にコピーします。よろしいですか?");
    e.CopyFromOtherDirection();
    EXPECT_EQ(Leg(e, true, "E-F"), nullptr) << "this direction's legs on the line go first";
    ASSERT_NE(Leg(e, true, "A-B"), nullptr);
    ASSERT_NE(Leg(e, true, "B-C"), nullptr);
    EXPECT_EQ(Leg(e, true, "A-B")->ReqTime(), Min(2));
    EXPECT_EQ(Leg(e, true, "A-B")->StpTime(), Min(0, 30)) << "the up stop at B goes to the down leg ending at B";
    // No up leg ends at C, so there is no stop to take over.
    EXPECT_EQ(Leg(e, true, "B-C")->StpTime(), Min(0));
    e.Select(0, 0, false);
    EXPECT_EQ(e.CopyQuestion(), "[下り]の内容を[上り]にコピーします。よろしいですか?");

    // Only the selected page, now the up legs of 普通, is emptied. The kind's entry itself remains
    // with no legs, so the lookup below finds it.
    e.DeleteAll();
    EXPECT_TRUE(e.GetModifiedAutoTrnInfo().GetAutoTrainItem(false, "普通")->GetAutoTimes().empty());
    EXPECT_NE(Leg(e, true, "A-B"), nullptr) << "the other direction keeps its legs";
}

}  // namespace
}  // namespace velmarik
