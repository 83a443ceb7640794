// "列車数カウント": the trains that begin or end at a station of a line, with their times, and
// their export to a CSV file. The counting is TrainCount's.
#pragma once

#include <QDialog>
#include <vector>

#include "chartcore/exchange/traincount.h"

class QComboBox;
class QTableWidget;

namespace velmarik {

class ChartCoreInterface;

class FormTrainCount : public QDialog {
    Q_OBJECT

public:
    // The save dialog and the messages of the export are the facade's ports.
    explicit FormTrainCount(ChartCoreInterface& dgInfoIntfc, QWidget* parent = nullptr);

private:
    void OnLineChanged(int index);
    void OnExecute();
    void OnCSVExport();

    ChartCoreInterface& core_;
    QComboBox* lineNameComboBox_ = nullptr;
    QComboBox* stationNameComboBox_ = nullptr;
    QTableWidget* dataGridView1_ = nullptr;
    std::vector<TrainCountRow> rows_;
};

}  // namespace velmarik
