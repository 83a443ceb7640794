/*
 * Sorts one direction's trains by their departure at a station and hands the result to the train
 * list. GetOrderedTrainIDs puts each train that has a time there into one of 24 hour buckets,
 * which stay sorted as they fill, and then joins the buckets. Apply passes the joined indexes on
 * to the list's own reordering method.
 */
#include "chartcore/facade/trainsequenceonstation.h"

#include <array>
#include <utility>

namespace velmarik {

std::vector<int> TrainSequenceOnStation::GetOrderedTrainIDs(const TrainInfo& trains,
                                                            const std::string& stnname) const {
    std::array<std::vector<std::pair<int, DateTime>>, 24> timesDic;
    const int count = trains.GetTrainCount(bIsDown_);
    for (int i = 0; i < count; ++i) {
        const TrainItem* train = trains.GetTrain(bIsDown_, i);
        if (!train) continue;
        const DateTime time = funcLib_.GetTimeAtThisStation(true, stnname, *train, stnnames_, stations_);
        if (time.IsEmpty()) continue;
        auto& hour = timesDic[static_cast<std::size_t>(time.Hour())];
        // Before the first placed train that leaves strictly later; equal times keep index order.
        auto at = hour.begin();
        while (at != hour.end() && !(time < at->second)) ++at;
        // With trains 0, 1 and 2 at 8:20, 8:05 and 8:20, bucket 8 grows from 0 to 1, 0 and then to
        // 1, 0, 2.
        hour.insert(at, {i, time});
    }
    std::vector<int> ordered;
    for (const auto& hour : timesDic)
        for (const auto& [index, time] : hour) ordered.push_back(index);
    return ordered;
}

bool TrainSequenceOnStation::Apply(TrainInfo& trains, const std::string& stnname) const {
    const std::vector<int> ordered = GetOrderedTrainIDs(trains, stnname);
    trains.ChangeTrainSequenceWithThisTrainIDList(bIsDown_, ordered);
    return !ordered.empty();
}

}  // namespace velmarik
