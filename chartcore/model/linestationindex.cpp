/*
 * Numbers each distinct station name and lists every line's stations by those numbers.
 */
#include "chartcore/model/linestationindex.h"

namespace velmarik {

LineStationIndex::LineStationIndex(const LineList& lines) {
    for (const auto& line : lines) {
        // Recorded before the null check, so offsets_ stays aligned with line numbers.
        offsets_.push_back(slotIds_.size());
        if (!line) continue;
        for (const std::string& name : line->GetStationInfo().GetStationNames()) {
            auto [it, added] = ids_.try_emplace(std::string_view(name), static_cast<int>(ids_.size()));
            slotIds_.push_back(it->second);
        }
    }
    present_.assign(ids_.size(), 0);
}

}  // namespace velmarik
