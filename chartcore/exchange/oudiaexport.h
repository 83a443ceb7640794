// Writes a diagram as an OuDiaSecond (.oud2) file, so that a diagram can go back to that program:
// the main line's stations, each branch line after it (its junctions as repeated entries that
// name their main-line station), the train kinds with colours and line styles, and every train as
// one timetable. What the format cannot hold is listed in the report.
#pragma once

#include <string>
#include <vector>

namespace velmarik {

class ChartCoreInterface;

struct OuDiaExportResult {
    std::string text;                 // the file's content (UTF-8 with a byte order mark, CR LF)
    std::string error;                // why nothing was written
    std::vector<std::string> report;  // what the file does not hold
    bool ok() const { return error.empty(); }
};

class OuDiaExport {
public:
    // fAssumedSpeed turns distances into OuDiaSecond's spacing in diagram seconds (the importer
    // reads them back at the same speed).
    static OuDiaExportResult Export(const ChartCoreInterface& core, double fAssumedSpeed = 60.0);
    // Exports and writes the file atomically; nothing is written on failure.
    static OuDiaExportResult ExportFile(const ChartCoreInterface& core, const std::string& path,
                                        double fAssumedSpeed = 60.0);
};

}  // namespace velmarik
