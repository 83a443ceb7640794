// Times of trains at the stations of one station list, looked up once through the model and then
// kept by station index, so that the pair loops of the derived information and of the analyses
// compare plain values instead of searching names and interpolating again.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/datetime.h"

namespace velmarik {

class ChartCoreInterface;

class StationTimeCache {
public:
    // One train's times along the list; filled station by station as they are asked for.
    class Row {
    public:
        const TrainItem& Train() const { return *train_; }

    private:
        friend class StationTimeCache;
        const TrainItem* train_ = nullptr;
        std::vector<DateTime> arr_;
        std::vector<DateTime> dpt_;
        std::vector<std::uint8_t> known_;  // bit 0: arrival looked up, bit 1: departure
    };

    // The lists are kept by reference and must outlive the cache.
    StationTimeCache(const ChartCoreInterface& core, const StationNames& names, const StationMap& stations);

    const StationNames& Names() const { return names_; }
    const StationMap& Stations() const { return stations_; }
    int StationCount() const { return static_cast<int>(names_.size()); }

    // The row of a train; its address stays valid for the life of the cache.
    Row& Of(const TrainItem& train);
    // ChartCoreInterface::GetTimeAtThisStation at the station of index i of the list.
    DateTime Arrival(Row& row, int i);
    DateTime Departure(Row& row, int i);
    DateTime Time(Row& row, bool bIsDeparture, int i) { return bIsDeparture ? Departure(row, i) : Arrival(row, i); }

    // Index of a name in the list (first match), -1 when absent.
    int IndexOf(const std::string& name) const;

private:
    const ChartCoreInterface& core_;
    const StationNames& names_;
    const StationMap& stations_;
    std::unordered_map<const TrainItem*, Row> rows_;
    std::unordered_map<std::string, int> index_;
};

}  // namespace velmarik
