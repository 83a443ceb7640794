/*
 * Rates the trains of each kind from 1 upwards by the share of stations they stop at and by their
 * end-to-end speed. StartAnalysis builds one SpecialRunAuditInfo per kind and feeds it the down
 * trains, then the up trains; each train is reduced to a SpecialRunAuditItem. Ratios and speeds
 * are worked out from those items on request and not stored. Lookups go from kind to train ID, and
 * a missing kind or train gives -1, an empty time or no value. StartAnalysis has to come first,
 * since before it there is no kind to find.
 */
#include "runaudit/analyses/specialrunaudit.h"

#include <algorithm>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/externalfunclib.h"

namespace velmarik {

// ---- SpecialRunAuditItem ----

int SpecialRunAuditItem::GetAllStopCount() const {
    // Length of the all-stops stretch in stations, both ends included: ends at route positions 2
    // and 6 give 6 - 2 + 1 = 5. Without a stretch, or with an end that is not on the route, it is
    // 0 and GetStopRatio leaves nothing out.
    if (!allstopnames_ || allstopnames_->size() < 2) return 0;
    const auto first = std::find(stnNames_.begin(), stnNames_.end(), (*allstopnames_)[0]);
    if (first == stnNames_.end()) return 0;
    // Searching on from the first end keeps the difference from going negative.
    const auto last = std::find(first, stnNames_.end(), (*allstopnames_)[1]);
    if (last == stnNames_.end()) return 0;
    return static_cast<int>(last - first) + 1;
}

// The stretch is taken off both the stops and the route, as the train stops at each of its
// stations: 15 stops on a route of 25 with a stretch of 5 give (15 - 5) / (25 - 5) = 0.5.
float SpecialRunAuditItem::GetStopRatio() const {
    const int a = GetAllStopCount();
    const int n = static_cast<int>(stnNames_.size());
    return static_cast<float>(stopcount_ - a) / static_cast<float>(n - a);
}

// ---- SpecialRunAuditInfo ----

SpecialRunAuditInfo::SpecialRunAuditInfo(int type, const ChartCoreInterface& dgInfoIntfc,
                                         const ExternalFuncLib& externalFuncLib)
    : type_(type), tripRoute_(dgInfoIntfc), dgInfoIntfc_(dgInfoIntfc), externalFuncLib_(externalFuncLib),
      allStationNames_(dgInfoIntfc.GetAllStationNames()), allStations_(dgInfoIntfc.GetStationsDic()) {}

void SpecialRunAuditInfo::AnalyzeThisTrain(const TrainItem& item) {
    const int stopcount = CalculateStopCount(item);
    auto allstops = CalculateAllStopsSection(item);
    const std::string& start = item.GetStartStopStationsInfo().StartStnName();
    const std::string& end = item.GetStartStopStationsInfo().EndStnName();
    // Start and end follow the order of the diagram for both directions, so a down train departs
    // from start, while an up train departs from end and arrives at start.
    const DateTime dpt = item.GetTime(true, item.IsDown() ? start : end);
    const DateTime arr = item.GetTime(false, item.IsDown() ? end : start);
    const LineList& lines = dgInfoIntfc_.GetLineInfoList();
    // Taken at start and end whatever the direction, so the sign of the trip distance does not
    // depend on which way the train runs.
    const float dptdis = externalFuncLib_.GetThisStationDistance(start, lines, allStations_);
    const float arrdis = externalFuncLib_.GetThisStationDistance(end, lines, allStations_);
    // Set for this train again, so that the route passed on does not rely on
    // CalculateAllStopsSection having left it there.
    tripRoute_.Initialize(start, end);
    analysisitems_.emplace_back(item.ID(), start, end, tripRoute_.GetRouteStationNames(), stopcount,
                                std::move(allstops), dpt, arr, dptdis, arrdis);
}

// Goes through the stations of the whole diagram and not just the route, and asks IsNormalStop
// alone.
int SpecialRunAuditInfo::CalculateStopCount(const TrainItem& item) const {
    int n = 0;
    for (const std::string& name : allStationNames_) n += item.IsNormalStop(name) ? 1 : 0;
    return n;
}

// Finds the first stretch of at least four stops in a row and returns the names of its two ends.
// On a route of 15 with stops at positions 2 to 6 and none at 7, start becomes 2 because 2, 3, 4
// and 5 are stops, and position 7 sets end to 6. Not const, because it sets the shared tripRoute_.
std::optional<std::vector<std::string>> SpecialRunAuditInfo::CalculateAllStopsSection(const TrainItem& item) {
    tripRoute_.Initialize(item.GetStartStopStationsInfo().StartStnName(), item.GetStartStopStationsInfo().EndStnName());
    const std::vector<std::string>& r = tripRoute_.GetRouteStationNames();
    if (r.empty()) return std::nullopt;
    int start = -1;
    int end = -1;
    const int n = static_cast<int>(r.size());
    auto stops = [&](int i) { return item.IsNormalStop(r[static_cast<std::size_t>(i)]); };
    // The bound keeps i + 3 inside the route; with four stations or fewer the loop does not run
    // and there is no stretch.
    for (int i = 0; i < n - 4; ++i) {
        if (start >= 0) {
            if (!stops(i)) {
                end = i - 1;
                break;
            }
        } else if (stops(i) && stops(i + 1) && stops(i + 2) && stops(i + 3)) {
            start = i;
        }
    }
    if (start < 0 || end < 0) return std::nullopt;
    return std::vector<std::string>{r[static_cast<std::size_t>(start)], r[static_cast<std::size_t>(end)]};
}

// The pointer leads into analysisitems_, so it holds only until the next train is added. With a
// repeated ID the first train wins.
const SpecialRunAuditItem* SpecialRunAuditInfo::Find(const std::string& id) const {
    for (const auto& item : analysisitems_)
        if (item.strTrnID() == id) return &item;
    return nullptr;
}

std::vector<std::string> SpecialRunAuditInfo::GetTrainIDs() const {
    std::vector<std::string> ids;
    for (const auto& item : analysisitems_) ids.push_back(item.strTrnID());
    return ids;
}

// -1 cannot be a real count, so a caller can tell an unknown train from one without stops.
int SpecialRunAuditInfo::GetStopCount(const std::string& id) const {
    const auto* item = Find(id);
    return item ? item->nStopCount() : -1;
}

int SpecialRunAuditInfo::GetAllStopCount(const std::string& id) const {
    const auto* item = Find(id);
    return item ? item->GetAllStopCount() : -1;
}

float SpecialRunAuditInfo::GetStopRatio(const std::string& id) const {
    const auto* item = Find(id);
    return item ? item->GetStopRatio() : -1.0f;
}

float SpecialRunAuditInfo::GetTripDistance(const std::string& id) const {
    const auto* item = Find(id);
    return item ? item->GetTripDistance() : -1.0f;
}

DateTime SpecialRunAuditInfo::GetDepartureTime(const std::string& id) const {
    const auto* item = Find(id);
    return item ? item->DptTime() : DateTime::Empty();
}

DateTime SpecialRunAuditInfo::GetArrivalTime(const std::string& id) const {
    const auto* item = Find(id);
    return item ? item->ArrTime() : DateTime::Empty();
}

float SpecialRunAuditInfo::TrainSpeed(const SpecialRunAuditItem& item) const {
    const TimeSpan t = funcLibIntfc_.SubtractTimes(item.ArrTime(), item.DptTime());
    // Worked out in double and rounded once, so that a speed on a band's bound (2.5 km in 150 s)
    // is the bound itself and not a hair above it.
    return static_cast<float>(static_cast<double>(item.GetTripDistance()) / t.TotalSeconds() * 3600.0);
}

float SpecialRunAuditInfo::GetTrainSpeed(const std::string& id) const {
    const auto* item = Find(id);
    return item ? TrainSpeed(*item) : -1.0f;
}

// Each train weighs the same, however long its route is.
float SpecialRunAuditInfo::GetMeanStopRatio() const {
    float sum = 0.0f;
    for (const auto& item : analysisitems_) sum += item.GetStopRatio();
    return sum / static_cast<float>(analysisitems_.size());
}

// The mean of the trains' speeds, not total distance over total time: 40 and 60 km/h give 50,
// whichever train ran farther.
float SpecialRunAuditInfo::GetMeanTrainSpeed() const {
    float sum = 0.0f;
    for (const auto& item : analysisitems_) sum += TrainSpeed(item);
    return sum / static_cast<float>(analysisitems_.size());
}

// ---- SpecialRunAudit ----

void SpecialRunAudit::StartAnalysis() {
    // Cleared first, so that a repeated run does not add to the old results.
    results_.clear();
    const int kinds = dgInfoIntfc_.dgSetting().GetTrainTypeCount();
    // Kind 0 is never analysed; when it is the only one, the results stay empty.
    if (kinds <= 1) return;
    const TrainInfo& trains = dgInfoIntfc_.GetTrainInfo();
    for (int k = 1; k < kinds; ++k) {
        SpecialRunAuditInfo info(k, dgInfoIntfc_, externalFuncLib_);
        for (bool down : {true, false})
            for (const auto& t : trains.GetTrains(down))
                if (t->Type() == k) info.AnalyzeThisTrain(*t);
        // Added even when no train has this kind, so that kind k stays at position k - 1, where
        // GetResult looks for it.
        results_.push_back(std::move(info));
    }
}

// Kinds count from 1 and positions from 0. The pointer is good until the next StartAnalysis, which
// clears the results.
const SpecialRunAuditInfo* SpecialRunAudit::GetResult(int nType) const {
    if (nType < 1 || nType > static_cast<int>(results_.size())) return nullptr;
    return &results_[static_cast<std::size_t>(nType - 1)];
}

// Counts trains over the analysed kinds, unlike GetResultCount, which counts the kinds.
int SpecialRunAudit::GetTotalResultCount() const {
    int n = 0;
    for (const auto& r : results_) n += r.GetTrainIDCount();
    return n;
}

// No value means that the kind has no entry; an empty list means that it has one but no trains.
std::optional<std::vector<std::string>> SpecialRunAudit::GetTrainIDs(int nType) const {
    const auto* r = GetResult(nType);
    if (!r) return std::nullopt;
    return r->GetTrainIDs();
}

int SpecialRunAudit::GetTrainIDCount(int nType) const {
    const auto* r = GetResult(nType);
    return r ? r->GetTrainIDCount() : -1;
}

bool SpecialRunAudit::Contains(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r && r->Contains(id);
}

int SpecialRunAudit::GetStopCount(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetStopCount(id) : -1;
}

int SpecialRunAudit::GetAllStopCount(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetAllStopCount(id) : -1;
}

float SpecialRunAudit::GetStopRatio(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetStopRatio(id) : -1.0f;
}

float SpecialRunAudit::GetTripDistance(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetTripDistance(id) : -1.0f;
}

float SpecialRunAudit::GetTrainSpeed(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetTrainSpeed(id) : -1.0f;
}

DateTime SpecialRunAudit::GetDepartureTime(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetDepartureTime(id) : DateTime::Empty();
}

DateTime SpecialRunAudit::GetArrivalTime(int nType, const std::string& id) const {
    const auto* r = GetResult(nType);
    return r ? r->GetArrivalTime(id) : DateTime::Empty();
}

float SpecialRunAudit::GetMeanStopRatio(int nType) const {
    const auto* r = GetResult(nType);
    return r ? r->GetMeanStopRatio() : -1.0f;
}

float SpecialRunAudit::GetMeanTrainSpeed(int nType) const {
    const auto* r = GetResult(nType);
    return r ? r->GetMeanTrainSpeed() : -1.0f;
}

float SpecialRunAudit::GetScoreOfStopRatio(float ratio) {
    const double r = ratio;
    if (r > 0.75) return 0.0f;
    if (r >= 0.70) return 0.1f;
    if (r >= 0.65) return 0.2f;
    if (r >= 0.60) return 0.3f;
    if (r >= 0.55) return 0.4f;
    if (r >= 0.50) return 0.5f;
    if (r >= 0.45) return 0.6f;
    if (r >= 0.40) return 0.7f;
    if (r >= 0.35) return 0.8f;
    if (r >= 0.30) return 0.9f;
    return 1.0f;
}

// Faster scores higher, and each upper bound belongs to its own band: 60 km/h scores 0.6 and
// anything just above it 0.7. Above 65 the steps shrink from 0.1 to 0.05.
float SpecialRunAudit::GetScoreOfTrainSpeed(float speed) {
    const double v = speed;
    if (v <= 40) return 0.0f;
    if (v <= 42) return 0.1f;
    if (v <= 45) return 0.2f;
    if (v <= 47) return 0.3f;
    if (v <= 50) return 0.4f;
    if (v <= 55) return 0.5f;
    if (v <= 60) return 0.6f;
    if (v <= 65) return 0.7f;
    if (v <= 70) return 0.75f;
    if (v <= 80) return 0.8f;
    if (v <= 90) return 0.85f;
    if (v <= 100) return 0.9f;
    if (v <= 110) return 0.95f;
    return 1.0f;
}

}  // namespace velmarik
