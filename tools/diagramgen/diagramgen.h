// A deterministic generator of realistic diagrams: a main line with branch lines, local trains
// stopping everywhere, expresses and limited expresses that overtake them at siding stations,
// single-track sections, trains across midnight. The same options always give the same diagram,
// on every platform. The bundled examples and the benchmarks are made with it.
#pragma once

#include <cstdint>
#include <string>

namespace velmarik {
class ChartCoreInterface;
}

namespace velmarik::diagramgen {

struct Options {
    int mainStations = 40;        // stations of the main line
    int branchLines = 2;          // 0, 1 or 2 dead-end branch lines off the main line
    int branchStations = 12;      // stations of the first branch line (the second has half as many)
    int trainsPerDirection = 120; // trains of each direction
    std::uint32_t seed = 1;
    // The last third of the main line and every branch line are single track; they carry at most
    // four trains an hour per direction and route, the others turn back below the single track.
    bool singleTrackSections = true;
};

// Options for the large diagram of the benchmarks: scale 1 is 100 stations in all with 1,000
// trains per direction; scale 2 doubles both, and so on.
Options LargeDiagram(int scale = 1);

// Replaces the diagram held by the facade by a generated one: lines and stations, train kinds,
// trains with their derived start and stop stations, and the station cache.
void Generate(const Options& options, ChartCoreInterface& core);

}  // namespace velmarik::diagramgen
