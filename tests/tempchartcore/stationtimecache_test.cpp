#include "tempchartcore/stationtimecache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "tempchartcore/testdiagram.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

using namespace testdiagram;

// Compares the one-pass times of every train with the station-by-station lookup of the model at
// every station of the list; returns the first difference, empty when there is none.
std::string FirstDifference(const ChartCoreInterface& core, const StationNames& names, const StationMap& stations,
                            int& timesSeen) {
    StationTimeCache cache(core, names, stations);
    std::vector<DateTime> times;
    for (bool down : {true, false}) {
        for (const auto& t : core.GetTrainInfo().GetTrains(down)) {
            cache.ComputeTimes(*t, times);
            const StationTimeCache::Row& row = cache.Of(*t);
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                for (bool dpt : {false, true}) {
                    const DateTime want = core.GetTimeAtThisStation(dpt, names[i], *t, names, stations);
                    const DateTime got = times[2 * static_cast<std::size_t>(i) + (dpt ? 1 : 0)];
                    if (!want.IsEmpty()) ++timesSeen;
                    if (got != want || StationTimeCache::Time(row, dpt, i) != want) {
                        std::ostringstream s;
                        s << "train " << t->ID() << " at " << names[i] << " (" << i << ")"
                          << (dpt ? " departure " : " arrival ") << got.Ticks() << " instead of " << want.Ticks();
                        return s.str();
                    }
                }
            }
        }
    }
    return "";
}

TEST(StationTimeCache, OnePassEqualsTheModelLookupOnAGeneratedDiagram) {
    ChartCoreInterface core;
    diagramgen::Generate(diagramgen::Options{}, core);
    int seen = 0;
    for (int l = 0; l < core.GetLineCount(); ++l) {
        // The framed lists of the analyses and the lines' own lists of the siding relations.
        EXPECT_EQ(FirstDifference(core, *core.GetStationNamesForThisLineID(l), *core.GetStationsDicForThisLineID(l),
                                  seen),
                  "")
            << "framed list of line " << l;
        const StationInfo& own = core.GetLineInfoList()[static_cast<std::size_t>(l)]->GetStationInfo();
        EXPECT_EQ(FirstDifference(core, own.GetStationNames(), own.GetStations(), seen), "") << "line " << l;
    }
    const StationNames all = core.GetAllStationNames();
    const StationMap allStations = core.GetStationsDic();
    EXPECT_EQ(FirstDifference(core, all, allStations, seen), "") << "all stations";
    EXPECT_GT(seen, 10000);
}

// Random trains on a short line: stops, operational stops, passing entries with and without a
// time, times around midnight, a gap in the entries, a station missing from the map and a name
// listed twice.
TEST(StationTimeCache, OnePassEqualsTheModelLookupOnRandomTrains) {
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 3}, {"C", 3}, {"D", 7.5f}, {"E", 11}, {"F", 16}, {"G", 20}});
    std::uint32_t state = 12345;
    auto next = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const StationNames& own = d.Names();
    for (int k = 0; k < 400; ++k) {
        std::vector<Call> calls;
        DateTime t = T(static_cast<int>(next(24)), static_cast<int>(next(60)), static_cast<int>(next(60)));
        for (const std::string& stn : own) {
            t = t + TimeSpan(0, static_cast<int>(next(9)), static_cast<int>(next(60)));
            if (t >= DateTime(2009, 1, 2)) t = t - TimeSpan::FromDays(1);
            switch (next(6)) {
                case 0: break;  // no entry
                case 1: calls.push_back(Pass(stn, t)); break;
                case 2: calls.push_back(Pass(stn, DateTime())); break;
                case 3: calls.push_back({stn, t, t, StopType::OperationalStopType}); break;
                default: calls.push_back(Stop(stn, t - TimeSpan(0, static_cast<int>(next(4)), 0), t)); break;
            }
        }
        TrainItem& train = d.Train(next(2) == 0, std::to_string(k), calls);
        train.SetToOther_Middle(next(5) == 0);
    }
    d.Finish();
    int seen = 0;
    EXPECT_EQ(FirstDifference(d.core, own, d.Stations(), seen), "");
    StationNames odd = own;
    odd.insert(odd.begin() + 3, "X");  // not in the map
    odd.push_back("B");                // listed twice
    EXPECT_EQ(FirstDifference(d.core, odd, d.Stations(), seen), "");
    EXPECT_GT(seen, 1000);
}

}  // namespace
}  // namespace velmarik
