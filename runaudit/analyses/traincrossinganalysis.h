// The train crossing analysis: trains following too closely on double track, overtaking between
// stations where no siding exists, and meeting between stations on single track.
#pragma once

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "chartcore/model/trainitem.h"
#include "chartcore/model/traininfo.h"
#include "tempchartcore/sidinginfomanagement.h"
#include "utilkit/ports/busyindicator.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;

inline constexpr const char* kCrossingProgressTooNear = "列車交差分析中...過接近";
inline constexpr const char* kCrossingProgressSiding = "列車交差分析中...不正待避";
inline constexpr const char* kCrossingProgressExchange = "列車交差分析中...不正交換";

class TooNearRunAuditInfo {
public:
    TooNearRunAuditInfo(std::string id1, std::string id2, std::string name)
        : id1_(std::move(id1)), id2_(std::move(id2)), name_(std::move(name)) {}
    const std::string& ID1() const { return id1_; }
    void SetID1(const std::string& v) { id1_ = v; }
    const std::string& ID2() const { return id2_; }
    void SetID2(const std::string& v) { id2_ = v; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }

private:
    std::string id1_, id2_, name_;
};

// Two trains and the stretch between two stations, in line order.
class TrainPairStretchInfo {
public:
    TrainPairStretchInfo(std::string id1, std::string id2, std::string name1, std::string name2)
        : id1_(std::move(id1)), id2_(std::move(id2)), name1_(std::move(name1)), name2_(std::move(name2)) {}
    const std::string& ID1() const { return id1_; }
    void SetID1(const std::string& v) { id1_ = v; }
    const std::string& ID2() const { return id2_; }
    void SetID2(const std::string& v) { id2_ = v; }
    const std::string& Name1() const { return name1_; }
    void SetName1(const std::string& v) { name1_ = v; }
    const std::string& Name2() const { return name2_; }
    void SetName2(const std::string& v) { name2_ = v; }

private:
    std::string id1_, id2_, name1_, name2_;
};

class IncorrectSidingRunAuditInfo : public TrainPairStretchInfo {
public:
    using TrainPairStretchInfo::TrainPairStretchInfo;
};

class IncorrectExchangeRunAuditInfo : public TrainPairStretchInfo {
public:
    using TrainPairStretchInfo::TrainPairStretchInfo;
};

