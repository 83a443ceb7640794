/*
 * Keeps the rosters that car sets work through, where a roster is an ordered list of run ids under
 * a number. A link between two runs goes through a station and time test, then through an ordering
 * step that decides which run comes first, and then the lists are cut and joined around the pair.
 * Removing a link cuts a roster in two, and the two clean-up passes are built on that cut. The
 * rosters sit in a vector, and a dictionary maps a run id to a position in it, so code that adds
 * or erases rosters must rebuild the dictionary before the next lookup by id.
 */
#include "chartcore/operations/carmanagementinfo.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "chartcore/model/trainitem.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

// Shown when both runs are already in one roster but the later one does not directly follow the
// earlier one.
constexpr const char* kSameRosterMessage = "同じ車両運用に含まれている列車は接続できません";

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so the three bytes E3 81 82 of
    // one kana count as one character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The byte length of the last character of a non-empty UTF-8 text.
std::size_t LastCharBytes(const std::string& s) {
    std::size_t at = s.size();
    // Steps back over continuation bytes to the lead byte: a final "]" gives 1, a final kana gives
    // 3. An empty text gives 0.
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) break;
    }
    return s.size() - at;
}

// Searches the down trains, then the up trains. The result is a borrowed pointer, or null when no
// train has the id; the clean-up passes that null on to IsConnected.
const TrainItem* FindTrainInEitherDirection(const TrainInfo& trains, const std::string& id) {
    for (bool down : {true, false}) {
        for (const auto& t : trains.GetTrains(down))
            if (t && t->ID() == id) return t.get();
    }
    return nullptr;
}

// Times from midnight up to two o'clock belong to the following operating day.
DateTime ToOperatingDay(DateTime t) {
    const DateTime midnight = DateTime::ReferenceDay();
    const DateTime two = DateTime::OnReferenceDay(2, 0, 0);
    // The range is half open: 0:00 moves to the next day, 2:00 stays. An arrival at 23:50 thus
    // comes before a departure at 0:10, which would otherwise sort almost a day earlier.
    if (t >= midnight && t < two) return t.AddDays(1);
    return t;
}

}  // namespace

// ---- CarManagementItem ----

std::string CarManagementItem::GetNextTrainID(const std::string& id) const {
    const auto it = std::find(trainids_.begin(), trainids_.end(), id);
    // An unknown id and the last run of the roster both give an empty text, so a caller cannot
    // tell the two apart.
    if (it == trainids_.end() || it + 1 == trainids_.end()) return {};
    return *(it + 1);
}

std::string CarManagementItem::GetPreviousTrainID(const std::string& id) const {
    const auto it = std::find(trainids_.begin(), trainids_.end(), id);
    if (it == trainids_.end() || it == trainids_.begin()) return {};
    return *(it - 1);
}

void CarManagementItem::CopyAllInfo(const CarManagementItem& other) {
    // The runs are appended, not replaced: a roster with A that copies one with B, C ends up with
    // A, B, C. A true copy therefore needs an empty target, as CarManagementInfo::CopyAllInfo
    // provides.
    const std::vector<std::string> runs = other.trainids_;  // the other may be this very roster
    trainids_.insert(trainids_.end(), runs.begin(), runs.end());
    strCarMgmtNumber_ = other.strCarMgmtNumber_;
}

// ---- CarManagementInfo: consist ends and the connection test ----

std::string CarManagementInfo::GetStartStnName(const TrainItem* train, int nCarIndex,
                                               const TrainSplitMergeInfo& splitmerge) const {
    if (!train) return {};
    // A negative car index means the whole train; from 0 on it picks one car set of a split or
    // merged train.
    if (nCarIndex < 0) return train->GetStartStopStationsInfo().StartStnName();
    // For an up train the two ends of the car set are swapped, so the result is the end that comes
    // first in down order. That is where an up run arrives, not where it departs.
    return train->IsDown() ? splitmerge.GetStartStnName(train->ID(), nCarIndex)
                           : splitmerge.GetEndStnName(train->ID(), nCarIndex);
}

std::string CarManagementInfo::GetEndStnName(const TrainItem* train, int nCarIndex,
                                             const TrainSplitMergeInfo& splitmerge) const {
    if (!train) return {};
    if (nCarIndex < 0) return train->GetStartStopStationsInfo().EndStnName();
    return train->IsDown() ? splitmerge.GetEndStnName(train->ID(), nCarIndex)
                           : splitmerge.GetStartStnName(train->ID(), nCarIndex);
}

