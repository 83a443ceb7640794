/*
 * Shows the findings of a crossing analysis in one picture, followed by two coloured lines of
 * caution. The dialog is modeless and may outlast the code that opened it, so it takes ownership
 * of the analysis that its drawer reads. The picture size is measured once, in the constructor.
 */
#include "runaudit/dialogs/formtraincrossinganalysis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

FormTrainCrossingAnalysis::FormTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis> analysis, QWidget* parent)
    : QDialog(parent), analysis_(std::move(analysis)) {
    setWindowTitle(qt::ToQString("列車交差分析"));
    setModal(false);

    pictureBox1_ = new ResultPictureBox("pictureBox1", this);
    const PictureSize size = GetTrainCrossingResultPictureSize(*analysis_);
    pictureBox1_->SetPictureSize(size.width, size.height);
    pictureBox1_->SetDrawer([this](ICanvas& canvas) { DrawTrainCrossingResult(*analysis_, canvas); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeResultLabel("label1", "結果", this, true));
    auto* panel = ResultPictureBox::InPanel("panel1", pictureBox1_, this);
    panel->setMinimumSize(size.width + 24, 260);
    layout->addWidget(panel, 1);
    for (const char* name : {"label2", "label3"}) {
        // The sixth character of the name picks the text: "label2" gets the first half of the
        // sentence, "label3" the second.
        QLabel* note = MakeResultLabel(name, name[5] == '2' ? "(地上設備の条件によってはさらに別の"
                                                            : "問題箇所が存在する場合もあります)", this);
        note->setStyleSheet("color: rgb(192, 0, 192);");
        layout->addWidget(note);
    }
    QHBoxLayout* buttons = MakeButtonRow(this);
    layout->addLayout(buttons);
}

// Defined here because the header only forward-declares the analysis, and unique_ptr needs the
// complete type to delete it.
FormTrainCrossingAnalysis::~FormTrainCrossingAnalysis() = default;

}  // namespace velmarik
