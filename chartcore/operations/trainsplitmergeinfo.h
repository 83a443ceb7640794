// The sub-consists of trains: per train, the cars coupled at one station and uncoupled at a later
// one. A sub-consist has no name of its own; its number is its position plus 1, so removing one
// renumbers those after it. In rosters a sub-consist is written as the train number, "付" and its
// number (the roster train ID); the basic consist is the train number alone.
#pragma once

#include <string>
#include <vector>

#include "utilkit/orderedmap.h"

namespace velmarik {

class TrainItem;

inline constexpr const char* kSubCarSeparator = "付";

class TrainSplitMergeItem {
public:
    TrainSplitMergeItem() = default;
    explicit TrainSplitMergeItem(std::string trnid) : strTrnID_(std::move(trnid)) {}

    const std::string& TrnID() const { return strTrnID_; }
    void SetTrnID(const std::string& v) { strTrnID_ = v; }

    // The two parallel lists, in sub-consist order (start before end in travel order).
    const std::vector<std::string>& GetStartStnNames() const { return startstnnames_; }
    void SetStartStnNames(std::vector<std::string> v) { startstnnames_ = std::move(v); }
    const std::vector<std::string>& GetEndStnNames() const { return endstnnames_; }
    void SetEndStnNames(std::vector<std::string> v) { endstnnames_ = std::move(v); }

    // Appends a sub-consist; nothing when either name is empty.
    void AddNewItem(const std::string& startstn, const std::string& endstn);
    // Out-of-range positions are ignored.
    void RemoveAt(int index);
    void ModifyItem(int index, const std::string& startstn, const std::string& endstn);
    int GetItemCount() const { return static_cast<int>(startstnnames_.size()); }
    // Empty when out of range.
    std::string GetStartStnName(int index) const;
    std::string GetEndStnName(int index) const;
    // Takes the other's sub-consists; the train number stays.
    void CopyAllItems(const TrainSplitMergeItem& other);
    // Drops every sub-consist whose start or end station is not among the names.
    void CleanupUnnecessaryInfo(const std::vector<std::string>& stnnames);

    friend bool operator==(const TrainSplitMergeItem&, const TrainSplitMergeItem&) = default;

private:
    std::string strTrnID_;
    std::vector<std::string> startstnnames_;
    std::vector<std::string> endstnnames_;
};

// Train number to its entry, in the order the entries were added.
using TrainSplitMergeMap = OrderedMap<std::string, TrainSplitMergeItem>;

class TrainSplitMergeInfo {
public:
    // Creates the train's entry when missing (even when a name is empty) and appends the pair.
    void AddNewItem(const std::string& trnid, const std::string& startstn, const std::string& endstn);
    void RemoveAt(const std::string& trnid, int index);
    void ModifyItem(const std::string& trnid, int index, const std::string& startstn, const std::string& endstn);
    // -1 when the train has no entry.
    int GetItemCount(const std::string& trnid) const;
    std::string GetStartStnName(const std::string& trnid, int index) const;
    std::string GetEndStnName(const std::string& trnid, int index) const;
    bool FindSubCars(const std::string& trnid) const;
    bool IsSplitMergeStation(const TrainItem& train, const std::string& stnname) const;

    // Roster train IDs: the car index (n - 1 for sub-consist n, -1 for the basic consist or a
    // text that is not a number), the bare train number, and the ID of a train's consist.
    static int GetCarsIDFromTrainID(const std::string& id);
    static std::string GetPureTrainIDFromTrainID(const std::string& id);
    static std::string GetRosterTrainID(const std::string& trnid, int nCarIndex);

    void CopyAllItems(const TrainSplitMergeInfo& other);
    void CopyAllItemsOnThisTrain(const TrainItem& train, const TrainSplitMergeInfo& other);
    void CleanupUnnecessaryInfo(const std::vector<std::string>& stnnames);
    void ClearAllInfo() { items_.clear(); }

    TrainSplitMergeMap& GetTrnSplitMergeItemsDic() { return items_; }
    const TrainSplitMergeMap& GetTrnSplitMergeItemsDic() const { return items_; }
    // The train's entry, or nullptr.
    TrainSplitMergeItem* GetTrainSplitMergeItem(const std::string& trnid) { return items_.find(trnid); }
    const TrainSplitMergeItem* GetTrainSplitMergeItem(const std::string& trnid) const { return items_.find(trnid); }
    // Adds an entry under its own train number; false (nothing changed) when one exists already.
    bool AddTrainSplitMergeItem(TrainSplitMergeItem item);

    friend bool operator==(const TrainSplitMergeInfo&, const TrainSplitMergeInfo&) = default;

private:
    TrainSplitMergeMap items_;
};

}  // namespace velmarik
