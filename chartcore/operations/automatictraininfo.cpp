/*
 * Keeps the legs a train kind runs in each direction, edits them, and follows them from stop to
 * stop to find a next stop, test a route or add up its time. AutomaticTrainInfo picks the kind by
 * direction and type name and passes the leg work to AutomaticTrainItem, which holds its legs in
 * insertion order. Legs and track stretches store station names; they become indexes at each call,
 * against the station list the caller passes, so results depend on that list. Chains are followed
 * through a LegTable built anew for each call, so an edit shows in the next query.
 */
#include "chartcore/operations/automatictraininfo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "chartcore/model/trainitem.h"
#include "chartcore/operations/automatictrainlegs.h"

namespace velmarik {

using autotrain::LegTable;

// ---- AutomaticTrainItem ----

void AutomaticTrainItem::CopyAllItems(const AutomaticTrainItem& other) {
    // Only the type and the legs are copied; the library helper funcLibIntfc_ is left as it is.
    if (&other == this) return;
    strType_ = other.strType_;
    autotimes_ = other.autotimes_;
}

// A leg that already exists gets its times changed in place and so keeps its position in the map.
// That position matters, because the searches by station take the first match.
void AutomaticTrainItem::AddThisTrainItem(const std::string& startstn, const std::string& endstn, TimeSpan reqtime,
                                          TimeSpan stptime) {
    const std::string key = MakeKey(startstn, endstn);
    if (AutomaticTimeItem* leg = autotimes_.find(key)) {
        leg->SetReqTime(reqtime);
        leg->SetStpTime(stptime);
        return;
    }
    autotimes_.insert(key, AutomaticTimeItem(startstn, endstn, reqtime, stptime));
}

// The item is stored under the key as given, without comparing it with the item's station names.
// DeleteThisTimeItem and AddThisTrainItem look legs up by MakeKey, so the key should be the one
// MakeKey gives for those names.
void AutomaticTrainItem::ModifyThisTimeItem(const std::string& key, const AutomaticTimeItem& item) {
    autotimes_.insert_or_assign(key, item);
}

void AutomaticTrainItem::DeleteThisTimeItem(const std::string& startstn, const std::string& endstn) {
    autotimes_.erase(MakeKey(startstn, endstn));
}

// Both ends must be on the line for a leg to go; a leg that starts or ends elsewhere stays.
void AutomaticTrainItem::ClearAllTimeInfoForThisLine(const std::vector<std::string>& stnnames) {
    const std::unordered_set<std::string> line(stnnames.begin(), stnnames.end());
    // The keys are gathered first so that the map is not changed while it is being iterated.
    std::vector<std::string> gone;
    for (const auto& [key, leg] : autotimes_)
        if (line.contains(leg.StartStnName()) && line.contains(leg.EndStnName())) gone.push_back(key);
    for (const std::string& key : gone) autotimes_.erase(key);
}

// The stop time belongs to the leg that ends at the station, and only the first such leg in
// insertion order is changed. Nothing happens when no leg ends there.
void AutomaticTrainItem::SetStpTime(const std::string& stnname, TimeSpan stptime) {
    for (auto& entry : autotimes_) {
        if (entry.second.EndStnName() == stnname) {
            entry.second.SetStpTime(stptime);
            return;
        }
    }
}

// Only running times are carried over: with A-B at 3 minutes and B-C at 4, a passage from A to C
// leaves A-C at 7 minutes with a zero stop, and the stop at B is gone. If no leg lies within the
// span, the new leg gets a zero running time.
void AutomaticTrainItem::SetPassage(const std::string& startstn, const std::string& endstn,
                                    const std::vector<std::string>& stnnames) {
    const int s = funcLibIntfc_.GetStationIDFromName(startstn, stnnames);
    // The end station is searched from the back, so a name that occurs twice gives its last
    // position. In the list A, B, C, A the end A is found at index 3 (4 - 1), and the span covers
    // the whole loop.
    const auto last = std::find(stnnames.rbegin(), stnnames.rend(), endstn);
    if (s < 0 || last == stnnames.rend()) return;
    const int e = static_cast<int>(stnnames.rend() - last) - 1;
    // In the up direction the start has the higher index, so the bounds are ordered before the
    // span is cut out.
    const int lo = std::min(s, e), hi = std::max(s, e);
    const std::unordered_set<std::string> span(stnnames.begin() + lo, stnnames.begin() + hi + 1);
    TimeSpan total;
    std::vector<std::string> gone;
    for (const auto& [key, leg] : autotimes_) {
        if (span.contains(leg.StartStnName()) && span.contains(leg.EndStnName())) {
            total += leg.ReqTime();
            gone.push_back(key);
        }
    }
    // The old legs must go before the new one is added: a start-end leg may already be among them,
    // and erasing afterwards would remove the merged leg under the same key.
    for (const std::string& key : gone) autotimes_.erase(key);
    AddThisTrainItem(startstn, endstn, total, TimeSpan::Zero());
}

std::string AutomaticTrainItem::GetNextStop(bool bIsDown, const std::string& stnname,
                                            const std::vector<std::string>& stnnames) const {
    const LegTable legs(*this, stnnames);
    const int next = legs.NextStop(bIsDown, legs.IndexOf(stnname));
    return next < 0 ? std::string() : stnnames[static_cast<std::size_t>(next)];
}

// With several legs from one station, insertion order decides. The result points into autotimes_
// and must not be kept across changes to the legs.
const AutomaticTimeItem* AutomaticTrainItem::GetAutomaticTimeItem(const std::string& stnname,
                                                                  const std::vector<std::string>& stnnames) const {
    for (const auto& entry : autotimes_) {
        const AutomaticTimeItem& leg = entry.second;
        if (leg.StartStnName() == stnname && funcLibIntfc_.GetStationIDFromName(leg.EndStnName(), stnnames) >= 0)
            return &leg;
    }
    return nullptr;
}

// Zero is returned both for an index outside the list and for a station where no leg begins, so it
// cannot be told from a leg whose running time is zero.
TimeSpan AutomaticTrainItem::GetReqTime(bool, int index, const std::vector<std::string>& stnnames,
                                        const StationMap&) const {
    if (index < 0 || index >= static_cast<int>(stnnames.size())) return TimeSpan::Zero();
    const AutomaticTimeItem* leg = GetAutomaticTimeItem(stnnames[static_cast<std::size_t>(index)], stnnames);
    return leg ? leg->ReqTime() : TimeSpan::Zero();
}

// This reads the leg that begins at the index, so the time is the stop at that leg's end, not at
// the indexed station. SetStpTime, by contrast, finds its leg by the end station.
TimeSpan AutomaticTrainItem::GetStpTime(int index, const std::vector<std::string>& stnnames) const {
    if (index < 0 || index >= static_cast<int>(stnnames.size())) return TimeSpan::Zero();
    const AutomaticTimeItem* leg = GetAutomaticTimeItem(stnnames[static_cast<std::size_t>(index)], stnnames);
    return leg ? leg->StpTime() : TimeSpan::Zero();
}

// The chain has to stop exactly at the end index; passing over it is not enough. With legs 0 to 2
// and 2 to 5 and none from 5, the route 0 to 5 is valid and 0 to 3 is not.
bool AutomaticTrainItem::IsValidTimeInfo(bool bIsDown, int nStartIndex, int nEndIndex,
                                         const std::vector<std::string>& stnnames) const {
    const int size = static_cast<int>(stnnames.size());
    if (nStartIndex < 0 || nStartIndex >= size || nEndIndex < 0 || nEndIndex >= size) return false;
    const LegTable legs(*this, stnnames);
    std::vector<bool> visited(stnnames.size(), false);
    int current = nStartIndex;
    // Each further round marks a station not visited before, so the loop ends after at most as
    // many rounds as there are stations.
    while (true) {
        visited[static_cast<std::size_t>(current)] = true;
        const int next = legs.NextStop(bIsDown, current);
        if (next < 0 || next == current) return false;
        // Arrival is tested before the visited check, so a circular route whose start and end
        // index are equal can still be valid.
        if (next == nEndIndex) return true;
        // A chain that comes back to a station it has left never gets anywhere.
        if (visited[static_cast<std::size_t>(next)]) return false;
        current = next;
    }
}

// Adds running and stop time of each leg, including the stop at the end of the last one. A chain
// that breaks off or loops gives the sum so far, so a nonzero result does not prove that j was
// reached; IsValidTimeInfo answers that.
TimeSpan AutomaticTrainItem::GetRequiredTimeBetweenTheseStations(int i, int j, const std::vector<std::string>& stnnames,
                                                                 const StationMap&) const {
    const int size = static_cast<int>(stnnames.size());
    if (i < 0 || i >= size) return TimeSpan::Zero();
    // Equal indexes are walked in the up direction.
    const bool down = i < j;
    const LegTable legs(*this, stnnames);
    std::vector<bool> visited(stnnames.size(), false);
    TimeSpan total;
    int current = i;
    while (!visited[static_cast<std::size_t>(current)]) {
        visited[static_cast<std::size_t>(current)] = true;
        const int next = legs.NextStop(down, current);
        if (next < 0 || next == current) break;
        if (const AutomaticTimeItem* leg = legs.LegAt(current)) total += leg->ReqTime() + leg->StpTime();
        // A leg that passes over j is counted in full. From 0 to 2, with leg 0 to 1 (3 minutes,
        // stop 1) and leg 1 to 3 (5 minutes, no stop), the total is 9 minutes.
        if (down ? next >= j : next <= j) break;
        current = next;
        // j is not range-checked, so this also ends a down walk at the last station when j lies
        // beyond the list.
        if (current == size - 1) break;
    }
    return total;
}

// ---- AutomaticTrainInfo: settings ----

void AutomaticTrainInfo::Clear() {
    downitems_.clear();
    upitems_.clear();
    trackitems_.clear();
    stationitems_.clear();
}

// The station settings for waiting and crossing are dropped together with the tracks; the train
// kinds and their legs stay.
void AutomaticTrainInfo::ClearAllTrackItems() {
    trackitems_.clear();
    stationitems_.clear();
}

// The kinds themselves remain in both lists, each without legs.
void AutomaticTrainInfo::ClearAllTimeInfo() {
    for (AutomaticTrainItem& item : downitems_) item.ClearAllTimeInfo();
    for (AutomaticTrainItem& item : upitems_) item.ClearAllTimeInfo();
}

void AutomaticTrainInfo::CopyAllItems(const AutomaticTrainInfo& other) {
    if (&other == this) return;
    downitems_ = other.downitems_;
    upitems_ = other.upitems_;
    trackitems_ = other.trackitems_;
    stationitems_ = other.stationitems_;
}

// No check for an item of the same type is made here. GetAutoTrainItem returns the first match, so
// a second item of one type is not reached through it.
void AutomaticTrainInfo::AddThisTrainItem(bool bIsDown, const AutomaticTrainItem& item) {
    GetTrainItems(bIsDown).push_back(item);
}

void AutomaticTrainInfo::AddThisTrainItem(bool bIsDown, const std::string& traintype, const std::string& startstn,
                                          const std::string& endstn, TimeSpan reqtime, TimeSpan stptime) {
    AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype);
    if (!kind) {
        GetTrainItems(bIsDown).emplace_back(traintype);
        // The pointer is taken after the append, which may move the whole vector; pointers
        // obtained earlier from GetAutoTrainItem can dangle from then on.
        kind = &GetTrainItems(bIsDown).back();
    }
    kind->AddThisTrainItem(startstn, endstn, reqtime, stptime);
}

