// The snapshot that off-thread analyses read, and the live crossing check on it.
#include "editorcore/diagramsnapshot.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {
namespace {

// Writes the whole document out so that two can be compared by content; pugixml's own == on nodes
// compares handles, not what they hold.
std::string Text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/mnr_harlem.xml")); }
    ChartCoreInterface core;
};

TEST_F(Snapshot, HoldsTheSameDiagramAndGoesItsOwnWay) {
    std::unique_ptr<DiagramSnapshot> snapshot = DiagramSnapshot::Take(core);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(Text(*snapshot->Core().GetXmlDocument()), Text(*core.GetXmlDocument()));
    const int before = core.GetTrainInfo().GetTrainCount(true);
    // Deleting in the snapshot must leave the count in the original as it was, which would fail if
    // the two shared their trains.
    snapshot->Core().GetTrainInfo().DeleteThisTrain(snapshot->Core().GetTrainInfo().GetTrain(true, 0));
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), before);
}

TEST_F(Snapshot, CrossingCheckFindsWhatTheAnalysisOfTheModelFinds) {
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    // Both modes are compared, each with a fresh analysis, so no findings carry over from one to
    // the other.
    for (bool urban : {true, false}) {
        TrainCrossingAnalysis direct(core, temp);
        direct.StartAnalysis(urban, nullptr);
        const std::vector<CrossingFinding> expected = CollectCrossingFindings(direct);
        // Were this empty, a check that found nothing at all would pass the comparison below.
        ASSERT_FALSE(expected.empty());
        // This path starts from a copy of the document, while the direct analysis reads the live
        // model, so equal findings also show that the copy lost nothing the check needs.
        const auto found = RunCrossingCheck(*DiagramSnapshot::TakeDocument(core), urban);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, expected);
    }
}

TEST_F(Snapshot, CancelledOrUnreadableGivesNothing) {
    // The flag is set before the check starts. The result must then be nullopt, which a caller can
    // tell from an empty list, meaning a finished check without findings.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(RunCrossingCheck(*DiagramSnapshot::TakeDocument(core), true, &cancel).has_value());
    pugi::xml_document notADiagram;
    notADiagram.append_child("Other");
    EXPECT_EQ(DiagramSnapshot::FromDocument(notADiagram), nullptr);
    EXPECT_FALSE(RunCrossingCheck(notADiagram, true).has_value());
}

TEST(CrossingFinding, TextsInTheWordsOfTheResultDialog) {
    using Kind = CrossingFinding::Kind;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas. A
    // TooNear text names one station, the other two kinds a section between two.
    EXPECT_EQ((CrossingFinding{Kind::TooNear, "101M", "103M", "東駅", ""}.Text()), "101M/103M[東駅]");
    EXPECT_EQ((CrossingFinding{Kind::IncorrectSiding, "1", "3", "A", "B"}.Text()), "1/3[A-B]");
    EXPECT_EQ((CrossingFinding{Kind::IncorrectExchange, "1", "2", "A", "B"}.Text()), "1/2[A-B]");
    EXPECT_STREQ(GetCrossingFindingHeading(Kind::IncorrectExchange), "<不正交換>");
}

}  // namespace
}  // namespace velmarik
