/*
 * Searches the trips between every other station and one target station in a morning, a daytime
 * and an evening band, then scores the results. StartAnalysis shares the stations among threads,
 * collects their values in one slot per station and afterwards copies them into the three band
 * stores. The getters, ratios and score sums read those stores, so StartAnalysis has to run first;
 * until then trip counts read -1 and the sums are zero. The bmorning flag chooses between morning
 * and evening, with the daytime as the base for the slowdown.
 */
#include "runaudit/analyses/urbanrushanalysis.h"

#include <algorithm>
#include <memory>

#include "chartcore/facade/chartcoreinterface.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/workthreads.h"

namespace velmarik {

namespace {

// Looks up without inserting, as operator[] would do, so it works on the const stores and leaves
// no entry for a station that was merely asked about.
template <typename M, typename V>
V Read(const M& map, int key, V missing) {
    auto it = map.find(key);
    return it == map.end() ? missing : it->second;
}

}  // namespace

// -1 marks a station that was never stored, as opposed to one with zero trips. The spans below
// fall back to zero instead, so the count is the value that tells the two apart.
int UrbanRushAnalysisInfo::GetTripCount(int nStnID) const { return Read(tripcounts_, nStnID, -1); }
TimeSpan UrbanRushAnalysisInfo::GetMaximumTripChanceSpan(int nStnID) const {
    return Read(maximumtripchancespans_, nStnID, TimeSpan::Zero());
}
TimeSpan UrbanRushAnalysisInfo::GetMinimumTripChanceSpan(int nStnID) const {
    return Read(minimumtripchancespans_, nStnID, TimeSpan::Zero());
}
TimeSpan UrbanRushAnalysisInfo::GetMeanTripChanceSpan(int nStnID) const {
    return Read(meantripchancespans_, nStnID, TimeSpan::Zero());
}
float UrbanRushAnalysisInfo::GetMeanTripChanceSpeed(int nStnID) const {
    return Read(meantripchancespeeds_, nStnID, -1.0f);
}

// The member search set up here serves only the speed score; StartAnalysis creates separate
// searches for its threads. Both interfaces are kept by reference and must outlive this object.
UrbanRushAnalysis::UrbanRushAnalysis(int targetstnid, DateTime morningstarttime, DateTime morningendtime,
                                     DateTime eveningstarttime, DateTime eveningendtime,
                                     ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc)
    : tripanalysis_(dgInfoIntfc, tempDgInfoIntfc), targetstnid_(targetstnid), morningstarttime_(morningstarttime),
      morningendtime_(morningendtime), eveningstarttime_(eveningstarttime), eveningendtime_(eveningendtime),
      dgInfoIntfc_(dgInfoIntfc), tempDgInfoIntfc_(tempDgInfoIntfc) {}

// Writes all five values together, so a station has either a full set in a band or none.
void UrbanRushAnalysis::Store(UrbanRushAnalysisInfo& info, int nStnID, const BandValues& v) {
    info.AddTripCount(nStnID, v.tripcount);
    info.AddMaximumTripChanceSpan(nStnID, v.maximumspan);
    info.AddMinimumTripChanceSpan(nStnID, v.minimumspan);
    info.AddMeanTripChanceSpan(nStnID, v.meanspan);
    info.AddMeanTripChanceSpeed(nStnID, v.meanspeed);
}

UrbanRushAnalysis::StationValues UrbanRushAnalysis::SearchStation(TripAnalysis& trip, const std::string& name,
                                                                  const std::string& central, DateTime ms,
                                                                  DateTime me, DateTime es, DateTime ee) {
    // Reads the outcome of the latest search on trip, so it has to be called before the next
    // StartAnalysis replaces it.
    auto values = [&trip] {
        return BandValues{trip.GetTripCount(), trip.GetMaximumTripChanceSpan(), trip.GetMinimumTripChanceSpan(),
                          trip.GetMeanTripChanceSpan(), trip.GetMeanTripChanceSpeed()};
    };
    StationValues v;
    // The morning runs towards the central station, the other two bands away from it, hence the
    // swapped names. Only the hour and minute of the band times are used.
    trip.StartAnalysis(false, name, central, ms.Hour(), ms.Minute(), me.Hour(), me.Minute());
    v.morning = values();
    // The daytime band is fixed at 10:00 to 17:00, whatever times the constructor was given.
    trip.StartAnalysis(true, central, name, 10, 0, 17, 0);
    v.daytime = values();
    trip.StartAnalysis(true, central, name, es.Hour(), es.Minute(), ee.Hour(), ee.Minute());
    v.evening = values();
    return v;
}

void UrbanRushAnalysis::StartAnalysis() {
    stnnames_ = dgInfoIntfc_.GetAllStationNames();
    // A target outside the list ends the run with the station names loaded and the band stores as
    // they were.
    if (targetstnid_ < 0 || targetstnid_ >= static_cast<int>(stnnames_.size())) return;
    const std::string& central = stnnames_[static_cast<std::size_t>(targetstnid_)];
    const int n = static_cast<int>(stnnames_.size());
    std::vector<StationValues> results(stnnames_.size());
    // The stations are independent: each thread has a trip search of its own, which keeps what
    // it learns between its searches (nothing changes the diagram while the bands are searched),
    // and writes only the results of the stations it holds; the trains' times are read from one
    // table. A thread's search still first learns the trains to board and change to, which costs
    // about as much as the searches of a few stations: a thread is given at least
    // kStationsPerThread stations.
    constexpr int kStationsPerThread = 8;
    // The station count limits the threads: 50 stations allow at most 50 / 8 = 6, and 5 stations
    // give 0, which is raised to 1.
    const int threads = std::min(workthreads::Effective(threadcount_), std::max(1, n / kStationsPerThread));
    // Nothing changes the trains while the bands are searched.
    const SidingInfoManagement::UnchangedScope unchanged(tempDgInfoIntfc_.SidingInfoMngmt());
    // A table built here is not put into table_, so the next run without a shared table works out
    // the times afresh.
    const std::shared_ptr<const TripTrainTable> table =
        table_ ? table_ : std::make_shared<const TripTrainTable>(dgInfoIntfc_, threads, &tempDgInfoIntfc_);
    workthreads::ForEachWithState(
        threads, n,
        [this, &table] { return TripAnalysis::ForRun(dgInfoIntfc_, tempDgInfoIntfc_, table); },
        [&](TripAnalysis& trip, int i) {
            // The target's slot keeps its default values and is skipped again when storing, so its
            // trip count goes on reading -1.
            if (i == targetstnid_) return;
            results[static_cast<std::size_t>(i)] =
                SearchStation(trip, stnnames_[static_cast<std::size_t>(i)], central, morningstarttime_,
                              morningendtime_, eveningstarttime_, eveningendtime_);
        });
    // The stores are maps, which must not be inserted into from several threads at once, so they
    // are filled here on the calling thread.
    for (int i = 0; i < n; ++i) {
        if (i == targetstnid_) continue;
        const StationValues& v = results[static_cast<std::size_t>(i)];
        Store(morninginfo_, i, v.morning);
        Store(daytimeinfo_, i, v.daytime);
        Store(eveninginfo_, i, v.evening);
    }
}

// A band speed of 30 against a daytime speed of 40 gives 75. A daytime of zero would divide by
// zero and -1 means no value, so both give -1.
float UrbanRushAnalysis::GetSpeedDownRatio(bool bmorning, int nStnID) const {
    const float v = Band(bmorning).GetMeanTripChanceSpeed(nStnID);
    const float w = daytimeinfo_.GetMeanTripChanceSpeed(nStnID);
    if (w == 0.0f || w == -1.0f) return -1.0f;
    return v / w * 100.0f;
}

// The one filter behind the result count and all three score sums, so that a sum and the count
// cover the same stations. A missing count of -1 fails the test as well.
bool UrbanRushAnalysis::Counts(bool bmorning, int nStnID) const {
    return nStnID != targetstnid_ && Band(bmorning).GetTripCount(nStnID) >= 2;
}

int UrbanRushAnalysis::GetAppropriateResultCount(bool bmorning) const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(stnnames_.size()); ++i) n += Counts(bmorning, i) ? 1 : 0;
    return n;
}

