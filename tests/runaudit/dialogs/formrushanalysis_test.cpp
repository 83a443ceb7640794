// The rush settings dialogs hand over what the user chose; the result dialogs show the analyses.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/ruralrushanalysis_drawing.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "runaudit/dialogs/formruralrushanalysis.h"
#include "runaudit/dialogs/formruralrushanalysisresult.h"
#include "runaudit/dialogs/formurbanrushanalysis.h"
#include "runaudit/dialogs/formurbanrushanalysisresult.h"
#include "tests/runaudit/dialogs/dialogfixture.h"
#include "utilkit/textformat.h"

namespace velmarik {
namespace {

using namespace dialogtest;
using RushDialogs = ExampleDiagram;

TEST_F(RushDialogs, UrbanSettingsReadTheStationAndTheBands) {
    const std::vector<std::string> names = core.GetAllStationNames();
    FormUrbanRushAnalysis form(names, true);
    // The true passed to the constructor comes back unchanged through IsTotal().
    EXPECT_TRUE(form.IsTotal());
    auto* central = form.findChild<QComboBox*>("CentralStationComboBox");
    ASSERT_EQ(central->count(), static_cast<int>(names.size()));
    auto* minute = form.findChild<QSpinBox*>("MorningStartMinuteNumericUpDown");
    EXPECT_EQ(minute->singleStep(), 15);
    EXPECT_EQ(form.findChild<QSpinBox*>("EveningEndHourNumericUpDown")->maximum(), 20);
    // The chosen index itself becomes nTargetStnID, so the box must list the stations in the order
    // of names.
    central->setCurrentIndex(3);
    form.findChild<QSpinBox*>("MorningStartHourNumericUpDown")->setValue(8);
    minute->setValue(45);
    form.findChild<QPushButton*>("AnalyzeButton")->click();
    // The settings are optional, so their presence is asserted before they are dereferenced.
    ASSERT_TRUE(form.Settings().has_value());
    EXPECT_EQ(form.Settings()->nTargetStnID, 3);
    EXPECT_EQ(form.Settings()->morningstarttime, DateTime::OnReferenceDay(8, 45, 0));
    // Only the morning start was changed, so the end keeps its default of 8:30 although the start
    // is now 8:45. The dialog hands both over as they stand, neither swapping nor refusing them.
    // The evening band shows its defaults, 18:00 to 19:00.
    EXPECT_EQ(form.Settings()->morningendtime, DateTime::OnReferenceDay(8, 30, 0));
    EXPECT_EQ(form.Settings()->eveningstarttime, DateTime::OnReferenceDay(18, 0, 0));
    EXPECT_EQ(form.Settings()->eveningendtime, DateTime::OnReferenceDay(19, 0, 0));
}

TEST_F(RushDialogs, UrbanResultFillsTheBandAndColoursLongIntervals) {
    UrbanRushAnalysis analysis(0, DateTime::OnReferenceDay(7, 30, 0), DateTime::OnReferenceDay(8, 30, 0),
                               DateTime::OnReferenceDay(18, 0, 0), DateTime::OnReferenceDay(19, 0, 0), core, temp);
    analysis.StartAnalysis();
    FormUrbanRushAnalysisResult form(analysis);
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    auto* band = form.findChild<QComboBox*>("comboBox1");
    ASSERT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), QString::fromUtf8("減速率(%)"));
    // Station 0 was given as the target, so row 0 has dashes in every column after the first, and
    // the loops below start at row 1.
    for (int c = 1; c < 7; ++c) EXPECT_EQ(grid->item(0, c)->text(), "----");  // the central station
    int red = 0;
    for (int b = 0; b < 2; ++b) {
        // Entry 0 is the morning band and entry 1 the evening band. Changing it must refill the
        // grid, which the trip counts below confirm row by row.
        band->setCurrentIndex(b);
        const bool morning = b == 0;
        for (int i = 1; i < grid->rowCount(); ++i) {
            const int n = analysis.GetTripCount(morning, i);
            ASSERT_EQ(grid->item(i, 1)->text(), QString::number(n));
            // An interval needs two trips, so with none or one the cell shows dashes and there is
            // no maximum to compare.
            if (n <= 1) {
                EXPECT_EQ(grid->item(i, 2)->text(), "----");
                continue;
            }
            const TimeSpan max = analysis.GetMaximumTripChanceSpan(morning, i);
            EXPECT_EQ(grid->item(i, 2)->text().toStdString(), textformat::FormatGeneral(max.TotalMinutes()));
            // The limit is strict: exactly 600 seconds, or ten minutes, stays black, and 601
            // seconds turns red.
            const bool longer = max > TimeSpan::FromSeconds(600);
            EXPECT_EQ(grid->item(i, 2)->foreground().color(), longer ? QColor(255, 0, 0) : QColor(0, 0, 0)) << i;
            red += longer ? 1 : 0;
        }
    }
    // Makes sure the example really contains a long interval; otherwise the colour check would
    // only ever have seen black.
    EXPECT_GT(red, 0);
}

