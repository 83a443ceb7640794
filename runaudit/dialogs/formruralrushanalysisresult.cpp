/*
 * Lists the stations that the analysis returns as having a high school and draws the result of the
 * one selected. The constructor builds the widgets and leaves the picture without a drawer; a row
 * change then runs OnStationSelected, which sizes the picture and gives it a drawer. The analysis
 * is held by reference and read again whenever that drawer runs, so it must outlive the dialog.
 */
#include "runaudit/dialogs/formruralrushanalysisresult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/analyses/ruralrushanalysis_drawing.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

FormRuralRushAnalysisResult::FormRuralRushAnalysisResult(const RuralRushAnalysis& analysis,
                                                         std::vector<std::string> allnames, QWidget* parent)
    : QDialog(parent), analysis_(analysis), allnames_(std::move(allnames)) {
    setWindowTitle(ToQString("混雑時間分析結果(地方路線)"));
    setModal(true);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName("listBox1");
    for (const std::string& name : analysis_.GetHighSchoolStationNames()) listBox1_->addItem(ToQString(name));
    listBox1_->setMaximumWidth(150);
    pictureBox1_ = new ResultPictureBox("pictureBox1", this);
    pictureBox1_->SetPictureSize(200, 15 * 7);
    connect(listBox1_, &QListWidget::currentRowChanged, this, [this] { OnStationSelected(); });

    auto* left = new QVBoxLayout;
    left->addWidget(MakeResultLabel("label1", "高校のある駅", this));
    left->addWidget(listBox1_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(MakeResultLabel("label2", "結果", this));
    auto* panel = ResultPictureBox::InPanel("panel1", pictureBox1_, this);
    panel->setMinimumSize(224, 320);
    right->addWidget(panel, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

void FormRuralRushAnalysisResult::OnStationSelected() {
    const QListWidgetItem* item = listBox1_->currentItem();
    // With no current row the empty drawer replaces the one of the former station; the picture
    // keeps its last size.
    if (!item) {
        pictureBox1_->SetDrawer({});
        return;
    }
    const std::string name = qt::FromQString(item->text());
    const PictureSize size = GetRuralRushResultPictureSize(analysis_, name);
    pictureBox1_->SetPictureSize(size.width, size.height);
    // The name is captured by value because the drawer can run after this function has returned; a
    // reference to the local would dangle by then.
    pictureBox1_->SetDrawer(
        [this, name](ICanvas& canvas) { DrawRuralRushResult(analysis_, allnames_, name, canvas); });
}

}  // namespace velmarik
