// The facade's entry points that open a dialog and need none of the operations features: the
// dialog is one call of ChartCoreDialogs on copies; the follow-up happens here.
#include <algorithm>
#include <set>
#include <utility>

#include "chartcore/facade/chartcoredialogs.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/facade/trainsequenceonstation.h"
#include "utilkit/ports/filedialog.h"
#include "utilkit/textformat.h"

namespace velmarik {
namespace {

// Refusal texts for a wrong selection. They are shown before a dialog opens, so a refused command
// has changed nothing.
constexpr const char* kSelectTrainsOnly = "列車のみを正しく選択してください";
constexpr const char* kNoTrainSelected = "列車が選択されていません";
constexpr const char* kSelectTimesOnly = "時刻のみを正しく選択してください";
constexpr const char* kSelectSeveralTrains = "複数の列車を指定してください";
constexpr DateTime kDayStart = DateTime::ReferenceDay();
// Exclusive end of the day that starts at kDayStart: a time equal to this value already belongs to
// the next day.
constexpr DateTime kNextDayStart = DateTime(2009, 1, 2);

// The checks the train commands of the timetable grid share: a current cell, no header cell in
// the selection, and at least one selected column that names a train. The selected indexes, or
// nullopt after the refusal was shown.
std::optional<std::vector<int>> SelectedTrains(bool bIsDown, const ITimetableGrid& grid, const TrainInfo& trains,
                                               const UtilKitInterface& util, IMessageBox& messages) {
    // Without a current cell the command ends quietly; the two refusals below do show a message.
    // Callers can't tell the cases apart, as each gives nullopt.
    if (!grid.CurrentCell()) return std::nullopt;
    if (util.IsHeaderSelected(grid)) {
        messages.ShowError(kSelectTrainsOnly);
        return std::nullopt;
    }
    // These are positions in the direction's train list, as GetTrain takes them, not the train
    // numbers that ID() returns.
    std::vector<int> ids = util.GetSelectedTrainsIDList(bIsDown, grid);
    // A selected column right of the last train names no train; it is not part of the selection.
    std::erase_if(ids, [&](int i) { return trains.GetTrain(bIsDown, i) == nullptr; });
    if (ids.empty()) {
        messages.ShowError(kNoTrainSelected);
        return std::nullopt;
    }
    return ids;
}

}  // namespace

// Works out each moved time without storing it and asks at the first one that leaves the day.
// Cells with no train, no entry or an empty time are passed over. The caller must run this before
// changing any time, so that a No leaves the diagram as it was.
bool ChartCoreInterface::ConfirmTimeShiftAcrossMidnight(bool bIsDown, const ITimetableGrid& grid,
                                                        const std::vector<GridCell>& cells,
                                                        const TimeShiftValues& shift) {
    const TimeSpan span(shift.hour, shift.minute, shift.second);
    for (const GridCell& cell : cells) {
        // Trains start at grid column 3, so column 5 is the train at position 2.
        const TrainItem* train = trainInfo_.GetTrain(bIsDown, cell.column - 3);
        const std::string stnname = ExternalFuncLib::GetStationNameOfRow(grid, cell.row);
        const TimetableItem* item = train ? train->GetTimetableItem(stnname) : nullptr;
        if (!item || item->Time().IsEmpty()) continue;
        const DateTime moved = shift.isTimeDown ? item->Time() + span : item->Time() - span;
        // The range is half open. 23:50 moved 5 minutes later gives 23:55 and passes; moved 10
        // minutes later it gives 00:00 of the next day, which is not below kNextDayStart, and the
        // question is asked.
        if (moved >= kDayStart && moved < kNextDayStart) continue;
        const std::string text = "列車番号" + train->ID() + "の" + stnname + "駅の時刻" +
                                 textformat::FormatShortTime(item->Time()) + "が日付をまたいで" +
                                 (shift.isTimeDown ? "翌日" : "前日") + "へ移動します\r\n" +
                                 "時刻は同じ日の時刻として記録されます。続けますか?";
        // Returning here makes one answer count for the whole shift, however many times cross
        // midnight. The text names just the first such train. The silent message box answers No,
        // so a run without a host refuses these shifts.
        return Messages().Show(text, "確認", MessageButtons::YesNo, MessageIcon::Question) == DialogResult::Yes;
    }
    return true;
}

void ChartCoreInterface::OnConfirmStationDrawing(const std::string& stnname, const std::string& path) {
    Dialogs().ShowStationDrawing(stnname, path);
}

std::optional<std::vector<std::string>> ChartCoreInterface::OnCSVImport(bool bIsDown) {
    const auto path = Files().ChooseFileToOpen("", kCsvImportFilter);
    if (!path) return std::nullopt;
    CsvImportOutcome outcome = Dialogs().RunCsvTrainImport(*this, *path, bIsDown);
    // Trains that were added are in the diagram whatever way the dialog was closed: they must be
    // offered for saving and get their derived stations like every other new train.
    if (outcome.result != DialogResult::OK && !outcome.imported) return std::nullopt;
    if (outcome.imported) {
        std::vector<int> indexes;
        // RecomputeTrains needs positions while the import reports numbers, so the list is
        // searched after the import, when the new trains are in it.
        const TrainList& list = trainInfo_.GetTrains(bIsDown);
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (std::find(outcome.addedTrainIDs.begin(), outcome.addedTrainIDs.end(), list[i]->ID()) !=
                outcome.addedTrainIDs.end())
                indexes.push_back(i);
        RecomputeTrains(bIsDown, indexes);
    }
    modified_ = true;
    return std::move(outcome.addedTrainIDs);
}

void ChartCoreInterface::OnCountTrain() { Dialogs().ShowTrainCount(*this); }

DialogResult ChartCoreInterface::OnModifyTrainSetting() {
    // The dialog edits copies of the settings, so cancelling leaves dgsetting_ as it was; only OK
    // writes them back.
    std::vector<TrainTypeSetting> kinds;
    for (const TrainTypeSetting* kind : dgsetting_.GetTrainTypeSettings()) kinds.push_back(*kind);
    const DialogResult result = Dialogs().EditTrainTypes(kinds);
    if (result == DialogResult::OK) {
        dgsetting_.UpdateTrainTypeSetting(kinds);
        modified_ = true;
    }
    return result;
}

DialogResult ChartCoreInterface::OnModifyDiagramSetting() {
    // The values are a detached copy too: whatever the dialog changed in them is dropped unless OK
    // brings it to CopyTo.
    DiagramSettingValues values = DiagramSettingValues::FromSetting(dgsetting_);
    const DialogResult result = Dialogs().EditDiagramSetting(dgsetting_.GetTrainTypes(), values);
    if (result == DialogResult::OK) {
        values.CopyTo(dgsetting_);
        modified_ = true;
    }
    return result;
}

bool ChartCoreInterface::OnModifyTimetableSetting() {
    TimetableSetting copy = tmsetting_;
    if (!Dialogs().EditTimetableSetting(copy)) return false;
    tmsetting_ = copy;
    modified_ = true;
    return true;
}

std::optional<std::vector<int>> ChartCoreInterface::OnAllTimeModification(bool bIsDown, const ITimetableGrid& grid) {
    const std::vector<GridCell> cells = grid.SelectedCells();
    if (cells.empty()) return std::nullopt;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        Messages().ShowError(kSelectTimesOnly);
        return std::nullopt;
    }
    const auto shift = Dialogs().AskTimeShift();
    if (!shift) return std::nullopt;

