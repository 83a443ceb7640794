/*
 * Carries out the analysis commands: it asks for the line type or settings where needed, runs the
 * computation and hands the result to a dialog. Closing a question ends the command before
 * anything is computed. Dialogs and the busy indicator come from the platform or, where it has
 * none, from silent substitutes, so the handlers never test for their absence. The two trip
 * commands merely open their dialogs, which do their own searching.
 */
#include "runaudit/runauditinterface.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/traincrossingcheck.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

// Stands in when no dialogs are set. Every question is answered as if closed, so commands that
// begin with a question stop there, while the special run audit still computes and just shows
// nothing.
class SilentRunAuditDialogs : public RunAuditDialogs {
public:
    std::optional<bool> SelectLineType() override { return std::nullopt; }
    std::optional<UrbanRushSettings> EditUrbanRushSettings(const std::vector<std::string>&, bool) override {
        return std::nullopt;
    }
    std::optional<RuralRushSettings> EditRuralRushSettings(const std::vector<std::string>&, bool) override {
        return std::nullopt;
    }
    void ShowUrbanRushAnalysisResult(const UrbanRushAnalysis&) override {}
    void ShowRuralRushAnalysisResult(const RuralRushAnalysis&) override {}
    void ShowTotalAnalysisResult(const TotalAnalysis&, const std::vector<TrainTypeSetting*>&) override {}
    void ShowSpecialRunAudit(const SpecialRunAudit&) override {}
    void ShowStopTimeAnalysisResult(const StopTimeAnalysis&, bool) override {}
    void ShowTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis>, bool) override {}
    void ShowTripAnalysis(ChartCoreInterface&, TempChartCoreInterface&) override {}
    void ShowTripChanceSpeedAnalysis(ChartCoreInterface&, TempChartCoreInterface&) override {}
};

// Lets wait scopes and the total analysis report progress to a real object even without a user
// interface.
class SilentBusyIndicator : public IBusyIndicator {
public:
    void SetWaitCursor(bool) override {}
    void ShowProgress() override {}
    void DrawString(const std::string&) override {}
    void CloseProgress() override {}
};

// Empty text is kept away from the parser and gives nullopt, which lets FromRows put in its
// default time.
std::optional<DateTime> ParseTargetTime(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return textformat::ParseDocumentDateTime(text);
}

}  // namespace

// The three lists grow together, so one index always means the same station. A ticked row with
// "7:30" and an empty evening cell adds its name, the parsed 7:30 and 15:30; an unticked row adds
// nothing, even if it has times.
std::optional<RuralRushSettings> RuralRushSettings::FromRows(const std::vector<RuralRushSettingsRow>& rows) {
    RuralRushSettings settings;
    for (const RuralRushSettingsRow& row : rows) {
        if (!row.bHighSchool) continue;
        settings.stnnames.push_back(row.stnname);
        settings.morningtimes.push_back(ParseTargetTime(row.morningtime).value_or(DateTime::OnReferenceDay(8, 0, 0)));
        settings.eveningtimes.push_back(ParseTargetTime(row.eveningtime).value_or(DateTime::OnReferenceDay(15, 30, 0)));
    }
    if (settings.stnnames.empty()) return std::nullopt;
    return settings;
}

RunAuditInterface::RunAuditInterface(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                                     const ExternalFuncLib& externalFuncLib)
    : dgInfoIntfc_(dgInfoIntfc), tempDgInfoIntfc_(tempDgInfoIntfc), externalFuncLib_(externalFuncLib) {}

RunAuditInterface::~RunAuditInterface() = default;

// Takes effect from the next Dialogs() or Busy() call, since both look at platform_ each time. The
// objects it points to must stay alive while they are set here.
void RunAuditInterface::SetPlatform(const RunAuditPlatform& platform) { platform_ = platform; }

