/*
 * Collects, for each named station, the trains that arrive shortly before a morning target and
 * those that leave shortly after an evening one, separately for down and up. StartAnalysis must
 * run first: it loads the station data, stores one result per name and has AnalyzeThisStation fill
 * it. The getters then look results up by name and answer an unknown name with a neutral value
 * instead of failing. Scores are worked out from the stored times on each request.
 */
#include "runaudit/analyses/ruralrushanalysis.h"

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

namespace {

// Both ends count: for a target of 8:00, arrivals from 7:30 to 8:00 inclusive are kept.
constexpr TimeSpan kWindow = TimeSpan(0, 30, 0);

}  // namespace

// Id and time are always appended together, so one index addresses the same train in both vectors.
void RuralRushAnalysisInfo::AddMorningTime(bool bisdown, const std::string& trnid, DateTime time) {
    Trains& t = bisdown ? morningdown_ : morningup_;
    t.ids.push_back(trnid);
    t.times.push_back(time);
}

void RuralRushAnalysisInfo::AddEveningTime(bool bisdown, const std::string& trnid, DateTime time) {
    Trains& t = bisdown ? eveningdown_ : eveningup_;
    t.ids.push_back(trnid);
    t.times.push_back(time);
}

// An index outside the list gives an empty string, so callers may probe without checking the
// count.
std::string RuralRushAnalysisInfo::ID(bool bmorning, bool bisdown, int nID) const {
    const Trains& t = List(bmorning, bisdown);
    if (nID < 0 || nID >= static_cast<int>(t.ids.size())) return {};
    return t.ids[static_cast<std::size_t>(nID)];
}

DateTime RuralRushAnalysisInfo::Time(bool bmorning, bool bisdown, int nID) const {
    const Trains& t = List(bmorning, bisdown);
    if (nID < 0 || nID >= static_cast<int>(t.times.size())) return DateTime::Empty();
    return t.times[static_cast<std::size_t>(nID)];
}

void RuralRushAnalysis::StartAnalysis(const std::vector<std::string>& names, const std::vector<DateTime>& mornings,
                                      const std::vector<DateTime>& evenings) {
    stnnames_ = dgInfoIntfc_.GetAllStationNames();
    stns_ = dgInfoIntfc_.GetStationsDic();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The time lists are matched to the names by position; a list that is too short leaves the
        // target Empty.
        const DateTime morning = i < mornings.size() ? mornings[i] : DateTime::Empty();
        const DateTime evening = i < evenings.size() ? evenings[i] : DateTime::Empty();
        RuralRushAnalysisInfo info(funcLibIntfc_.GetStationIDFromName(names[i], stnnames_), morning, evening);
        // A name that the map does not accept is skipped and its trains are not collected again.
        if (!results_.insert(names[i], info)) continue;
        // The entry is looked up again because the trains must go into the map's own copy, not
        // into the local info.
        AnalyzeThisStation(*results_.find(names[i]), names[i]);
    }
}

void RuralRushAnalysis::AnalyzeThisStation(RuralRushAnalysisInfo& info, const std::string& name) {
    const int p = info.nStnID();
    const int n = static_cast<int>(stnnames_.size());
    const TrainInfo& trains = dgInfoIntfc_.GetTrainInfo();
    auto qualifies = [&](const TrainItem& t) {
        return t.TrptType() == TransportationType::PassengerType && t.Type() == 0 && t.IsNormalStop(name);
    };
    // Morning: the trains arriving within 30 minutes before the target.
    std::vector<bool> morningDirections;
    // Down trains run towards higher station indexes. Nothing can arrive at the first station in
    // the down direction or at the last in the up direction, so those cases search one direction
    // only.
    if (p == 0) morningDirections = {false};
    else if (p == n - 1) morningDirections = {true};
    else morningDirections = {true, false};
    for (bool down : morningDirections) {
        for (const auto& t : trains.GetTrains(down)) {
            if (!qualifies(*t)) continue;
            // Start and end follow the station order, not the running direction, so an up train
            // begins its run at its end station. One that begins here brings nobody and is
            // skipped.
            const int begins = down ? t->GetStartStnID(&stnnames_) : t->GetEndStnID(&stnnames_);
            if (begins == p) continue;
            const DateTime arr = dgInfoIntfc_.GetTimeAtThisStation(false, name, *t, stnnames_, stns_);
            if (arr.IsEmpty()) continue;
            // Target minus arrival: 7:45 against 8:00 is a gap of 15 minutes and is kept.
            const TimeSpan gap = funcLibIntfc_.SubtractTimes(info.TargetMorningTime(), arr);
            if (gap >= TimeSpan::Zero() && gap <= kWindow) info.AddMorningTime(down, t->ID(), arr);
        }
    }
    // Afternoon: the trains leaving within 30 minutes after the target.
    std::vector<bool> eveningDirections;
    // The mirror of the morning: only down trains can leave the first station and only up trains
    // the last.
    if (p == 0) eveningDirections = {true};
    else if (p == n - 1) eveningDirections = {false};
    else eveningDirections = {true, false};
    for (bool down : eveningDirections) {
        for (const auto& t : trains.GetTrains(down)) {
            if (!qualifies(*t)) continue;
            // A train whose run ends here takes nobody home, so the far end is compared for each
            // direction.
            const int ends = down ? t->GetEndStnID(&stnnames_) : t->GetStartStnID(&stnnames_);
            if (ends == p) continue;
            const DateTime dpt = dgInfoIntfc_.GetTimeAtThisStation(true, name, *t, stnnames_, stns_);
            if (dpt.IsEmpty()) continue;
            // The operands are swapped against the morning, so that a departure after the target
            // gives the positive gap.
            const TimeSpan gap = funcLibIntfc_.SubtractTimes(dpt, info.TargetEveningTime());
            if (gap >= TimeSpan::Zero() && gap <= kWindow) info.AddEveningTime(down, t->ID(), dpt);
        }
    }
}