void AutomaticTrainInfo::DeleteThisTimeItem(bool bIsDown, const std::string& traintype, const std::string& startstn,
                                            const std::string& endstn) {
    if (AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype)) kind->DeleteThisTimeItem(startstn, endstn);
}

// Both stations are checked before the kind is looked up; an unknown station or kind leaves the
// settings unchanged without notice.
void AutomaticTrainInfo::SetPassage(bool bIsDown, const std::string& traintype, const std::string& startstn,
                                    const std::string& endstn, const std::vector<std::string>& stnnames) {
    if (funcLibIntfc_.GetStationIDFromName(startstn, stnnames) < 0 ||
        funcLibIntfc_.GetStationIDFromName(endstn, stnnames) < 0)
        return;
    if (AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype)) kind->SetPassage(startstn, endstn, stnnames);
}

// Kinds whose type is not in the list lose their legs in both directions, so an empty list, or one
// of null pointers alone, clears everything.
void AutomaticTrainInfo::CleanupUnnecessaryItems(const std::vector<TrainTypeSetting*>& kinds) {
    std::unordered_set<std::string> names;
    for (const TrainTypeSetting* k : kinds)
        if (k) names.insert(k->Type());
    const auto gone = [&](const AutomaticTrainItem& item) { return !names.contains(item.Type()); };
    std::erase_if(downitems_, gone);
    std::erase_if(upitems_, gone);
}