TEST_F(RushDialogs, RuralSettingsRefuseTimesWithoutAHighSchoolAndNeedOne) {
    const std::vector<std::string> names = core.GetAllStationNames();
    // The fixture's fake message box is handed in, so messages are recorded in shown and the test
    // is not held up by a real box.
    FormRuralRushAnalysis form(names, false, messages);
    // Needed for the isVisible() check below, which would be false for a dialog that was never
    // shown.
    form.show();
    auto* grid = form.findChild<QTableWidget*>("dataGridView1");
    // One row for each station, so a row number is also an index into names.
    ASSERT_EQ(grid->rowCount(), static_cast<int>(names.size()));
    // No row ticked: the message, and the dialog stays open.
    form.findChild<QPushButton*>("AnalyzeButton")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "高校の設定が存在しません");
    EXPECT_FALSE(form.Settings().has_value());
    EXPECT_TRUE(form.isVisible());

    // A time cell of an unticked row does not open.
    grid->editItem(grid->item(2, FormRuralRushAnalysis::kMorningColumn));
    EXPECT_EQ(messages.Last().text, "高校がない駅では時刻設定できません");
    // The cell editor is looked up as a child of the grid by its object name; a null pointer means
    // none was created.
    EXPECT_EQ(grid->findChild<QComboBox*>("TargetTimeComboBox"), nullptr);

    // Ticked, a time is chosen; unticking empties it; ticked again it falls back to the defaults.
    grid->item(2, FormRuralRushAnalysis::kCheckColumn)->setCheckState(Qt::Checked);
    // The text is set directly on the item, without going through the cell editor.
    grid->item(2, FormRuralRushAnalysis::kMorningColumn)->setText("7:40");
    grid->item(2, FormRuralRushAnalysis::kEveningColumn)->setText("16:00");
    grid->item(4, FormRuralRushAnalysis::kCheckColumn)->setCheckState(Qt::Checked);
    grid->item(4, FormRuralRushAnalysis::kEveningColumn)->setText("15:50");
    grid->item(4, FormRuralRushAnalysis::kCheckColumn)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(grid->item(4, FormRuralRushAnalysis::kEveningColumn)->text().isEmpty());
    // The 15:50 entered earlier is not remembered: this row ends up with 15:30 in the settings
    // below.
    grid->item(4, FormRuralRushAnalysis::kCheckColumn)->setCheckState(Qt::Checked);
    grid->editItem(grid->item(4, FormRuralRushAnalysis::kMorningColumn));
    EXPECT_NE(grid->findChild<QComboBox*>("TargetTimeComboBox"), nullptr);
    // Still the two messages from before, one for the missing school and one for the unticked row.
    // Opening the editor on a ticked row adds none.
    EXPECT_EQ(messages.shown.size(), 2u);
    form.findChild<QPushButton*>("AnalyzeButton")->click();
    ASSERT_TRUE(form.Settings().has_value());
    const RuralRushSettings& s = *form.Settings();
    // The three lists run in parallel, in row order. Position 0 is row 2 with 7:40 and 16:00, and
    // position 1 is row 4 with the defaults 8:00 and 15:30.
    EXPECT_EQ(s.stnnames, (std::vector<std::string>{names[2], names[4]}));
    EXPECT_EQ(s.morningtimes, (std::vector<DateTime>{DateTime::OnReferenceDay(7, 40, 0), DateTime::OnReferenceDay(8, 0, 0)}));
    EXPECT_EQ(s.eveningtimes,
              (std::vector<DateTime>{DateTime::OnReferenceDay(16, 0, 0), DateTime::OnReferenceDay(15, 30, 0)}));
}

TEST_F(RushDialogs, RuralResultDrawsTheChosenStation) {
    const std::vector<std::string> names = core.GetAllStationNames();
    RuralRushAnalysis analysis(core);
    // The station names, morning times and evening times are matched by position, so the three
    // lists need the same length.
    analysis.StartAnalysis({names.front(), names[5]}, {DateTime::OnReferenceDay(8, 0, 0), DateTime::OnReferenceDay(8, 0, 0)},
                           {DateTime::OnReferenceDay(15, 30, 0), DateTime::OnReferenceDay(15, 30, 0)});
    FormRuralRushAnalysisResult form(analysis, names);
    auto* list = form.findChild<QListWidget*>("listBox1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(Shown(form, "pictureBox1").empty());  // nothing chosen yet
    for (int row : {0, 1}) {
        list->setCurrentRow(row);
        // The name is taken from the list entry, so the comparison does not depend on the order in
        // which the dialog lists the stations.
        const std::string name = list->item(row)->text().toStdString();
        const Written shown = Shown(form, "pictureBox1");
        EXPECT_EQ(shown, Drawn([&](ICanvas& c) { DrawRuralRushResult(analysis, names, name, c); }));
        EXPECT_TRUE(HasText(shown, "<夕方の結果>"));
        EXPECT_EQ(form.findChild<ResultPictureBox*>("pictureBox1")->height(),
                  GetRuralRushResultPictureSize(analysis, name).height);
    }
    // The first station's morning count line shows the up trains only: a label and one count.
    list->setCurrentRow(0);
    int onCountLine = 0;
    // Field 5 is the y position, and strings on one line share it. The value 30 has an exact float
    // form, so comparing with == works here.
    for (const auto& t : Shown(form, "pictureBox1")) onCountLine += std::get<5>(t) == 30.0f ? 1 : 0;
    EXPECT_EQ(onCountLine, 2);
    // The false selects the up direction. A count of 3, for instance, would have to appear as
    // "上り3本" in one single string.
    EXPECT_TRUE(HasText(Shown(form, "pictureBox1"),
                        "上り" + std::to_string(analysis.GetMorningResultCount(false, names.front())) + "本"));
}

}  // namespace
}  // namespace velmarik
