#include "tempchartcore/stationtimecache.h"

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

StationTimeCache::StationTimeCache(const ChartCoreInterface& core, const StationNames& names,
                                   const StationMap& stations)
    : core_(core), names_(names), stations_(stations) {
    index_.reserve(names_.size());
    for (int i = 0; i < static_cast<int>(names_.size()); ++i) index_.emplace(names_[i], i);
}

StationTimeCache::Row& StationTimeCache::Of(const TrainItem& train) {
    auto [it, added] = rows_.try_emplace(&train);
    Row& row = it->second;
    if (added) {
        row.train_ = &train;
        row.arr_.resize(names_.size());
        row.dpt_.resize(names_.size());
        row.known_.assign(names_.size(), 0);
    }
    return row;
}

DateTime StationTimeCache::Arrival(Row& row, int i) {
    if (!(row.known_[i] & 1)) {
        row.arr_[i] = core_.GetTimeAtThisStation(false, names_[i], *row.train_, names_, stations_);
        row.known_[i] |= 1;
    }
    return row.arr_[i];
}

DateTime StationTimeCache::Departure(Row& row, int i) {
    if (!(row.known_[i] & 2)) {
        row.dpt_[i] = core_.GetTimeAtThisStation(true, names_[i], *row.train_, names_, stations_);
        row.known_[i] |= 2;
    }
    return row.dpt_[i];
}

int StationTimeCache::IndexOf(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

}  // namespace velmarik