CarTurnConnectionType CarManagementInfo::IsConnected(const TrainItem* t1, const TrainItem* t2, int nCarIndex1,
                                                     int nCarIndex2, const TrainSplitMergeInfo& splitmerge) const {
    // A missing train counts as not in time. CleanupUnnecessaryInfo relies on this to cut links to
    // trains that can no longer be found.
    if (!t1 || !t2) return CarTurnConnectionType::NotInTime;
    if (t1 == t2) return CarTurnConnectionType::SameTrain;

    struct Ends {
        std::string first, last;  // in down order; blank where the train runs through
    };
    const auto ends = [&](const TrainItem& t, int k) {
        Ends e{GetStartStnName(&t, k, splitmerge), GetEndStnName(&t, k, splitmerge)};
        // Only whole trains lose an end here. An up train begins at the last station in down
        // order, so its two flags apply the other way round. A blank end can match no station
        // below and yields an empty time.
        if (k < 0) {
            if (t.IsDown() ? t.ToOther_Begin() : t.ToOther_End()) e.first.clear();
            if (t.IsDown() ? t.ToOther_End() : t.ToOther_Begin()) e.last.clear();
        }
        return e;
    };
    const Ends e1 = ends(*t1, nCarIndex1);
    const Ends e2 = ends(*t2, nCarIndex2);

    if (t1->IsDown() != t2->IsDown()) {
        // Trains in opposite directions meet where one turns back, so the same end must agree:
        // down A to B and up B to A share first A and last B. The empty checks keep two blank ends
        // from matching each other.
        const bool match = (!e1.first.empty() && e1.first == e2.first) || (!e1.last.empty() && e1.last == e2.last);
        if (!match) return CarTurnConnectionType::NoTurnStation;
    } else {
        // In the same direction one train carries on from the other, so opposite ends must agree:
        // down A to B and down B to C meet because the last of the one is the first of the other.
        const bool match = (!e1.first.empty() && e1.first == e2.last) || (!e1.last.empty() && e1.last == e2.first);
        if (!match) return CarTurnConnectionType::NoConnectionStation;
    }

    const auto times = [](const TrainItem& t, const Ends& e) {
        // Turns the ends in down order back into running order: a down train departs from first
        // and arrives at last, an up train the reverse.
        const std::string& dep = t.IsDown() ? e.first : e.last;
        const std::string& arr = t.IsDown() ? e.last : e.first;
        return ConsistTimes{dep.empty() ? DateTime::Empty() : t.GetTime(true, dep),
                            arr.empty() ? DateTime::Empty() : t.GetTime(false, arr)};
    };
    const ConsistTimes c1 = times(*t1, e1);
    const ConsistTimes c2 = times(*t2, e2);
    // Both orders are tried, so the trains may be passed in either order. Which run comes first is
    // settled later, in AddCarConnectionInfo.
    if (funcLibIntfc_.CompareTimes(c1.arrival, c2.departure, false) ||
        funcLibIntfc_.CompareTimes(c2.arrival, c1.departure, false))
        return CarTurnConnectionType::Connected;
    return CarTurnConnectionType::NotInTime;
}

bool CarManagementInfo::IsAlreadyConnected(const TrainItem* t1, const TrainItem* t2, int nCarIndex1,
                                           int nCarIndex2) const {
    if (!t1 || !t2) return false;
    // Rosters hold ids that combine train and car index, so the plain train id must be converted
    // before a lookup.
    const std::string id1 = TrainSplitMergeInfo::GetRosterTrainID(t1->ID(), nCarIndex1);
    const std::string id2 = TrainSplitMergeInfo::GetRosterTrainID(t2->ID(), nCarIndex2);
    return GetNextTrainID(id1) == id2 || GetNextTrainID(id2) == id1;
}

