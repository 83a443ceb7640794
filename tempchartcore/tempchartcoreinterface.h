// The entry point of the derived working information: owns the siding relations and the
// departure index, rebuilds them when the host says so and answers the analyses' queries.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <memory_resource>
#include <vector>

#include "tempchartcore/sidinginfomanagement.h"
#include "tempchartcore/traintimeinfomanagement.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;

class TempChartCoreInterface {
public:
    explicit TempChartCoreInterface(ChartCoreInterface& dgInfoIntfc);
    ~TempChartCoreInterface();
    TempChartCoreInterface(const TempChartCoreInterface&) = delete;
    TempChartCoreInterface& operator=(const TempChartCoreInterface&) = delete;

    // The threads InitializeTempChartCore shares its work among: 0 (the default) for every core,
    // 1 for the calling thread alone. What it derives is the same.
    void SetThreadCount(int nThreads);
    void InitializeTempChartCore();
    void UpdateTempChartCoreForThisTrain(const TrainItem& item);
    void UpdateTempChartCoreForThisTrain(bool bIsDown, int nTrnID);
    void UpdateTempChartCoreForTheseTrains(const std::vector<TrainItem*>& trnsList);

    bool IsPossibleToCross(const TrainItem& item1, const TrainItem& item2) const;
    std::vector<TrainItem*> GetSidingTrains(bool bIsDown, const std::string& strName, const std::string& strTrnID,
                                            const StationNames& stnNames, const StationMap& stnsDic) const;
    std::optional<std::vector<std::string>> GetSidingStationNames(const TrainItem& item) const;
    TrainItem* GetNearestTrain(const TrainItem& item, std::pmr::vector<TrainItem*>& calculatedTrains,
                               const std::string& strName, const StationNames& stnNames,
                               const StationMap& stnsDic) const;

    ChartCoreInterface& DgInfoIntfc() const { return dgInfoIntfc_; }
    const SidingInfoManagement& SidingInfoMngmt() const { return *sidingInfoMngmt_; }
    const TrainTimeInfoManagement& TrnTmInfoMngmt() const { return *trnTmInfoMngmt_; }

private:
    ChartCoreInterface& dgInfoIntfc_;
    std::unique_ptr<SidingInfoManagement> sidingInfoMngmt_;
    std::unique_ptr<TrainTimeInfoManagement> trnTmInfoMngmt_;
    int threadcount_ = 0;
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
