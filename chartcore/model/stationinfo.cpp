/*
 * Keeps a line's stations as a list of names, which gives the order, and a map from name to
 * record, which gives the data. Access by position goes through the name to the record, so methods
 * that add, remove or rename a station must change both. Records are copied on the way in. The
 * pointers handed out refer to the records held here, and callers must not delete them.
 */
#include "chartcore/model/stationinfo.h"

#include <utility>

namespace velmarik {

void StationInfo::AddStation(const StationItem& item) {
    stationnames_.push_back(item.Name());
    // The name is the key: a name added twice takes two places in the list but shares one record,
    // the later one.
    stations_[item.Name()] = std::make_shared<StationItem>(item);
}

void StationInfo::InsertStation(int index, const StationItem& item) {
    // Out-of-range positions are clamped: with three stations, -2 inserts at the front and 9
    // appends.
    if (index < 0) index = 0;
    if (index > GetStationCount()) index = GetStationCount();
    stationnames_.insert(stationnames_.begin() + index, item.Name());
    stations_[item.Name()] = std::make_shared<StationItem>(item);
}

void StationInfo::DeleteStation(int index) {
    if (index < 0 || index >= GetStationCount()) return;
    // The record goes first because its key is read from the name list, which the next line
    // shortens.
    stations_.erase(stationnames_[static_cast<std::size_t>(index)]);
    stationnames_.erase(stationnames_.begin() + index);
}

void StationInfo::Clear() {
    stationnames_.clear();
    stations_.clear();
}

StationItem* StationInfo::GetStation(int index) const {
    if (index < 0 || index >= GetStationCount()) return nullptr;
    return GetStationFromName(stationnames_[static_cast<std::size_t>(index)]);
}

StationItem* StationInfo::GetStationFromName(const std::string& name) const {
    auto it = stations_.find(name);
    return it == stations_.end() ? nullptr : it->second.get();
}

float StationInfo::GetDistance(int index) const {
    const StationItem* item = GetStation(index);
    return item ? item->Distance() : 0.0f;
}

void StationInfo::ModifyStationName(int index, const std::string& oldName, const std::string& newName,
                                    float distance, bool arrival, bool departure, LineType lntype,
                                    StationType stntype, const std::string& drawingPath) {
    if (index < 0 || index >= GetStationCount()) return;
    stationnames_[static_cast<std::size_t>(index)] = newName;
    // Erasing before storing matters when only other data changes and both names are equal; the
    // reverse order would drop the new record. The caller must pass the name that stands at the
    // index, as this is not checked.
    stations_.erase(oldName);
    stations_[newName] = std::make_shared<StationItem>(newName, distance, arrival, departure, lntype,
                                                       stntype, drawingPath);
}

// Only names move, since the map does not depend on order. Distances 5 (A), 5 (B), 3 (C) give C,
// B, A: C changes places with A, which lands behind its equal B. A name without a record sorts as
// distance 0.
void StationInfo::Sort() {
    const int count = GetStationCount();
    // Distances looked up once; the exchange order is kept exactly (it is not stable).
    std::vector<float> dist(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) dist[static_cast<std::size_t>(i)] = GetDistance(i);
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const auto ui = static_cast<std::size_t>(i);
            const auto uj = static_cast<std::size_t>(j);
            if (dist[uj] < dist[ui]) {
                std::swap(stationnames_[ui], stationnames_[uj]);
                // The distances must follow their names, or later comparisons would use another
                // station's value.
                std::swap(dist[ui], dist[uj]);
            }
        }
    }
}

void StationInfo::CopyAllItems(const StationInfo& other) {
    // Without this check, Clear would empty the source before it is read.
    if (&other == this) return;
    Clear();
    for (const std::string& name : other.stationnames_) {
        stationnames_.push_back(name);
        // A name without a record is still listed, so positions match those of the source.
        if (const StationItem* item = other.GetStationFromName(name)) {
            stations_[name] = std::make_shared<StationItem>(*item);
        }
    }
}

}  // namespace velmarik
