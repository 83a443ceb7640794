// The dialogs the analysis facade opens, one method per dialog. The Qt library implements them
// with the Form... classes; tests and the headless tool use recording or silent ones.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utilkit/datetime.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class TrainCrossingAnalysis;
class UrbanRushAnalysis;
class RuralRushAnalysis;
class SpecialRunAudit;
class StopTimeAnalysis;
class TotalAnalysis;
class TrainTypeSetting;

inline constexpr const char* kNoHighSchoolMessage = "高校の設定が存在しません";
inline constexpr const char* kNoHighSchoolTimeMessage = "高校がない駅では時刻設定できません";

// What the urban rush settings dialog hands over on "分析": the central station's index among all
// stations and the two rush bands, each time on 2009-01-01 with second 0.
struct UrbanRushSettings {
    int nTargetStnID = 0;
    DateTime morningstarttime = DateTime::OnReferenceDay(7, 30, 0);
    DateTime morningendtime = DateTime::OnReferenceDay(8, 30, 0);
    DateTime eveningstarttime = DateTime::OnReferenceDay(18, 0, 0);
    DateTime eveningendtime = DateTime::OnReferenceDay(19, 0, 0);
};

// One row of the rural rush settings grid: the station, its check cell and its two time cells
// ("7:30", empty when not chosen).
struct RuralRushSettingsRow {
    std::string stnname;
    bool bHighSchool = false;
    std::string morningtime;
    std::string eveningtime;
};

// What the rural rush settings dialog hands over: the high-school stations in row order with
// their target times, in parallel.
struct RuralRushSettings {
    std::vector<std::string> stnnames;
    std::vector<DateTime> morningtimes;
    std::vector<DateTime> eveningtimes;

    // The ticked rows, an empty time cell meaning 8:00 in the morning and 15:30 in the afternoon;
    // nullopt when no row is ticked (the dialog then shows kNoHighSchoolMessage and stays open).
    static std::optional<RuralRushSettings> FromRows(const std::vector<RuralRushSettingsRow>& rows);
};

class RunAuditDialogs {
public:
    virtual ~RunAuditDialogs() = default;

    // FormLineTypeSelection: true for "都会路線", false for "地方路線", nullopt when closed.
    virtual std::optional<bool> SelectLineType() = 0;
    // FormUrbanRushAnalysis / FormRuralRushAnalysis on all station names; nullopt when closed.
    // btotal only tells the dialog which analysis its button starts.
    virtual std::optional<UrbanRushSettings> EditUrbanRushSettings(const std::vector<std::string>& stnnames,
                                                                   bool btotal) = 0;
    virtual std::optional<RuralRushSettings> EditRuralRushSettings(const std::vector<std::string>& stnnames,
                                                                   bool btotal) = 0;
    // The result dialogs, modal.
    virtual void ShowUrbanRushAnalysisResult(const UrbanRushAnalysis& analysis) = 0;
    virtual void ShowRuralRushAnalysisResult(const RuralRushAnalysis& analysis) = 0;
    virtual void ShowTotalAnalysisResult(const TotalAnalysis& analysis,
                                         const std::vector<TrainTypeSetting*>& trntypesettings) = 0;
    virtual void ShowSpecialRunAudit(const SpecialRunAudit& analysis) = 0;
    virtual void ShowStopTimeAnalysisResult(const StopTimeAnalysis& analysis, bool bisurban) = 0;
    // FormTrainCrossingAnalysis, modeless: it keeps the analysis for as long as it is open.
    virtual void ShowTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis> analysis, bool bActivate) = 0;
    // FormTripAnalysis and FormTripChanceSpeedAnalysis, modal; they run their own searches.
    virtual void ShowTripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc) = 0;
    virtual void ShowTripChanceSpeedAnalysis(ChartCoreInterface& dgInfoIntfc,
                                             TempChartCoreInterface& tempDgInfoIntfc) = 0;
};

}  // namespace velmarik
