// The total analysis: runs the crossing, rush, express, riding-chance and stop time analyses for
// one line type, turns each into a partial score and adds them up to at most 100 points.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "utilkit/datetime.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class ExternalFuncLib;
class IBusyIndicator;
class TrainTypeSetting;
class TripAnalysis;
class TripTrainTable;

inline constexpr const char* kTotalProgressRush = "混雑時間分析中...";
inline constexpr const char* kTotalProgressSpecial = "優等列車分析中...";
inline constexpr const char* kTotalProgressTripChance = "乗車機会速度分析中...";
inline constexpr const char* kTotalProgressStopTime = "停車時間分析中...";

class TotalAnalysis {
public:
    TotalAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                  const ExternalFuncLib& externalFuncLib);
    ~TotalAnalysis();
    TotalAnalysis(const TotalAnalysis&) = delete;
    TotalAnalysis& operator=(const TotalAnalysis&) = delete;

    // The wait cursor and the progress texts go to formStatusOutput when one is given.
    void StartAnalysis(bool bisurban, int nTargetStnID, DateTime morningstarttime, DateTime morningendtime,
                       DateTime eveningstarttime, DateTime eveningendtime,
                       const std::vector<std::string>& highschoolstnnames,
                       const std::vector<DateTime>& highschoolmorningtimes,
                       const std::vector<DateTime>& highschooleveningtimes, IBusyIndicator* formStatusOutput);

    // A run stops between its steps (and between the origin stations of the trip searches) once
    // the flag is set; its results are then incomplete and must not be shown.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    bool IsCancelled() const { return cancel_ && cancel_->load(); }
    // How many threads the searches of a run share: 0 (the default) for every core of the machine,
    // 1 for one thread in the order of the sequential run. The results do not depend on it.
    void SetThreadCount(int nThreads) { threadcount_ = nThreads < 0 ? 0 : nThreads; }
    int GetThreadCount() const { return threadcount_; }
    // The number of threads a run with the given setting uses.
    static int EffectiveThreadCount(int nThreads);

    bool IsUrban() const { return bisurban_; }
    int GetFinalScore(const std::vector<TrainTypeSetting*>& trntypesettings) const;
    int GetRushFinalScore(bool bspecialtrain) const;
    int GetSpecialTrainFinalScore(const std::vector<TrainTypeSetting*>& trntypesettings) const;
    int GetTripChanceSpeedFinalScore() const;
    int GetStopTimeFinalScore() const;

    int GetTrainCrossingResultCount() const;
    float GetTrainCrossingScore() const { return score_traincrossing_; }
    int GetAppropriateResultCount(bool bmorning) const;
    float GetTotalScoreOfTripChanceSpan(bool bmorning) const {
        return bmorning ? score_rush_morningspan_ : score_rush_eveningspan_;
    }
    float GetTotalScoreOfTripChanceSpeed(bool bmorning) const {
        return bmorning ? score_rush_morningspeed_ : score_rush_eveningspeed_;
    }
    float GetTotalScoreOfSpeedDownRatio(bool bmorning) const {
        return bmorning ? score_rush_morningratio_ : score_rush_eveningratio_;
    }
    std::optional<std::vector<std::string>> GetHighSchoolStationNames() const;
    int GetMorningResultCount(bool bisdown, const std::string& name) const;
    int GetEveningResultCount(bool bisdown, const std::string& name) const;
    int GetSpecialTrainCount(int nType) const;
    float GetScoreOfSpecialTrainStopRatio(const std::string& name) const;
    float GetScoreOfSpecialTrainSpeed(const std::string& name) const;
    // The same sums by kind index (from 1).
    float GetSpecialTrainStopRatioSum(int nType) const;
    float GetSpecialTrainSpeedSum(int nType) const;
    int GetAppropriateTripChanceSpeedCount() const { return appropriate_tripchancespeed_count_; }
    int GetAppropriateConnectionTimesCount() const { return appropriate_connectiontimes_count_; }
    float GetScoreOfMeanTripChanceSpan() const { return score_tripchancespeed_mean_; }
    float GetScoreOfMaximumTripChanceSpan() const { return score_tripchancespeed_maximum_; }
    float GetScoreOfMinimumTripChanceSpan() const { return score_tripchancespeed_minimum_; }
    float GetScoreOfConnectionTime() const { return score_connectiontime_; }
    int GetStopTimeStationIDCount(int kind) const;
    float GetScoreOfStopTime(int kind) const;

    // Per ordered station pair (origin index, destination index).
    int GetTripCount(int i, int j) const;
    float GetMeanTripChanceSpeed(int i, int j) const;
    float GetMaximumTripChanceSpeed(int i, int j) const;
    float GetMinimumTripChanceSpeed(int i, int j) const;
    std::vector<TimeSpan> GetConnectionTimes(int i, int j) const;
    // The map key of a pair: "0-5".
    static std::string GetPairKey(int i, int j);

    // 1: the station is a start-end station, 2: a terminal-end station, 0: neither.
    int GetStationEndClass(const std::string& name) const;
    bool ContainsHighSchoolTrains(const std::string& name) const;
    bool ContainsZeroScoreConnectionTime() const;
    bool ContainsDoubleSiding() const { return GetStopTimeStationIDCount(2) >= 1; }
    bool ContainsTripleSiding() const { return GetStopTimeStationIDCount(4) >= 1; }
    bool ContainsDoubleExchange() const { return GetStopTimeStationIDCount(3) >= 1; }
    bool ContainsMeaninglessStop() const { return GetStopTimeStationIDCount(6) >= 1; }
    bool ContainsLongAfterExchangeTime() const;
    bool ContainsLongBeforeSidingTime() const;
    bool ContainsIncorrectSplitMergeStop() const;

    // The crossing analysis the run made (the gate); its results are there even when it stopped the run.
    const TrainCrossingAnalysis& GetTrainCrossingAnalysis() const { return *traincrossinganalysis_; }
    const UrbanRushAnalysis* GetUrbanRushAnalysis() const { return urbanrushanalysis_.get(); }
    const RuralRushAnalysis* GetRuralRushAnalysis() const { return ruralrushanalysis_.get(); }
    const SpecialRunAudit* GetSpecialRunAudit() const { return specialrunaudit_.get(); }
    const StopTimeAnalysis* GetStopTimeAnalysis() const { return stoptimeanalysis_.get(); }

    // The urban rush fraction from the band counts and sums: the mean of the three quotients of
    // the morning, multiplied by that of the evening; a band without counted stations is left out,
    // and 0 when both are empty.
    static float GetUrbanRushFraction(int m, int e, float morningspan, float morningspeed, float morningratio,
                                      float eveningspan, float eveningspeed, float eveningratio);
    // The riding-chance fraction: the four sums over 3 x pairs + connections, 0 without any.
    static float GetTripChanceSpeedFraction(float mean, float maximum, float minimum, float connection, int pairs,
                                            int connections);
    // Weight times fraction, truncated towards zero.
    static int GetPoints(int weight, float fraction);