bool CarManagementInfo::AddCarManagementInfo(const std::vector<TrainItem*>& trains, int nCarIndex1, int nCarIndex2,
                                             const TrainSplitMergeInfo& splitmerge, IMessageBox& messages) {
    // A link takes exactly two trains; any other selection is refused without a message, as is the
    // same train given twice.
    if (trains.size() != 2) return false;
    switch (IsConnected(trains[0], trains[1], nCarIndex1, nCarIndex2, splitmerge)) {
        case CarTurnConnectionType::Connected:
            break;
        case CarTurnConnectionType::NoTurnStation:
            messages.ShowError(kNoTurnStationMessage);
            return false;
        case CarTurnConnectionType::NoConnectionStation:
            messages.ShowError(kNoConnectionStationMessage);
            return false;
        case CarTurnConnectionType::NotInTime:
            messages.ShowError(kNotInTimeMessage);
            return false;
        case CarTurnConnectionType::SameTrain:
            return false;
    }
    switch (AddCarConnectionInfo(*trains[0], *trains[1], nCarIndex1, nCarIndex2, splitmerge)) {
        case CarConnectionOutcome::Spliced:
            return true;
        case CarConnectionOutcome::NoOrder:
            // The runs meet but neither clearly ends before the other begins.
            messages.ShowError(kNotInTimeMessage);
            return false;
        case CarConnectionOutcome::SameRoster:
            messages.ShowError(kSameRosterMessage);
            return false;
    }
    return false;
}

// ---- Ordering and splicing ----

CarConnectionOutcome CarManagementInfo::AddCarConnectionInfo(const TrainItem& t1, const TrainItem& t2,
                                                             int nCarIndex1, int nCarIndex2,
                                                             const TrainSplitMergeInfo& splitmerge) {
    const auto times = [&](const TrainItem& t, int k) {
        const std::string first = GetStartStnName(&t, k, splitmerge);
        const std::string last = GetEndStnName(&t, k, splitmerge);
        const std::string& s = t.IsDown() ? first : last;
        const std::string& e = t.IsDown() ? last : first;
        return ConsistTimes{t.GetTime(true, s), t.GetTime(false, e)};
    };
    const ConsistTimes c1 = times(t1, nCarIndex1);
    const ConsistTimes c2 = times(t2, nCarIndex2);
    // Shifted to the operating day for the comparison below, while the tests for empty times use
    // the unshifted values.
    const DateTime d1 = ToOperatingDay(c1.departure), a1 = ToOperatingDay(c1.arrival);
    const DateTime d2 = ToOperatingDay(c2.departure), a2 = ToOperatingDay(c2.arrival);

    const std::string id1 = TrainSplitMergeInfo::GetRosterTrainID(t1.ID(), nCarIndex1);
    const std::string id2 = TrainSplitMergeInfo::GetRosterTrainID(t2.ID(), nCarIndex2);
    std::string earlier, later;
    // The comparison is strict: an arrival at 10:00 and a departure at 10:00 give no order in this
    // branch. Empty times are ruled out first, so a missing time cannot decide the order.
    if (!c1.arrival.IsEmpty() && !c2.departure.IsEmpty() && a1 < d2) {
        earlier = id1;
        later = id2;
    } else if (!c2.arrival.IsEmpty() && !c1.departure.IsEmpty() && a2 < d1) {
        earlier = id2;
        later = id1;
    } else {
        return CarConnectionOutcome::NoOrder;
    }

    // Both runs in one roster: splicing would cut it twice and leave runs in two rosters.
    const int rp = GetCarManagementItemIndex(earlier);
    const int rn = GetCarManagementItemIndex(later);
    // Two runs without a roster both give -1, and the test for rp >= 0 keeps them from being taken
    // for runs of one roster.
    if (rp >= 0 && rp == rn) {
        // The link already exists in this order, so success is reported and nothing changes;
        // repeating a connection neither renumbers nor duplicates anything.
        if (items_[static_cast<std::size_t>(rp)].GetNextTrainID(earlier) == later) return CarConnectionOutcome::Spliced;
        return CarConnectionOutcome::SameRoster;
    }
    Splice(earlier, later);
    return CarConnectionOutcome::Spliced;
}

// The number is worked out before the push, so pieces appended one after another get different
// numbers. The dictionary is not updated here; the caller does that once its changes are complete.
void CarManagementInfo::AppendNewRoster(std::vector<std::string> runs) {
    CarManagementItem item(GetNewCarManagementItemNumber());
    item.SetTrainIDs(std::move(runs));
    items_.push_back(std::move(item));
}

