// The host's side of automatic train generation: checks that the settings lead from the chosen
// departure to the chosen arrival (naming the leg that is missing), creates the train, runs the
// generator, asks before keeping a train that did not reach its arrival station, adds the train
// to its direction and tells the planner how the generation went.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chartcore/operations/automatictraininfo.h"
#include "utilkit/datetime.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

class ChartCoreInterface;
class TrainItem;

inline constexpr const char* kAutomaticTrainCaption = "自動列車追加";
inline constexpr const char* kKeepPartialTrainQuestion = "作成できた部分までの列車を追加しますか?";

// What the input dialog gave.
struct AutomaticTrainRequest {
    bool bIsDown = true;
    int nLineID = 0;
    std::string traintype;
    std::string startstn;
    std::string endstn;
    DateTime starttime;
    bool bIsCrossingConsidered = false;
};

// Why the kind's legs do not lead from the departure to the arrival station, in words; nullopt
// when they do (as IsValidTimeInfo judges).
std::optional<std::string> FindMissingLeg(const AutomaticTrainInfo& settings, const AutomaticTrainRequest& request,
                                          const std::vector<std::string>& stnnames);

// The generator's outcome for the planner: the train, where it runs, and how often it waited; for
// a train that did not get through, why and where it stopped; for one that still conflicts with
// other trains, the findings.
std::string AutoTrainOutcomeText(const AutoTrainOutcome& outcome, const TrainItem& train,
                                 const AutomaticTrainRequest& request);

struct AutomaticTrainGeneration {
    AutoTrainOutcome outcome;
    bool added = false;
    int index = -1;  // in the direction's list, when added
};

// Adds a generated train at the end of its direction's list and reports its outcome. A train that
// stopped short is added only when the planner answers Yes; one with nothing but its departure
// never.
AutomaticTrainGeneration AddGeneratedTrain(ChartCoreInterface& core, const AutomaticTrainRequest& request,
                                           std::unique_ptr<TrainItem> train, const AutoTrainOutcome& outcome,
                                           IMessageBox& messages);

// Generates the requested train and adds it at the end of its direction's list; messages report
// refusals and the outcome. Nothing is added when the settings do not lead through, or when a
// train that stopped short is not to be kept. With a check, the completed train is checked against
// every other train and its conflicts are reported.
AutomaticTrainGeneration GenerateAutomaticTrain(ChartCoreInterface& core, const AutomaticTrainRequest& request,
                                                IMessageBox& messages, IAutoTrainCheck* check = nullptr);

}  // namespace velmarik
