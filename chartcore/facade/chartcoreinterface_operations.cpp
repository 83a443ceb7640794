// The facade's construction and the entry points that reach the operations features: rosters,
// split/merge information, merging, the automatic-train settings, and the commands whose
// follow-up cleans the rosters.
#include <algorithm>
#include <utility>

#include "chartcore/facade/automaticlinesetting.h"
#include "chartcore/facade/chartcoredialogs.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/facade/stationgrideditor.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/mergetrains.h"
#include "utilkit/ports/filedialog.h"

namespace velmarik {
namespace {

constexpr const char* kMainLineName = "本線";
constexpr const char* kNoTrainSelected = "列車が選択されていません";
constexpr const char* kSelectTwoOrMore = "2つ以上の列車を選択してください";
constexpr const char* kNoMergeOfBothDirections = "上下の列車を合成することはできません";
constexpr const char* kNoMultipleSelection = "複数選択は許可されていません";
constexpr const char* kSelectTrainsOnly = "列車のみを正しく選択してください";

// The constructor and ClearAllInfo both use this, so a new and a cleared diagram start from the
// same single line.
std::unique_ptr<LineInfo> MakeMainLine() {
    auto line = std::make_unique<LineInfo>();
    line->SetName(kMainLineName);
    line->SetIsMainLine(true);
    return line;
}

// Makes a deep copy: the list owns its lines through unique_ptr and cannot be copied directly.
// Edits to the copy never reach the original, which lets a cancelled dialog simply drop it.
LineList CopyLines(const LineList& lines) {
    LineList copy;
    copy.reserve(lines.size());
    for (const auto& line : lines) {
        auto c = std::make_unique<LineInfo>();
        c->CopyAllItems(line.get());
        copy.push_back(std::move(c));
    }
    return copy;
}

}  // namespace

ChartCoreInterface::ChartCoreInterface()
    : autotraininfo_(std::make_unique<AutomaticTrainInfo>()),
      carMgmtLib_(std::make_unique<CarManagementLib>(&externalFuncLib_)),
      mergeTrains_(std::make_unique<MergeTrains>()) {
    // The main line takes position 0. Code elsewhere relies on that: LineListEditor and
    // StationGridEditor treat position 0 as the main line and 1 and up as branches.
    lineInfoList_.push_back(MakeMainLine());
}

// Defaulted here, where the included operations headers make the types behind the unique_ptr
// members complete, as deleting them requires.
ChartCoreInterface::~ChartCoreInterface() = default;

void ChartCoreInterface::ClearAllInfo() {
    modified_ = false;
    lineInfoList_.clear();
    trainInfo_.ClearAllInfo();
    tmpStnInfoMgmt_.ClearAllInfo();
    dgsetting_.ClearAllInfo();
    autotraininfo_->Clear();
    // The list was emptied above, so the main line has to be put back or position 0 would not
    // exist.
    lineInfoList_.push_back(MakeMainLine());
}

// ---- Follow-up helpers ----

void ChartCoreInterface::RosterCheck() {
    // Checks the rosters against the trains of both directions and the split/merge information as
    // they stand now, so it has to run after the change it follows up, not before.
    carMgmtLib_->CarMgmtInfo().ClearUnneccessaryInfo(trainInfo_.GetTrains(true), trainInfo_.GetTrains(false),
                                                             carMgmtLib_->TrnSplitMergeInfo());
}

void ChartCoreInterface::RosterCleanup(const std::vector<TrainItem*>& trains) {
    // Limits the cleanup to the given trains. The station names are gathered at the time of the
    // call, so changes to the lines must already be in place.
    carMgmtLib_->CleanupUnnecessaryInfo(trainInfo_, trains, GetAllStationNames());
}

void ChartCoreInterface::RosterCleanupAll() {
    // Gathered once for both directions. The calls below pass nullopt where OnTimeDelete passes
    // the indexes of particular trains.
    const StationNames stnnames = GetAllStationNames();
    carMgmtLib_->CleanupUnnecessaryInfo(trainInfo_, true, std::nullopt, stnnames);
    carMgmtLib_->CleanupUnnecessaryInfo(trainInfo_, false, std::nullopt, stnnames);
}

// The order matters: the new lines go in first, so that the recomputation and GetAllStationNames
// see the edited stations. Times are then cleaned before the rosters that depend on them. Every
// LineInfo pointer taken earlier is invalid afterwards, because the old lines are destroyed.
void ChartCoreInterface::TakeOverEditedLines(const LineList& lines) {
    lineInfoList_ = CopyLines(lines);
    RecomputeAll();
    trainInfo_.CleanupUnnecessaryTimeInfo(GetAllStationNames());
    RosterCleanupAll();
    modified_ = true;
}

// ---- Commands ----

std::optional<std::vector<int>> ChartCoreInterface::OnDeleteTrain(bool bIsDown, const ITimetableGrid& grid) {
    // An empty optional means the deletion did not take place; the rosters and modified_ then stay
    // untouched.
    auto indexes = trainInfo_.DeleteTrain(bIsDown, grid, Messages());
    if (indexes) {
        RosterCheck();
        modified_ = true;
    }
    return indexes;
}

TrainItem* ChartCoreInterface::OnMergeTrains(bool bIsDown, const ITimetableGrid& grid) {
    // Refuses a header selection before asking for IDs, so the merge below works from train
    // columns alone.
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        Messages().ShowError(kNoTrainSelected);
        return nullptr;
    }
    const std::vector<int> ids = funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
    std::vector<TrainItem*> trains;
    for (int index : ids)
        if (TrainItem* train = trainInfo_.GetTrain(bIsDown, index)) trains.push_back(train);
    // Counts the trains actually found, not the selected IDs: with IDs 3 and 7 where GetTrain
    // gives null for 7, one train is left and the merge is refused.
    if (trains.size() < 2) {
        Messages().ShowError(kSelectTwoOrMore);
        return nullptr;
    }
    // A null result means nothing was merged, and the follow-up is skipped as a whole. Otherwise
    // the times are recomputed before the rosters are checked.
    TrainItem* merged = mergeTrains_->OnMergeTrains(trains, lineInfoList_, trainInfo_, Dialogs());
    if (merged) {
        RecomputeAll();
        // The merged-away trains are gone: no roster may keep their runs.
        RosterCheck();
        carMgmtLib_->CleanupUnnecessaryInfo(trainInfo_, bIsDown, ids, GetAllStationNames());
        modified_ = true;
    }
    return merged;
}