RunAuditDialogs& RunAuditInterface::Dialogs() {
    if (platform_.dialogs) return *platform_.dialogs;
    // Created on first need and then kept, so the returned reference stays valid after the call.
    if (!silentDialogs_) silentDialogs_ = std::make_unique<SilentRunAuditDialogs>();
    return *silentDialogs_;
}

IBusyIndicator& RunAuditInterface::Busy() {
    if (platform_.busy) return *platform_.busy;
    if (!silentBusy_) silentBusy_ = std::make_unique<SilentBusyIndicator>();
    return *silentBusy_;
}

void RunAuditInterface::OnTrainCrossingAnalysis() {
    const std::optional<bool> urban = Dialogs().SelectLineType();
    if (!urban) return;
    // Begun only after the question is answered, so the wait state does not cover the time the
    // user takes to choose.
    WaitCursorScope wait(Busy());
    auto analysis = std::make_unique<TrainCrossingAnalysis>(dgInfoIntfc_, tempDgInfoIntfc_);
    analysis->StartAnalysis(*urban, nullptr);
    // The window is modeless and outlives this call, so the analysis is built on the heap and
    // handed over rather than kept as a local.
    Dialogs().ShowTrainCrossingAnalysis(std::move(analysis), true);
}

void RunAuditInterface::OnTrainCrossingAnalysisForTwoTrains(const std::vector<TrainItem*>& selectedTrains) {
    const std::optional<bool> urban = Dialogs().SelectLineType();
    if (!urban) return;
    WaitCursorScope wait(Busy());
    auto analysis = std::make_unique<TrainCrossingAnalysis>(dgInfoIntfc_, tempDgInfoIntfc_);
    analysis->StartAnalysisForSelectedTrains(*urban, &selectedTrains);
    // false shows the result without taking the focus, so the user can go on selecting trains in
    // the current window.
    Dialogs().ShowTrainCrossingAnalysis(std::move(analysis), false);
}

void RunAuditInterface::OnCrowdedTimeAnalysis() {
    const std::optional<bool> urban = Dialogs().SelectLineType();
    if (!urban) return;
    // The same list feeds either settings dialog. nTargetStnID is an index into it, so it must
    // keep the model's station order.
    const std::vector<std::string> names = dgInfoIntfc_.GetAllStationNames();
    if (*urban) {
        const auto settings = Dialogs().EditUrbanRushSettings(names, false);
        if (!settings) return;
        WaitCursorScope wait(Busy());
        UrbanRushAnalysis analysis(settings->nTargetStnID, settings->morningstarttime, settings->morningendtime,
                                   settings->eveningstarttime, settings->eveningendtime, dgInfoIntfc_,
                                   tempDgInfoIntfc_);
        analysis.StartAnalysis();
        // The result dialog is modal and returns only when closed, so a local analysis lives long
        // enough.
        Dialogs().ShowUrbanRushAnalysisResult(analysis);
    } else {
        const auto settings = Dialogs().EditRuralRushSettings(names, false);
        if (!settings) return;
        WaitCursorScope wait(Busy());
        // The rural analysis gets its stations and times as parallel lists in StartAnalysis, not
        // through the constructor as the urban one does.
        RuralRushAnalysis analysis(dgInfoIntfc_);
        analysis.StartAnalysis(settings->stnnames, settings->morningtimes, settings->eveningtimes);
        Dialogs().ShowRuralRushAnalysisResult(analysis);
    }
}

void RunAuditInterface::OnSpecialRunAudit() {
    SpecialRunAudit analysis(dgInfoIntfc_, externalFuncLib_);
    analysis.StartAnalysis();
    // With no results an error message replaces the dialog, which would have nothing to list.
    if (analysis.GetTotalResultCount() >= 1) Dialogs().ShowSpecialRunAudit(analysis);
    else dgInfoIntfc_.Messages().ShowError(kNoSpecialTrainMessage);
}

void RunAuditInterface::OnTripAnalysis() { Dialogs().ShowTripAnalysis(dgInfoIntfc_, tempDgInfoIntfc_); }

