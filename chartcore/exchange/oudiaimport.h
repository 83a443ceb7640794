// Brings an OuDia (.oud) or OuDiaSecond (.oud2) file in as a diagram: its stations (stacked
// sections and branch entries become branch lines with their junctions), its train kinds with
// colours and line styles, and the trains of one of its timetables ("Dia") with stops, passes and
// the sections they do not run. The format holds no distances: positions are derived from the
// fastest running time between neighbouring stations (OuDiaSecond's manual spacing where given)
// at an assumed speed, and the report says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmarik {

class ChartCoreInterface;

namespace oudia {
struct Node;
}

struct OuDiaImportOptions {
    std::string dia;               // the timetable to bring in, by name; empty: the first
    double fAssumedSpeed = 60.0;   // km/h that turns running-time spacing into distances
};

struct OuDiaImportResult {
    std::string error;                  // why nothing was imported (names file, line or element)
    std::vector<std::string> report;    // what was derived, merged, skipped or lost
    std::vector<std::string> diaNames;  // every timetable of the file
    std::string diaName;                // the one brought in
    int stationCount = 0;
    int lineCount = 0;
    int downTrains = 0;
    int upTrains = 0;
    bool ok() const { return error.empty(); }
};

class OuDiaImport {
public:
    // Replaces the diagram held by the facade by the file's, only when the whole file could be
    // read; on failure the diagram is unchanged.
    static OuDiaImportResult ImportFile(const std::string& path, const OuDiaImportOptions& options,
                                        ChartCoreInterface& core);
    static OuDiaImportResult ImportBytes(std::string_view bytes, const std::string& name,
                                         const OuDiaImportOptions& options, ChartCoreInterface& core);
    static OuDiaImportResult ImportTree(const oudia::Node& root, const std::string& name,
                                        const OuDiaImportOptions& options, ChartCoreInterface& core);
};

// "530" = 5:30, "1205" = 12:05, "71530" = 7:15:30, "7:15", "7:15:30"; seconds of the day, or -1
// when the text is not a time (hours 0-23).
int ParseOuDiaTime(std::string_view text);

}  // namespace velmarik
