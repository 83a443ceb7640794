// The result dialogs of the crossing, stop time, express and total analyses show the core's
// pictures of the analysis they are given, with the controls and texts of their design.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/specialrunaudit_drawing.h"
#include "runaudit/analyses/stoptimeanalysis_drawing.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "runaudit/dialogs/formlinetypeselection.h"
#include "runaudit/dialogs/formspecialrunaudit.h"
#include "runaudit/dialogs/formstoptimeanalysisresult.h"
#include "runaudit/dialogs/formtotalanalysisresult.h"
#include "runaudit/dialogs/formtraincrossinganalysis.h"
#include "tests/runaudit/dialogs/dialogfixture.h"

namespace velmarik {
namespace {

using namespace dialogtest;
using ResultDialogs = ExampleDiagram;

// Decodes the literal as UTF-8, so the Japanese texts compare correctly with widget texts whatever
// the local 8-bit encoding is.
QString Q(const char* s) { return QString::fromUtf8(s); }

// The form is neither shown nor run with exec(): click() calls the connected slots before it
// returns, so result() and IsUrban() can be read on the next lines without an event loop. Each
// pass builds a new form, so no choice carries over from the previous one.
TEST(FormLineTypeSelection, AnalysisButtonTellsTheChosenTypeAndCloseCancels) {
    for (int index : {0, 1}) {
        FormLineTypeSelection form;
        EXPECT_EQ(form.windowTitle(), Q("路線選択"));
        auto* box = form.findChild<QComboBox*>("LineTypeComboBox");
        ASSERT_NE(box, nullptr);
        // Index 0 is preselected, so the first pass accepts the default and only the second pass
        // really moves the selection.
        EXPECT_EQ(box->currentText(), Q("都会路線"));
        box->setCurrentIndex(index);
        form.findChild<QPushButton*>("AnalysisButton")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.IsUrban(), index == 0);
    }
    // The non-default entry is picked before closing on purpose. IsUrban() must still be true
    // after the cancel, and with index 0 chosen that check could not tell a dropped choice from an
    // accepted one.
    FormLineTypeSelection form;
    form.findChild<QComboBox*>("LineTypeComboBox")->setCurrentIndex(1);
    form.findChild<QPushButton*>("CloseButton")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.IsUrban());
}

TEST_F(ResultDialogs, CrossingResultOfFewerThanTwoTrainsShowsNoneInEverySection) {
    // Fewer than two trains: nothing analysed, "なし" three times.
    auto analysis = std::make_unique<TrainCrossingAnalysis>(core, temp);
    // A single train leaves no pair to compare, so the call returns false. The form is still built
    // on that analysis and has to cope with its empty results.
    std::vector<TrainItem*> one{core.GetTrainInfo().GetTrain(true, 0)};
    EXPECT_FALSE(analysis->StartAnalysisForSelectedTrains(true, &one));
    // The form takes over the analysis here and the local pointer is null afterwards, so whatever
    // a test needs from the analysis must be read before this move.
    FormTrainCrossingAnalysis form(std::move(analysis));
    EXPECT_EQ(form.windowTitle(), Q("列車交差分析"));
    EXPECT_FALSE(form.isModal());
    const Written shown = Shown(form, "pictureBox1");
    int none = 0;
    for (const auto& t : shown) none += std::get<0>(t) == "なし" ? 1 : 0;
    EXPECT_EQ(none, 3);
    // The picture is 15 pixels high per line, with nine lines present even without findings,
    // giving 135. Each finding adds one more line, so two of them would give 165.
    EXPECT_EQ(form.findChild<ResultPictureBox*>("pictureBox1")->height(), 15 * 9);
    EXPECT_EQ(form.findChild<QLabel*>("label2")->text(), Q("(地上設備の条件によってはさらに別の"));
}