// The diagram hands over pointers instead of grid indexes, so null entries are dropped here, and
// the follow-up cleans both directions rather than a list of indexes.
TrainItem* ChartCoreInterface::OnMergeTrainsFromDiagram(const std::vector<TrainItem*>& given) {
    std::vector<TrainItem*> trains;
    for (TrainItem* train : given)
        if (train) trains.push_back(train);
    if (trains.size() < 2) {
        Messages().ShowError(kSelectTwoOrMore);
        return nullptr;
    }
    // The first train sets the direction the others must share. The size check above guarantees
    // that front() exists.
    const bool bIsDown = trains.front()->IsDown();
    for (const TrainItem* train : trains) {
        if (train->IsDown() != bIsDown) {
            Messages().ShowError(kNoMergeOfBothDirections);
            return nullptr;
        }
    }
    TrainItem* merged = mergeTrains_->OnMergeTrains(trains, lineInfoList_, trainInfo_, Dialogs());
    if (merged) {
        RecomputeAll();
        RosterCheck();
        RosterCleanupAll();
        modified_ = true;
    }
    return merged;
}

std::vector<int> ChartCoreInterface::OnDeleteTrainsContextMenu(bool bIsDown, const std::vector<TrainItem*>& trains) {
    std::vector<int> removed;
    // Runs from the last train to the first, because removing one shifts those behind it. With
    // trains 2 and 5 given, 5 goes first and 2 still has its index. The given pointers are
    // compared by address and not followed, so one that matches no train is ignored.
    for (int i = trainInfo_.GetTrainCount(bIsDown) - 1; i >= 0; --i) {
        const TrainItem* train = trainInfo_.GetTrain(bIsDown, i);
        if (std::find(trains.begin(), trains.end(), train) == trains.end()) continue;
        trainInfo_.RemoveTrain(bIsDown, i);
        removed.push_back(i);
    }
    // Turns the descending order of removal into ascending indexes, {5, 2} into {2, 5}. They are
    // the positions before any train was removed.
    std::reverse(removed.begin(), removed.end());
    // No roster may keep a run of a train that is gone.
    if (!removed.empty()) RosterCheck();
    modified_ = true;
    return removed;
}

