// The dialogs of the analysis facade, on Qt: the line type and rush settings dialogs, the result
// dialogs, the modeless crossing result and the trip dialogs that run their own searches.
#pragma once

#include "runaudit/runauditdialogs.h"

class QWidget;

namespace velmarik {

class IMessageBox;

class QtRunAuditDialogs : public RunAuditDialogs {
public:
    // dgInfoIntfc: the model the result dialogs list trains and kinds of; messages: where the
    // settings and trip dialogs report.
    QtRunAuditDialogs(const ChartCoreInterface& dgInfoIntfc, IMessageBox& messages, QWidget* parent = nullptr)
        : dgInfoIntfc_(dgInfoIntfc), messages_(messages), parent_(parent) {}

    std::optional<bool> SelectLineType() override;
    std::optional<UrbanRushSettings> EditUrbanRushSettings(const std::vector<std::string>& stnnames,
                                                           bool btotal) override;
    std::optional<RuralRushSettings> EditRuralRushSettings(const std::vector<std::string>& stnnames,
                                                           bool btotal) override;
    void ShowUrbanRushAnalysisResult(const UrbanRushAnalysis& analysis) override;
    void ShowRuralRushAnalysisResult(const RuralRushAnalysis& analysis) override;
    void ShowTotalAnalysisResult(const TotalAnalysis& analysis,
                                 const std::vector<TrainTypeSetting*>& trntypesettings) override;
    void ShowSpecialRunAudit(const SpecialRunAudit& analysis) override;
    void ShowStopTimeAnalysisResult(const StopTimeAnalysis& analysis, bool bisurban) override;
    // Opens a new window each time; it deletes itself (and the analysis) when closed.
    void ShowTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis> analysis, bool bActivate) override;
    void ShowTripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc) override;
    void ShowTripChanceSpeedAnalysis(ChartCoreInterface& dgInfoIntfc,
                                     TempChartCoreInterface& tempDgInfoIntfc) override;

private:
    const ChartCoreInterface& dgInfoIntfc_;
    IMessageBox& messages_;
    QWidget* parent_;
};

}  // namespace velmarik
