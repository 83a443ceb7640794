// "分割/併合状況": every train with its sub-consists, read only.
#pragma once

#include <QDialog>

#include "chartcore/model/traininfo.h"

class QListWidget;

namespace velmarik {

class TrainSplitMergeInfo;

// Holds references to the trains and entries, which must outlive the dialog.
class FormViewTrainSplitMerge : public QDialog {
    Q_OBJECT

public:
    FormViewTrainSplitMerge(const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge, QWidget* parent = nullptr);

private:
    // The row counts through both directions; -1 means no selection.
    void OnTrainSelected(int row);

    const TrainInfo& trains_;
    const TrainSplitMergeInfo& splitmerge_;
    QListWidget* trainIDListBox_ = nullptr;
    QListWidget* trainSplitMergeListBox_ = nullptr;
};

}  // namespace velmarik
