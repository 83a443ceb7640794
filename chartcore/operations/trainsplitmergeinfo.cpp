/*
 * Keeps the start and end stations of each train's sub-consists and converts between train IDs and
 * roster train IDs. An item holds two parallel name lists, where one index means one sub-consist
 * and the start list decides which indexes are valid. The outer object finds the item by train ID
 * and forwards the call; changing or removing an entry of an unknown train does nothing, while
 * adding one creates the item. Removing an entry moves the later ones down, so their roster train
 * IDs change with them.
 */
#include "chartcore/operations/trainsplitmergeinfo.h"

#include <algorithm>
#include <unordered_set>

#include "chartcore/model/trainitem.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {
bool InRange(int index, const std::vector<std::string>& v) {
    return index >= 0 && index < static_cast<int>(v.size());
}
}  // namespace

void TrainSplitMergeItem::AddNewItem(const std::string& startstn, const std::string& endstn) {
    // Both names are required, so that the lists grow in step; an incomplete pair is dropped
    // without a signal to the caller.
    if (startstn.empty() || endstn.empty()) return;
    startstnnames_.push_back(startstn);
    endstnnames_.push_back(endstn);
}

void TrainSplitMergeItem::RemoveAt(int index) {
    if (!InRange(index, startstnnames_)) return;
    startstnnames_.erase(startstnnames_.begin() + index);
    // The end list may be the shorter one, so it needs a range check of its own.
    if (InRange(index, endstnnames_)) endstnnames_.erase(endstnnames_.begin() + index);
}

void TrainSplitMergeItem::ModifyItem(int index, const std::string& startstn, const std::string& endstn) {
    if (!InRange(index, startstnnames_)) return;
    startstnnames_[static_cast<std::size_t>(index)] = startstn;
    // A shorter end list is padded with empty names first: with three starts and one end, writing
    // index 2 would otherwise run past its end.
    if (endstnnames_.size() < startstnnames_.size()) endstnnames_.resize(startstnnames_.size());
    endstnnames_[static_cast<std::size_t>(index)] = endstn;
}

std::string TrainSplitMergeItem::GetStartStnName(int index) const {
    return InRange(index, startstnnames_) ? startstnnames_[static_cast<std::size_t>(index)] : std::string();
}

std::string TrainSplitMergeItem::GetEndStnName(int index) const {
    // The end list is read with the count of the start list; a shorter one gives empty names.
    if (!InRange(index, startstnnames_)) return {};
    return InRange(index, endstnnames_) ? endstnnames_[static_cast<std::size_t>(index)] : std::string();
}

void TrainSplitMergeItem::CopyAllItems(const TrainSplitMergeItem& other) {
    startstnnames_ = other.startstnnames_;
    endstnnames_ = other.endstnnames_;
}

void TrainSplitMergeItem::CleanupUnnecessaryInfo(const std::vector<std::string>& stnnames) {
    const std::unordered_set<std::string> known(stnnames.begin(), stnnames.end());
    // Going backwards keeps the remaining indexes valid, as RemoveAt() shifts only the entries
    // behind the removed one. An entry goes when either of its stations is unknown.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (!known.contains(GetStartStnName(i)) || !known.contains(GetEndStnName(i))) RemoveAt(i);
    }
}

void TrainSplitMergeInfo::AddNewItem(const std::string& trnid, const std::string& startstn,
                                     const std::string& endstn) {
    TrainSplitMergeItem* item = items_.find(trnid);
    if (!item) {
        // The item is inserted before the names are checked, so a rejected pair still leaves a new
        // train with an empty item. The second search is needed to get a pointer to the stored
        // item.
        items_.insert(trnid, TrainSplitMergeItem(trnid));
        item = items_.find(trnid);
    }
    item->AddNewItem(startstn, endstn);
}

void TrainSplitMergeInfo::RemoveAt(const std::string& trnid, int index) {
    if (TrainSplitMergeItem* item = items_.find(trnid)) item->RemoveAt(index);
}

void TrainSplitMergeInfo::ModifyItem(const std::string& trnid, int index, const std::string& startstn,
                                     const std::string& endstn) {
    if (TrainSplitMergeItem* item = items_.find(trnid)) item->ModifyItem(index, startstn, endstn);
}

