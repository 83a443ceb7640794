// The rush analysis of an urban line: for every station, the riding chances towards the central
// station in the morning band and from it in the daytime and the evening band, with the
// slowdown against the daytime and the score sums the total analysis turns into its rush score.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runaudit/analyses/tripanalysis.h"
#include "utilkit/datetime.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;

enum class TimeZoneType : std::int32_t { DaytimeZone = 0, MorningZone = 1, EveningZone = 2 };

// The results of one band by station index.
class UrbanRushAnalysisInfo {
public:
    void AddTripCount(int nStnID, int v) { tripcounts_[nStnID] = v; }
    void AddMaximumTripChanceSpan(int nStnID, TimeSpan v) { maximumtripchancespans_[nStnID] = v; }
    void AddMinimumTripChanceSpan(int nStnID, TimeSpan v) { minimumtripchancespans_[nStnID] = v; }
    void AddMeanTripChanceSpan(int nStnID, TimeSpan v) { meantripchancespans_[nStnID] = v; }
    void AddMeanTripChanceSpeed(int nStnID, float v) { meantripchancespeeds_[nStnID] = v; }

    int GetTripCount(int nStnID) const;
    TimeSpan GetMaximumTripChanceSpan(int nStnID) const;
    TimeSpan GetMinimumTripChanceSpan(int nStnID) const;
    TimeSpan GetMeanTripChanceSpan(int nStnID) const;
    float GetMeanTripChanceSpeed(int nStnID) const;

private:
    std::map<int, int> tripcounts_;
    std::map<int, TimeSpan> maximumtripchancespans_;
    std::map<int, TimeSpan> minimumtripchancespans_;
    std::map<int, TimeSpan> meantripchancespans_;
    std::map<int, float> meantripchancespeeds_;
};

class UrbanRushAnalysis {
public:
    UrbanRushAnalysis(int targetstnid, DateTime morningstarttime, DateTime morningendtime, DateTime eveningstarttime,
                      DateTime eveningendtime, ChartCoreInterface& dgInfoIntfc,
                      TempChartCoreInterface& tempDgInfoIntfc);

    int nTargetStationID() const { return targetstnid_; }
    // How many threads StartAnalysis shares the stations among: 0 (the default) for every core, 1
    // for one thread in station order. The results do not depend on it.
    void SetThreadCount(int nThreads) { threadcount_ = nThreads < 0 ? 0 : nThreads; }
    // The trains' times shared with other searches of the run; without one StartAnalysis works
    // them out itself.
    void SetTrainTable(std::shared_ptr<const TripTrainTable> table) { table_ = std::move(table); }
    void StartAnalysis();

    int GetTripCount(bool bmorning, int nStnID) const { return Band(bmorning).GetTripCount(nStnID); }
    TimeSpan GetMaximumTripChanceSpan(bool bmorning, int nStnID) const {
        return Band(bmorning).GetMaximumTripChanceSpan(nStnID);
    }
    TimeSpan GetMinimumTripChanceSpan(bool bmorning, int nStnID) const {
        return Band(bmorning).GetMinimumTripChanceSpan(nStnID);
    }
    TimeSpan GetMeanTripChanceSpan(bool bmorning, int nStnID) const {
        return Band(bmorning).GetMeanTripChanceSpan(nStnID);
    }
    float GetMeanTripChanceSpeed(bool bmorning, int nStnID) const {
        return Band(bmorning).GetMeanTripChanceSpeed(nStnID);
    }
    const UrbanRushAnalysisInfo& DaytimeInfo() const { return daytimeinfo_; }

    // Per cent; -1 when the daytime gives no value.
    float GetSpeedDownRatio(bool bmorning, int nStnID) const;
    int GetAppropriateResultCount(bool bmorning) const;
    static float GetScoreOfTripChanceSpan(TimeSpan span);
    float GetScoreOfTripChanceSpeed(float speed, const std::string& stnName);
    static float GetScoreOfSpeedDownRatio(float ratio, int nStnID = 0);
    float GetTotalScoreOfTripChanceSpan(bool bmorning) const;
    float GetTotalScoreOfTripChanceSpeed(bool bmorning);
    float GetTotalScoreOfSpeedDownRatio(bool bmorning) const;

    const std::vector<std::string>& StationNames() const { return stnnames_; }

private:
    const UrbanRushAnalysisInfo& Band(bool bmorning) const { return bmorning ? morninginfo_ : eveninginfo_; }
    // What a band keeps of one search.
    struct BandValues {
        int tripcount = 0;
        TimeSpan maximumspan, minimumspan, meanspan;
        float meanspeed = 0.0f;
    };
    struct StationValues {
        BandValues morning, daytime, evening;
    };
    // The three searches between one station and the central station.
    static StationValues SearchStation(TripAnalysis& trip, const std::string& name, const std::string& central,
                                       DateTime ms, DateTime me, DateTime es, DateTime ee);
    static void Store(UrbanRushAnalysisInfo& info, int nStnID, const BandValues& values);
    bool Counts(bool bmorning, int nStnID) const;

    TripAnalysis tripanalysis_;
    UrbanRushAnalysisInfo morninginfo_;
    UrbanRushAnalysisInfo daytimeinfo_;
    UrbanRushAnalysisInfo eveninginfo_;
    int targetstnid_;
    DateTime morningstarttime_;
    DateTime morningendtime_;
    DateTime eveningstarttime_;
    DateTime eveningendtime_;
    ChartCoreInterface& dgInfoIntfc_;
    TempChartCoreInterface& tempDgInfoIntfc_;
    std::vector<std::string> stnnames_;
    int threadcount_ = 0;
    std::shared_ptr<const TripTrainTable> table_;
};

}  // namespace velmarik