// Joins two runs and keeps what is cut off as rosters of its own. Linking B to Y in A, B, C and X,
// Y, Z leaves X, then C, then A, B, Y, Z. The two runs must not share a roster, which
// AddCarConnectionInfo has checked, and the dictionary must be current, because the positions
// found by std::find are used without a test for the end.
void CarManagementInfo::Splice(const std::string& earlier, const std::string& later) {
    std::vector<std::string> head, tail;
    const int rn = GetCarManagementItemIndex(later);
    const int rp = GetCarManagementItemIndex(earlier);

    if (rn >= 0) {
        // A copy, because AppendNewRoster grows items_ and may move the rosters, which would leave
        // a reference dangling. The positions rn and rp stay valid, since new rosters go to the
        // end.
        const std::vector<std::string> runs = items_[static_cast<std::size_t>(rn)].GetTrainIDs();
        const auto at = std::find(runs.begin(), runs.end(), later);
        if (at != runs.begin()) AppendNewRoster(std::vector<std::string>(runs.begin(), at));
        tail.assign(at + 1, runs.end());
    }
    if (rp >= 0) {
        const std::vector<std::string> runs = items_[static_cast<std::size_t>(rp)].GetTrainIDs();
        const auto at = std::find(runs.begin(), runs.end(), earlier);
        if (at + 1 != runs.end()) AppendNewRoster(std::vector<std::string>(at + 1, runs.end()));
        head.assign(runs.begin(), at);
    }
    // The higher position first, so that the lower one stays where it is.
    std::vector<int> remove;
    if (rn >= 0) remove.push_back(rn);
    if (rp >= 0 && rp != rn) remove.push_back(rp);
    // Sorting through reverse iterators puts the highest position first.
    std::sort(remove.rbegin(), remove.rend());
    for (int r : remove) items_.erase(items_.begin() + r);

    std::vector<std::string> runs = std::move(head);
    runs.push_back(earlier);
    runs.push_back(later);
    runs.insert(runs.end(), tail.begin(), tail.end());
    // Numbered after the old rosters are gone, so the number follows from those that remain and
    // the joined roster does not inherit a number changed by hand.
    AppendNewRoster(std::move(runs));
    UpdateCarManagementDictionary();
}

// ---- Cutting and clean-ups ----

void CarManagementInfo::DeleteCarConnectionInfo(const std::string& earlierID, const std::string& laterID) {
    // The roster is looked up through the later run, so a later run without a roster ends the call
    // with nothing changed.
    const int r = GetCarManagementItemIndex(laterID);
    if (r < 0) return;
    const std::vector<std::string> runs = items_[static_cast<std::size_t>(r)].GetTrainIDs();
    int i = -1;
    // The last run is left out of the search, because no link follows it.
    for (int k = 0; k + 1 < static_cast<int>(runs.size()); ++k) {
        if (runs[static_cast<std::size_t>(k)] == earlierID) {
            i = k;
            break;
        }
    }
    // A pair that does not occur in the roster cuts nothing (the roster is kept whole).
    if (i < 0) return;
    // A piece is kept only if it still holds a link, that is, at least two runs. Cutting A, B, C
    // after A leaves B, C and drops A; cutting A, B, C, D after B leaves A, B and C, D; a roster
    // of two disappears.
    if (i > 0) AppendNewRoster(std::vector<std::string>(runs.begin(), runs.begin() + i + 1));
    if (i + 1 < static_cast<int>(runs.size()) - 1)
        AppendNewRoster(std::vector<std::string>(runs.begin() + i + 1, runs.end()));
    // The pieces were appended behind it, so r still points at the old roster.
    items_.erase(items_.begin() + r);
    UpdateCarManagementDictionary();
}

