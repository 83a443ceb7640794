/*
 * Folds the timetables of several trains into one chosen train and deletes the others. The dialog
 * answers with a position in the selection, and the remaining trains are then merged and deleted
 * one after another. For a station the child holds, the parent's travel start gets a new stop
 * time, its travel end a new departure, and a station it lacks a new entry; elsewhere the parent's
 * own values stand.
 */
#include "chartcore/operations/mergetrains.h"

#include "chartcore/model/trainitem.h"

namespace velmarik {

TrainItem* MergeTrains::OnMergeTrains(const std::vector<TrainItem*>& selected, const LineList& lines,
                                      TrainInfo& trains, MergeTrainsDialogs& dialogs) const {
    if (selected.empty()) return nullptr;
    const std::optional<int> chosen = dialogs.SelectTrain(selected);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(selected.size())) return nullptr;
    TrainItem* parent = selected[static_cast<std::size_t>(*chosen)];
    if (!parent) return nullptr;
    MergeTimeTables(*parent, selected, lines, trains);
    return parent;
}

void MergeTrains::MergeTimeTables(TrainItem& parent, const std::vector<TrainItem*>& selected, const LineList& lines,
                                  TrainInfo& trains) const {
    for (TrainItem* child : selected) {
        if (!child || child == &parent) continue;
        MergeTimeTable(parent, *child, lines);
        // Deletion follows the merge, which still reads the child. Callers must not use the other
        // pointers of the selection afterwards.
        trains.DeleteThisTrain(child);
    }
}

void MergeTrains::MergeTimeTable(TrainItem& parent, const TrainItem& child, const LineList& lines) const {
    const StartStopStationsInfo& info = parent.GetStartStopStationsInfo();
    // Copies: the parent's derived stations are read as they were before the merge.
    const std::string travelStart = parent.IsDown() ? info.StartStnName() : info.EndStnName();
    const std::string travelEnd = parent.IsDown() ? info.EndStnName() : info.StartStnName();

    for (const auto& line : lines) {
        if (!line) continue;
        const StationInfo& stations = line->GetStationInfo();
        for (const std::string& stn : stations.GetStationNames()) {
            const TimetableItem* c = child.GetTimetableItem(stn);
            if (!c) continue;
            // With the child arriving at 9:00 and the parent leaving at 9:05, the stop time
            // becomes five minutes.
            if (!travelStart.empty() && stn == travelStart) {
                // The child arrives where the parent begins: the parent waits there.
                parent.SetStopTime(stn, parent.GetTime(true, stn) - c->ArrivalTime());
            } else if (!travelEnd.empty() && stn == travelEnd) {
                // The child continues from where the parent ends.
                const DateTime arrival = parent.GetTime(false, stn);
                // The parent's arrival has to be read before the entry is modified: an arrival at
                // 10:00 and a child time of 10:04 give a stop of four minutes.
                const DateTime departure = c->Time();
                parent.ModifyThisTimeTableItem(stn, true, departure.Hour(), departure.Minute(), departure.Second(),
                                               stations.GetStations());
                parent.SetStopTime(stn, departure - arrival);
            } else if (!parent.FindThisTimeTableItem(stn)) {
                // A station on several lines is visited once per line; the entry added here is
                // found on the next visit and not added again.
                const DateTime t = c->Time();
                parent.AddThisTimeTableItem(stn, t.Hour(), t.Minute(), t.Second());
                TimetableItem* p = parent.GetTimetableItem(stn);
                if (!p) continue;
                // An entry without a time (a bare passing mark) stays without one.
                if (t.IsEmpty()) p->SetTime(DateTime::Empty());
                p->SetStpTime(c->StpTime());
                // Passing and operational stops keep their type; whatever else the child has
                // becomes a normal stop.
                p->SetStpType(c->IsPassage() || c->IsOperationalStop() ? c->StpType() : StopType::NormalStopType);
            }
        }
    }
}

}  // namespace velmarik
