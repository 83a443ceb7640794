// "列車順序の編集": moves groups of trains of one direction to another place by hand. The rules
// are TrainSequenceEditor's; this dialog shows its columns and passes on the clicks.
#pragma once

#include <QDialog>
#include <vector>

#include "chartcore/facade/trainsequenceeditor.h"
#include "chartcore/model/lineinfo.h"

class QPushButton;
class QTableWidget;

namespace velmarik {

class FormTrainSequence : public QDialog {
    Q_OBJECT

public:
    FormTrainSequence(bool bisdown, const LineList& lineInfoList, const TrainInfo& trnInfo, QWidget* parent = nullptr);

    // The new order, as indexes into the direction's list as it was on opening.
    const std::vector<int>& GetWorkingOrder() const { return editor_.GetWorkingOrder(); }

private:
    void UpdateGridView(int currentColumn);
    void OnMove();
    void OnCellClicked(int row, int column);

    TrainSequenceEditor editor_;
    QTableWidget* dataGridView1_ = nullptr;
    QPushButton* moveButton_ = nullptr;
};

}  // namespace velmarik
