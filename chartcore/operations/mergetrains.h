// Merging several trains of one direction into one: the chosen train remains and takes over the
// timetable entries of the others, which are then deleted.
#pragma once

#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/operations/operationdialogs.h"

namespace velmarik {

class TrainItem;

class MergeTrains {
public:
    // Asks which train remains; nullptr (nothing changed) on Cancel.
    TrainItem* OnMergeTrains(const std::vector<TrainItem*>& selected, const LineList& lines, TrainInfo& trains,
                             MergeTrainsDialogs& dialogs) const;
    // Merges every selected train other than the parent into it and deletes it from the trains.
    void MergeTimeTables(TrainItem& parent, const std::vector<TrainItem*>& selected, const LineList& lines,
                         TrainInfo& trains) const;
    void MergeTimeTable(TrainItem& parent, const TrainItem& child, const LineList& lines) const;
};

}  // namespace velmarik