    // Names and map are built once before the loops, because each call walks all lines and
    // shifting times does not alter the stations.
    const StationNames stnnames = GetAllStationNames();
    const StationMap stations = GetStationsDic();
    // Both rows of a two-row station address one entry: it moves once.
    std::set<std::pair<int, std::string>> moved;
    // Cells are gathered first and shifted later, so the midnight question can cover them all
    // before the first time changes.
    std::vector<GridCell> targets;
    for (const GridCell& cell : cells) {
        const auto text = grid.GetCellText(cell.row, cell.column);
        if (!text || text->empty()) continue;
        const int index = cell.column - 3;
        if (!trainInfo_.GetTrain(bIsDown, index)) continue;
        // insert reports true only for a new pair. If the arrival and departure rows of one
        // station are both selected in column 5, both give position 2 with the same name, and the
        // second is dropped. Without this a 5 minute shift would move that entry by 10. The cell
        // that comes first also decides the arrival or departure flag used below.
        if (moved.insert({index, ExternalFuncLib::GetStationNameOfRow(grid, cell.row)}).second) targets.push_back(cell);
    }
    if (!ConfirmTimeShiftAcrossMidnight(bIsDown, grid, targets, *shift)) return std::nullopt;
    for (const GridCell& cell : targets) {
        const int index = cell.column - 3;
        const std::string stnname = ExternalFuncLib::GetStationNameOfRow(grid, cell.row);
        // Column 2 holds the row's arrival or departure mark. Any text other than the departure
        // mark, including a missing one, is treated as arrival.
        const bool bIsDeparture = grid.GetCellText(cell.row, 2).value_or("") == "発";
        // isTimeDown means later. ConfirmTimeShiftAcrossMidnight adds the span in the same case,
        // and the two must agree or the question would be about the wrong times.
        if (shift->isTimeDown)
            externalFuncLib_.SetTimeDown(bIsDown, index, stnname, bIsDeparture, shift->hour, shift->minute,
                                         shift->second, trainInfo_, stnnames, stations);
        else
            externalFuncLib_.SetTimeUp(bIsDown, index, stnname, bIsDeparture, shift->hour, shift->minute,
                                       shift->second, trainInfo_, stnnames, stations);
    }
    std::vector<int> indexes = funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
    RecomputeTrains(bIsDown, indexes);
    modified_ = true;
    return indexes;
}