private:
    struct PairResult {
        int tripcount = 0;
        float meanspeed = 0.0f;
        float maximumspeed = 0.0f;
        float minimumspeed = 0.0f;
        std::vector<TimeSpan> connectiontimes;
    };

    void ExecuteTrainCrossingAnalysis(IBusyIndicator* status);
    // The parts past the crossing gate on several threads, with the results of the run on one.
    void RunPartsOnThreads(int nTargetStnID, DateTime ms, DateTime me, DateTime es, DateTime ee,
                           const std::vector<std::string>& names, const std::vector<DateTime>& mornings,
                           const std::vector<DateTime>& evenings, IBusyIndicator* status);
    // The rush bands of the urban analysis or the high-school trains of the rural one.
    void Rush(int nTargetStnID, DateTime ms, DateTime me, DateTime es, DateTime ee, const std::vector<std::string>& names,
              const std::vector<DateTime>& mornings, const std::vector<DateTime>& evenings);
    void ExecuteUrbanRushAnalysis(int nTargetStnID, DateTime ms, DateTime me, DateTime es, DateTime ee);
    void ExecuteRuralRushAnalysis(const std::vector<std::string>& names, const std::vector<DateTime>& mornings,
                                  const std::vector<DateTime>& evenings);
    void ExecuteSpecialRunAudit();
    void ExecuteTripChanceSpeedAnalysis(IBusyIndicator* status);
    // The searches from one origin to every other station, into that origin's row of pairs_.
    void SearchFromOrigin(TripAnalysis& trip, int i);
    // The trains' times for every trip search of the run, worked out on first use.
    std::shared_ptr<const TripTrainTable> TrainTable();
    // The stop-time analysis of the diagram (it reads only the diagram and the derived information).
    std::unique_ptr<StopTimeAnalysis> StopTimes() const;
    void InitializeRushAnalysisTotalScores();
    void InitializeSpecialRunAuditTotalScores();
    void InitializeTripChanceSpeedAnalysisTotalScores();
    void InitializeStopTimeAnalysisTotalScores(const StopTimeAnalysis& stoptimes);
    void InitializeStopTimeAnalysisTotalScores(const StopTimeAnalysis& stoptimes, int kind);
    const PairResult* Pair(int i, int j) const;
    int KindIndexOf(const std::string& name) const;

    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    const ExternalFuncLib& externalFuncLib_;
    std::unique_ptr<TrainCrossingAnalysis> traincrossinganalysis_;
    float score_traincrossing_ = 1.0f;
    std::unique_ptr<UrbanRushAnalysis> urbanrushanalysis_;
    std::unique_ptr<RuralRushAnalysis> ruralrushanalysis_;
    float score_rush_morningspan_ = 0.0f;
    float score_rush_morningspeed_ = 0.0f;
    float score_rush_morningratio_ = 0.0f;
    float score_rush_eveningspan_ = 0.0f;
    float score_rush_eveningspeed_ = 0.0f;
    float score_rush_eveningratio_ = 0.0f;
    bool bisurban_ = true;
    std::unique_ptr<SpecialRunAudit> specialrunaudit_;
    // Kind names from index 1 on, and the sums of each kind (kept by index, so that two kinds of
    // the same name are each scored on their own trains).
    std::vector<std::string> kindnames_;
    const std::atomic<bool>* cancel_ = nullptr;
    std::vector<float> score_special_stopratios_;
    std::vector<float> score_special_trainspeeds_;
    std::vector<std::string> stnnames_;
    std::vector<PairResult> pairs_;  // origin * N + destination
    float score_tripchancespeed_mean_ = 0.0f;
    float score_tripchancespeed_maximum_ = 0.0f;
    float score_tripchancespeed_minimum_ = 0.0f;
    float score_connectiontime_ = 0.0f;
    int appropriate_tripchancespeed_count_ = 0;
    int appropriate_connectiontimes_count_ = 0;
    std::unique_ptr<StopTimeAnalysis> stoptimeanalysis_;
    std::array<float, kTrainContactTypeCount> score_stoptimes_{};
    std::array<int, kTrainContactTypeCount> stoptimeanalysis_stns_counts_{};
    UtilKitInterface funcLibIntfc_;
    int threadcount_ = 0;
    std::shared_ptr<const TripTrainTable> traintable_;
};

}  // namespace velmarik