class TrainCrossingAnalysis {
public:
    TrainCrossingAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc);
    ~TrainCrossingAnalysis();
    TrainCrossingAnalysis(const TrainCrossingAnalysis&) = delete;
    TrainCrossingAnalysis& operator=(const TrainCrossingAnalysis&) = delete;

    // How many threads StartAnalysis shares the pairs among: 0 (the default) for every core, 1 for
    // one thread in list order. The findings and their order do not depend on it.
    void SetThreadCount(int nThreads) { threadcount_ = nThreads < 0 ? 0 : nThreads; }

    // Every pair of the diagram; the progress texts go to formStatusOutput when one is given.
    bool StartAnalysis(bool bisurban, IBusyIndicator* formStatusOutput);
    // The selected trains among themselves; false (nothing analysed) for null or fewer than two.
    bool StartAnalysisForSelectedTrains(bool bisurban, const std::vector<TrainItem*>* selectedTrains);
    // One train (in the collection or not) with every other train of both directions, as the
    // whole-diagram run pairs them (runs that overlap), the train always the first of a record.
    // Trains with the train's own number are left out.
    void StartAnalysisForThisTrain(bool bisurban, const TrainItem& item);

    int GetTooNearResultCount() const { return static_cast<int>(toonearresults_.size()); }
    int GetIncorrectSidingResultCount() const { return static_cast<int>(sidingresults_.size()); }
    int GetIncorrectExchangeResultCount() const { return static_cast<int>(exchangeresults_.size()); }
    // The record at the index, nullptr outside the list.
    const TooNearRunAuditInfo* GetThisTooNearResult(int nID) const;
    const IncorrectSidingRunAuditInfo* GetThisIncorrectSidingResult(int nID) const;
    const IncorrectExchangeRunAuditInfo* GetThisIncorrectExchangeResult(int nID) const;
    float GetFinalScore() const;

    // Too near: a gap strictly shorter than 30 seconds (urban) or 1 minute 30 seconds (rural).
    // (These tests are inline: the pair checks ask them at every station of every pair.)
    static bool IsTooNear(TimeSpan gap, bool bisurban) {
        return gap < (bisurban ? TimeSpan(0, 0, 30) : TimeSpan(0, 1, 30));
    }
    static bool IsIncorrectSiding(DateTime d1, DateTime d2, DateTime a1, DateTime a2) {
        if (d1 > a1) a1 = a1.AddDays(1);
        if (d2 > a2) a2 = a2.AddDays(1);
        return (d1 < d2 && a2 < a1) || (d2 < d1 && a1 < a2);
    }
    static bool IsIncorrectExchange(DateTime d1, DateTime d2, DateTime a1, DateTime a2) {
        if (d1 > a1) a1 = a1.AddDays(1);
        if (d2 > a2) a2 = a2.AddDays(1);
        return d2 < a1 && d1 < a2;
    }
    // The indexes at which a train leaves the line and comes back, alternating, on line nLineID
    // (0: the main line) with the station list names. On a branch line only the train's junctions
    // of that branch count: a junction it shares with another branch is no way off this one.
    static std::vector<int> GetToOtherStationIDs(int nLineID, const TrainItem& item,
                                                 const std::vector<std::string>& names);
    // Is the train away on stretch s (station s to s + 1)? The first listed index after s decides.
    // Stretch s runs from station s to station s + 1, so the train is away on it when the next
    // listed index after s is a returning one: a train that leaves at s is already away on
    // stretch s, and one that comes back at s runs stretch s on this line again.
    static bool IsOnOtherLine(const std::vector<int>& ids, int s) {
        auto it = std::upper_bound(ids.begin(), ids.end(), s);
        if (it == ids.end()) return false;
        return (it - ids.begin()) % 2 == 1;
    }

private:
    class LineScan;

    // The runs of the trains of a list, worked out at the start of a run.
    const std::vector<TrainRunSpan>& Spans(const TrainList& trains) const {
        return &trains == &trainsdown_ ? spans_[0] : spans_[1];
    }
    // The too-near and the siding checks look at the same pairs: one pass over them, the
    // findings of each kept in the order of its own pass.
    void StartTooNearAndIncorrectSidingRunAudits(LineScan& scan, bool bisurban, IBusyIndicator* formStatusOutput);
    void StartIncorrectExchangeRunAudit(LineScan& scan);
    // One train's data on the line being scanned.
    struct LineTrainData;
    // Each check appends its findings to out. It only reads the scan once the scan holds every
    // train's data (LineScan::Prepare), so that pairs may be checked on several threads at once.
    void ExecuteTooNearAnalysisForTheseTrains(const LineScan& scan, const LineTrainData& t1, const LineTrainData& t2,
                                              bool bisurban, std::vector<TooNearRunAuditInfo>& out) const;
    void ExecuteIncorrectSidingAnalysisForTheseTrains(const LineScan& scan, const LineTrainData& t1,
                                                      const LineTrainData& t2,
                                                      std::vector<IncorrectSidingRunAuditInfo>& out) const;
    void ExecuteIncorrectExchangeAnalysisForTheseTrains(const LineScan& scan, const LineTrainData& t1,
                                                        const LineTrainData& t2,
                                                        std::vector<IncorrectExchangeRunAuditInfo>& out) const;

    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    UtilKitInterface funcLibIntfc_;
    const TrainList& trainsdown_;
    const TrainList& trainsup_;
    std::vector<TrainRunSpan> spans_[2];  // down, up
    std::vector<TooNearRunAuditInfo> toonearresults_;
    std::vector<IncorrectSidingRunAuditInfo> sidingresults_;
    std::vector<IncorrectExchangeRunAuditInfo> exchangeresults_;
    int threadcount_ = 0;
};

}  // namespace velmarik
