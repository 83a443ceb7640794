// "編成指定": chooses which consist of each of two trains (the basic consist or one of the
// sub-consists) a roster connection joins.
#pragma once

#include <QDialog>

class QListWidget;

namespace velmarik {

class CarManagementInfo;
class TrainItem;
class TrainSplitMergeInfo;

class FormSubCarAssignment : public QDialog {
    Q_OBJECT

public:
    FormSubCarAssignment(const TrainItem& train1, const TrainItem& train2, const CarManagementInfo& rosters,
                         const TrainSplitMergeInfo& splitmerge, QWidget* parent = nullptr);

    // The chosen car index of each train, set on OK: -1 is the basic consist or nothing chosen,
    // k is sub-consist k + 1.
    int nSelectedCarIndex1 = -1;
    int nSelectedCarIndex2 = -1;

private:
    void OnOK();

    QListWidget* listBox1_ = nullptr;
    QListWidget* listBox2_ = nullptr;
};

}  // namespace velmarik