void AutomaticTrainInfo::CleanupUnnecessaryItems(const std::vector<TrainTypeSetting>& kinds) {
    std::unordered_set<std::string> names;
    for (const TrainTypeSetting& k : kinds) names.insert(k.Type());
    const auto gone = [&](const AutomaticTrainItem& item) { return !names.contains(item.Type()); };
    std::erase_if(downitems_, gone);
    std::erase_if(upitems_, gone);
}

// The pointer refers to an element of the direction's vector, so adding or cleaning up kinds can
// invalidate it.
AutomaticTrainItem* AutomaticTrainInfo::GetAutoTrainItem(bool bIsDown, const std::string& traintype) {
    for (AutomaticTrainItem& item : GetTrainItems(bIsDown))
        if (item.Type() == traintype) return &item;
    return nullptr;
}

const AutomaticTrainItem* AutomaticTrainInfo::GetAutoTrainItem(bool bIsDown, const std::string& traintype) const {
    for (const AutomaticTrainItem& item : GetTrainItems(bIsDown))
        if (item.Type() == traintype) return &item;
    return nullptr;
}

// A station without a setting counts as one where trains cannot wait; the exchange query below
// treats it the same way.
bool AutomaticTrainInfo::GetIsSidingPossible(const std::string& stnname) const {
    const AutomaticStationItem* s = stationitems_.find(stnname);
    return s && s->IsSidingPossible();
}