int TrainSplitMergeInfo::GetItemCount(const std::string& trnid) const {
    const TrainSplitMergeItem* item = items_.find(trnid);
    // -1 tells a missing item from one that has no entries left, so callers looping up to the
    // count need no separate test.
    return item ? item->GetItemCount() : -1;
}

std::string TrainSplitMergeInfo::GetStartStnName(const std::string& trnid, int index) const {
    const TrainSplitMergeItem* item = items_.find(trnid);
    return item ? item->GetStartStnName(index) : std::string();
}

std::string TrainSplitMergeInfo::GetEndStnName(const std::string& trnid, int index) const {
    const TrainSplitMergeItem* item = items_.find(trnid);
    return item ? item->GetEndStnName(index) : std::string();
}

// The comparison treats a missing item, -1, and an emptied one, 0, alike.
bool TrainSplitMergeInfo::FindSubCars(const std::string& trnid) const { return GetItemCount(trnid) > 0; }

bool TrainSplitMergeInfo::IsSplitMergeStation(const TrainItem& train, const std::string& stnname) const {
    const TrainSplitMergeItem* item = items_.find(train.ID());
    if (!item) return false;
    for (int i = 0; i < item->GetItemCount(); ++i) {
        if (item->GetStartStnName(i) == stnname || item->GetEndStnName(i) == stnname) return true;
    }
    return false;
}

int TrainSplitMergeInfo::GetCarsIDFromTrainID(const std::string& id) {
    const std::string sep = kSubCarSeparator;
    const std::size_t at = id.find(sep);
    if (at == std::string::npos) return -1;
    const std::optional<int> n = textformat::ParseInt(std::string_view(id).substr(at + sep.size()));
    // Sub-consists are numbered from 1: anything else names no sub-consist.
    if (!n || *n < 1) return -1;
    // Reverses GetRosterTrainID(): the suffix 3 gives index 2, while 0 or text that is no number
    // has already given -1, the same answer as for a basic consist.
    return *n - 1;
}

std::string TrainSplitMergeInfo::GetPureTrainIDFromTrainID(const std::string& id) {
    // The cut is made at the first separator whatever follows it, so an ID is shortened even when
    // its suffix gives -1 in GetCarsIDFromTrainID().
    const std::size_t at = id.find(kSubCarSeparator);
    return at == std::string::npos ? id : id.substr(0, at);
}

std::string TrainSplitMergeInfo::GetRosterTrainID(const std::string& trnid, int nCarIndex) {
    // A negative index stands for the basic consist, whose roster ID is the plain train ID; index
    // 0 gets the suffix 1.
    if (nCarIndex < 0) return trnid;
    return trnid + kSubCarSeparator + std::to_string(nCarIndex + 1);
}

void TrainSplitMergeInfo::CopyAllItems(const TrainSplitMergeInfo& other) {
    // Without this test, copying an object onto itself would clear the entries before they are
    // read.
    if (&other == this) return;
    items_.clear();
    for (const auto& [id, item] : other.items_) items_.insert(id, item);
}

void TrainSplitMergeInfo::CopyAllItemsOnThisTrain(const TrainItem& train, const TrainSplitMergeInfo& other) {
    const TrainSplitMergeItem* source = other.items_.find(train.ID());
    // A train without an item in the other object keeps what it has here; its entries are not
    // emptied.
    if (!source) return;
    const TrainSplitMergeItem copy = *source;  // the other may be this very object
    TrainSplitMergeItem* target = items_.find(train.ID());
    if (!target) {
        items_.insert(train.ID(), TrainSplitMergeItem(train.ID()));
        target = items_.find(train.ID());
    }
    target->CopyAllItems(copy);
}

void TrainSplitMergeInfo::CleanupUnnecessaryInfo(const std::vector<std::string>& stnnames) {
    // Items that lose their last entry stay in the map, so their trains count 0 entries and not
    // -1.
    for (auto& entry : items_) entry.second.CleanupUnnecessaryInfo(stnnames);
}

bool TrainSplitMergeInfo::AddTrainSplitMergeItem(TrainSplitMergeItem item) {
    // The ID is copied out first because the item is moved from in the next call, which could
    // empty a name still referenced inside it.
    const std::string id = item.TrnID();
    return items_.insert(id, std::move(item));
}

}  // namespace velmarik
