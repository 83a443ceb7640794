// Times of trains at the stations of one station list, worked out for the whole list in one pass
// per train and then kept by station index, so that the pair loops of the derived information
// and of the analyses compare plain values instead of searching names and interpolating again.
#pragma once

#include <cstdint>
#include <optional>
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
    // One train's arrival and departure at every station of the list.
    class Row {
    public:
        const TrainItem& Train() const { return *train_; }
        DateTime Arrival(int i) const { return times_[2 * static_cast<std::size_t>(i)]; }
        DateTime Departure(int i) const { return times_[2 * static_cast<std::size_t>(i) + 1]; }

    private:
        friend class StationTimeCache;
        const TrainItem* train_ = nullptr;
        std::vector<DateTime> times_;  // arrival and departure, station after station
    };

    // The lists are kept by reference and must outlive the cache.
    StationTimeCache(const ChartCoreInterface& core, const StationNames& names, const StationMap& stations);

    const StationNames& Names() const { return names_; }
    const StationMap& Stations() const { return stations_; }
    int StationCount() const { return static_cast<int>(names_.size()); }

    // The row of a train, worked out on first use; its address stays valid for the life of the cache.
    Row& Of(const TrainItem& train);
    // The row of a train already there, nullptr otherwise; changes nothing, so several threads may
    // ask at once.
    const Row* Find(const TrainItem& train) const;
    // Makes room for the rows of the trains not there yet and returns those rows, which must each
    // be filled (FillRow) before the cache is used: the rows of many trains are then worked out
    // on several threads, each row by one of them.
    std::vector<Row*> AddRows(const std::vector<const TrainItem*>& trains);
    void FillRow(Row& row) const { ComputeTimes(*row.train_, row.times_); }
    // ChartCoreInterface::GetTimeAtThisStation at the station of index i of the list.
    static DateTime Arrival(const Row& row, int i) { return row.Arrival(i); }
    static DateTime Departure(const Row& row, int i) { return row.Departure(i); }
    static DateTime Time(const Row& row, bool bIsDeparture, int i) {
        return bIsDeparture ? row.Departure(i) : row.Arrival(i);
    }

    // Index of a name in the list (first match), -1 when absent.
    int IndexOf(const std::string& name) const;

    // The train's times at every station of the list: out[2i] the arrival and out[2i + 1] the
    // departure at names[i], each equal to ExternalFuncLib::GetTimeAtThisStation for that station.
    void ComputeTimes(const TrainItem& train, std::vector<DateTime>& out) const;

private:
    const StationNames& names_;
    const StationMap& stations_;
    std::unordered_map<const TrainItem*, Row> rows_;
    std::unordered_map<std::string, int> index_;
    std::vector<int> firstIndex_;                 // per index: the first index holding the same name
    std::vector<std::optional<float>> distance_;  // per index: the station's distance in the map
};

}  // namespace velmarik
