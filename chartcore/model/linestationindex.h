// The stations of a line list by name, for setting up the start and stop stations of many trains
// at once: each train's entries are looked up once each, and the set-up then asks which line
// stations have an entry by position, instead of looking every line station up in every train's
// timetable.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chartcore/model/lineinfo.h"

namespace velmarik {

class LineStationIndex {
public:
    // The lines are viewed, not copied: they must stay as they are while the index is used.
    explicit LineStationIndex(const LineList& lines);

    // Takes the stations that have an entry in the timetable (keyed by station name), forgetting
    // the previous timetable's.
    template <class Timetable>
    void Mark(const Timetable& timetable) {
        for (int id : marked_) present_[static_cast<std::size_t>(id)] = 0;
        marked_.clear();
        for (const auto& entry : timetable) {
            auto it = ids_.find(std::string_view(entry.first));
            if (it == ids_.end() || present_[static_cast<std::size_t>(it->second)]) continue;
            present_[static_cast<std::size_t>(it->second)] = 1;
            marked_.push_back(it->second);
        }
    }

    // Whether station `index` of line `line` has an entry in the timetable last marked.
    bool Has(std::size_t line, std::size_t index) const {
        return present_[static_cast<std::size_t>(slotIds_[offsets_[line] + index])] != 0;
    }

private:
    std::unordered_map<std::string_view, int> ids_;  // each distinct station name
    std::vector<std::size_t> offsets_;               // each line's first slot
    std::vector<int> slotIds_;                       // the name of each line station
    std::vector<char> present_;                      // by name: has an entry
    std::vector<int> marked_;
};

}  // namespace velmarik
