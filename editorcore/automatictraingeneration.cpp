/*
 * Turns a planner's request into a train and a message about it. The request is first walked
 * through the settings leg by leg, so that a gap is refused in words before a train is created.
 * The generator then fills the timetable of a train that is still held outside the lists. Its
 * outcome is put into text, shown, and used to decide whether the train moves into its direction's
 * list.
 */
#include "editorcore/automatictraingeneration.h"

#include <algorithm>
#include <memory>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

const char* DirectionName(bool bIsDown) { return bIsDown ? "下り" : "上り"; }

// Positions are compared to judge travel order, so -1 must be ruled out before a result is used
// that way.
int PositionOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

// The checks build on each other: positions are compared once both are known to be 0 or more, and
// the walk begins only when the kind has a setting to read.
std::optional<std::string> FindMissingLeg(const AutomaticTrainInfo& settings, const AutomaticTrainRequest& request,
                                          const std::vector<std::string>& stnnames) {
    const std::string settingName = "自動列車の設定（" + request.traintype + "・" + DirectionName(request.bIsDown) + "）";
    const int s0 = PositionOf(stnnames, request.startstn);
    const int s1 = PositionOf(stnnames, request.endstn);
    if (s0 < 0 || s1 < 0) return "出発駅または到着駅がこの路線にありません";
    if (s0 == s1) return "出発駅と到着駅が同じです";
    if (request.bIsDown ? s1 < s0 : s1 > s0)
        return std::string("到着駅が出発駅より手前にあります（") + DirectionName(request.bIsDown) + "列車）";
    const AutomaticTrainItem* kind = settings.GetAutoTrainItem(request.bIsDown, request.traintype);
    if (!kind) return settingName + "がありません。自動列車設定で所要時間を設定してください";
    std::string current = request.startstn;
    // Bounds the walk in case the legs run in a circle: five stations allow six rounds, more than
    // the four legs a straight run can have.
    for (std::size_t steps = 0; steps <= stnnames.size(); ++steps) {
        // A leg that ends where it starts cannot advance the walk; it is caught ahead of the
        // general case below so that the message can name it.
        const AutomaticTimeItem* leg = kind->GetAutomaticTimeItem(current, stnnames);
        if (leg && leg->EndStnName() == current)
            return settingName + "の区間が" + current + "で始まり" + current + "で終わっています";
        const std::string next = kind->GetNextStop(request.bIsDown, current, stnnames);
        const int n = PositionOf(stnnames, next);
        // A next stop that is not on this line has position -1. Staying at the same station ends
        // the walk too, as neither leads any further.
        if (n < 0 || next == current)
            return settingName + "に" + current + "から先の区間がありません（" + request.endstn + "まで届きません）";
        if (n == s1) {
            // Agrees with the generator's own check.
            if (!settings.IsValidTimeInfo(request.bIsDown, request.traintype, s0, s1, stnnames)) break;
            return std::nullopt;
        }
        // Positions grow for down trains and shrink for up trains. With the arrival at 4, a down
        // train whose legs go from 3 to 5 has run past it.
        if (request.bIsDown ? n > s1 : n < s1)
            return settingName + "の区間" + current + "-" + next + "が到着駅" + request.endstn + "に停車しません";
        current = next;
    }
    return settingName + "では" + request.startstn + "から" + request.endstn + "まで行けません";
}

std::string AutoTrainOutcomeText(const AutoTrainOutcome& outcome, const TrainItem& train,
                                 const AutomaticTrainRequest& request) {
    std::string text = "列車 " + train.ID() + "（" + request.traintype + "・" + DirectionName(request.bIsDown) + "）";
    if (outcome.Succeeded()) {
        text += "を作成しました: " + request.startstn + " " +
                textformat::FormatLongTime(train.GetTime(true, request.startstn)) + "発 → " + request.endstn + " " +
                textformat::FormatLongTime(train.GetTime(false, request.endstn)) + "着";
    } else {
        text += "は到着駅まで作成できませんでした: " + outcome.message;
        if (!outcome.stationName.empty()) text += "（停止した駅: " + outcome.stationName + "）";
    }
    text += "\n";
    // On failure the message already stands in the text above, so it is appended here for a
    // success with conflicts only.
    if (outcome.Succeeded() && outcome.HasConflicts()) text += outcome.message + "\n";
    text += outcome.waitCount > 0 ? "他の列車のための待ち合わせ: " + std::to_string(outcome.waitCount) + "回"
                                  : std::string("他の列車のための待ち合わせはありません");
    return text;
}

