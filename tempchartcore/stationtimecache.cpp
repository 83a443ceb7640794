/*
 * Works out a train's arrival and departure at the stations of a list and keeps the results per
 * train. The constructor resolves names to indices and distances once. ComputeTimes then takes the
 * train's own entries where they are stops or timed passings, and otherwise interpolates by
 * distance between the nearest usable entries on either side. Of computes a new row on the spot,
 * while AddRows only creates rows that the caller has to fill afterwards. A time that cannot be
 * derived stays empty.
 */
#include "tempchartcore/stationtimecache.h"

#include "chartcore/model/timelookuprules.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

using namespace timelookup;

StationTimeCache::StationTimeCache(const ChartCoreInterface&, const StationNames& names, const StationMap& stations)
    : names_(names), stations_(stations) {
    const int n = static_cast<int>(names_.size());
    index_.reserve(names_.size());
    firstIndex_.resize(names_.size());
    distance_.resize(names_.size());
    for (int i = 0; i < n; ++i) {
        // emplace leaves an existing entry alone and returns it, so a repeated name gets the index
        // of its first place: the list A, B, A gives 0, 1, 0.
        firstIndex_[i] = index_.emplace(names_[i], i).first->second;
        auto it = stations_.find(names_[i]);
        // A station missing from the map, or mapped to null, leaves its distance unset, and
        // ComputeTimes then cannot interpolate at it or from it.
        if (it != stations_.end() && it->second) distance_[i] = it->second->Distance();
    }
}

// Rows are keyed by the train's address and computed here only on insertion, so a train edited
// later keeps its old times in the cache.
StationTimeCache::Row& StationTimeCache::Of(const TrainItem& train) {
    auto [it, added] = rows_.try_emplace(&train);
    Row& row = it->second;
    if (added) {
        row.train_ = &train;
        ComputeTimes(train, row.times_);
    }
    return row;
}

const StationTimeCache::Row* StationTimeCache::Find(const TrainItem& train) const {
    auto it = rows_.find(&train);
    return it == rows_.end() ? nullptr : &it->second;
}

// A train already cached, or repeated in the argument, adds nothing to the result, so no row is
// handed out twice for filling. The pointers survive later insertions because unordered_map does
// not move its elements when it rehashes.
std::vector<StationTimeCache::Row*> StationTimeCache::AddRows(const std::vector<const TrainItem*>& trains) {
    std::vector<Row*> added;
    rows_.reserve(rows_.size() + trains.size());
    for (const TrainItem* train : trains) {
        auto [it, fresh] = rows_.try_emplace(train);
        if (!fresh) continue;
        it->second.train_ = train;
        added.push_back(&it->second);
    }
    return added;
}