std::optional<std::vector<int>> ChartCoreInterface::OnTimeDelete(bool bIsDown, const ITimetableGrid& grid) {
    const StationNames stnnames = GetAllStationNames();
    auto indexes = externalFuncLib_.TimeDelete(bIsDown, grid, trainInfo_, stnnames, GetStationsDic(), Messages());
    if (indexes) {
        // Recomputes just the trains whose times were deleted, and does so before the cleanup,
        // which looks at the changed trains. An empty optional skips the whole follow-up.
        RecomputeTrains(bIsDown, *indexes);
        carMgmtLib_->CleanupUnnecessaryInfo(trainInfo_, bIsDown, *indexes, stnnames);
        modified_ = true;
    }
    return indexes;
}

// The common end of both entry points below, which have already made sure there is exactly one
// train. The follow-up runs on OK alone; the trains in cleanup are the ones whose roster
// information is cleaned.
DialogResult ChartCoreInterface::EditTrainSplitMerge(TrainItem& train, const std::vector<TrainItem*>& cleanup) {
    const DialogResult result =
        carMgmtLib_->OnModifyTrainSplitMergeInfo(train, trainInfo_, lineInfoList_, externalFuncLib_, Dialogs());
    if (result == DialogResult::OK) {
        RosterCheck();
        RosterCleanup(cleanup);
        modified_ = true;
    }
    return result;
}

DialogResult ChartCoreInterface::OnEditTrainSplitMergeFromTimetable(bool bIsDown, const ITimetableGrid& grid) {
    const std::vector<int> ids = funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
    if (ids.size() > 1) {
        Messages().ShowError(kNoMultipleSelection);
        return DialogResult::Cancel;
    }
    // An empty selection and an index without a train both become null here and get the same
    // message.
    TrainItem* train = ids.empty() ? nullptr : trainInfo_.GetTrain(bIsDown, ids.front());
    if (!train) {
        Messages().ShowError(kNoTrainSelected);
        return DialogResult::Cancel;
    }
    return EditTrainSplitMerge(*train, {train});
}

DialogResult ChartCoreInterface::OnEditTrainSplitMergeFromDiagram(const std::vector<TrainItem*>* trains) {
    // A null list is a silent Cancel, whereas an empty list or a null first entry tells the user
    // that no train is selected.
    if (!trains) return DialogResult::Cancel;
    if (trains->size() > 1) {
        Messages().ShowError(kNoMultipleSelection);
        return DialogResult::Cancel;
    }
    if (trains->empty() || !trains->front()) {
        Messages().ShowError(kNoTrainSelected);
        return DialogResult::Cancel;
    }
    return EditTrainSplitMerge(*trains->front(), *trains);
}

void ChartCoreInterface::ViewTrainSplitMerge() { carMgmtLib_->ViewTrainSplitMerge(trainInfo_, Dialogs()); }

bool ChartCoreInterface::OnAddCarMgmtContextMenu(const std::vector<TrainItem*>& trains) {
    const bool connected = carMgmtLib_->AddCarManagementInfo(trains, Messages(), Dialogs());
    if (connected) {
        RosterCheck();
        modified_ = true;
    }
    return connected;
}

bool ChartCoreInterface::OnAddAutomaticTrain(bool bIsDown) {
    return autotraininfo_->AddAutomaticTrain(bIsDown, lineInfoList_);
}

// ---- Dialog entry points ----

DialogResult ChartCoreInterface::OnEditLines() {
    // The dialog edits a copy, so Cancel leaves the lines as they are. After OK the copy is taken
    // over before the temporary station values are refreshed from the list.
    LineList copy = CopyLines(lineInfoList_);
    const DialogResult result = Dialogs().EditLines(copy);
    if (result == DialogResult::OK) TakeOverEditedLines(copy);
    RecomputeAll();
    tmpStnInfoMgmt_.UpdateAllValues(lineInfoList_);
    return result;
}

// Renames have to reach the trains, split/merge information and automatic settings before the
// edited lines are taken over. If station A became B and the lines went first, the cleanup in
// TakeOverEditedLines would find no A among the station names and drop the times stored under it.
DialogResult ChartCoreInterface::OnEditStations() {
    LineList copy = CopyLines(lineInfoList_);
    StationRenames renames;
    const DialogResult result = Dialogs().EditStationsAndRenames(copy, renames);
    if (result == DialogResult::OK) {
        // Renamed stations keep the trains' times; only removed stations lose theirs.
        ApplyStationRenames(renames, trainInfo_, carMgmtLib_->TrnSplitMergeInfo());
        ApplyStationRenames(renames, *autotraininfo_);
        TakeOverEditedLines(copy);
    }
    tmpStnInfoMgmt_.UpdateAllValues(lineInfoList_);
    return result;
}

