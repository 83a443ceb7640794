/*
 * Builds a fixed view of a total analysis: the final score as coloured text above two scrolling
 * pictures, one with details and one with comments. Everything is set up in the constructor, and
 * no selection changes it later. The drawers read the analysis and the train type settings again
 * whenever they run. The dialog keeps a reference to the first and raw pointers to the second,
 * owning neither, so both must outlive it.
 */
#include "runaudit/dialogs/formtotalanalysisresult.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

FormTotalAnalysisResult::FormTotalAnalysisResult(const TotalAnalysis& analysis,
                                                 std::vector<TrainTypeSetting*> trntypesettings, QWidget* parent)
    : QDialog(parent), analysis_(analysis), trntypesettings_(std::move(trntypesettings)) {
    setWindowTitle(ToQString("総合評価結果"));
    setModal(true);

    // The score is computed once, and both the text and the colour derive from this value, so they
    // cannot disagree.
    const int total = analysis_.GetFinalScore(trntypesettings_);
    // The text given here is only a placeholder; the next statement replaces it.
    FinalResultLabel_ = MakeResultLabel("FinalResultLabel", "100点", this, true);
    FinalResultLabel_->setText(ToQString(GetTotalAnalysisFinalResultText(total)));
    const Color c = GetTotalAnalysisFinalResultColor(total);
    FinalResultLabel_->setStyleSheet(QString("color: rgb(%1, %2, %3);").arg(c.r).arg(c.g).arg(c.b));

    DetailsPictureBox_ = new ResultPictureBox("DetailsPictureBox", this);
    // The size depends on the train type settings, so it is taken from the same list that the
    // drawer uses.
    const PictureSize details = GetTotalAnalysisDetailsPictureSize(trntypesettings_);
    DetailsPictureBox_->SetPictureSize(details.width, details.height);
    DetailsPictureBox_->SetDrawer(
        [this](ICanvas& canvas) { DrawTotalAnalysisDetails(analysis_, trntypesettings_, canvas); });
    CommentPictureBox_ = new ResultPictureBox("CommentPictureBox", this);
    const PictureSize comments = GetTotalAnalysisCommentsPictureSize();
    CommentPictureBox_->SetPictureSize(comments.width, comments.height);
    CommentPictureBox_->SetDrawer(
        [this](ICanvas& canvas) { DrawTotalAnalysisComments(analysis_, trntypesettings_, canvas); });

    auto* score = new QHBoxLayout;
    score->addWidget(MakeResultLabel("label1", "総合スコア：", this, true));
    score->addWidget(FinalResultLabel_);
    score->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(MakeResultLabel("label2", "詳細", this), 0, 0);
    grid->addWidget(MakeResultLabel("label3", "コメント", this), 0, 1);
    auto* panel1 = ResultPictureBox::InPanel("panel1", DetailsPictureBox_, this);
    // The panel is made 24 wider than the picture to leave room around it: a picture 300 wide gets
    // a panel of at least 324. Its height is fixed at 420 whatever the picture needs.
    panel1->setMinimumSize(details.width + 24, 420);
    auto* panel2 = ResultPictureBox::InPanel("panel2", CommentPictureBox_, this);
    panel2->setMinimumSize(comments.width + 24, 420);
    grid->addWidget(panel1, 1, 0);
    grid->addWidget(panel2, 1, 1);
    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(score);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
}

}  // namespace velmarik
