// Vehicle rosters: each roster is the ordered chain of runs one set of vehicles performs, a run
// being a train's basic consist or one of its sub-consists, written as a roster train ID.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "chartcore/model/traininfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "utilkit/datetime.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class TrainItem;

// The result of the connection test; the values are fixed.
enum class CarTurnConnectionType {
    Connected = 0,
    NoTurnStation = 1,
    NoConnectionStation = 2,
    NotInTime = 3,
    SameTrain = 4,
};

inline constexpr const char* kNoTurnStationMessage = "折り返し駅が発見できません";
inline constexpr const char* kNoConnectionStationMessage = "接続駅が発見できません";
inline constexpr const char* kNotInTimeMessage = "時間的に正しく接続していない列車は選択できません";
inline constexpr const char* kAlreadyConnectedMessage = "すでに接続済みです";
inline constexpr const char* kAlreadyConnectedCaption = "確認";
inline constexpr const char* kCarMgmtNumberPrefix = "[車両運用";

// How a splice of two runs came out.
enum class CarConnectionOutcome {
    Spliced,       // the two runs now follow each other in one roster
    NoOrder,       // neither run ends before the other begins (an empty time at a terminal)
    SameRoster,    // both runs already lie in one roster without being neighbours: refused
};

// One roster.
class CarManagementItem {
public:
    CarManagementItem() = default;
    explicit CarManagementItem(std::string number) : strCarMgmtNumber_(std::move(number)) {}

    const std::string& CarMgmtNumber() const { return strCarMgmtNumber_; }
    void SetCarMgmtNumber(const std::string& v) { strCarMgmtNumber_ = v; }

    // The runs, earliest first.
    const std::vector<std::string>& GetTrainIDs() const { return trainids_; }
    std::vector<std::string>& GetTrainIDs() { return trainids_; }
    void SetTrainIDs(std::vector<std::string> v) { trainids_ = std::move(v); }
    int GetTrainCount() const { return static_cast<int>(trainids_.size()); }
    void AddNewTrainID(const std::string& id) { trainids_.push_back(id); }
    // The neighbour of the first occurrence of the id; empty when it is last (first) or absent.
    std::string GetNextTrainID(const std::string& id) const;
    std::string GetPreviousTrainID(const std::string& id) const;
    // Appends the other's runs and takes its number.
    void CopyAllInfo(const CarManagementItem& other);

    friend bool operator==(const CarManagementItem&, const CarManagementItem&) = default;

private:
    std::string strCarMgmtNumber_;
    std::vector<std::string> trainids_;
};

// All rosters of the diagram, with an index from roster train ID to the position of the first
// roster that holds it. Every change rebuilds the index.
class CarManagementInfo {
public:
    CarTurnConnectionType IsConnected(const TrainItem* t1, const TrainItem* t2, int nCarIndex1, int nCarIndex2,
                                      const TrainSplitMergeInfo& splitmerge) const;
    bool IsAlreadyConnected(const TrainItem* t1, const TrainItem* t2, int nCarIndex1, int nCarIndex2) const;
    // With exactly two trains: tests and connects them; failures are shown through messages.
    bool AddCarManagementInfo(const std::vector<TrainItem*>& trains, int nCarIndex1, int nCarIndex2,
                              const TrainSplitMergeInfo& splitmerge, IMessageBox& messages);
    // Orders the two consists in time and splices their rosters.
    CarConnectionOutcome AddCarConnectionInfo(const TrainItem& t1, const TrainItem& t2, int nCarIndex1,
                                              int nCarIndex2, const TrainSplitMergeInfo& splitmerge);
    // Cuts the roster between two runs.
    void DeleteCarConnectionInfo(const std::string& earlierID, const std::string& laterID);
    // Removes runs of trains and sub-consists that no longer exist.
    void ClearUnneccessaryInfo(const TrainList& trainsdown, const TrainList& trainsup,
                               const TrainSplitMergeInfo& splitmerge);
    // Re-tests the connections of the given trains and cuts those that fail.
    void CleanupUnnecessaryInfo(const TrainInfo& trains, const std::vector<TrainItem*>& targets,
                                const TrainSplitMergeInfo& splitmerge);

    std::string GetNextTrainID(const std::string& id) const;
    // The roster indexed for the id, or nullptr.
    CarManagementItem* FindCarManagementItem(const std::string& id);
    const CarManagementItem* FindCarManagementItem(const std::string& id) const;
    std::vector<CarManagementItem>& GetCarManagementItems() { return items_; }
    const std::vector<CarManagementItem>& GetCarManagementItems() const { return items_; }
    std::vector<std::string> GetCarManagementNumbers() const;
    // Empty, resp. nullptr, when the position is out of range.
    std::string GetCarManagementNumber(int index) const;
    const std::vector<std::string>* GetTrainIDs(int index) const;
    void ModifyManagementNumber(int index, const std::string& number);
    void DeleteCarManagementInfo(const std::string& number);
    // The consist's first and last station in down order; empty for a missing train.
    std::string GetStartStnName(const TrainItem* train, int nCarIndex, const TrainSplitMergeInfo& splitmerge) const;
    std::string GetEndStnName(const TrainItem* train, int nCarIndex, const TrainSplitMergeInfo& splitmerge) const;
    void CopyAllInfo(const CarManagementInfo& other);
    std::string GetNewCarManagementItemNumber() const;

    // For readers of the document: append rosters, then rebuild the index once.
    void AddCarManagementItem(CarManagementItem item) { items_.push_back(std::move(item)); }
    void ClearAllInfo();
    void UpdateCarManagementDictionary();
    // The position of the roster indexed for the id, or -1.
    int GetCarManagementItemIndex(const std::string& id) const;

private:
    struct ConsistTimes {
        DateTime departure;
        DateTime arrival;
    };
    void Splice(const std::string& earlier, const std::string& later);
    void AppendNewRoster(std::vector<std::string> runs);

    std::vector<CarManagementItem> items_;
    std::unordered_map<std::string, int> index_;
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
