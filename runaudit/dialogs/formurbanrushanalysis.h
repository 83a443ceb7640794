// "混雑時間分析設定(都会路線)": the central station and the two rush bands. Its "分析" hands them
// to the analysis facade, which runs the rush analysis, or the total analysis when btotal is set.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "runaudit/runauditdialogs.h"

class QComboBox;
class QSpinBox;

namespace velmarik {

class FormUrbanRushAnalysis : public QDialog {
    Q_OBJECT

public:
    FormUrbanRushAnalysis(const std::vector<std::string>& stnnames, bool btotal, QWidget* parent = nullptr);

    bool IsTotal() const { return btotal_; }
    // What "分析" read; nullopt before it (or after "閉じる").
    const std::optional<UrbanRushSettings>& Settings() const { return settings_; }

private:
    void OnAnalyze();

    bool btotal_;
    std::optional<UrbanRushSettings> settings_;
    QComboBox* CentralStationComboBox_ = nullptr;
    QSpinBox* MorningStartHour_ = nullptr;
    QSpinBox* MorningStartMinute_ = nullptr;
    QSpinBox* MorningEndHour_ = nullptr;
    QSpinBox* MorningEndMinute_ = nullptr;
    QSpinBox* EveningStartHour_ = nullptr;
    QSpinBox* EveningStartMinute_ = nullptr;
    QSpinBox* EveningEndHour_ = nullptr;
    QSpinBox* EveningEndMinute_ = nullptr;
};

}  // namespace velmarik