void ChartCoreInterface::OnModifyAutoTrainSetting() {
    // Works on a copy that is written back after confirmation, so a cancelled dialog leaves the
    // settings alone. The trip through CopyAllItems keeps the object behind autotraininfo_ the
    // same.
    AutomaticTrainInfo copy;
    copy.CopyAllItems(*autotraininfo_);
    if (!Dialogs().EditAutomaticTrainSetting(lineInfoList_, dgsetting_.GetTrainTypeSettings(), copy)) return;
    autotraininfo_->CopyAllItems(copy);
    modified_ = true;
}

void ChartCoreInterface::OnModifyAutoLineSetting() {
    const auto values = Dialogs().EditAutomaticLineSetting(lineInfoList_, *autotraininfo_);
    // No values means the dialog was cancelled; neither the settings nor the lines have been
    // touched by then.
    if (!values) return;
    ApplyAutomaticLineSetting(*autotraininfo_, lineInfoList_, *values);
    modified_ = true;
}

DialogResult ChartCoreInterface::OnModifyCarManagementInfo() {
    // The dialog works directly on the rosters, unlike the line and automatic-train dialogs, which
    // receive a copy.
    const DialogResult result = Dialogs().EditCarManagementInfo(carMgmtLib_->CarMgmtInfo(), trainInfo_,
                                                                carMgmtLib_->TrnSplitMergeInfo());
    if (result == DialogResult::OK) modified_ = true;
    return result;
}

void ChartCoreInterface::ViewTrainHandling() {
    Dialogs().ShowTrainHandling(carMgmtLib_->CarMgmtInfo(), trainInfo_, lineInfoList_, GetStationsDic(),
                                externalFuncLib_, carMgmtLib_->TrnSplitMergeInfo());
}

namespace {

// Opens the train dialog for one train or, in several-train mode, for the common properties of
// all; true when it was confirmed.
bool EditTrainProperties(const std::vector<TrainItem*>& trains, const TrainInfo& trainInfo,
                         const DiagramSetting& setting, ChartCoreDialogs& dialogs) {
    // Expects a list without null entries and with at least one train; both callers filter before
    // they get here.
    const std::vector<std::string> kindNames = setting.GetTrainTypes();
    if (trains.size() == 1) {
        // One train: the dialog starts from its current values, also gets the existing train IDs,
        // and every property is written back.
        TrainProperties values = TrainProperties::FromTrain(*trains.front());
        if (!dialogs.EditTrain(trainInfo.GetTrainIDs(), kindNames, values)) return false;
        values.CopyAllTo(*trains.front());
        return true;
    }
    // Several trains: the dialog starts from default values, not from one of the trains, and
    // CopyCommonTo leaves out what is individual to a train.
    TrainProperties values;
    if (!dialogs.EditTrains(kindNames, values)) return false;
    for (TrainItem* train : trains) values.CopyCommonTo(*train);
    return true;
}

}  // namespace

std::optional<std::vector<int>> ChartCoreInterface::OnModifyTrain(bool bIsDown, const ITimetableGrid& grid) {
    // Without a current cell there is nothing to refuse, so no message appears.
    if (!grid.CurrentCell()) return std::nullopt;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        Messages().ShowError(kSelectTrainsOnly);
        return std::nullopt;
    }
    std::vector<int> ids = funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
    // Drops indexes without a train from the list itself, so that the returned IDs match the
    // edited trains and the pointers collected below are not null.
    std::erase_if(ids, [&](int i) { return trainInfo_.GetTrain(bIsDown, i) == nullptr; });
    if (ids.empty()) {
        Messages().ShowError(kNoTrainSelected);
        return std::nullopt;
    }
    std::vector<TrainItem*> trains;
    for (int index : ids) trains.push_back(trainInfo_.GetTrain(bIsDown, index));
    EditTrainProperties(trains, trainInfo_, dgsetting_, Dialogs());
    // The selection comes back also when the dialog was cancelled.
    RosterCheck();
    modified_ = true;
    return ids;
}

void ChartCoreInterface::OnModifyTrainFromDiagram(const std::vector<TrainItem*>* trains) {
    if (!trains) return;
    std::vector<TrainItem*> given;
    // Null entries are dropped before counting, so a list holding nothing else counts as no
    // selection. A null list returns above without a message.
    for (TrainItem* train : *trains)
        if (train) given.push_back(train);
    if (given.empty()) {
        Messages().ShowError(kNoTrainSelected);
        return;
    }
    if (!EditTrainProperties(given, trainInfo_, dgsetting_, Dialogs())) return;
    RosterCheck();
    modified_ = true;
}

}  // namespace velmarik
