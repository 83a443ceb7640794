/*
 * Shows the trains in one list and, for the selected train, its split/merge texts in a second
 * list. The constructor fills the train list once, and OnTrainSelected turns a row back into a
 * train and refills the second list. Both steps rely on the same order of trains, so a change to
 * one must be made in the other.
 */
#include "chartcore/dialogs/formviewtrainsplitmerge.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "chartcore/dialogs/operationformparts.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/trainsplitmergestations.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

FormViewTrainSplitMerge::FormViewTrainSplitMerge(const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge,
                                                 QWidget* parent)
    : QDialog(parent), trains_(trains), splitmerge_(splitmerge) {
    setWindowTitle(ToQString("分割/併合状況"));
    setModal(true);
    trainIDListBox_ = new QListWidget(this);
    trainIDListBox_->setObjectName("TrainIDListBox");
    // Trains with direction true come first, then those with false, without a separator row.
    for (bool down : {true, false})
        for (const auto& t : trains.GetTrains(down)) trainIDListBox_->addItem(ToQString(GetTrainDisplayName(*t)));
    trainSplitMergeListBox_ = new QListWidget(this);
    trainSplitMergeListBox_->setObjectName("TrainSplitMergeListBox");
    connect(trainIDListBox_, &QListWidget::currentRowChanged, this, &FormViewTrainSplitMerge::OnTrainSelected);
    QPushButton* close = MakeButton(this, "CloseButton", "閉じる");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQString("列車番号："), this), 0, 0);
    grid->addWidget(trainIDListBox_, 1, 0);
    grid->addWidget(new QLabel(ToQString("分割/併合状況："), this), 0, 1);
    grid->addWidget(trainSplitMergeListBox_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(ButtonRow({close}));
    resize(520, 380);
}

// Rows below downCount index the first direction directly, and later rows count on from there.
// With 5 trains in the first direction, row 4 is its last train and row 7 is train 2 of the other.
void FormViewTrainSplitMerge::OnTrainSelected(int row) {
    const int downCount = trains_.GetTrainCount(true);
    const TrainItem* train = row < 0 ? nullptr
                             : row < downCount ? trains_.GetTrain(true, row)
                                               : trains_.GetTrain(false, row - downCount);
    // Without a selected train the list is emptied, so no texts of an earlier train remain.
    operationform::FillList(*trainSplitMergeListBox_,
                            train ? GetSubConsistTexts(splitmerge_, train->ID()) : std::vector<std::string>{});
}

}  // namespace velmarik