bool ChartCoreInterface::OnAllTrainModification(bool bIsDown) {
    const auto order = Dialogs().EditTrainSequence(bIsDown, lineInfoList_, trainInfo_);
    if (!order) return false;
    TrainList& list = trainInfo_.GetTrains(bIsDown);
    // Only a complete reordering of the list is taken over; anything else would lose trains.
    std::vector<int> sorted = *order;
    // Sorted, a full reordering reads 0, 1, 2 and so on. {2, 0, 1} passes, while {0, 0, 2} fails
    // at position 1. For 3 trains {0, 1} gets through the loop and is caught by the size check
    // after it.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i)) return false;
    if (sorted.size() != list.size()) return false;
    TrainList reordered;
    reordered.reserve(list.size());
    // Runs over the unsorted order, which holds the wanted sequence. Moving the pointers leaves
    // the trains themselves in place, so TrainItem pointers held elsewhere stay valid. A repeated
    // index would take from a slot already emptied, which is why the checks come first.
    for (int index : *order) reordered.push_back(std::move(list[static_cast<std::size_t>(index)]));
    list = std::move(reordered);
    modified_ = true;
    return true;
}

bool ChartCoreInterface::OnAllTrainSequenceOnStation(bool bIsDown) {
    const StationNames stnnames = GetAllStationNames();
    // The names may repeat when lines share a station. Cancelling here returns false with the
    // order and modified_ unchanged; otherwise the overload below does the work.
    const auto station = Dialogs().ChooseSequenceStation(stnnames);
    if (!station) return false;
    return OnAllTrainSequenceOnStation(bIsDown, *station);
}

bool ChartCoreInterface::OnAllTrainSequenceOnStation(bool bIsDown, const std::string& stnname) {
    const StationNames stnnames = GetAllStationNames();
    const StationMap stations = GetStationsDic();
    TrainSequenceOnStation(bIsDown, stnnames, stations, externalFuncLib_).Apply(trainInfo_, stnname);
    modified_ = true;
    return true;
}

int ChartCoreInterface::OnPatternDiagram(bool bIsDown, const ITimetableGrid& grid) {
    const auto ids = SelectedTrains(bIsDown, grid, trainInfo_, funcLibIntfc_, Messages());
    if (!ids) return -1;
    modified_ = true;
    const auto values = Dialogs().AskPatternDiagram();
    if (!values) return 0;
    // Said before anything is created: a pattern of many trains repeated 20 times would
    // otherwise fill the direction with thousands of trains in one go.
    const long long created = static_cast<long long>(ids->size()) * std::max(values->repetition, 0);
    if (trainInfo_.GetTrainCount(bIsDown) + created > kMaxTrainsPerDirection) {
        Messages().ShowError("パターンダイヤで" + std::to_string(created) + "本の列車が作成されますが、1方向の列車は" +
                             std::to_string(kMaxTrainsPerDirection) + "本までです（現在" +
                             std::to_string(trainInfo_.GetTrainCount(bIsDown)) + "本）");
        return 0;
    }
    std::vector<std::string> idList;
    // Numbers are read before the first copy is made, so each round starts from the same
    // originals. GetTrain can't be null here because SelectedTrains removed such positions.
    for (int index : *ids) idList.push_back(trainInfo_.GetTrain(bIsDown, index)->ID());
    for (int r = 1; r <= values->repetition; ++r)
        trainInfo_.CreatePatternCopies(bIsDown, *ids, idList, values->minute, values->second, r, lineInfoList_);
    // The int product fits, since the check above has already limited it to
    // kMaxTrainsPerDirection.
    return static_cast<int>(ids->size()) * std::max(values->repetition, 0);
}

