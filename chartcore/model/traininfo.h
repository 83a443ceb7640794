// All trains of the diagram in two ordered lists, one per direction. List order is the order of
// the trains' columns in the host's grid of that direction (column 3 + index).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/ports/timetablegrid.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

using TrainList = std::vector<std::unique_ptr<TrainItem>>;

class TrainInfo {
public:
    TrainItem* GetTrain(bool bIsDown, int index) const;
    int GetTrainCount(bool bIsDown) const;
    TrainList& GetTrains(bool bIsDown) { return bIsDown ? trainsdown_ : trainsup_; }
    const TrainList& GetTrains(bool bIsDown) const { return bIsDown ? trainsdown_ : trainsup_; }
    int GetTrainID(bool bIsDown, const TrainItem* train) const;
    void AddTrain(bool bIsDown, std::unique_ptr<TrainItem> train);
    void InsertTrain(bool bIsDown, int index, std::unique_ptr<TrainItem> train);
    void RemoveTrain(bool bIsDown, int index);
    void DeleteThisTrain(const TrainItem* train);
    void ExchangeTheseTrains(bool bIsDown, int first, int second);
    void MoveTrain(bool bIsDown, int index, bool bForward);
    // Up list first, then down; nullptr if none.
    TrainItem* FindTrain(const std::string& id) const;
    bool IsExistedThisTrainID(const std::string& id) const;
    std::vector<std::string> GetTrainIDs() const;
    std::string GetNewTrainName() const;
    int GetMaximumTrainNameNum(bool bIsDown, const std::string& name) const;
    void ClearAllInfo();
    void CleanupUnnecessaryTimeInfo(const std::vector<std::string>& stnnames);
    void SetupStartStopStationsInfo(const LineList& lines);
    void SetupStartStopStationsInfoForThisTrain(bool bIsDown, int index, const LineList& lines);
    void ChangeTrainSequenceWithThisTrainIDList(bool bIsDown, const std::vector<int>& ids);
    std::vector<int> ModifyTrainIDsAutomatically(bool bIsDown, const std::vector<int>& ids,
                                                 int nFirstNum, const std::string& strLetter,
                                                 const std::string& strName, int nFirstNameNum);
    // One repetition of the pattern copies (the ID list grows as numbers are handed out).
    void CreatePatternCopies(bool bIsDown, const std::vector<int>& ids, std::vector<std::string>& idList,
                             int nMinutes, int nSeconds, int nRepetition, const LineList& lines);
    std::string GetNewTrainIDForPatternDiagram(const TrainItem& source, std::vector<std::string>& idList) const;

    // Grid commands that need no dialog.
    bool AddTrain(bool bIsDown, const ITimetableGrid& grid);
    // nullopt when refused (a header cell is selected); otherwise the selected indexes.
    std::optional<std::vector<int>> DeleteTrain(bool bIsDown, const ITimetableGrid& grid, IMessageBox& messages);
    std::optional<GridCell> MoveTrain(bool bIsDown, bool bForward, const ITimetableGrid& grid, IMessageBox& messages);

private:
    TrainList trainsdown_;
    TrainList trainsup_;
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