// The bounds are exclusive and tested from the longest span down: exactly 10 minutes scores 0.2,
// 6.5 minutes 0.8, and 6 minutes or less the full 1.0.
float UrbanRushAnalysis::GetScoreOfTripChanceSpan(TimeSpan span) {
    const double minutes = span.TotalMinutes();
    if (minutes > 10) return 0.0f;
    if (minutes > 9) return 0.2f;
    if (minutes > 8) return 0.4f;
    if (minutes > 7) return 0.6f;
    if (minutes > 6) return 0.8f;
    return 1.0f;
}

float UrbanRushAnalysis::GetScoreOfTripChanceSpeed(float speed, const std::string& stnName) {
    // Loads the names when the score is asked for before StartAnalysis, which is why this method
    // and the speed sum are not const. A target that is still out of range scores 0.
    if (targetstnid_ < 0 || targetstnid_ >= static_cast<int>(stnnames_.size())) {
        stnnames_ = dgInfoIntfc_.GetAllStationNames();
        if (targetstnid_ < 0 || targetstnid_ >= static_cast<int>(stnnames_.size())) return 0.0f;
    }
    return tripanalysis_.GetScoreOfTripChanceSpeed(speed, stnnames_[static_cast<std::size_t>(targetstnid_)], stnName);
}

