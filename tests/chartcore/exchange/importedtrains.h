// Reading the trains an importer made: a train by its number, and its stop at a station in one
// line of text.
#pragma once

#include <string>

#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/textformat.h"

namespace velmarik::testing {

// The train of either direction with the number id; nullptr when there is none.
inline const TrainItem* Train(const ChartCoreInterface& core, const std::string& id) {
    for (bool down : {true, false})
        for (const auto& t : core.GetTrainInfo().GetTrains(down))
            if (t->ID() == id) return t.get();
    return nullptr;
}

// "-" where the train does not run, else "stop", "op" or "pass" and, with times, "arrival/departure".
inline std::string Times(const TrainItem& t, const std::string& stn) {
    const TimetableItem* item = t.GetTimetableItem(stn);
    if (!item) return "-";
    const char* kind = item->IsPassage() ? "pass" : item->IsOperationalStop() ? "op" : "stop";
    if (item->Time().IsEmpty()) return kind;
    return std::string(kind) + " " + textformat::FormatLongTime(t.GetTime(false, stn)) + "/" +
           textformat::FormatLongTime(item->Time());
}

}  // namespace velmarik::testing
