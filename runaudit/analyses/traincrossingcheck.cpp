/*
 * Runs the crossing analysis for one candidate train and merges its three result lists into a
 * single conflict list, grouped by kind. Each call builds its own analysis object, so no findings
 * carry over between trains.
 */
#include "runaudit/analyses/traincrossingcheck.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/trainitem.h"
#include "runaudit/analyses/traincrossinganalysis.h"

namespace velmarik {

std::vector<AutoTrainConflict> TrainCrossingCheck::FindConflicts(const TrainItem& newTrain) {
    // A copy with its derived stations, which a train outside the collection does not have yet.
    TrainItem train(newTrain);
    train.SetupStartStopStationsInfo(dgInfoIntfc_.GetLineInfoList());
    TrainCrossingAnalysis analysis(dgInfoIntfc_, tempDgInfoIntfc_);
    analysis.StartAnalysisForThisTrain(bisurban_, train);

    std::vector<AutoTrainConflict> conflicts;
    for (int i = 0; i < analysis.GetTooNearResultCount(); ++i) {
        const TooNearRunAuditInfo* r = analysis.GetThisTooNearResult(i);
        // The analysed train is the first of each record, so ID2 names the train it conflicts
        // with. A too-near finding has one station, hence the empty second name.
        conflicts.push_back({AutoTrainConflict::Kind::TooNear, r->ID2(), r->Name(), ""});
    }
    for (int i = 0; i < analysis.GetIncorrectSidingResultCount(); ++i) {
        const IncorrectSidingRunAuditInfo* r = analysis.GetThisIncorrectSidingResult(i);
        conflicts.push_back({AutoTrainConflict::Kind::IncorrectSiding, r->ID2(), r->Name1(), r->Name2()});
    }
    for (int i = 0; i < analysis.GetIncorrectExchangeResultCount(); ++i) {
        const IncorrectExchangeRunAuditInfo* r = analysis.GetThisIncorrectExchangeResult(i);
        conflicts.push_back({AutoTrainConflict::Kind::IncorrectExchange, r->ID2(), r->Name1(), r->Name2()});
    }
    return conflicts;
}

TimeSpan TrainCrossingCheck::MinimumHeadway() const {
    // The rural value equals the too-near limit, which suffices because IsTooNear compares
    // strictly: a gap of exactly 1:30 passes.
    return bisurban_ ? IAutoTrainCheck::kDefaultHeadway : TimeSpan(0, 1, 30);
}

}  // namespace velmarik
