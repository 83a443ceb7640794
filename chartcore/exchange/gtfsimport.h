// Brings the trips of chosen routes on one service date of a GTFS feed in as a diagram. The
// longest stopping pattern of the main routes becomes the main line; stations that only other
// patterns serve become branch lines with their junctions. Distances come from
// shape_dist_traveled, from the stops' positions along the trip's shape, or from the stops'
// coordinates in sequence (the report says which). Trips become trains of the direction their
// direction_id (or the order of their stations) gives, with passing entries at the stations they
// run through without stopping; times past 24:00 are folded onto the diagram's day.
#pragma once

#include <string>
#include <vector>

namespace velmarik {

class ChartCoreInterface;

struct GtfsImportOptions {
    std::vector<std::string> routes;        // route_id, route_short_name or route_long_name
    std::vector<std::string> branchRoutes;  // routes whose own stations may only form branch lines
    std::string date;                       // service date, YYYYMMDD
    // Kinds: false gives 普通 (stops everywhere on its way) and 急行 (skips stations); true one
    // kind per route in the route's colour.
    bool kindsByRoute = false;
    // frequencies.txt: trips given by headway are laid out one train per departure.
    bool expandFrequencies = true;
    int maxTrains = 20000;                  // more than this is refused before anything is built
};

struct GtfsRouteInfo {
    std::string id, shortName, longName, color;
    int type = 3;
    int trips = 0;
};

// What a feed offers: its routes and the dates its calendar covers.
struct GtfsSummary {
    std::string error;
    std::vector<GtfsRouteInfo> routes;
    std::string firstDate, lastDate;  // YYYYMMDD, empty without a calendar
    bool ok() const { return error.empty(); }
};

struct GtfsImportResult {
    std::string error;                // why nothing was imported (names feed, member, line, field)
    std::vector<std::string> report;  // what was derived, skipped or lost
    std::string distanceSource;       // "shape_dist_traveled", "shape" or "coordinates"
    int stationCount = 0;
    int lineCount = 0;
    int downTrains = 0;
    int upTrains = 0;
    bool ok() const { return error.empty(); }
};

class GtfsImport {
public:
    static GtfsSummary ReadSummary(const std::string& feedPath);
    // Replaces the facade's diagram only when the import succeeded.
    static GtfsImportResult Import(const std::string& feedPath, const GtfsImportOptions& options,
                                   ChartCoreInterface& core);
    // The import run on a diagram of its own, to show what Import would bring in.
    static GtfsImportResult Preview(const std::string& feedPath, const GtfsImportOptions& options);
};

// How a route is listed for choosing: "id  short long (n trips)".
std::string GtfsRouteLabel(const GtfsRouteInfo& route);

namespace gtfs {
class Feed;
GtfsSummary ReadSummary(Feed& feed);
GtfsImportResult Import(Feed& feed, const GtfsImportOptions& options, ChartCoreInterface& core);
// "7:05:00", "25:10:30": seconds since noon minus 12 hours of the service day, or -1.
int ParseTime(std::string_view text);
}  // namespace gtfs

}  // namespace velmarik
