// The stations of one line: names in line order (the down direction) and records by name.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/stationitem.h"

namespace velmarik {

class StationInfo {
public:
    StationInfo() = default;
    // Copies hold their own station records, as CopyAllItems makes them.
    StationInfo(const StationInfo& other) { CopyAllItems(other); }
    StationInfo& operator=(const StationInfo& other) {
        CopyAllItems(other);
        return *this;
    }
    StationInfo(StationInfo&&) noexcept = default;
    StationInfo& operator=(StationInfo&&) noexcept = default;

    void AddStation(const StationItem& item);
    void InsertStation(int index, const StationItem& item);
    void DeleteStation(int index);
    void Clear();
    int GetStationCount() const { return static_cast<int>(stationnames_.size()); }
    // nullptr when the map lacks the name at the index (or the index is outside the list).
    StationItem* GetStation(int index) const;
    StationItem* GetStationFromName(const std::string& name) const;
    const std::vector<std::string>& GetStationNames() const { return stationnames_; }
    std::vector<std::string>& GetStationNames() { return stationnames_; }
    const StationMap& GetStations() const { return stations_; }
    StationMap& GetStations() { return stations_; }
    float GetDistance(int index) const;
    void ModifyStationName(int index, const std::string& oldName, const std::string& newName,
                           float distance, bool arrival, bool departure, LineType lntype,
                           StationType stntype, const std::string& drawingPath);
    // Exchange sort by ascending distance; not stable.
    void Sort();
    // Clears this list and fills it with copies of the other's stations in list order.
    void CopyAllItems(const StationInfo& other);

private:
    std::vector<std::string> stationnames_;
    StationMap stations_;
};

}  // namespace velmarik
