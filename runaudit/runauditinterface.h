// The one entry point of the analyses: one operation per analysis command of the host's menu.
// Each gathers what it needs (the line type, the rush settings), runs the analysis on fresh
// objects and opens its result dialog through RunAuditDialogs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/runauditdialogs.h"
#include "utilkit/ports/busyindicator.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class ExternalFuncLib;
class TrainItem;

// Runs the long total analysis. Without one the facade runs it at once on the calling thread; a
// host may run it elsewhere (off its user-interface thread, on data nobody edits meanwhile) and let
// the user cancel it. The work writes its progress to the indicator it is given and stops early
// once cancel is set.
class IAnalysisRunner {
public:
    using Work = std::function<void(IBusyIndicator& progress, const std::atomic<bool>& cancel)>;
    virtual ~IAnalysisRunner() = default;
    // true when the work ran to its end, false when the user cancelled it (its result is then
    // thrown away).
    virtual bool Run(const Work& work) = 0;
};

// The platform the facade talks to; a port left null is replaced by a silent one (dialogs are
// closed at once, the cursor and progress window are not shown).
struct RunAuditPlatform {
    RunAuditDialogs* dialogs = nullptr;
    IBusyIndicator* busy = nullptr;
    IAnalysisRunner* runner = nullptr;
};

class RunAuditInterface {
public:
    RunAuditInterface(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                      const ExternalFuncLib& externalFuncLib);
    ~RunAuditInterface();
    RunAuditInterface(const RunAuditInterface&) = delete;
    RunAuditInterface& operator=(const RunAuditInterface&) = delete;

    void SetPlatform(const RunAuditPlatform& platform);

    void OnTrainCrossingAnalysis();
    void OnTrainCrossingAnalysisForTwoTrains(const std::vector<TrainItem*>& selectedTrains);
    void OnCrowdedTimeAnalysis();
    void OnSpecialRunAudit();
    void OnTripAnalysis();
    void OnTripChanceSpeedAnalysis();
    void OnStopTimeAnalysis();
    void OnTotalAnalysis();

    // The check a host hands to the train generator (AutomaticTrainInfo::AddTimetableItems with a
    // check): a completed train against all others with the crossing analysis of the line type.
    std::unique_ptr<IAutoTrainCheck> CreateTrainCrossingCheck(bool bisurban);

private:
    RunAuditDialogs& Dialogs();
    IBusyIndicator& Busy();

    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    const ExternalFuncLib& externalFuncLib_;
    RunAuditPlatform platform_;
    std::unique_ptr<RunAuditDialogs> silentDialogs_;
    std::unique_ptr<IBusyIndicator> silentBusy_;
};

}  // namespace velmarik
