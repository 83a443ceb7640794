// "乗車機会速度分析": the riding-chance speeds between one station and every other over the whole
// day, one grid row per station, coloured by the speed score.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class TripAnalysis;

class FormTripChanceSpeedAnalysis : public QDialog {
    Q_OBJECT

public:
    FormTripChanceSpeedAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                                QWidget* parent = nullptr);
    ~FormTripChanceSpeedAnalysis() override;

    // The chosen station is the target of the trips ("目標駅"), else their start ("開始駅").
    bool IsTargetSelection() const;

private:
    void OnAnalysis();

    ChartCoreInterface& dgInfoIntfc_;
    std::unique_ptr<TripAnalysis> tripanalysis_;
    std::string targetstnname_;
    QRadioButton* TargetRadioButton_ = nullptr;
    QRadioButton* StartRadioButton_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* StationsComboBox_ = nullptr;
    QTableWidget* dataGridView1_ = nullptr;
};

}  // namespace velmarik