std::optional<std::vector<int>> ChartCoreInterface::OnAutoTrainID(bool bIsDown, const ITimetableGrid& grid) {
    const auto ids = SelectedTrains(bIsDown, grid, trainInfo_, funcLibIntfc_, Messages());
    if (!ids) return std::nullopt;
    if (ids->size() == 1) {
        Messages().ShowError(kSelectSeveralTrains);
        return std::nullopt;
    }
    const auto values = Dialogs().AskAutoTrainID();
    if (!values) return std::nullopt;
    // A number another train holds would be taken from it: that train, and the roster runs
    // under its number, would be lost. The selected trains themselves are renumbered anyway.
    std::set<const TrainItem*> selected;
    // Trains are told apart by address, not by number, so one outside the selection still counts
    // as a clash if it shares a number with a selected one.
    for (int index : *ids) selected.insert(trainInfo_.GetTrain(bIsDown, index));
    for (std::size_t i = 0; i < ids->size(); ++i) {
        // Numbers go up in steps of 2: starting at 101 with suffix M, three trains get 101M, 103M
        // and 105M. This must match the numbering in ModifyTrainIDsAutomatically, or the check
        // tests the wrong numbers. Both directions are searched, and all numbers are tested before
        // the first train is renumbered, so a refusal changes nothing.
        const std::string id = std::to_string(static_cast<long long>(values->nTrainID_Number) + 2 * static_cast<long long>(i)) +
                               values->strTrainID_Alphabet;
        for (bool down : {true, false})
            for (const auto& train : trainInfo_.GetTrains(down))
                if (train->ID() == id && !selected.contains(train.get())) {
                    Messages().ShowError("列車番号" + id + "は" + (down ? "下り" : "上り") +
                                         "の他の列車がすでに使っています。別の番号を指定してください");
                    return std::nullopt;
                }
    }
    std::vector<int> changed = trainInfo_.ModifyTrainIDsAutomatically(
        bIsDown, *ids, values->nTrainID_Number, values->strTrainID_Alphabet, values->strTrainName,
        values->nTrainName_Num);
    RecomputeTrains(bIsDown, changed);
    // Rosters refer to trains by number: runs under numbers that are gone go.
    RosterCheck();
    modified_ = true;
    return changed;
}

std::optional<std::vector<int>> ChartCoreInterface::OnToOtherLineSetting(bool bIsDown, const ITimetableGrid& grid) {
    const auto ids = SelectedTrains(bIsDown, grid, trainInfo_, funcLibIntfc_, Messages());
    if (!ids) return std::nullopt;
    // The first selected train supplies the dialog's starting values. On confirmation the flags go
    // to the whole selection, replacing what the other trains had.
    const auto flags = Dialogs().EditToOtherLine(ToOtherLineFlags::FromTrain(*trainInfo_.GetTrain(bIsDown, ids->front())));
    if (!flags) return std::nullopt;
    for (int index : *ids) flags->CopyTo(*trainInfo_.GetTrain(bIsDown, index));
    // Must follow the copying, so that the derived stations are worked out from the new flags.
    RecomputeTrains(bIsDown, *ids);
    modified_ = true;
    return ids;
}

bool ChartCoreInterface::OnToOtherTrainContextMenu(const std::vector<TrainItem*>& trains) {
    // The first entry must be a real train because it fills the dialog. Null entries after it are
    // tolerated and skipped when the flags are copied.
    if (trains.empty() || !trains.front()) return false;
    const auto flags = Dialogs().EditToOtherLine(ToOtherLineFlags::FromTrain(*trains.front()));
    if (!flags) return false;
    for (TrainItem* train : trains)
        if (train) flags->CopyTo(*train);
    modified_ = true;
    return true;
}

}  // namespace velmarik
