// The trip dialogs: the search's messages, the result pages and the riding-chance speed grid.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/analyses/tripanalysis_drawing.h"
#include "runaudit/dialogs/formtripanalysis.h"
#include "runaudit/dialogs/formtripanalysisresult.h"
#include "runaudit/dialogs/formtripchancespeedanalysis.h"
#include "tests/runaudit/dialogs/dialogfixture.h"
#include "utilkit/textformat.h"

namespace velmarik {
namespace {

using namespace dialogtest;
using TripDialogs = ExampleDiagram;

// Drives the trip dialogs on the fixture's example diagram and checks what they show. The buttons,
// boxes and grid are found by object name, so a renamed widget shows up here as a null pointer at
// run time, not as a compile error. The result pages are compared with the drawing functions
// called directly on the same analysis. The speed grid is compared with separate searches on the
// same core, one for each row but the chosen station's.
QString Q(const std::string& s) { return QString::fromStdString(s); }

TEST_F(TripDialogs, SameStationGivesBothMessagesAndOpensNothing) {
    FormTripAnalysis form(core, temp, messages);
    auto* end = form.findChild<QComboBox*>("EndStationComboBox");
    // The end box starts on the last station, so a form left as it opens searches between two
    // different stations.
    EXPECT_EQ(end->currentIndex(), end->count() - 1);
    end->setCurrentIndex(form.findChild<QComboBox*>("StartStationComboBox")->currentIndex());
    form.findChild<QPushButton*>("AnalyseButton")->click();
    // One click gives two boxes in this order: the cause first, then the refusal of the search.
    // The assertion stops the test before the list is indexed.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "同じ駅が指定されています");
    EXPECT_EQ(messages.shown[1].text, "分析が実施できない駅間が指定されました");
    EXPECT_EQ(messages.shown[1].caption, "エラー");
}

TEST_F(TripDialogs, AWindowWithoutTrainsSaysSoWithoutCaption) {
    FormTripAnalysis form(core, temp, messages);
    form.findChild<QSpinBox*>("StartHourNumericUpDown")->setValue(3);
    form.findChild<QSpinBox*>("EndHourNumericUpDown")->setValue(4);
    form.findChild<QPushButton*>("AnalyseButton")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "結果が一つも存在しません");
    EXPECT_EQ(messages.Last().caption, "");
    EXPECT_EQ(messages.Last().icon, MessageIcon::None);
}

TEST_F(TripDialogs, AnalyseOpensTheResultOnTheSameSearch) {
    FormTripAnalysis form(core, temp, messages);
    // Stays at -1 if the timer's function does not get as far as reading the count, and the last
    // check then fails.
    int shownCount = -1;
    // Queued before the click, because the click returns only after the modal dialog closes. The
    // timer fires inside the dialog's own event loop and ends it with reject().
    QTimer::singleShot(0, [&] {
        auto* result = qobject_cast<FormTripAnalysisResult*>(QApplication::activeModalWidget());
        ASSERT_NE(result, nullptr);
        shownCount = form.Analysis().GetTripCount();
        result->reject();
    });
    form.findChild<QPushButton*>("AnalyseButton")->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_GT(shownCount, 1);
}

TEST_F(TripDialogs, ResultPagesThroughTheRidingChances) {
    const std::vector<std::string> names = core.GetAllStationNames();
    TripAnalysis analysis(core, temp);
    ASSERT_TRUE(analysis.StartAnalysis(true, names.front(), names.back(), 0, 0, 24, 0));
    const int n = analysis.GetTripCount();
    // With at least three chances, page 1 is neither the first nor the last, so both buttons can
    // be checked around it.
    ASSERT_GT(n, 2);
    FormTripAnalysisResult form(analysis);
    auto* back = form.findChild<QPushButton*>("BackwardButton");
    auto* forward = form.findChild<QPushButton*>("ForwardButton");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_EQ(Shown(form, "TotalResultPictureBox"), Drawn([&](ICanvas& c) { DrawTripAnalysisSummary(analysis, c); }));
    EXPECT_TRUE(HasText(Shown(form, "TotalResultPictureBox"), "乗車機会数 : " + std::to_string(n) + "回"));
    forward->click();
    EXPECT_EQ(form.CurResultID(), 1);
    EXPECT_TRUE(back->isEnabled());
    // Page index 1 carries the title 結果2: the index counts from 0, the title from 1.
    EXPECT_EQ(Shown(form, "IndividualResultPictureBox"),
              Drawn([&](ICanvas& c) { DrawTripChance(analysis.GetResult(1), 1, c); }));
    EXPECT_TRUE(HasText(Shown(form, "IndividualResultPictureBox"), "結果2"));
    // This is one click more than needed from page 1. With n = 3 the first click reaches page 2
    // and disables the button, and the second does nothing.
    for (int i = 1; i < n; ++i) forward->click();
    EXPECT_EQ(form.CurResultID(), n - 1);
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_EQ(form.CurResultID(), n - 2);
}

TEST_F(TripDialogs, OneRidingChanceShowsOnlyItsCountAndNoPager) {
    const std::vector<std::string> names = core.GetAllStationNames();
    TripAnalysis analysis(core, temp);
    // The first train of the morning only.
    int hour = 0;
    // Tries one-hour windows from 0:00 on and keeps the first with exactly one chance. If none has
    // one, the assertion after the loop fails.
    for (; hour < 23; ++hour) {
        analysis.StartAnalysis(true, names.front(), names.back(), hour, 0, hour + 1, 0);
        if (analysis.GetTripCount() == 1) break;
    }
    ASSERT_EQ(analysis.GetTripCount(), 1);
    FormTripAnalysisResult form(analysis);
    EXPECT_FALSE(form.findChild<QPushButton*>("BackwardButton")->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton*>("ForwardButton")->isEnabled());
    const Written summary = Shown(form, "TotalResultPictureBox");
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(std::get<0>(summary[1]), "乗車機会数 : 1回");
}

TEST_F(TripDialogs, ChanceSpeedGridColoursTheSpeedsByTheirScore) {
    FormTripChanceSpeedAnalysis form(core, temp);
    EXPECT_TRUE(form.IsTargetSelection());
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    const std::vector<std::string> names = core.GetAllStationNames();
    ASSERT_EQ(grid->rowCount(), static_cast<int>(names.size()));
    EXPECT_TRUE(grid->item(0, 1)->text().isEmpty());
    form.findChild<QComboBox*>("StationsComboBox")->setCurrentIndex(1);
    form.findChild<QPushButton*>("AnalysisButton")->click();
    // Row 1 is the chosen station itself, so there is no trip to rate and its columns hold dashes.
    for (int c = 1; c < 5; ++c) EXPECT_EQ(grid->item(1, c)->text(), "----");

    // Every other row as a search from that station to the chosen one finds it.
    TripAnalysis check(core, temp);
    int coloured = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (r == 1) continue;
        check.StartAnalysis(true, names[static_cast<std::size_t>(r)], names[1], 0, 0, 24, 0);
        ASSERT_EQ(grid->item(r, 1)->text(), QString::number(check.GetTripCount())) << r;
        // A single chance gives no speed between chances, so the row shows its count and dashes.
        if (check.GetTripCount() < 2) {
            EXPECT_EQ(grid->item(r, 2)->text(), "----");
            continue;
        }
        // The score is taken from the speed as displayed, rounded to three decimals and parsed
        // back. With the unrounded speed, a value close to a limit could get another colour than
        // the grid's.
        const std::string max = textformat::FormatFixed(check.GetMaximumTripChanceSpeed(), 3);
        EXPECT_EQ(grid->item(r, 2)->text(), Q(max));
        const float score = check.GetScoreOfTripChanceSpeed(*textformat::ParseFloat(max), names[1],
                                                            names[static_cast<std::size_t>(r)]);
        // Both limits belong to the better colour: 0.49 is red, 0.5 is orange, 0.8 is black.
        const QColor expected = score < 0.5f ? QColor(255, 0, 0) : score < 0.8f ? QColor(255, 165, 0) : QColor(0, 0, 0);
        EXPECT_EQ(grid->item(r, 2)->foreground().color(), expected) << r;
        coloured += expected != QColor(0, 0, 0) ? 1 : 0;
    }
    // Without this, a grid with all its speeds in black would pass without the colouring having
    // been tested.
    EXPECT_GT(coloured, 0);

    form.findChild<QRadioButton*>("StartRadioButton")->setChecked(true);
    EXPECT_EQ(form.findChild<QLabel*>("label1")->text(), QString::fromUtf8("開始駅"));
}

}  // namespace
}  // namespace velmarik
