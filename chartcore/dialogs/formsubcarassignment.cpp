/*
 * Shows two trains side by side, each with a list of its consists, and on OK stores the position
 * chosen in each list. Car indexes start at -1 for the basic consist, both in the result and in
 * the roster lookup. The third list is for information only and shows which consists of the first
 * train already run on into another train. Trains, rosters and split data are read only while the
 * dialog is built, and no reference to them is kept.
 */
#include "chartcore/dialogs/formsubcarassignment.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

namespace {

// "基本編成", then one line per sub-consist with its stations.
void FillConsists(QListWidget& list, const TrainItem& train, const TrainSplitMergeInfo& splitmerge) {
    list.addItem(ToQString("基本編成"));
    const int count = splitmerge.GetItemCount(train.ID());
    for (int k = 0; k < count; ++k) {
        list.addItem(ToQString("付属編成" + std::to_string(k + 1) + "：" + splitmerge.GetStartStnName(train.ID(), k) +
                               "-" + splitmerge.GetEndStnName(train.ID(), k)));
    }
}

// The position of the selected line minus 1; -1 also when nothing is selected.
int ChosenCarIndex(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front()) - 1;
}

QListWidget* MakeList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // With single selection, the first selected item that ChosenCarIndex reads is also the only
    // one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}  // namespace

FormSubCarAssignment::FormSubCarAssignment(const TrainItem& train1, const TrainItem& train2,
                                           const CarManagementInfo& rosters, const TrainSplitMergeInfo& splitmerge,
                                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(ToQString("編成指定"));
    setModal(true);

    auto* label1 = new QLabel(ToQString("列車１：" + train1.ID()), this);
    label1->setObjectName("label1");
    listBox1_ = MakeList(this, "listBox1");
    FillConsists(*listBox1_, train1, splitmerge);

    auto* label2 = new QLabel(ToQString("列車２：" + train2.ID()), this);
    label2->setObjectName("label2");
    listBox2_ = MakeList(this, "listBox2");
    FillConsists(*listBox2_, train2, splitmerge);

    auto* label3 = new QLabel(ToQString("接続中の運用"), this);
    label3->setObjectName("label3");
    auto* connected = new QListWidget(this);
    connected->setObjectName("CarManagementListBox");
    connected->setSelectionMode(QAbstractItemView::NoSelection);
    // Train 1's consists that already run on into a following run of their roster.
    const int count = splitmerge.GetItemCount(train1.ID());
    // Starting at -1 includes the basic consist: a train with two sub-consists is looked up with
    // -1, 0 and 1.
    for (int k = -1; k < count; ++k) {
        const std::string id = TrainSplitMergeInfo::GetRosterTrainID(train1.ID(), k);
        const CarManagementItem* roster = rosters.FindCarManagementItem(id);
        // A consist that is in no roster, or whose roster gives no next train, is left out of the
        // list.
        if (!roster) continue;
        const std::string next = roster->GetNextTrainID(id);
        if (next.empty()) continue;
        connected->addItem(ToQString(roster->CarMgmtNumber() + ":" + id + "-" + next));
    }

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQString("キャンセル"), this);
    cancel->setObjectName("CancelButton");
    connect(ok, &QPushButton::clicked, this, &FormSubCarAssignment::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(label1, 0, 0);
    lists->addWidget(label2, 0, 1);
    lists->addWidget(listBox1_, 1, 0);
    lists->addWidget(listBox2_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(label3);
    layout->addWidget(connected);
    layout->addLayout(buttons);
}

void FormSubCarAssignment::OnOK() {
    // Both indexes are stored before accept, so code run by the accepted signal already finds
    // them. Cancel leaves them at -1, which also means the basic consist, so only the dialog's
    // result tells the two cases apart.
    nSelectedCarIndex1 = ChosenCarIndex(*listBox1_);
    nSelectedCarIndex2 = ChosenCarIndex(*listBox2_);
    accept();
}

}  // namespace velmarik
