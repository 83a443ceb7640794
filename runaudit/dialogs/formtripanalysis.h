// "乗車区間分析": one station pair and a time window; runs the trip search and opens its result.
#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QSpinBox;

namespace velmarik {

class ChartCoreInterface;
class IMessageBox;
class TempChartCoreInterface;
class TripAnalysis;

class FormTripAnalysis : public QDialog {
    Q_OBJECT

public:
    FormTripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc, IMessageBox& messages,
                     QWidget* parent = nullptr);
    ~FormTripAnalysis() override;

    // The search the dialog reuses for every "分析".
    TripAnalysis& Analysis() { return *tripanalysis_; }

private:
    void OnAnalyse();

    ChartCoreInterface& dgInfoIntfc_;
    IMessageBox& messages_;
    std::unique_ptr<TripAnalysis> tripanalysis_;
    QComboBox* StartStationComboBox_ = nullptr;
    QComboBox* EndStationComboBox_ = nullptr;
    QSpinBox* StartHourNumericUpDown_ = nullptr;
    QSpinBox* EndHourNumericUpDown_ = nullptr;
    QComboBox* TimeStandardComboBox_ = nullptr;
};

}  // namespace velmarik
