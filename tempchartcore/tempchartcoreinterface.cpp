/*
 * Forwards rebuilds and queries to two managers, one for the siding relations and one for the
 * departure index. A full initialization runs both side by side; an update passes the changed
 * trains to the siding manager and then rebuilds the departure index as a whole. The queries read
 * what the last of these calls left behind, so an edit to the diagram shows up only after one of
 * them.
 */
#include "tempchartcore/tempchartcoreinterface.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/workthreads.h"

namespace velmarik {

// The departure index starts out empty, so GetNearestTrain returns nullptr until an initialization
// or update has filled it.
TempChartCoreInterface::TempChartCoreInterface(ChartCoreInterface& dgInfoIntfc)
    : dgInfoIntfc_(dgInfoIntfc),
      sidingInfoMngmt_(std::make_unique<SidingInfoManagement>(dgInfoIntfc)),
      trnTmInfoMngmt_(std::make_unique<TrainTimeInfoManagement>(dgInfoIntfc)) {}

TempChartCoreInterface::~TempChartCoreInterface() = default;

// The managers keep counts of their own for their inner loops, so all three have to be set
// together.
void TempChartCoreInterface::SetThreadCount(int nThreads) {
    threadcount_ = nThreads;
    sidingInfoMngmt_->SetThreadCount(nThreads);
    trnTmInfoMngmt_->SetThreadCount(nThreads);
}

void TempChartCoreInterface::InitializeTempChartCore() {
    // The siding relations and the departure index are each worked out from the diagram alone,
    // into a manager of their own: side by side, their loops sharing the threads (on one thread
    // one after the other, the siding relations first).
    workthreads::WithBackground(threadcount_, [this](workthreads::Background& background) {
        background.Start([this] { sidingInfoMngmt_->Initialize(); });
        trnTmInfoMngmt_->Initialize();
    });
}

// The departure index can add departures but not take out those of a single train, so even one
// changed train calls for a complete rebuild. The rebuild also destroys the station entries, so
// pointers obtained earlier from FindStation must not be used afterwards.
void TempChartCoreInterface::UpdateTempChartCoreForThisTrain(const TrainItem& item) {
    sidingInfoMngmt_->UpdateInfoForThisTrain(item);
    trnTmInfoMngmt_->Initialize();
}

void TempChartCoreInterface::UpdateTempChartCoreForThisTrain(bool bIsDown, int nTrnID) {
    sidingInfoMngmt_->UpdateInfoForThisTrain(bIsDown, nTrnID);
    trnTmInfoMngmt_->Initialize();
}

void TempChartCoreInterface::UpdateTempChartCoreForTheseTrains(const std::vector<TrainItem*>& trnsList) {
    sidingInfoMngmt_->UpdateInfoForTheseTrains(trnsList);
    trnTmInfoMngmt_->Initialize();
}

bool TempChartCoreInterface::IsPossibleToCross(const TrainItem& item1, const TrainItem& item2) const {
    return sidingInfoMngmt_->IsPossibleToCross(item1, item2);
}

std::vector<TrainItem*> TempChartCoreInterface::GetSidingTrains(bool bIsDown, const std::string& strName,
                                                                const std::string& strTrnID,
                                                                const StationNames& stnNames,
                                                                const StationMap& stnsDic) const {
    return sidingInfoMngmt_->GetSidingTrains(bIsDown, strName, strTrnID, stnNames, stnsDic);
}

std::optional<std::vector<std::string>> TempChartCoreInterface::GetSidingStationNames(const TrainItem& item) const {
    return sidingInfoMngmt_->GetSidingStationNames(item);
}

// Not a pure query despite being const: a train found in the arrival hour is appended to
// calculatedTrains, so repeating the call with the same list can give a different train.
TrainItem* TempChartCoreInterface::GetNearestTrain(const TrainItem& item, std::pmr::vector<TrainItem*>& calculatedTrains,
                                                   const std::string& strName, const StationNames& stnNames,
                                                   const StationMap& stnsDic) const {
    return trnTmInfoMngmt_->GetNearestTrain(item, calculatedTrains, strName, stnNames, stnsDic);
}

}  // namespace velmarik