bool AutomaticTrainInfo::GetIsExchangePossible(const std::string& stnname) const {
    const AutomaticStationItem* s = stationitems_.find(stnname);
    return s && s->IsExchangePossible();
}

// Expects i <= j. One track item must cover the whole stretch: with an item from 2 to 5, the
// stretch 3 to 4 takes its track count, while 4 to 6 matches nothing and gives false, even if a
// second item continues from 5. The first covering item decides.
bool AutomaticTrainInfo::IsSingleTrack(int i, int j, const std::vector<std::string>& stnnames) const {
    for (const AutomaticTrackItem& t : trackitems_) {
        const int s = funcLibIntfc_.GetStationIDFromName(t.StartStnName(), stnnames);
        const int e = funcLibIntfc_.GetStationIDFromName(t.EndStnName(), stnnames);
        // A station missing from the list has a negative index, which would pass the s <= i test
        // below and let a foreign item claim the stretch.
        if (s < 0 || e < 0) continue;
        if (s <= i && e >= j) return t.TrackCount() == 1;
    }
    return false;
}

// Both ends belong to a stretch, so a station where two meet takes the one listed first: with 0 to
// 3 single before 3 to 6 double, station 3 counts as single track.
bool AutomaticTrainInfo::IsSingleTrack(int i, const std::vector<std::string>& stnnames) const {
    for (const AutomaticTrackItem& t : trackitems_) {
        const int s = funcLibIntfc_.GetStationIDFromName(t.StartStnName(), stnnames);
        const int e = funcLibIntfc_.GetStationIDFromName(t.EndStnName(), stnnames);
        if (s < 0 || e < 0) continue;
        if (s <= i && i <= e) return t.TrackCount() == 1;
    }
    return false;
}

bool AutomaticTrainInfo::IsDoubleTrack(int i, int j, const std::vector<std::string>& stnnames) const {
    for (const AutomaticTrackItem& t : trackitems_) {
        const int s = funcLibIntfc_.GetStationIDFromName(t.StartStnName(), stnnames);
        const int e = funcLibIntfc_.GetStationIDFromName(t.EndStnName(), stnnames);
        if (s < 0 || e < 0) continue;
        if (s <= i && e >= j) return false;
    }
    return true;
}

// A kind with no entry in this direction has no valid route.
bool AutomaticTrainInfo::IsValidTimeInfo(bool bIsDown, const std::string& traintype, int nStartIndex, int nEndIndex,
                                         const std::vector<std::string>& stnnames) const {
    const AutomaticTrainItem* kind = GetAutoTrainItem(bIsDown, traintype);
    return kind && kind->IsValidTimeInfo(bIsDown, nStartIndex, nEndIndex, stnnames);
}

bool AutomaticTrainInfo::AddAutomaticTrain(bool, const LineList&) const { return false; }

// An index out of range or a null line gives an empty list. A branch from J to K with its own
// stations X and Y gives J, X, Y, K; if both junctions are the same station, its name appears
// twice, the case SetPassage meets by searching for the end from the back.
std::vector<std::string> AutomaticTrainInfo::GetLineStationNames(const LineList& lines, int nLineID) {
    std::vector<std::string> names;
    if (nLineID < 0 || nLineID >= static_cast<int>(lines.size()) || !lines[static_cast<std::size_t>(nLineID)])
        return names;
    const LineInfo& line = *lines[static_cast<std::size_t>(nLineID)];
    if (nLineID > 0 && !line.StartStnName().empty()) names.push_back(line.StartStnName());
    const auto& own = line.GetStationInfo().GetStationNames();
    names.insert(names.end(), own.begin(), own.end());
    if (nLineID > 0 && !line.EndStnName().empty()) names.push_back(line.EndStnName());
    return names;
}

}  // namespace velmarik
