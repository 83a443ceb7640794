/*
 * Converts between the stored track and station items of the automatic trains and a table with one
 * list of station pairs per line. Both directions walk the same station name lists with the same
 * indexes, so pair k of line m is the stretch from name k to name k + 1 in each. Reading fills the
 * table, and applying turns a confirmed table back into items.
 */
#include "chartcore/facade/automaticlinesetting.h"

#include "chartcore/operations/automatictraininfo.h"

namespace velmarik {

AutomaticLineSettingValues ReadAutomaticLineSetting(const AutomaticTrainInfo& settings, const LineList& lines) {
    AutomaticLineSettingValues values;
    for (int m = 0; m < static_cast<int>(lines.size()); ++m) {
        const std::vector<std::string> names = AutomaticTrainInfo::GetLineStationNames(lines, m);
        // A list is added even for a line without pairs, so that the index in the table stays
        // equal to the line's index.
        auto& pairs = values.Lines().emplace_back();
        for (int k = 0; k + 1 < static_cast<int>(names.size()); ++k) {
            AutomaticLineSettingValues::Pair pair;
            pair.trackCount = settings.IsSingleTrack(k, k + 1, names)   ? 1
                              : settings.IsDoubleTrack(k, k + 1, names) ? 2
                                                                        : 4;
            const std::string& next = names[static_cast<std::size_t>(k + 1)];
            pair.sidingPossible = settings.GetIsSidingPossible(next);
            pair.exchangePossible = settings.GetIsExchangePossible(next);
            pairs.push_back(pair);
        }
    }
    return values;
}

void ApplyAutomaticLineSetting(AutomaticTrainInfo& settings, const LineList& lines,
                               const AutomaticLineSettingValues& values) {
    settings.ClearAllTrackItems();
    for (int m = 0; m < static_cast<int>(lines.size()); ++m) {
        const std::vector<std::string> names = AutomaticTrainInfo::GetLineStationNames(lines, m);
        for (int k = 0; k + 1 < static_cast<int>(names.size()); ++k) {
            const std::string& here = names[static_cast<std::size_t>(k)];
            const std::string& next = names[static_cast<std::size_t>(k + 1)];
            const int count = values.GetTrackCount(m, k);
            // Double track is expressed by adding no item: counts of 2, 1 and 4 along a line add
            // two items.
            if (count != 2) settings.AddTrackItem(AutomaticTrackItem(here, next, count));
            // A station that already has an item keeps it. Since a pair with both flags false
            // stores none, a later line sharing the station can still set its flags.
            if (settings.GetStationItems().contains(next)) continue;
            const bool siding = values.GetSidingPossible(m, k);
            const bool exchange = values.GetExchangePossible(m, k);
            if (siding || exchange) settings.SetStationItem(AutomaticStationItem(next, siding, exchange));
        }
    }
}

}  // namespace velmarik