std::vector<std::string> RuralRushAnalysis::GetHighSchoolStationNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : results_) names.push_back(name);
    return names;
}

DateTime RuralRushAnalysis::GetTargetMorningTime(const std::string& name) const {
    const auto* r = results_.find(name);
    return r ? r->GetTargetMorningTime() : DateTime::Empty();
}

DateTime RuralRushAnalysis::GetTargetEveningTime(const std::string& name) const {
    const auto* r = results_.find(name);
    return r ? r->GetTargetEveningTime() : DateTime::Empty();
}

// -1 means the station has no result, as opposed to 0 for a station without matching trains. Code
// that adds counts up must clamp it.
int RuralRushAnalysis::GetMorningResultCount(bool bisdown, const std::string& name) const {
    const auto* r = results_.find(name);
    return r ? r->GetMorningResultCount(bisdown) : -1;
}

int RuralRushAnalysis::GetEveningResultCount(bool bisdown, const std::string& name) const {
    const auto* r = results_.find(name);
    return r ? r->GetEveningResultCount(bisdown) : -1;
}

std::string RuralRushAnalysis::GetMorningResultTrainID(bool bisdown, const std::string& name, int nID) const {
    const auto* r = results_.find(name);
    return r ? r->GetMorningResultTrainID(bisdown, nID) : std::string();
}

std::string RuralRushAnalysis::GetEveningResultTrainID(bool bisdown, const std::string& name, int nID) const {
    const auto* r = results_.find(name);
    return r ? r->GetEveningResultTrainID(bisdown, nID) : std::string();
}

DateTime RuralRushAnalysis::GetMorningResultTime(bool bisdown, const std::string& name, int nID) const {
    const auto* r = results_.find(name);
    return r ? r->GetMorningResultTime(bisdown, nID) : DateTime::Empty();
}

DateTime RuralRushAnalysis::GetEveningResultTime(bool bisdown, const std::string& name, int nID) const {
    const auto* r = results_.find(name);
    return r ? r->GetEveningResultTime(bisdown, nID) : DateTime::Empty();
}

int RuralRushAnalysis::GetStationID(const std::string& name) const {
    const auto* r = results_.find(name);
    return r ? r->nStnID() : -1;
}

// The mean weight of the trains: 1.0 for a gap up to 10 minutes, 0.7 up to 20, else 0.5. Gaps of
// 5, 15 and 25 minutes give 2.2 / 3, about 0.73. Being a mean, it does not grow with the number of
// trains: adding a 25-minute gap to a single 5-minute one lowers 1.0 to 0.75.
float RuralRushAnalysis::GetScore(bool bmorning, bool bisdown, const std::string& strName) const {
    const auto* r = results_.find(strName);
    if (!r) return 0.0f;
    const int n = bmorning ? r->GetMorningResultCount(bisdown) : r->GetEveningResultCount(bisdown);
    // Without trains there is no mean; returning here avoids dividing by zero.
    if (n == 0) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const TimeSpan gap =
            bmorning ? funcLibIntfc_.SubtractTimes(r->GetTargetMorningTime(), r->GetMorningResultTime(bisdown, i))
                     : funcLibIntfc_.SubtractTimes(r->GetEveningResultTime(bisdown, i), r->GetTargetEveningTime());
        if (gap <= TimeSpan(0, 10, 0)) sum += 1.0f;
        else if (gap <= TimeSpan(0, 20, 0)) sum += 0.7f;
        else sum += 0.5f;
    }
    return sum / static_cast<float>(n);
}

// Averages the four scores of a station, then the stations. A direction without trains counts as
// 0, so a first station scoring 1.0 for morning up and evening down contributes 2.0 / 4 = 0.5.
float RuralRushAnalysis::GetFinalScore() const {
    if (results_.size() == 0) return 0.0f;
    float sum = 0.0f;
    for (const auto& [name, info] : results_) {
        sum += (GetScore(true, true, name) + GetScore(true, false, name) + GetScore(false, true, name) +
                GetScore(false, false, name)) /
               4.0f;
    }
    return sum / static_cast<float>(results_.size());
}

}  // namespace velmarik