AutomaticTrainGeneration GenerateAutomaticTrain(ChartCoreInterface& core, const AutomaticTrainRequest& request,
                                                IMessageBox& messages, IAutoTrainCheck* check) {
    const std::vector<std::string> stnnames =
        AutomaticTrainInfo::GetLineStationNames(core.GetLineInfoList(), request.nLineID);
    if (auto missing = FindMissingLeg(core.ATrnInfo(), request, stnnames)) {
        messages.ShowError(*missing);
        AutomaticTrainGeneration refused;
        refused.outcome.result = AutoTrainResult::InvalidInput;
        refused.outcome.message = *missing;
        return refused;
    }
    const std::vector<std::string> kinds = core.dgSetting().GetTrainTypes();
    const auto kindAt = std::find(kinds.begin(), kinds.end(), request.traintype);
    // A kind that is not in the list gets index 0.
    const int kindIndex = kindAt == kinds.end() ? 0 : static_cast<int>(kindAt - kinds.begin());
    TrainInfo& trains = core.GetTrainInfo();
    auto train = std::make_unique<TrainItem>(trains.GetNewTrainName(), "", 0, PowerType::ElectricPower,
                                             TransportationType::PassengerType, kindIndex,
                                             OperationDateType::EverydayOperation, false, false, false, false, false,
                                             request.bIsDown);
    // Used when the line has no station map, so that the call below can pass a reference in either
    // case. It is static and stays empty.
    static const StationMap noStations;
    const StationMap* stations = core.GetStationsDicForThisLineID(request.nLineID);
    // The departure time is the one time given; the other three are default values. The train is
    // still outside the lists that are passed in, so it does not meet itself there.
    const AutoTrainOutcome outcome = core.ATrnInfo().AddTimetableItems(
        request.bIsDown, "", request.traintype, *train, trains.GetTrains(true), trains.GetTrains(false),
        {request.startstn, request.endstn}, {request.starttime, DateTime()}, {DateTime(), DateTime()},
        request.bIsCrossingConsidered, stnnames, stations ? *stations : noStations, check);
    return AddGeneratedTrain(core, request, std::move(train), outcome, messages);
}

AutomaticTrainGeneration AddGeneratedTrain(ChartCoreInterface& core, const AutomaticTrainRequest& request,
                                           std::unique_ptr<TrainItem> train, const AutoTrainOutcome& outcome,
                                           IMessageBox& messages) {
    AutomaticTrainGeneration result;
    result.outcome = outcome;
    // Must be made before the train is moved into the list, as the pointer is null afterwards.
    const std::string text = AutoTrainOutcomeText(outcome, *train, request);
    if (outcome.Succeeded()) {
        // A train that still conflicts is added (the planner sees where) but never as a plain success.
        messages.Show(text, kAutomaticTrainCaption, MessageButtons::OK,
                      outcome.HasConflicts() ? MessageIcon::Warning : MessageIcon::Information);
    } else if (train->GetTimetableCount() < 2) {
        // With fewer than two entries there is no run to keep, so the planner is told but not
        // asked.
        messages.ShowError(text);
        return result;
    } else if (messages.Show(text + "\n" + kKeepPartialTrainQuestion, kAutomaticTrainCaption, MessageButtons::YesNo,
                             MessageIcon::Question) != DialogResult::Yes) {
        return result;
    }
    TrainInfo& trains = core.GetTrainInfo();
    trains.AddTrain(request.bIsDown, std::move(train));
    // The new train stands last: a list of 8 after the addition gives index 7. The setup call
    // below finds the train by this index, so it has to follow the addition.
    result.index = trains.GetTrainCount(request.bIsDown) - 1;
    trains.SetupStartStopStationsInfoForThisTrain(request.bIsDown, result.index, core.GetLineInfoList());
    core.SetModified(true);
    result.added = true;
    return result;
}

}  // namespace velmarik