int StationTimeCache::IndexOf(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

void StationTimeCache::ComputeTimes(const TrainItem& train, std::vector<DateTime>& out) const {
    const int n = static_cast<int>(names_.size());
    // Drops whatever the caller's vector held; the early exits below rely on both times starting
    // out empty.
    out.assign(2 * names_.size(), DateTime());
    if (n == 0) return;
    std::vector<const TimetableItem*> entry(names_.size());
    for (int i = 0; i < n; ++i) entry[i] = train.GetTimetableItem(names_[i]);

    // For every index: the nearest stop before it and the nearest passing entry with a time
    // between that stop and the index; likewise after it. -1 where there is none.
    std::vector<int> prevStop(names_.size()), passBefore(names_.size());
    std::vector<int> nextStop(names_.size()), passAfter(names_.size());
    for (int i = 0, stop = -1, pass = -1; i < n; ++i) {
        prevStop[i] = stop;
        passBefore[i] = pass;
        if (IsStopEntry(entry[i])) {
            stop = i;
            pass = -1;
        } else if (IsPassingWithTime(entry[i])) {
            pass = i;
        }
    }
    for (int i = n - 1, stop = -1, pass = -1; i >= 0; --i) {
        nextStop[i] = stop;
        passAfter[i] = pass;
        if (IsStopEntry(entry[i])) {
            stop = i;
            pass = -1;
        } else if (IsPassingWithTime(entry[i])) {
            pass = i;
        }
    }

    const UtilKitInterface util;
    for (int i = 0; i < n; ++i) {
        DateTime& arr = out[2 * static_cast<std::size_t>(i)];
        DateTime& dpt = out[2 * static_cast<std::size_t>(i) + 1];
        // A name listed twice is looked up at its first place.
        if (firstIndex_[i] != i) {
            // The first place has the smaller index, so its times are already final when the loop
            // gets here.
            arr = out[2 * static_cast<std::size_t>(firstIndex_[i])];
            dpt = out[2 * static_cast<std::size_t>(firstIndex_[i]) + 1];
            continue;
        }
        const TimetableItem* here = entry[i];
        if (train.ToOther_Middle() && !here) continue;
        if (IsPassingWithTime(here)) {
            arr = dpt = here->Time();
            continue;
        }
        if (IsStopEntry(here)) {
            arr = OntoReferenceDay(here->ArrivalTime());
            dpt = OntoReferenceDay(here->Time());
            continue;
        }
        int prev = prevStop[i], next = nextStop[i];
        if (prev == -1 && next == -1) continue;
        const TimetableItem* stopBefore = prev == -1 ? nullptr : entry[prev];
        const TimetableItem* stopAfter = next == -1 ? nullptr : entry[next];
        // The first and last stations of the list stand in for a missing stop when they carry a time.
        if (prev == -1 && HasTime(entry[0])) {
            prev = 0;
            stopBefore = entry[0];
        }
        if (next == -1 && HasTime(entry[n - 1])) {
            next = n - 1;
            stopAfter = entry[n - 1];
        }
        if (prev == -1 || next == -1) continue;
        // Station i is itself the end station standing in for the missing stop, so its own times
        // are used and nothing is interpolated.
        if (prev == i || next == i) {
            const TimetableItem* stop = prev == i ? stopBefore : stopAfter;
            arr = OntoReferenceDay(stop->ArrivalTime());
            dpt = OntoReferenceDay(stop->Time());
            continue;
        }
        // A timed passing between the stop and i is the closer anchor and replaces the stop on
        // that side.
        int a = passBefore[i], b = passAfter[i];
        const TimetableItem* atA = a == -1 ? stopBefore : entry[a];
        const TimetableItem* atB = b == -1 ? stopAfter : entry[b];
        if (a == -1) a = prev;
        if (b == -1) b = next;
        const std::optional<float>& dA = distance_[a];
        const std::optional<float>& dB = distance_[b];
        const std::optional<float>& d = distance_[i];
        if (!dA || !dB || !d || atA->Time().IsEmpty() || atB->Time().IsEmpty()) continue;
        DateTime result;
        // Equal distances would make the divisor below zero.
        if (*dA == *dB) {
            result = atA->Time();
        } else {
            const double fraction_num = static_cast<double>(*d) - static_cast<double>(*dA);
            const double fraction_den = static_cast<double>(*dB) - static_cast<double>(*dA);
            // Example with distances 10 at a and 20 at b. Down, leaving a at 08:00 and reaching b
            // at 08:10, a station at 15 gets 08:00 + 600 s * 5/10 = 08:05. An up train meets b
            // first: leaving b at 08:00 and reaching a at 08:10, a station at 12 gets 08:10 - 600
            // s * 2/10 = 08:08.
            if (train.IsDown()) {
                const TimeSpan span = util.SubtractTimes(atB->ArrivalTime(), atA->Time());
                result = atA->Time() + MillisecondsFromSeconds(span.TotalSeconds() * fraction_num / fraction_den);
            } else {
                const TimeSpan span = util.SubtractTimes(atA->ArrivalTime(), atB->Time());
                result = atA->ArrivalTime() - MillisecondsFromSeconds(span.TotalSeconds() * fraction_num / fraction_den);
            }
        }
        arr = dpt = OntoReferenceDay(result);
    }
}

}  // namespace velmarik