void RunAuditInterface::OnTripChanceSpeedAnalysis() {
    Dialogs().ShowTripChanceSpeedAnalysis(dgInfoIntfc_, tempDgInfoIntfc_);
}

void RunAuditInterface::OnStopTimeAnalysis() {
    // The answer does not affect the computation, only the result dialog. It is still asked first,
    // so closing it saves the whole run.
    const std::optional<bool> urban = Dialogs().SelectLineType();
    if (!urban) return;
    StopTimeAnalysis analysis(dgInfoIntfc_, tempDgInfoIntfc_);
    {
        // The inner block ends the wait state before the modal result dialog opens; the analysis
        // is declared outside it because the dialog still needs it.
        WaitCursorScope wait(Busy());
        analysis.StartAnalysis(dgInfoIntfc_.ATrnInfo());
    }
    Dialogs().ShowStopTimeAnalysisResult(analysis, *urban);
}

void RunAuditInterface::OnTotalAnalysis() {
    const std::optional<bool> urban = Dialogs().SelectLineType();
    if (!urban) return;
    const std::vector<std::string> names = dgInfoIntfc_.GetAllStationNames();
    TotalAnalysis analysis(dgInfoIntfc_, tempDgInfoIntfc_, externalFuncLib_);
    // Both branches only pack their settings into work; the run itself happens once below, either
    // through the platform's runner or directly.
    IAnalysisRunner::Work work;
    if (*urban) {
        const auto settings = Dialogs().EditUrbanRushSettings(names, true);
        if (!settings) return;
        // The settings are copied into the closure because the local optional is gone by the time
        // work runs. The analysis is captured by reference, since it lives until the end of this
        // method and has to keep the results.
        work = [&analysis, s = *settings](IBusyIndicator& progress, const std::atomic<bool>& cancel) {
            analysis.SetCancelFlag(&cancel);
            analysis.StartAnalysis(true, s.nTargetStnID, s.morningstarttime, s.morningendtime, s.eveningstarttime,
                                   s.eveningendtime, {}, {}, {}, &progress);
            // Detaches the flag after the run, as it belongs to whoever called work and may not
            // outlive that call.
            analysis.SetCancelFlag(nullptr);
        };
    } else {
        const auto settings = Dialogs().EditRuralRushSettings(names, true);
        if (!settings) return;
        work = [&analysis, s = *settings](IBusyIndicator& progress, const std::atomic<bool>& cancel) {
            analysis.SetCancelFlag(&cancel);
            // For a rural line the central station and the four band times are mere fillers; the
            // station and time lists carry the input, whereas the urban branch passes those lists
            // empty.
            analysis.StartAnalysis(false, 0, DateTime::Empty(), DateTime::Empty(), DateTime::Empty(),
                                   DateTime::Empty(), s.stnnames, s.morningtimes, s.eveningtimes, &progress);
            analysis.SetCancelFlag(nullptr);
        };
    }
    if (platform_.runner) {
        // false drops the result without showing it. Run must be finished with work when it
        // returns, because work refers to the local analysis and the dialog reads it next.
        if (!platform_.runner->Run(work)) return;
    } else {
        // Without a runner the work is done right here, with a flag that stays false, so it cannot
        // be cancelled.
        const std::atomic<bool> never{false};
        work(Busy(), never);
    }
    Dialogs().ShowTotalAnalysisResult(analysis, dgInfoIntfc_.dgSetting().GetTrainTypeSettings());
}

std::unique_ptr<IAutoTrainCheck> RunAuditInterface::CreateTrainCrossingCheck(bool bisurban) {
    // The caller owns the new check and supplies the line type itself, so no dialog is opened.
    return std::make_unique<TrainCrossingCheck>(dgInfoIntfc_, tempDgInfoIntfc_, bisurban);
}

}  // namespace velmarik
