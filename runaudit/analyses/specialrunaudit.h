// The express train analysis: for the trains of every kind but the first, the stop ratio (with a
// long all-stops stretch left out) and the scheduled speed, each scored against a fixed table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/stationitem.h"
#include "runaudit/analyses/triproute.h"
#include "utilkit/datetime.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

// Used here only by reference, so declarations are enough and the full headers stay in the source
// file.
class ChartCoreInterface;
class ExternalFuncLib;
class TrainItem;

inline constexpr const char* kNoSpecialTrainMessage = "優等列車が存在しません";

// The result for one train.
class SpecialRunAuditItem {
public:
    // allstopnames holds either no value or the two end names of the all-stops stretch, first end
    // first. dptdis and arrdis belong to the start and end stations in diagram order, while
    // dpttime and arrtime follow the direction of travel.
    SpecialRunAuditItem(std::string trnid, std::string startstnname, std::string endstnname,
                        std::vector<std::string> stnNames, int stopcount,
                        std::optional<std::vector<std::string>> allstopnames, DateTime dpttime, DateTime arrtime,
                        float dptdis, float arrdis)
        : trnid_(std::move(trnid)), startstnname_(std::move(startstnname)), endstnname_(std::move(endstnname)),
          stnNames_(std::move(stnNames)), stopcount_(stopcount), allstopnames_(std::move(allstopnames)),
          dpttime_(dpttime), arrtime_(arrtime), dptdis_(dptdis), arrdis_(arrdis) {}

    const std::string& strTrnID() const { return trnid_; }
    const std::string& StartStnName() const { return startstnname_; }
    const std::string& EndStnName() const { return endstnname_; }
    const std::vector<std::string>& StnNames() const { return stnNames_; }
    int nStopCount() const { return stopcount_; }
    const std::optional<std::vector<std::string>>& AllStopNames() const { return allstopnames_; }
    DateTime DptTime() const { return dpttime_; }
    DateTime ArrTime() const { return arrtime_; }
    float DptDis() const { return dptdis_; }
    float ArrDis() const { return arrdis_; }

    int GetAllStopCount() const;
    float GetStopRatio() const;
    // Both distances are measured along the diagram, so the difference is the length of the trip.
    float GetTripDistance() const { return arrdis_ - dptdis_; }

private:
    std::string trnid_;
    std::string startstnname_;
    std::string endstnname_;
    std::vector<std::string> stnNames_;
    int stopcount_;
    std::optional<std::vector<std::string>> allstopnames_;
    DateTime dpttime_;
    DateTime arrtime_;
    float dptdis_;
    float arrdis_;
};

// The results of one train kind.
class SpecialRunAuditInfo {
public:
    // Takes the station names and the station map once, so that they are not fetched again for
    // each train.
    SpecialRunAuditInfo(int type, const ChartCoreInterface& dgInfoIntfc, const ExternalFuncLib& externalFuncLib);

    int nType() const { return type_; }
    // Adds one item per call and does not check the train's kind or whether its ID is already
    // there; StartAnalysis picks the trains.
    void AnalyzeThisTrain(const TrainItem& item);
    int CalculateStopCount(const TrainItem& item) const;
    std::optional<std::vector<std::string>> CalculateAllStopsSection(const TrainItem& item);

    std::vector<std::string> GetTrainIDs() const;
    int GetTrainIDCount() const { return static_cast<int>(analysisitems_.size()); }
    // Shares Find with the getters, so an ID that is contained gets a real figure from them.
    bool Contains(const std::string& id) const { return Find(id) != nullptr; }
    int GetStopCount(const std::string& id) const;
    int GetAllStopCount(const std::string& id) const;
    float GetStopRatio(const std::string& id) const;
    float GetTripDistance(const std::string& id) const;
    DateTime GetDepartureTime(const std::string& id) const;
    DateTime GetArrivalTime(const std::string& id) const;
    float GetTrainSpeed(const std::string& id) const;
    float GetMeanStopRatio() const;
    float GetMeanTrainSpeed() const;

    const SpecialRunAuditItem* Find(const std::string& id) const;
    const std::vector<SpecialRunAuditItem>& Items() const { return analysisitems_; }

private:
    float TrainSpeed(const SpecialRunAuditItem& item) const;

    int type_;
    // In the order of analysis. A repeated ID keeps all its items: counts and means include them,
    // while lookups by ID reach the first.
    std::vector<SpecialRunAuditItem> analysisitems_;
    // Working storage that is set anew for each train, which is why the methods that use it are
    // not const.
    TripRoute tripRoute_;
    // Both references must outlive this object. They also rule out assignment, though an entry can
    // still be moved into a vector.
    const ChartCoreInterface& dgInfoIntfc_;
    const ExternalFuncLib& externalFuncLib_;
    std::vector<std::string> allStationNames_;
    StationMap allStations_;
    UtilKitInterface funcLibIntfc_;
};

// Keeps the results of all analysed kinds and forwards each question to the entry of the kind.
class SpecialRunAudit {
public:
    // Only stores the references; nothing is analysed until StartAnalysis.
    SpecialRunAudit(const ChartCoreInterface& dgInfoIntfc, const ExternalFuncLib& externalFuncLib)
        : dgInfoIntfc_(dgInfoIntfc), externalFuncLib_(externalFuncLib) {}

    void StartAnalysis();
    int GetTotalResultCount() const;
    std::optional<std::vector<std::string>> GetTrainIDs(int nType) const;
    int GetTrainIDCount(int nType) const;
    bool Contains(int nType, const std::string& id) const;
    int GetStopCount(int nType, const std::string& id) const;
    int GetAllStopCount(int nType, const std::string& id) const;
    float GetStopRatio(int nType, const std::string& id) const;
    float GetTripDistance(int nType, const std::string& id) const;
    float GetTrainSpeed(int nType, const std::string& id) const;
    DateTime GetDepartureTime(int nType, const std::string& id) const;
    DateTime GetArrivalTime(int nType, const std::string& id) const;
    float GetMeanStopRatio(int nType) const;
    float GetMeanTrainSpeed(int nType) const;
    // Static, because the scores depend on the given figure alone and can be asked for without an
    // analysis, also for a mean.
    static float GetScoreOfStopRatio(float ratio);
    static float GetScoreOfTrainSpeed(float speed);

    // The entry of a kind, nullptr when it has none.
    const SpecialRunAuditInfo* GetResult(int nType) const;
    int GetResultCount() const { return static_cast<int>(results_.size()); }

private:
    const ChartCoreInterface& dgInfoIntfc_;
    const ExternalFuncLib& externalFuncLib_;
    // Position k - 1 holds kind k, including kinds without trains.
    std::vector<SpecialRunAuditInfo> results_;
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
