// The rush analysis of a rural line: the local passenger trains that bring pupils to the stations
// with a high school before the morning target time and take them home after the afternoon one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcore/model/stationitem.h"
#include "utilkit/datetime.h"
#include "utilkit/orderedmap.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

// Declares the stored result of one station and the analysis that owns such results, keyed by
// station name. A result keeps four train lists, one for each pairing of morning or evening with
// down or up, and its public getters all select through the same private helper. The analysis is
// constructed on a chart interface, filled by StartAnalysis and then read by name, direction and
// index.
class ChartCoreInterface;
class TrainItem;

inline constexpr const char* kUrbanLineText = "都会路線";
inline constexpr const char* kRuralLineText = "地方路線";

// The result for one high-school station.
class RuralRushAnalysisInfo {
public:
    RuralRushAnalysisInfo() = default;
    RuralRushAnalysisInfo(int stnid, DateTime targetmorningtime, DateTime targeteveningtime)
        : stnid_(stnid), targetmorningtime_(targetmorningtime), targeteveningtime_(targeteveningtime) {}

    int nStnID() const { return stnid_; }
    void SetnStnID(int v) { stnid_ = v; }
    DateTime TargetMorningTime() const { return targetmorningtime_; }
    void SetTargetMorningTime(DateTime v) { targetmorningtime_ = v; }
    DateTime TargetEveningTime() const { return targeteveningtime_; }
    void SetTargetEveningTime(DateTime v) { targeteveningtime_ = v; }

    void AddMorningTime(bool bisdown, const std::string& trnid, DateTime time);
    void AddEveningTime(bool bisdown, const std::string& trnid, DateTime time);
    // Counting the ids is enough, because the Add methods keep both vectors at the same length.
    int GetMorningResultCount(bool bisdown) const { return static_cast<int>(List(true, bisdown).ids.size()); }
    int GetEveningResultCount(bool bisdown) const { return static_cast<int>(List(false, bisdown).ids.size()); }
    // Valid indexes run from 0 to the count less one; others give an empty id here and an Empty
    // time from the time getters.
    std::string GetMorningResultTrainID(bool bisdown, int nID) const { return ID(true, bisdown, nID); }
    std::string GetEveningResultTrainID(bool bisdown, int nID) const { return ID(false, bisdown, nID); }
    DateTime GetMorningResultTime(bool bisdown, int nID) const { return Time(true, bisdown, nID); }
    DateTime GetEveningResultTime(bool bisdown, int nID) const { return Time(false, bisdown, nID); }
    // Returns the same value as TargetMorningTime().
    DateTime GetTargetMorningTime() const { return targetmorningtime_; }
    DateTime GetTargetEveningTime() const { return targeteveningtime_; }

private:
    // Parallel vectors: ids[i] and times[i] describe one train. They keep the order in which
    // trains were added and are not sorted by time.
    struct Trains {
        std::vector<std::string> ids;
        std::vector<DateTime> times;
    };
    // The one place where readers map the two flags to a list. It returns a reference into this
    // object, so nothing is copied.
    const Trains& List(bool bmorning, bool bisdown) const {
        return bmorning ? (bisdown ? morningdown_ : morningup_) : (bisdown ? eveningdown_ : eveningup_);
    }
    std::string ID(bool bmorning, bool bisdown, int nID) const;
    DateTime Time(bool bmorning, bool bisdown, int nID) const;

    // Stays -1 in a default-constructed result, which no valid station index can equal.
    int stnid_ = -1;
    DateTime targetmorningtime_;
    DateTime targeteveningtime_;
    Trains morningdown_, morningup_, eveningdown_, eveningup_;
};

class RuralRushAnalysis {
public:
    // Only the reference is kept, so the interface must outlive this object.
    explicit RuralRushAnalysis(const ChartCoreInterface& dgInfoIntfc) : dgInfoIntfc_(dgInfoIntfc) {}

    // The three lists are matched by position, and the names decide how many stations are
    // analysed.
    void StartAnalysis(const std::vector<std::string>& highschoolstnnames,
                       const std::vector<DateTime>& highschoolmorningtimes,
                       const std::vector<DateTime>& highschooleveningtimes);
    std::vector<std::string> GetHighSchoolStationNames() const;
    DateTime GetTargetMorningTime(const std::string& name) const;
    DateTime GetTargetEveningTime(const std::string& name) const;
    int GetMorningResultCount(bool bisdown, const std::string& name) const;
    int GetEveningResultCount(bool bisdown, const std::string& name) const;
    std::string GetMorningResultTrainID(bool bisdown, const std::string& name, int nID) const;
    std::string GetEveningResultTrainID(bool bisdown, const std::string& name, int nID) const;
    DateTime GetMorningResultTime(bool bisdown, const std::string& name, int nID) const;
    DateTime GetEveningResultTime(bool bisdown, const std::string& name, int nID) const;
    float GetScore(bool bmorning, bool bisdown, const std::string& strName) const;
    // 0 when no station was given.
    float GetFinalScore() const;
    // The station's index among all stations, -1 when it is not among the results.
    int GetStationID(const std::string& name) const;
    // Counts all stations loaded by StartAnalysis, not just the analysed ones; 0 before the first
    // run.
    int GetStationCount() const { return static_cast<int>(stnnames_.size()); }

private:
    // Needs stnnames_ and stns_ loaded beforehand, and info must be the entry held in results_ for
    // the trains found to be kept.
    void AnalyzeThisStation(RuralRushAnalysisInfo& info, const std::string& name);

    const ChartCoreInterface& dgInfoIntfc_;
    OrderedMap<std::string, RuralRushAnalysisInfo> results_;
    UtilKitInterface funcLibIntfc_;
    // A position in this list is compared with a result's nStnID() to recognise the first and last
    // station, so its order matters.
    std::vector<std::string> stnnames_;
    StationMap stns_;
};

}  // namespace velmarik
