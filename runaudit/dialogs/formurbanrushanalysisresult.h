// "混雑時間分析結果(都会路線)": one grid row per station for the morning or the evening band.
#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace velmarik {

class UrbanRushAnalysis;

class FormUrbanRushAnalysisResult : public QDialog {
    Q_OBJECT

public:
    // The speed scores look up station positions through the analysis, hence not const.
    explicit FormUrbanRushAnalysisResult(UrbanRushAnalysis& analysis, QWidget* parent = nullptr);

private:
    void FillGrid();

    UrbanRushAnalysis& analysis_;
    QComboBox* comboBox1_ = nullptr;
    QTableWidget* dataGridView1_ = nullptr;
};

}  // namespace velmarik