// A higher ratio means less slowdown and a better score: 75 gives 0.6, and 90 or more gives 1.0.
// The -1 for a missing daytime speed falls into the lowest step and scores 0.
float UrbanRushAnalysis::GetScoreOfSpeedDownRatio(float ratio, int /*nStnID*/) {
    const double r = ratio;
    if (r < 50) return 0.0f;
    if (r < 60) return 0.2f;
    if (r < 70) return 0.4f;
    if (r < 80) return 0.6f;
    if (r < 90) return 0.8f;
    return 1.0f;
}

float UrbanRushAnalysis::GetTotalScoreOfTripChanceSpan(bool bmorning) const {
    float sum = 0.0f;
    for (int i = 0; i < static_cast<int>(stnnames_.size()); ++i) {
        if (!Counts(bmorning, i)) continue;
        // The longest and the mean span weigh the same: 9.5 minutes (0.2) and 5 minutes (1.0) give
        // 0.6 for the station. The minimum span has no part in it.
        sum += (GetScoreOfTripChanceSpan(GetMaximumTripChanceSpan(bmorning, i)) +
                GetScoreOfTripChanceSpan(GetMeanTripChanceSpan(bmorning, i))) /
               2.0f;
    }
    return sum;
}

float UrbanRushAnalysis::GetTotalScoreOfTripChanceSpeed(bool bmorning) {
    float sum = 0.0f;
    for (int i = 0; i < static_cast<int>(stnnames_.size()); ++i) {
        if (!Counts(bmorning, i)) continue;
        sum += GetScoreOfTripChanceSpeed(GetMeanTripChanceSpeed(bmorning, i), stnnames_[static_cast<std::size_t>(i)]);
    }
    return sum;
}

float UrbanRushAnalysis::GetTotalScoreOfSpeedDownRatio(bool bmorning) const {
    float sum = 0.0f;
    for (int i = 0; i < static_cast<int>(stnnames_.size()); ++i) {
        if (!Counts(bmorning, i)) continue;
        // A station without a daytime speed adds nothing here but is still part of
        // GetAppropriateResultCount.
        sum += GetScoreOfSpeedDownRatio(GetSpeedDownRatio(bmorning, i), i);
    }
    return sum;
}

}  // namespace velmarik