TEST_F(ResultDialogs, CrossingResultWithFindingsDrawsThemInRed) {
    // Opening another file replaces the diagram loaded by SetUp, so the derived information has to
    // be initialised again before an analysis uses it.
    ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/mnr_harlem.xml"));
    temp.InitializeTempChartCore();
    auto analysis = std::make_unique<TrainCrossingAnalysis>(core, temp);
    analysis->StartAnalysis(true, nullptr);
    const int records = analysis->GetTooNearResultCount() + analysis->GetIncorrectSidingResultCount() +
                        analysis->GetIncorrectExchangeResultCount();
    // Stops the test if the diagram yields no finding, since the colour check at the end needs one
    // to look at.
    ASSERT_GT(records, 0);
    // Drawn before the form is built, because the analysis is moved away on the next line.
    const Written expected = Drawn([&](ICanvas& c) { DrawTrainCrossingResult(*analysis, c); });
    FormTrainCrossingAnalysis form(std::move(analysis));
    EXPECT_EQ(Shown(form, "pictureBox1"), expected);
    EXPECT_EQ(form.findChild<ResultPictureBox*>("pictureBox1")->height(), 15 * (records + 9));
    // Index 1 is the second string written. In its tuple, field 0 is the text and field 1 the red
    // component.
    const auto& first = expected[1];
    EXPECT_EQ(std::get<1>(first), 255);  // red
}

TEST_F(ResultDialogs, StopTimeResultByKindAndByTrain) {
    StopTimeAnalysis analysis(core, temp);
    analysis.StartAnalysis(core.ATrnInfo());
    // The analysis is declared before the form and so outlives it. The false given here must match
    // the false given to the drawing calls below, or the two sides would use different tables.
    FormStopTimeAnalysisResult form(analysis, core, false);
    EXPECT_EQ(form.windowTitle(), Q("停車時間分析結果"));
    auto* kinds = form.findChild<QListWidget*>("StopTimeListBox");
    // An assertion rather than an expectation, because item(6) is dereferenced next. The row
    // number is later cast to TrainContactType, so the list must keep the order of the enum.
    ASSERT_EQ(kinds->count(), kTrainContactTypeCount);
    EXPECT_EQ(kinds->item(6)->text(), Q("無意味な停車"));
    EXPECT_EQ(kinds->currentRow(), 0);
    auto* trains = form.findChild<QListWidget*>("TrainIDListBox");
    // Counts the passenger trains of both directions; the train list must hold exactly these,
    // leaving out other transportation types.
    int passenger = 0;
    for (bool down : {true, false})
        for (const auto& t : core.GetTrainInfo().GetTrains(down))
            passenger += t->TrptType() == TransportationType::PassengerType ? 1 : 0;
    EXPECT_EQ(trains->count(), passenger);
    EXPECT_EQ(trains->currentRow(), 0);

    // Each kind as the core draws it, rural tables.
    for (int k : {0, 3, 6}) {
        // Row 0 is already current, so the first pass changes nothing and checks the picture as it
        // stood when the dialog opened. Rows 3 and 6 check that a new selection redraws it.
        kinds->setCurrentRow(k);
        const auto type = static_cast<TrainContactType>(k);
        const Written expected = Drawn([&](ICanvas& c) { DrawStopTimeResultByKind(analysis, type, false, c); });
        EXPECT_EQ(Shown(form, "StopTimeResultPictureBox"), expected) << k;
    }
    // A train with results, by train.
    const std::vector<std::string> ids = analysis.GetTrainIDsForThisContactType(TrainContactType::SingleSidingType);
    // Guards front(), which is undefined on an empty vector.
    ASSERT_FALSE(ids.empty());
    const auto found = trains->findItems(QString::fromStdString(ids.front()), Qt::MatchExactly);
    // The ID must match exactly one entry. None would make front() invalid, and two would leave it
    // open which one is selected.
    ASSERT_EQ(found.size(), 1);
    trains->setCurrentItem(found.front());
    const Written expected = Drawn([&](ICanvas& c) { DrawStopTimeResultByTrain(analysis, ids.front(), false, c); });
    EXPECT_EQ(Shown(form, "TrainResultPictureBox"), expected);
    // Equality alone would also hold for two empty pictures, so a known heading is looked for as
    // well.
    EXPECT_TRUE(HasText(expected, "<待避>"));
    EXPECT_EQ(form.findChild<ResultPictureBox*>("TrainResultPictureBox")->height(),
              GetStopTimeResultByTrainPictureSize(analysis, ids.front()).height);
}

