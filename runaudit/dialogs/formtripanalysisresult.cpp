/*
 * Shows the summary of a trip search next to one riding chance at a time, with buttons to page
 * through them. Step does all the paging: it moves the current index within bounds, updates the
 * buttons and points the right-hand picture at the new result. The constructor sets the initial
 * button states and then calls Step(0) for the first page. The search object is held by reference,
 * so it must outlive the dialog and must not be rerun while this is open.
 */
#include "runaudit/dialogs/formtripanalysisresult.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/analyses/tripanalysis_drawing.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

FormTripAnalysisResult::FormTripAnalysisResult(TripAnalysis& analysis, QWidget* parent)
    : QDialog(parent), analysis_(analysis) {
    setWindowTitle(ToQString("乗車区間分析結果"));
    setModal(true);

    TotalResultPictureBox_ = new ResultPictureBox("TotalResultPictureBox", this);
    const PictureSize summary = GetTripAnalysisSummaryPictureSize();
    TotalResultPictureBox_->SetPictureSize(summary.width, summary.height);
    TotalResultPictureBox_->SetDrawer([this](ICanvas& canvas) { DrawTripAnalysisSummary(analysis_, canvas); });
    // It gets neither size nor drawer here, because both depend on the result shown; Step supplies
    // them.
    IndividualResultPictureBox_ = new ResultPictureBox("IndividualResultPictureBox", this);

    auto heading = [this](const char* name, const char* text) {
        QLabel* label = MakeResultLabel(name, text, this, true);
        QFont f = label->font();
        f.setPointSize(12);
        label->setFont(f);
        return label;
    };
    BackwardButton_ = new QPushButton(ToQString("前へ"), this);
    BackwardButton_->setObjectName("BackwardButton");
    ForwardButton_ = new QPushButton(ToQString("次へ"), this);
    ForwardButton_->setObjectName("ForwardButton");
    connect(BackwardButton_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(ForwardButton_, &QPushButton::clicked, this, [this] { Step(1); });

    auto* grid = new QGridLayout;
    grid->addWidget(heading("label1", "総合結果"), 0, 0);
    grid->addWidget(heading("label2", "個別結果"), 0, 1);
    auto* panel1 = ResultPictureBox::InPanel("panel1", TotalResultPictureBox_, this);
    panel1->setMinimumSize(summary.width + 24, 380);
    auto* panel2 = ResultPictureBox::InPanel("panel2", IndividualResultPictureBox_, this);
    panel2->setMinimumSize(200 + 24, 380);
    grid->addWidget(panel1, 1, 0);
    grid->addWidget(panel2, 1, 1);
    auto* pager = new QHBoxLayout;
    pager->addStretch();
    pager->addWidget(BackwardButton_);
    pager->addWidget(ForwardButton_);
    grid->addLayout(pager, 2, 1);
    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    // Step(0) leaves the buttons alone, so their first state is set here. Paging starts at result
    // 0, so there is no way back, and forward needs at least two results.
    BackwardButton_->setEnabled(false);
    ForwardButton_->setEnabled(analysis_.GetTripCount() > 1);
    Step(0);
}

void FormTripAnalysisResult::Step(int delta) {
    const int count = analysis_.GetTripCount();
    // The index stops at either end instead of wrapping: with 3 results, stepping forward from 2
    // gives 3, which is cut back to 2. With no results the upper bound would be -1; max lifts it
    // to 0, since clamp requires a bound not below the lower one.
    nCurResultID_ = std::clamp(nCurResultID_ + delta, 0, std::max(0, count - 1));
    if (delta != 0) {
        // With 3 results, index 1 enables both buttons, while index 2 disables the forward one
        // because 2 < 2 is false.
        BackwardButton_->setEnabled(nCurResultID_ > 0);
        ForwardButton_->setEnabled(nCurResultID_ < count - 1);
    }
    // Index 0 is not a valid result when there are none, so this must come before GetResult.
    if (count == 0) return;
    // The copy ties the drawer to this page, so it does not depend on the member's later value.
    const int n = nCurResultID_;
    const PictureSize size = GetTripChancePictureSize(analysis_.GetResult(n));
    IndividualResultPictureBox_->SetPictureSize(size.width, size.height);
    IndividualResultPictureBox_->SetDrawer(
        [this, n](ICanvas& canvas) { DrawTripChance(analysis_.GetResult(n), n, canvas); });
}

}  // namespace velmarik
