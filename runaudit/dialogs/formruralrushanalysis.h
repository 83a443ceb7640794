// "混雑時間分析設定(地方路線)": which stations have a high school, and their target times. Its
// "分析" hands them to the analysis facade, which runs the rush analysis, or the total analysis
// when btotal is set.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "runaudit/runauditdialogs.h"

class QTableWidget;

namespace velmarik {

class IMessageBox;

class FormRuralRushAnalysis : public QDialog {
    Q_OBJECT

public:
    FormRuralRushAnalysis(const std::vector<std::string>& stnnames, bool btotal, IMessageBox& messages,
                          QWidget* parent = nullptr);

    bool IsTotal() const { return btotal_; }
    const std::optional<RuralRushSettings>& Settings() const { return settings_; }
    // The grid as the rows hand it over.
    std::vector<RuralRushSettingsRow> Rows() const;

    static constexpr int kCheckColumn = 1;
    static constexpr int kMorningColumn = 2;
    static constexpr int kEveningColumn = 3;

private:
    void OnAnalyze();

    bool btotal_;
    IMessageBox& messages_;
    std::optional<RuralRushSettings> settings_;
    QTableWidget* dataGridView1_ = nullptr;
};

}  // namespace velmarik
