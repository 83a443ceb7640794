/*
 * Presents classified stops on two tabs, one listing the kinds of stop and the other the passenger
 * trains. Each list has its own handler, which reads the selection, sizes the picture beside it
 * and installs a drawer that captures the selection by value. The constructor fills the lists
 * before connecting them, then selects the first rows to produce the initial pictures. The chart
 * facade is needed only during construction, but the analysis is kept by reference and must
 * outlive the dialog.
 */
#include "runaudit/dialogs/formstoptimeanalysisresult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "runaudit/analyses/stoptimeanalysis_drawing.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

namespace {

// A page: a list under its label on the left, the result picture under "結果" on the right.
QWidget* MakePage(const char* name, QWidget* parent, const char* listLabel, const char* listLabelName,
                  QListWidget* list, const char* resultLabelName, const char* panelName, ResultPictureBox* picture) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* left = new QVBoxLayout;
    left->addWidget(MakeResultLabel(listLabelName, listLabel, page));
    left->addWidget(list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(MakeResultLabel(resultLabelName, "結果", page, true));
    auto* panel = ResultPictureBox::InPanel(panelName, picture, page);
    panel->setMinimumSize(330, 380);
    right->addWidget(panel, 1);
    // The list and the picture were created as children of the dialog; installing this layout on
    // the page makes the page their parent, so they show and hide with its tab.
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    list->setMaximumWidth(150);
    return page;
}

}  // namespace

FormStopTimeAnalysisResult::FormStopTimeAnalysisResult(const StopTimeAnalysis& analysis,
                                                       const ChartCoreInterface& dgInfoIntfc, bool bisurban,
                                                       QWidget* parent)
    : QDialog(parent), analysis_(analysis), bisurban_(bisurban) {
    setWindowTitle(ToQString("停車時間分析結果"));
    setModal(true);

    StopTimeListBox_ = new QListWidget(this);
    StopTimeListBox_->setObjectName("StopTimeListBox");
    // One row is added per enum value, in order and with none skipped, because ShowSelectedKind
    // casts the row number straight back to the enum.
    for (int k = 0; k < kTrainContactTypeCount; ++k)
        StopTimeListBox_->addItem(ToQString(GetTrainContactTypeLabel(static_cast<TrainContactType>(k))));
    TrainIDListBox_ = new QListWidget(this);
    TrainIDListBox_->setObjectName("TrainIDListBox");
    // The trains of the down direction come first, then those of the other one. Trains of any
    // other transportation type are not offered.
    for (bool down : {true, false})
        for (const auto& t : dgInfoIntfc.GetTrainInfo().GetTrains(down))
            if (t->TrptType() == TransportationType::PassengerType) TrainIDListBox_->addItem(ToQString(t->ID()));
    StopTimeResultPictureBox_ = new ResultPictureBox("StopTimeResultPictureBox", this);
    TrainResultPictureBox_ = new ResultPictureBox("TrainResultPictureBox", this);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("tabControl1");
    tabs->addTab(MakePage("tabPage1", tabs, "停車種類", "label3", StopTimeListBox_, "label4", "panel1",
                          StopTimeResultPictureBox_),
                 ToQString("停車種類ごと"));
    tabs->addTab(MakePage("tabPage2", tabs, "列車番号", "label1", TrainIDListBox_, "label2", "panel2",
                          TrainResultPictureBox_),
                 ToQString("列車ごと"));

    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    connect(StopTimeListBox_, &QListWidget::currentRowChanged, this, [this] { ShowSelectedKind(); });
    connect(TrainIDListBox_, &QListWidget::currentRowChanged, this, [this] { ShowSelectedTrain(); });
    // The kind list was filled above and had no current row, so this fires the signal and
    // ShowSelectedKind draws the first kind.
    StopTimeListBox_->setCurrentRow(0);
    if (TrainIDListBox_->count() > 0) TrainIDListBox_->setCurrentRow(0);
    // With an empty train list no signal arrives, so this direct call gives the picture its size
    // and drawer for an empty train number. When there are trains it repeats what the selection
    // has just done.
    ShowSelectedTrain();
}

void FormStopTimeAnalysisResult::ShowSelectedKind() {
    const int row = StopTimeListBox_->currentRow();
    if (row < 0) {
        StopTimeResultPictureBox_->SetDrawer({});
        return;
    }
    const auto type = static_cast<TrainContactType>(row);
    // The drawing routine returns the size it covers, so it is first run on a canvas that serves
    // only for measuring. Measuring and painting share one routine and the same arguments, which
    // keeps the picture size in step with what is drawn.
    NullCanvas measure;
    const PictureSize size = DrawStopTimeResultByKind(analysis_, type, bisurban_, measure);
    StopTimeResultPictureBox_->SetPictureSize(size.width, size.height);
    StopTimeResultPictureBox_->SetDrawer(
        [this, type](ICanvas& canvas) { DrawStopTimeResultByKind(analysis_, type, bisurban_, canvas); });
}

void FormStopTimeAnalysisResult::ShowSelectedTrain() {
    const QListWidgetItem* item = TrainIDListBox_->currentItem();
    const std::string id = item ? qt::FromQString(item->text()) : std::string();
    // Unlike the kinds, trains have a separate size function, so no trial drawing is needed here.
    // It must be given the same train number as the drawer below.
    const PictureSize size = GetStopTimeResultByTrainPictureSize(analysis_, id);
    TrainResultPictureBox_->SetPictureSize(size.width, size.height);
    TrainResultPictureBox_->SetDrawer(
        [this, id](ICanvas& canvas) { DrawStopTimeResultByTrain(analysis_, id, bisurban_, canvas); });
}

}  // namespace velmarik
