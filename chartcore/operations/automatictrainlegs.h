// The legs of a train kind laid over one line station list, and the small distance and time
// helpers the settings and the generator share.
#pragma once

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chartcore/operations/automatictraininfo.h"

namespace velmarik::autotrain {

// Station positions on one line station list: the first position of every name.
class StationIndex {
public:
    explicit StationIndex(const std::vector<std::string>& names) {
        index_.reserve(names.size());
        for (int i = 0; i < static_cast<int>(names.size()); ++i) index_.emplace(names[static_cast<std::size_t>(i)], i);
    }
    int Of(const std::string& name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string, int> index_;
};

// The legs of one kind laid over one line: per position the first leg (in order) that begins at
// the station there and ends on the line, with the position of its end.
class LegTable {
public:
    LegTable(const AutomaticTrainItem& kind, const std::vector<std::string>& names) : stations_(names) {
        std::unordered_map<std::string, std::pair<const AutomaticTimeItem*, int>> first;
        for (const auto& entry : kind.GetAutoTimes()) {
            const AutomaticTimeItem& leg = entry.second;
            const int end = stations_.Of(leg.EndStnName());
            if (end < 0) continue;
            first.emplace(leg.StartStnName(), std::make_pair(&leg, end));
        }
        legs_.resize(names.size(), {nullptr, -1});
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto it = first.find(names[i]);
            if (it != first.end()) legs_[i] = it->second;
        }
    }

    int Size() const { return static_cast<int>(legs_.size()); }
    int IndexOf(const std::string& name) const { return stations_.Of(name); }
    const AutomaticTimeItem* LegAt(int i) const {
        return i >= 0 && i < Size() ? legs_[static_cast<std::size_t>(i)].first : nullptr;
    }
    int EndAt(int i) const { return i >= 0 && i < Size() ? legs_[static_cast<std::size_t>(i)].second : -1; }

    // The position of the leg start behind i whose leg encloses i (the nearest leg start scanning
    // backwards in travel direction), or -1.
    int EnclosingLegStart(bool bIsDown, int i) const {
        if (i < 0 || i >= Size()) return -1;
        if (bIsDown) {
            for (int j = i - 1; j >= 0; --j)
                if (LegAt(j)) return j;
        } else {
            for (int j = i + 1; j < Size(); ++j)
                if (LegAt(j)) return j;
        }
        return -1;
    }

    // The position of the next stop after position i, or -1.
    int NextStop(bool bIsDown, int i) const {
        if (LegAt(i)) return EndAt(i);
        return EndAt(EnclosingLegStart(bIsDown, i));
    }

private:
    StationIndex stations_;
    std::vector<std::pair<const AutomaticTimeItem*, int>> legs_;
};

inline float DistanceOf(const StationMap& stations, const std::string& name) {
    const auto it = stations.find(name);
    return it == stations.end() || !it->second ? 0.0f : it->second->Distance();
}

inline std::vector<float> Distances(const std::vector<std::string>& names, const StationMap& stations) {
    std::vector<float> d;
    d.reserve(names.size());
    for (const std::string& n : names) d.push_back(DistanceOf(stations, n));
    return d;
}

// num / den, and 0 where two stations at the same distance leave it undefined.
inline double Fraction(double num, double den) { return den == 0.0 ? 0.0 : num / den; }

// A share of a running time, rounded to the millisecond.
inline TimeSpan ScaleSpan(TimeSpan span, double fraction) {
    const double ms = std::round(span.TotalSeconds() * fraction * 1000.0);
    return TimeSpan(static_cast<std::int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}

}  // namespace velmarik::autotrain
