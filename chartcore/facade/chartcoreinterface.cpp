// The facade's queries, its platform ports and the grid commands that need no dialog.
#include "chartcore/facade/chartcoreinterface.h"

#include <algorithm>

#include "chartcore/facade/silentports.h"

namespace velmarik {

// ---- Platform ----

void ChartCoreInterface::SetPlatform(const ChartCorePlatform& platform) { platform_ = platform; }

IMessageBox& ChartCoreInterface::Messages() {
    if (platform_.messages) return *platform_.messages;
    if (!silentMessages_) silentMessages_ = std::make_unique<SilentMessageBox>();
    return *silentMessages_;
}

IClipboard& ChartCoreInterface::Clipboard() {
    if (platform_.clipboard) return *platform_.clipboard;
    if (!silentClipboard_) silentClipboard_ = std::make_unique<SilentClipboard>();
    return *silentClipboard_;
}

ChartCoreDialogs& ChartCoreInterface::Dialogs() {
    if (platform_.dialogs) return *platform_.dialogs;
    if (!silentDialogs_) silentDialogs_ = std::make_unique<SilentDialogs>();
    return *silentDialogs_;
}

// With no host port, the silent dialog counts as cancelled, so OnCSVImport ends with nullopt
// before any import starts.
IFileDialog& ChartCoreInterface::Files() {
    if (platform_.files) return *platform_.files;
    if (!silentFiles_) silentFiles_ = std::make_unique<SilentFileDialog>();
    return *silentFiles_;
}

// ---- Queries ----

LineInfo* ChartCoreInterface::GetLineInfo(int nLineID) const {
    // The negative test must come before the cast: -1 turned into size_t would be a huge index.
    // With 3 lines, IDs 0 to 2 are accepted. The returned pointer stays owned by lineInfoList_.
    if (nLineID < 0 || nLineID >= GetLineCount()) return nullptr;
    return lineInfoList_[static_cast<std::size_t>(nLineID)].get();
}

// Names are appended line by line in list order and duplicates stay, so a station served by two
// lines appears twice here but has one entry in GetStationsDic.
std::vector<std::string> ChartCoreInterface::GetAllStationNames() const {
    std::vector<std::string> names;
    for (const auto& line : lineInfoList_) {
        if (!line) continue;
        const auto& own = line->GetStationInfo().GetStationNames();
        names.insert(names.end(), own.begin(), own.end());
    }
    return names;
}

StationMap ChartCoreInterface::GetStationsDic() const {
    StationMap stations;
    for (const auto& line : lineInfoList_) {
        if (!line) continue;
        for (const auto& [name, item] : line->GetStationInfo().GetStations()) stations.emplace(name, item);
    }
    return stations;
}

StationItem* ChartCoreInterface::GetStationFromName(const std::string& name) const {
    for (const auto& line : lineInfoList_) {
        if (!line) continue;
        if (StationItem* item = line->GetStationInfo().GetStationFromName(name)) return item;
    }
    return nullptr;
}

const std::vector<std::string>* ChartCoreInterface::GetStationNamesForThisLineID(int nLineID) const {
    return tmpStnInfoMgmt_.GetStationNamesForThisLineID(nLineID);
}

int ChartCoreInterface::GetStationCountForThisLineID(int nLineID) const {
    return tmpStnInfoMgmt_.GetStationCountForThisLineID(nLineID);
}

const StationMap* ChartCoreInterface::GetStationsDicForThisLineID(int nLineID) const {
    return tmpStnInfoMgmt_.GetStationsDicForThisLineID(nLineID);
}

// Searches the per-line maps of tmpStnInfoMgmt_, not lineInfoList_, so the answer is only as
// current as that object. For a name on several lines the lowest line ID is returned.
int ChartCoreInterface::GetLineIDFromStationName(const std::string& name) const {
    for (int i = 0; i < GetLineCount(); ++i) {
        const StationMap* stations = tmpStnInfoMgmt_.GetStationsDicForThisLineID(i);
        if (!stations) return -1;
        if (stations->find(name) != stations->end()) return i;
    }
    return -1;
}

DateTime ChartCoreInterface::GetTimeAtThisStation(bool bIsDeparture, const std::string& stnname,
                                                  const TrainItem& train, const StationNames& stnnames,
                                                  const StationMap& stations) const {
    return externalFuncLib_.GetTimeAtThisStation(bIsDeparture, stnname, train, stnnames, stations);
}

// An ID outside the line list gives false, the same answer as a train with no entry on the line.
bool ChartCoreInterface::FindTimetableItemInThisLine(const TrainItem& train, int nLineID) const {
    const LineInfo* line = GetLineInfo(nLineID);
    if (!line) return false;
    return externalFuncLib_.FindTimetableItemInThisLine(train, line->GetStationInfo().GetStationNames());
}

// ---- Follow-up helpers ----

void ChartCoreInterface::RecomputeAll() { trainInfo_.SetupStartStopStationsInfo(lineInfoList_); }

// Positions that name no train are skipped, so callers may pass a raw grid selection. The
// positions must belong to the given direction, since each direction has its own list.
void ChartCoreInterface::RecomputeTrains(bool bIsDown, const std::vector<int>& indexes) {
    for (int index : indexes)
        if (trainInfo_.GetTrain(bIsDown, index)) trainInfo_.SetupStartStopStationsInfoForThisTrain(bIsDown, index, lineInfoList_);
}

// ---- Grid commands without a dialog ----

bool ChartCoreInterface::OnAddTrain(bool bIsDown, const ITimetableGrid& grid) {
    const bool inserted = trainInfo_.AddTrain(bIsDown, grid);
    modified_ = true;
    return inserted;
}

std::optional<GridCell> ChartCoreInterface::OnMoveTrain(bool bIsDown, bool bForward, const ITimetableGrid& grid) {
    auto cell = trainInfo_.MoveTrain(bIsDown, bForward, grid, Messages());
    // An empty result means nothing moved, so the document keeps its modified state.
    if (cell) modified_ = true;
    return cell;
}

int ChartCoreInterface::OnModifyTime(bool bIsDown, const ITimetableGrid& grid, bool bAutoComplete) {
    // Station names and map are rebuilt from the lines for each call, so the edit sees the current
    // stations. The result is the changed train's position, with -1 for no change.
    const int index = externalFuncLib_.ModifyTimeOnGridView(bIsDown, grid, bAutoComplete, trainInfo_,
                                                            GetAllStationNames(), GetStationsDic(), Messages());
    if (index != -1) {
        RecomputeTrains(bIsDown, {index});
        modified_ = true;
    }
    return index;
}

std::optional<std::vector<int>> ChartCoreInterface::OnModifyStopType(bool bIsDown, const ITimetableGrid& grid,
                                                                     StopType stoptype) {
    auto indexes = externalFuncLib_.ModifyStopType(bIsDown, grid, stoptype, trainInfo_, Messages());
    // This tests whether a list came back, not whether it has entries: an empty list still marks
    // the document modified, while nullopt leaves it untouched. OnTimeClear and DoTimePaste follow
    // the same rule.
    if (indexes) {
        RecomputeTrains(bIsDown, *indexes);
        modified_ = true;
    }
    return indexes;
}

std::optional<std::vector<int>> ChartCoreInterface::OnTimeClear(bool bIsDown, const ITimetableGrid& grid) {
    auto indexes = externalFuncLib_.TimeClear(bIsDown, grid, trainInfo_, Messages());
    if (indexes) {
        RecomputeTrains(bIsDown, *indexes);
        modified_ = true;
    }
    return indexes;
}

// Copying has no follow-up: no train is recomputed and modified_ keeps its value.
void ChartCoreInterface::DoTimeCopy(bool bIsDown, const ITimetableGrid& grid) {
    externalFuncLib_.DoTimeCopy(bIsDown, grid, trainInfo_, Clipboard(), Messages());
}

std::optional<std::vector<int>> ChartCoreInterface::DoTimePaste(bool bIsDown, const ITimetableGrid& grid) {
    // Takes the same Clipboard() as DoTimeCopy, so without a host clipboard both commands still
    // share one silent object.
    auto indexes = externalFuncLib_.DoTimePaste(bIsDown, grid, trainInfo_, GetAllStationNames(), GetStationsDic(),
                                                Clipboard(), Messages());
    if (indexes) {
        RecomputeTrains(bIsDown, *indexes);
        modified_ = true;
    }
    return indexes;
}

}  // namespace velmarik
