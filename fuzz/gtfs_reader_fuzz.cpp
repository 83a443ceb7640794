// Drives arbitrary bytes through the GTFS feed reader and importer. The input is a feed in one
// text: its tables in a fixed order (kTables), each ended by a line "%%"; tables the input does not
// reach are missing from the feed. The routes and dates the feed's summary offers are imported
// into a diagram. Any crash, sanitizer report, hang or runaway memory is a finding; every input
// either imports or is refused with a message, and a refused import leaves the diagram as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chartcore/exchange/gtfsfeed.h"
#include "chartcore/exchange/gtfsimport.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace {

constexpr const char* kTables[] = {"routes.txt",   "calendar.txt", "calendar_dates.txt", "trips.txt",
                                   "stop_times.txt", "stops.txt",  "frequencies.txt",    "shapes.txt"};
constexpr std::size_t kTableCount = sizeof(kTables) / sizeof(kTables[0]);

std::vector<std::pair<std::string, std::string>> SplitTables(std::string_view bytes) {
    std::vector<std::pair<std::string, std::string>> tables;
    std::string current;
    bool any = false;
    while (!bytes.empty() && tables.size() < kTableCount) {
        const std::size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl == std::string_view::npos ? bytes.size() : nl + 1);
        bytes.remove_prefix(line.size());
        std::string_view bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.remove_suffix(1);
        if (bare == "%%") {
            tables.emplace_back(kTables[tables.size()], std::move(current));
            current.clear();
            any = false;
            continue;
        }
        current += line;
        any = true;
    }
    if (any && tables.size() < kTableCount) tables.emplace_back(kTables[tables.size()], std::move(current));
    return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<velmarik::gtfs::Feed> feed = velmarik::gtfs::MemoryFeed("fuzz", SplitTables(bytes));
    const velmarik::GtfsSummary summary = velmarik::gtfs::ReadSummary(*feed);
    if (!summary.ok()) return 0;

    velmarik::GtfsImportOptions options;
    for (std::size_t i = 0; i < summary.routes.size() && i < 2; ++i) options.routes.push_back(summary.routes[i].id);
    if (summary.routes.size() > 2) options.branchRoutes.push_back(summary.routes[2].id);
    if (options.routes.empty()) options.routes.push_back("1");
    options.date = summary.firstDate.empty() ? "20240101" : summary.firstDate;
    options.kindsByRoute = size % 2 == 1;
    options.expandFrequencies = size % 3 != 0;
    options.maxTrains = 500;

    velmarik::ChartCoreInterface core;
    const velmarik::GtfsImportResult r = velmarik::gtfs::Import(*feed, options, core);
    if (!r.ok()) {
        if (core.Modified() || core.GetTrainInfo().GetTrainCount(true) + core.GetTrainInfo().GetTrainCount(false) != 0)
            std::abort();
        return 0;
    }
    if (r.stationCount < 2 || r.lineCount < 1) std::abort();
    if (core.GetTrainInfo().GetTrainCount(true) != r.downTrains || core.GetTrainInfo().GetTrainCount(false) != r.upTrains)
        std::abort();
    return 0;
}