void CarManagementInfo::ClearUnneccessaryInfo(const TrainList& trainsdown, const TrainList& trainsup,
                                              const TrainSplitMergeInfo& splitmerge) {
    std::unordered_set<std::string> valid;
    for (const TrainList* list : {&trainsdown, &trainsup}) {
        for (const auto& t : *list) {
            if (!t) continue;
            // The plain id stays valid for a split train too, next to the ids of its car sets.
            valid.insert(t->ID());
            const int n = splitmerge.GetItemCount(t->ID());
            for (int k = 0; k < n; ++k) valid.insert(TrainSplitMergeInfo::GetRosterTrainID(t->ID(), k));
        }
    }
    // The indexed runs in roster order, so that the pieces are numbered the same way every time.
    std::vector<std::string> vanished;
    std::unordered_set<std::string> seen;
    for (const CarManagementItem& item : items_) {
        // An id goes on the list once, even if several rosters contain it.
        for (const std::string& id : item.GetTrainIDs())
            if (!valid.contains(id) && seen.insert(id).second) vanished.push_back(id);
    }
    for (const std::string& id : vanished) {
        const CarManagementItem* r = FindCarManagementItem(id);
        // An earlier cut may have removed the roster already: if A and B have both vanished from
        // the roster A, B, handling A drops it and B is no longer found.
        if (!r) continue;
        // Both neighbours are copied before the first cut, because a cut changes items_ and r must
        // not be used after it.
        const std::string next = r->GetNextTrainID(id);
        const std::string prev = r->GetPreviousTrainID(id);
        // With V gone from P, V, N, Q, the first cut leaves P, V and N, Q. The second then drops
        // P, V, since neither piece keeps two runs.
        if (!next.empty()) DeleteCarConnectionInfo(id, next);
        if (!prev.empty()) DeleteCarConnectionInfo(prev, id);
    }
    // Removes rosters of a single run, such as the pieces Splice can leave behind or a vanished
    // run that had no neighbour to cut from.
    std::erase_if(items_, [](const CarManagementItem& item) { return item.GetTrainCount() == 1; });
    UpdateCarManagementDictionary();
}

// Tests the existing links of the target trains again with IsConnected and cuts those that no
// longer hold, for example after a change of times. Links between two trains outside the targets
// are not looked at.
void CarManagementInfo::CleanupUnnecessaryInfo(const TrainInfo& trains, const std::vector<TrainItem*>& targets,
                                               const TrainSplitMergeInfo& splitmerge) {
    for (const TrainItem* train : targets) {
        if (!train) continue;
        std::vector<std::pair<std::string, int>> tested;
        // A train without car sets is tested as a whole, under index -1; otherwise each car set is
        // tested under its own roster id.
        if (!splitmerge.FindSubCars(train->ID())) {
            tested.emplace_back(train->ID(), -1);
        } else {
            const int n = splitmerge.GetItemCount(train->ID());
            for (int k = 0; k < n; ++k) tested.emplace_back(TrainSplitMergeInfo::GetRosterTrainID(train->ID(), k), k);
        }
        for (const auto& [x, k] : tested) {
            const CarManagementItem* r = FindCarManagementItem(x);
            if (!r) continue;
            // Taken by value before any cut, since DeleteCarConnectionInfo invalidates r.
            const std::string next = r->GetNextTrainID(x);
            const std::string prev = r->GetPreviousTrainID(x);
            if (!next.empty()) {
                const TrainItem* other =
                    FindTrainInEitherDirection(trains, TrainSplitMergeInfo::GetPureTrainIDFromTrainID(next));
                // The neighbour's car index is read back from its roster id. If its train is gone,
                // other is null, the result is NotInTime and the link is cut.
                if (IsConnected(train, other, k, TrainSplitMergeInfo::GetCarsIDFromTrainID(next), splitmerge) !=
                    CarTurnConnectionType::Connected)
                    DeleteCarConnectionInfo(x, next);
            }
            if (!prev.empty()) {
                const TrainItem* other =
                    FindTrainInEitherDirection(trains, TrainSplitMergeInfo::GetPureTrainIDFromTrainID(prev));
                if (IsConnected(other, train, TrainSplitMergeInfo::GetCarsIDFromTrainID(prev), k, splitmerge) !=
                    CarTurnConnectionType::Connected)
                    DeleteCarConnectionInfo(prev, x);
            }
        }
    }
    UpdateCarManagementDictionary();
}

// ---- Lookups and simple edits ----

void CarManagementInfo::UpdateCarManagementDictionary() {
    index_.clear();
    for (int r = 0; r < static_cast<int>(items_.size()); ++r) {
        // emplace keeps the first entry, so a run that occurs in several rosters is found in the
        // one with the lowest position.
        for (const std::string& id : items_[static_cast<std::size_t>(r)].GetTrainIDs()) index_.emplace(id, r);
    }
}

