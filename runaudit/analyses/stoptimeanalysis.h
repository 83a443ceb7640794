// The stop time analysis: why every intermediate stop of a passenger train is made (sidings,
// exchanges, splitting and merging, or nothing) and how well the waits before and after the met
// trains are timed, scored against fixed tables for urban and rural lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/datetime.h"
#include "utilkit/orderedmap.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class AutomaticTrainInfo;

enum class TrainContactType : int {
    SingleSidingType = 0,
    SingleExchangeType = 1,
    DoubleSidingType = 2,
    DoubleExchangeType = 3,
    TripleSidingType = 4,
    SplitMergeType = 5,
    MeaninglessStopType = 6,
};
inline constexpr int kTrainContactTypeCount = 7;
// "待避", "交換", "二重待避", "二重交換", "三重待避", "分割併合", "無意味な停車".
const char* GetTrainContactTypeLabel(TrainContactType type);

class StopTimeAnalysisItem {
public:
    StopTimeAnalysisItem(TrainContactType trncontacttype, std::string stnname, TimeSpan stoptimespan,
                         TimeSpan beforetimespan, TimeSpan aftertimespan)
        : trncontacttype_(trncontacttype), stnname_(std::move(stnname)), stoptimespan_(stoptimespan),
          beforetimespan_(beforetimespan), aftertimespan_(aftertimespan) {}

    TrainContactType TrnContactType() const { return trncontacttype_; }
    void SetTrnContactType(TrainContactType v) { trncontacttype_ = v; }
    const std::string& stnName() const { return stnname_; }
    void SetstnName(const std::string& v) { stnname_ = v; }
    TimeSpan StopTimeSpan() const { return stoptimespan_; }
    void SetStopTimeSpan(TimeSpan v) { stoptimespan_ = v; }
    TimeSpan BeforeTimeSpan() const { return beforetimespan_; }
    void SetBeforeTimeSpan(TimeSpan v) { beforetimespan_ = v; }
    TimeSpan AfterTimeSpan() const { return aftertimespan_; }
    void SetAfterTimeSpan(TimeSpan v) { aftertimespan_ = v; }

private:
    TrainContactType trncontacttype_;
    std::string stnname_;
    TimeSpan stoptimespan_;
    TimeSpan beforetimespan_;
    TimeSpan aftertimespan_;
};

// The classified stops of one train in the order found.
class StopTimeAnalysisInfo {
public:
    void AddResult(TrainContactType trncontacttype, const std::string& stnName, TimeSpan stoptimespan,
                   TimeSpan beforetimespan, TimeSpan aftertimespan);
    std::vector<std::string> GetStationNames(TrainContactType trncontacttype) const;
    int GetTotalResultCount() const { return static_cast<int>(results_.size()); }
    int GetResultCountForThisContactType(TrainContactType trncontacttype) const;
    // The value of the first item at the station, whatever its kind; zero when there is none.
    TimeSpan GetStopTime(const std::string& stnName) const;
    TimeSpan GetBeforeTimeSpan(const std::string& stnName) const;
    TimeSpan GetAfterTimeSpan(const std::string& stnName) const;
    const std::vector<StopTimeAnalysisItem>& Results() const { return results_; }

private:
    const StopTimeAnalysisItem* FirstAt(const std::string& stnName) const;
    std::vector<StopTimeAnalysisItem> results_;
};

class StopTimeAnalysis {
public:
    StopTimeAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc);
    ~StopTimeAnalysis();
    StopTimeAnalysis(const StopTimeAnalysis&) = delete;
    StopTimeAnalysis& operator=(const StopTimeAnalysis&) = delete;

    // How many threads StartAnalysis shares the trains among: 0 (the default) for every core, 1
    // for one thread in list order. The results and their order do not depend on it.
    void SetThreadCount(int nThreads) { threadcount_ = nThreads < 0 ? 0 : nThreads; }

    void StartAnalysis(const AutomaticTrainInfo& automatictraininfo);

    // nullopt when the train has no results at all.
    std::optional<std::vector<std::string>> GetStationNames(const std::string& ID,
                                                            TrainContactType trncontacttype) const;
    int GetTotalResultCount(const std::string& ID) const;
    TimeSpan GetStopTime(const std::string& ID, const std::string& stnName) const;
    TimeSpan GetBeforeTimeSpan(const std::string& ID, const std::string& stnName) const;
    TimeSpan GetAfterTimeSpan(const std::string& ID, const std::string& stnName) const;
    std::vector<std::string> GetTrainIDsForThisContactType(TrainContactType trncontacttype) const;
    // The results of one train, nullptr when it has none.
    const StopTimeAnalysisInfo* GetAnalysisInfo(const std::string& ID) const { return analysisinfos_.find(ID); }

    static float GetScoreOfBeforeTimeSpan(TimeSpan span, bool bisurban, TrainContactType type);
    static float GetScoreOfAfterTimeSpan(TimeSpan span, bool bisurban, TrainContactType type);
    static float GetScoreOfStopTime(TimeSpan span, bool bisurban, TrainContactType type);

    bool ContainsLongAfterExchangeTime(bool bisurban, TrainContactType type) const;
    bool ContainsLongBeforeSidingTime(bool bisurban, TrainContactType type) const;
    bool ContainsIncorrectSplitMergeStop(bool bisurban) const;

private:
    struct TrainIndex;
    class LineScan;
    // One classified stop of a train, at the station of index station of the line.
    struct StopFinding {
        TrainContactType type;
        int station;
        TimeSpan stop, before, after;
    };

    // The classification of one train's stops only reads the scan, the diagram and the derived
    // information, so the trains of a line are classified on several threads at once; each
    // writes its own list of findings.
    void AnalyseThisTrain(const LineScan& scan, const TrainItem& train, std::vector<StopFinding>& out) const;
    void ClassifyThisStop(const LineScan& scan, const TrainItem& train, int i, std::vector<StopFinding>& out) const;
    // The crossing trains of a train at the station of index i of the line.
    std::vector<const TrainItem*> GetExchangeTrains(const LineScan& scan, const TrainItem& train, int i) const;
    std::vector<const TrainItem*> GetPassingTrains(const LineScan& scan, const TrainItem& train, int i) const;
    // Goes through the trains' stations of a kind and asks pred of each first item there.
    template <class Pred>
    bool AnyFirstItem(TrainContactType type, Pred pred) const;

    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    const AutomaticTrainInfo* automatictraininfo_ = nullptr;
    UtilKitInterface funcLibIntfc_;
    OrderedMap<std::string, StopTimeAnalysisInfo> analysisinfos_;
    const StationNames* stnnames_ = nullptr;
    const StationMap* stns_ = nullptr;
    const TrainList* trainsdown_ = nullptr;
    const TrainList* trainsup_ = nullptr;
    int threadcount_ = 0;
};

}  // namespace velmarik