TEST_F(ResultDialogs, ExpressResultListsTheKindsWithTrainsAndTheirTrains) {
    SpecialRunAudit analysis(core, core.ExFuncLib());
    analysis.StartAnalysis();
    // Without results the list of kinds would be empty and the loop below would pass without
    // checking anything.
    ASSERT_GT(analysis.GetTotalResultCount(), 0);
    FormSpecialRunAudit form(core, analysis);
    EXPECT_EQ(form.windowTitle(), Q("優等列車分析"));
    auto* kinds = form.findChild<QListWidget*>("TrainTypeListBox");
    std::vector<int> listed;
    // Type 0 is not looked for, and types without trains are skipped, so a row number is not a
    // type number. If only types 2 and 5 had trains, row 0 would stand for 2 and row 1 for 5;
    // listed does this translation.
    for (int k = 1; k < core.dgSetting().GetTrainTypeCount(); ++k)
        if (analysis.GetTrainIDCount(k) != 0) listed.push_back(k);
    ASSERT_EQ(kinds->count(), static_cast<int>(listed.size()));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        kinds->setCurrentRow(static_cast<int>(i));
        const int k = listed[i];
        EXPECT_EQ(form.SelectedType(), k);
        EXPECT_EQ(kinds->item(static_cast<int>(i))->text().toStdString(), core.dgSetting().GetTrainTypeString(k));
        EXPECT_EQ(Shown(form, "TotalResultPictureBox"),
                  Drawn([&](ICanvas& c) { DrawSpecialRunAuditTotalResult(analysis, k, c); }));
        // Read after the kind was selected, because the train list has to follow that selection.
        auto* trains = form.findChild<QListWidget*>("TrainIDListBox");
        const std::vector<std::string> ids = *analysis.GetTrainIDs(k);
        ASSERT_EQ(trains->count(), static_cast<int>(ids.size()));
        // The last row is compared with ids.back(), which relies on the list keeping the order of
        // the analysis.
        trains->setCurrentRow(trains->count() - 1);
        const Written each = Shown(form, "EachResultPictureBox");
        EXPECT_EQ(each, Drawn([&](ICanvas& c) { DrawSpecialRunAuditEachResult(analysis, k, ids.back(), c); }));
        EXPECT_TRUE(HasText(each, "駅数 : " + std::to_string(analysis.GetStopCount(k, ids.back()))));
    }
}

TEST_F(ResultDialogs, TotalResultShowsTheScoreInItsColourAndThePictures) {
    TotalAnalysis analysis(core, temp, core.ExFuncLib());
    analysis.StartAnalysis(true, 0, DateTime::OnReferenceDay(7, 30, 0), DateTime::OnReferenceDay(8, 30, 0),
                           DateTime::OnReferenceDay(18, 0, 0), DateTime::OnReferenceDay(19, 0, 0), {}, {}, {}, nullptr);
    // The same settings go to the score, the form and the expected pictures; with different ones
    // the comparisons below would mean nothing.
    const auto kinds = core.dgSetting().GetTrainTypeSettings();
    const int score = analysis.GetFinalScore(kinds);
    FormTotalAnalysisResult form(analysis, kinds);
    EXPECT_EQ(form.windowTitle(), Q("総合評価結果"));
    auto* label = form.findChild<QLabel*>("FinalResultLabel");
    EXPECT_EQ(label->text(), QString::number(score) + Q("点"));
    const Color c = GetTotalAnalysisFinalResultColor(score);
    // The style sheet is compared as text, so the spaces and the final semicolon count too.
    EXPECT_EQ(label->styleSheet(), QString("color: rgb(%1, %2, %3);").arg(c.r).arg(c.g).arg(c.b));
    const Written details = Shown(form, "DetailsPictureBox");
    EXPECT_EQ(details, Drawn([&](ICanvas& cv) { DrawTotalAnalysisDetails(analysis, kinds, cv); }));
    EXPECT_TRUE(HasText(details, "問題なし"));
    EXPECT_EQ(Shown(form, "CommentPictureBox"),
              Drawn([&](ICanvas& cv) { DrawTotalAnalysisComments(analysis, kinds, cv); }));
    // The width is fixed, and the height is 45 pixels for each train type plus 400, so ten types
    // would give 850.
    EXPECT_EQ(form.findChild<ResultPictureBox*>("DetailsPictureBox")->size(),
              QSize(200, 15 * 3 * static_cast<int>(kinds.size()) + 400));
}

}  // namespace
}  // namespace velmarik