int CarManagementInfo::GetCarManagementItemIndex(const std::string& id) const {
    const auto it = index_.find(id);
    // The bound check keeps an outdated entry from reaching past the end of items_, but cannot
    // tell whether a position within range still belongs to the same roster.
    if (it == index_.end() || it->second >= static_cast<int>(items_.size())) return -1;
    return it->second;
}

std::string CarManagementInfo::GetNextTrainID(const std::string& id) const {
    const CarManagementItem* r = FindCarManagementItem(id);
    return r ? r->GetNextTrainID(id) : std::string();
}

// The pointer leads into items_ and is valid only until rosters are added or erased.
CarManagementItem* CarManagementInfo::FindCarManagementItem(const std::string& id) {
    const int r = GetCarManagementItemIndex(id);
    return r < 0 ? nullptr : &items_[static_cast<std::size_t>(r)];
}

const CarManagementItem* CarManagementInfo::FindCarManagementItem(const std::string& id) const {
    const int r = GetCarManagementItemIndex(id);
    return r < 0 ? nullptr : &items_[static_cast<std::size_t>(r)];
}

std::vector<std::string> CarManagementInfo::GetCarManagementNumbers() const {
    std::vector<std::string> numbers;
    numbers.reserve(items_.size());
    for (const CarManagementItem& item : items_) numbers.push_back(item.CarMgmtNumber());
    return numbers;
}

std::string CarManagementInfo::GetCarManagementNumber(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return {};
    return items_[static_cast<std::size_t>(index)].CarMgmtNumber();
}

// Gives the roster's own list without copying, or null for an index out of range; adding or
// erasing rosters invalidates it.
const std::vector<std::string>* CarManagementInfo::GetTrainIDs(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return &items_[static_cast<std::size_t>(index)].GetTrainIDs();
}

void CarManagementInfo::ModifyManagementNumber(int index, const std::string& number) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // The dictionary is keyed by run id, not by number, so it needs no rebuild. The new number is
    // not compared with those of other rosters.
    items_[static_cast<std::size_t>(index)].SetCarMgmtNumber(number);
}

void CarManagementInfo::DeleteCarManagementInfo(const std::string& number) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const CarManagementItem& item) { return item.CarMgmtNumber() == number; });
    // Removes the first roster with this number. Those behind it move down one position, which is
    // why the dictionary is rebuilt.
    if (it != items_.end()) items_.erase(it);
    UpdateCarManagementDictionary();
}

void CarManagementInfo::CopyAllInfo(const CarManagementInfo& other) {
    // Without this test, copying onto itself would clear the source before it is read.
    if (&other == this) return;
    items_.clear();
    for (const CarManagementItem& item : other.items_) {
        CarManagementItem copy;
        copy.CopyAllInfo(item);
        items_.push_back(std::move(copy));
    }
    UpdateCarManagementDictionary();
}

void CarManagementInfo::ClearAllInfo() {
    items_.clear();
    index_.clear();
}

// Gives one more than the highest number in use, so gaps are not filled: with 1 and 3 present the
// next is 4. Without a usable number it starts at 1.
std::string CarManagementInfo::GetNewCarManagementItemNumber() const {
    const std::string prefix = kCarMgmtNumberPrefix;
    long long m = -1;
    for (const CarManagementItem& item : items_) {
        const std::string& number = item.CarMgmtNumber();
        // Numbers that are too short or lack the prefix, such as ones renamed by hand, do not take
        // part. The length is counted in characters, because a byte count would be larger for
        // Japanese text.
        if (CharCount(number) <= 6 || number.compare(0, prefix.size(), prefix) != 0) continue;
        // What lies between the prefix and the closing character. The last character is measured
        // in bytes, as it may take more than one.
        const std::size_t len = number.size() - prefix.size() - LastCharBytes(number);
        const std::optional<int> v = textformat::ParseInt(std::string_view(number).substr(prefix.size(), len));
        if (v && *v >= 0) m = std::max<long long>(m, *v);
    }
    // m is a long long, so adding 1 cannot overflow even if the highest parsed value is the
    // largest int.
    return prefix + std::to_string(m < 0 ? 1 : m + 1) + "]";
}

}  // namespace velmarik
