/*
 * Shows an audit at two levels: the overall result of a train kind and, below it, the result of
 * one train of that kind. Control runs downwards: choosing a kind sets the upper drawer, refills
 * the train list and then refreshes the lower picture, while choosing a train touches only the
 * lower one. Both handlers get the kind from SelectedType, which finds it by name. The diagram
 * facade and the audit are held by reference and must outlive the dialog.
 */
#include "runaudit/dialogs/formspecialrunaudit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "runaudit/analyses/specialrunaudit_drawing.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

FormSpecialRunAudit::FormSpecialRunAudit(const ChartCoreInterface& dgInfoIntfc, const SpecialRunAudit& analysis,
                                         QWidget* parent)
    : QDialog(parent), dgInfoIntfc_(dgInfoIntfc), analysis_(analysis) {
    setWindowTitle(ToQString("優等列車分析"));
    setModal(true);

    TrainTypeListBox_ = new QListWidget(this);
    TrainTypeListBox_->setObjectName("TrainTypeListBox");
    const DiagramSetting& setting = dgInfoIntfc_.dgSetting();
    // Kind 0 is left out, and so are kinds without audited trains, so a row number is not a kind
    // index. If only kinds 1 and 3 have trains, row 1 stands for kind 3.
    for (int k = 1; k < setting.GetTrainTypeCount(); ++k)
        if (analysis_.GetTrainIDCount(k) != 0) TrainTypeListBox_->addItem(ToQString(setting.GetTrainTypeString(k)));
    TrainIDListBox_ = new QListWidget(this);
    TrainIDListBox_->setObjectName("TrainIDListBox");
    TotalResultPictureBox_ = new ResultPictureBox("TotalResultPictureBox", this);
    TotalResultPictureBox_->SetPictureSize(240, 80);
    EachResultPictureBox_ = new ResultPictureBox("EachResultPictureBox", this);
    EachResultPictureBox_->SetPictureSize(240, 170);
    for (ResultPictureBox* p : {TotalResultPictureBox_, EachResultPictureBox_}) p->SetBordered(true);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeResultLabel("label1", "列車種別", this), 0, 0);
    grid->addWidget(TrainTypeListBox_, 1, 0);
    grid->addWidget(MakeResultLabel("label2", "総合結果", this, true), 0, 1);
    grid->addWidget(TotalResultPictureBox_, 1, 1, Qt::AlignTop);
    grid->addWidget(MakeResultLabel("label3", "列車番号", this), 2, 0);
    grid->addWidget(TrainIDListBox_, 3, 0);
    grid->addWidget(MakeResultLabel("label4", "個別結果", this, true), 2, 1);
    grid->addWidget(EachResultPictureBox_, 3, 1, Qt::AlignTop);
    TrainTypeListBox_->setMaximumSize(150, 100);
    TrainIDListBox_->setMaximumWidth(150);
    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(TrainTypeListBox_, &QListWidget::currentRowChanged, this, [this] { OnTypeSelected(); });
    connect(TrainIDListBox_, &QListWidget::currentRowChanged, this, [this] { OnTrainSelected(); });
    // This comes after the connections so that selecting the first row runs OnTypeSelected and
    // fills the train list and both pictures. With no kinds listed, neither picture gets a drawer.
    if (TrainTypeListBox_->count() > 0) TrainTypeListBox_->setCurrentRow(0);
}

int FormSpecialRunAudit::SelectedType() const {
    const QListWidgetItem* item = TrainTypeListBox_->currentItem();
    if (!item) return -1;
    // The entry's text is the only link back to the kind, since the list skips some of them; the
    // loop compares it with the names in the settings.
    const std::string name = qt::FromQString(item->text());
    const DiagramSetting& setting = dgInfoIntfc_.dgSetting();
    for (int k = 0; k < setting.GetTrainTypeCount(); ++k)
        if (setting.GetTrainTypeString(k) == name) return k;
    return -1;
}

void FormSpecialRunAudit::OnTypeSelected() {
    const int type = SelectedType();
    TotalResultPictureBox_->SetDrawer([this, type](ICanvas& canvas) {
        if (type >= 0) DrawSpecialRunAuditTotalResult(analysis_, type, canvas);
    });
    {
        // Clearing the list can change its current row and so call OnTrainSelected in the middle
        // of the refill. Signals are held back for this block, and the refresh is made once,
        // explicitly, after it.
        const QSignalBlocker block(TrainIDListBox_);
        TrainIDListBox_->clear();
        // A missing result is treated as an empty list of trains.
        for (const std::string& id : analysis_.GetTrainIDs(type).value_or(std::vector<std::string>{}))
            TrainIDListBox_->addItem(ToQString(id));
    }
    // The refilled list has no current row yet, so this drops the drawer of the former kind's
    // train and installs one with an empty train number.
    OnTrainSelected();
}

void FormSpecialRunAudit::OnTrainSelected() {
    const int type = SelectedType();
    const QListWidgetItem* item = TrainIDListBox_->currentItem();
    const std::string id = item ? qt::FromQString(item->text()) : std::string();
    EachResultPictureBox_->SetDrawer([this, type, id](ICanvas& canvas) {
        if (type >= 0) DrawSpecialRunAuditEachResult(analysis_, type, id, canvas);
    });
}

}  // namespace velmarik
