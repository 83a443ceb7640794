/*
 * Moves a finished diagram into the facade and hands out train numbers that do not collide.
 * MoveInto clears the old information, installs lines, kinds and trains, then derives station data
 * from the new lines; the ImportedDiagram is used up by it. Take remembers what it has given out,
 * so one TrainNumbering must serve a whole import.
 */
#include "chartcore/exchange/importeddiagram.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/carmanagementlib.h"

namespace velmarik {

void ImportedDiagram::MoveInto(ChartCoreInterface& core) {
    core.ClearAllInfo();
    core.CarMgmtLib().CarMgmtInfo().ClearAllInfo();
    core.CarMgmtLib().TrnSplitMergeInfo().ClearAllInfo();
    LineList& target = core.GetLineInfoList();
    target = std::move(lines);
    core.dgSetting().UpdateTrainTypeSetting(kinds);
    if (startHour > 0 && startHour < 24) core.dgSetting().SetStartHour(startHour);
    TrainInfo& list = core.GetTrainInfo();
    for (auto& t : trains) {
        // Read before the call: arguments may be evaluated in either order, and the move could
        // empty t first.
        const bool down = t->IsDown();
        list.AddTrain(down, std::move(t));
    }
    trains.clear();
    core.GetTmpStationInfoMgmt().UpdateAllValues(target);
    list.SetupStartStopStationsInfo(target);
    // Times with seconds stay visible in the timetables.
    if (secondDisplay) core.TSetting().SetSecondDisplayType(true);
    core.SetModified(true);
}

std::string TrainNumbering::Take(const std::string& wanted, const std::string& fallbackPrefix) {
    std::string id = wanted;
    if (id.empty()) id = fallbackPrefix + std::to_string(++unnumbered_);
    static const std::string kMark = "付";
    if (id.find(kMark) != std::string::npos) {
        ++subConsistMarks_;
        for (std::size_t p; (p = id.find(kMark)) != std::string::npos;) id.replace(p, kMark.size(), "附");
    }
    // Checked after the mark is replaced, since that can make two numbers equal. A third "12"
    // becomes "12-3".
    if (!used_.insert(id).second) {
        ++renumbered_;
        const std::string base = id;
        for (int n = 2;; ++n) {
            id = base + "-" + std::to_string(n);
            if (used_.insert(id).second) break;
        }
    }
    return id;
}

}  // namespace velmarik
