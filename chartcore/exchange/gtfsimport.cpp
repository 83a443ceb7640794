/*
 * Turns the trips of chosen GTFS routes on one service date into a diagram of lines, kinds and
 * trains. Importer reads the tables in a fixed order, since each step filters by what earlier ones
 * kept: routes, then services running that day, trips, headways, stops, stop times and shapes. It
 * then lays the longest pattern as the main line, fits other stations onto it or onto branch
 * lines, and makes the trains. The diagram is gathered apart from the caller's core and moved into
 * it when the whole chain has succeeded. Failures travel as text in the result, with the first one
 * kept, and lesser losses go into its report.
 */
#include "chartcore/exchange/gtfsimport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "chartcore/exchange/gtfsfeed.h"
#include "chartcore/exchange/importeddiagram.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace gtfs {

namespace {

constexpr int kDay = 24 * 3600;

// Accepts plain decimal digits with an optional leading minus, after trimming spaces. A plus sign,
// a decimal point, a lone minus or empty text gives nullopt, so callers can tell a missing number
// from zero.
std::optional<long> ParseLong(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // The loop below accumulates without an overflow check of its own; this length limit, which
    // counts the minus sign, is what bounds it.
    if (t.empty() || t.size() > 12) return std::nullopt;
    long v = 0;
    bool neg = false;
    std::size_t i = 0;
    if (t[0] == '-') neg = true, i = 1;
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return neg ? -v : v;
}

// Trims the padding spaces first, so that a blank field counts as absent and not as a malformed
// number.
std::optional<double> ParseDouble(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t.empty()) return std::nullopt;
    const std::optional<double> v = textformat::ParseDouble(std::string(t));
    return v;
}

// Days since 1970-01-01 of YYYYMMDD, or nullopt.
std::optional<long> DayNumber(std::string_view d) {
    if (d.size() != 8) return std::nullopt;
    const auto v = ParseLong(d);
    if (!v) return std::nullopt;
    // Splits the number by decimal places: 20240229 gives y 2024, m 2 and day 29.
    const int y = static_cast<int>(*v / 10000), m = static_cast<int>(*v / 100 % 100), day = static_cast<int>(*v % 100);
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table allows 29 days in February, and the last condition takes the 29th back outside
    // leap years: 19000229 is refused, 20000229 accepted.
    if (m < 1 || m > 12 || day < 1 || day > kMonthDays[m - 1] || (m == 2 && day == 29 && !leap)) return std::nullopt;
    // Counts the year from March, so that a leap day falls at its end and the month formula needs
    // no special case. January and February therefore belong to the year before.
    const int yy = y - (m <= 2 ? 1 : 0);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Each era is 400 years of 146097 days, and the last constant moves day 0 to 1970-01-01. For
    // 19700101: yy 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 =
    // 0.
    return static_cast<long>(era) * 146097 + doe - 719468;
}

// "RRGGBB" as a number, or nullopt.
std::optional<unsigned> HexColor(std::string_view t) {
    // Exactly six digits in either case are accepted, without a leading #. "FF8000" gives
    // 0xFF8000, red in the highest byte, which is how BuildTrains takes it apart.
    if (t.size() != 6) return std::nullopt;
    unsigned v = 0;
    for (const char ch : t) {
        const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

// Great-circle distance in km between two positions in degrees, by the haversine formula with the
// earth's mean radius.
double Haversine(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double dlat = (lat2 - lat1) * kRad, dlon = (lon2 - lon1) * kRad;
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 6371.0088 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// A row of stops.txt, either a platform or a station. hasPosition is set when both coordinates
// could be read, so a missing position is not mistaken for the point 0, 0.
struct Stop {
    std::string name, parent;
    double lat = 0, lon = 0;
    bool hasPosition = false;
};

// One call of a trip. Times are seconds from the start of the service day and may pass 24 hours;
// -1 in arr, dep or shapeDist means the feed gave no value.
struct StopTime {
    long seq = 0;
    std::string stop;
    int arr = -1, dep = -1;
    bool noService = false;  // neither pick-up nor drop-off
    double shapeDist = -1;
};

// A chosen trip that runs on the date. stops keeps the rows as given, while stations is the
// shorter list by which patterns are compared; direction stays -1 when the feed has no 0 or 1 for
// it.
struct Trip {
    std::string id, route, shape, shortName;
    int direction = -1;
    std::vector<StopTime> stops;
    std::vector<std::string> stations;  // station keys in order, consecutive repeats removed
    bool branchRoute = false;
};

// Departures from start up to but not including end, headway seconds apart. ReadFrequencies lets
// in positive headways only, because BuildTrains divides by the value and steps by it.
struct Frequency {
    int start = 0, end = 0, headway = 0;
};

// Where a station lies: an index into diagram_.lines, 0 being the main line, and its position
// among that line's own stations.
struct Place {
    int line = -1;
    int index = -1;
};

// Good for one Run: the members fill up from step to step and the result is moved out at the end.
// Feed and options are held by reference and must outlive it.
class Importer {
public:
    Importer(Feed& feed, const GtfsImportOptions& options) : feed_(feed), options_(options) {}

    GtfsImportResult Run(ChartCoreInterface& core) {
        // The && chain stops at the first step that fails, so core stays untouched on failure. The
        // order matters: ReadTrips needs the chosen routes and services, ReadStopTimes needs
        // trips_ and stops_, and BuildTrains needs the places set by BuildLines.
        if (ReadRoutes() && ReadServices() && ReadTrips() && ReadFrequencies() && ReadStops() && ReadStopTimes() &&
            ReadShapes() && BuildLines() && BuildTrains()) {
            diagram_.MoveInto(core);
        }
        // result_ is a member, so without the move it would be copied.
        return std::move(result_);
    }

private:
    // Keeps the first message, which is nearest to the cause, and returns false so that steps and
    // row callbacks can end with "return Fail(...)".
    bool Fail(std::string message) {
        if (result_.error.empty()) result_.error = std::move(message);
        return false;
    }
    void Note(std::string message) { result_.report.push_back(std::move(message)); }
    // The opening of a message about one field, ending in ": " so that the caller appends what is
    // wrong with it.
    std::string At(const std::string& table, const Record& r, const char* field) const {
        return feed_.Name() + ": " + feed_.MemberName(table) + ": line " + std::to_string(r.line) + ": field " + field + ": ";
    }

    // Reads a table the import needs, with the columns it must have.
    bool Table(const std::string& table, std::vector<const char*> required, std::vector<const char*> optional,
               const std::function<bool(const Record&, const std::vector<int>&)>& row, bool mustExist = true) {
        // An absent optional table counts as an empty one: the callbacks are not called and the
        // step goes on.
        if (!feed_.Has(table)) {
            if (!mustExist) return true;
            return Fail(feed_.Name() + ": the feed has no " + table);
        }
        std::vector<int> cols;
        std::string error;
        const bool ok = feed_.Read(
            table,
            [&](const Header& h) {
                // cols holds the required columns first and the optional ones after them, so c[n]
                // in a row callback counts through both lists in the caller's order: in ReadTrips
                // c[2] is trip_id and c[3] direction_id. Changing a list means renumbering the
                // callback.
                for (const char* c : required) {
                    cols.push_back(h.Column(c));
                    if (cols.back() < 0) {
                        Fail(feed_.Name() + ": " + feed_.MemberName(table) + ": line 1: the column " + c + " is missing");
                        return false;
                    }
                }
                // An absent optional column is kept as -1, which Record::Get turns into empty
                // text, so callbacks need no test for it.
                for (const char* c : optional) cols.push_back(h.Column(c));
                return true;
            },
            [&](const Record& r) { return row(r, cols); }, error);
        // A callback that stopped the read has already set its own message through Fail, and this
        // call cannot replace it. The check of result_ below catches a stop that Read itself
        // reports as success.
        if (!ok) return Fail(error);
        return result_.ok();
    }

    bool ReadRoutes() {
        std::map<std::string, std::string> byName;
        bool ok = Table("routes.txt", {"route_id"}, {"route_short_name", "route_long_name", "route_color", "route_type"},
                        [&](const Record& r, const std::vector<int>& c) {
                            GtfsRouteInfo info;
                            info.id = std::string(r.Get(c[0]));
                            info.shortName = std::string(r.Get(c[1]));
                            info.longName = std::string(r.Get(c[2]));
                            info.color = std::string(r.Get(c[3]));
                            // A missing or unreadable route_type becomes 3, as it does in
                            // ReadSummary.
                            info.type = static_cast<int>(ParseLong(r.Get(c[4])).value_or(3));
                            routes_.push_back(info);
                            return true;
                        });
        if (!ok) return false;
        // A route_id names one route; a name names every route that carries it. A route chosen
        // for the main line stays a main-line route when it is also given as a branch route.
        auto resolve = [&](const std::string& wanted, bool branch) {
            // Pointers into routes_ are good here because the table has been read to its end and
            // the vector no longer grows.
            std::vector<const GtfsRouteInfo*> matches;
            for (const GtfsRouteInfo& r : routes_)
                if (r.id == wanted) matches = {&r};
            // Names are tried when no route_id matched, so an id wins over another route that has
            // the same text as its name.
            if (matches.empty())
                for (const GtfsRouteInfo& r : routes_)
                    if ((!r.shortName.empty() && r.shortName == wanted) || (!r.longName.empty() && r.longName == wanted))
                        matches.push_back(&r);
            if (matches.size() > 1)
                Note("route \"" + wanted + "\" names " + std::to_string(matches.size()) + " routes; all are imported");
            // emplace leaves an existing entry alone, so the first choice decides whether a route
            // is a branch, and a route named twice enters routeOrder_ once.
            for (const GtfsRouteInfo* r : matches)
                if (chosen_.emplace(r->id, branch).second) routeOrder_.push_back(r->id);
            if (!matches.empty()) return true;
            std::string names;
            for (const GtfsRouteInfo& r : routes_) {
                // Stops the list of known routes after about 400 bytes, so that a feed with
                // thousands of them still gives a readable message.
                if (names.size() > 400) {
                    names += ", …";
                    break;
                }
                names += (names.empty() ? "" : ", ") + r.id + (r.shortName.empty() ? "" : " (" + r.shortName + ")");
            }
            return Fail(feed_.Name() + ": no route \"" + wanted + "\" (routes: " + names + ")");
        };
        if (options_.routes.empty()) return Fail("choose at least one route (--route)");
        // Main routes are resolved before branch routes; with the emplace above, this is what
        // keeps a route given in both lists on the main line.
        for (const std::string& r : options_.routes)
            if (!resolve(r, false)) return false;
        for (const std::string& r : options_.branchRoutes)
            if (!resolve(r, true)) return false;
        return true;
    }

    // Collects the service_ids that run on the chosen date: first the weekly calendar, then the
    // exceptions for that day.
    bool ReadServices() {
        const auto day = DayNumber(options_.date);
        if (!day) return Fail("the service date \"" + options_.date + "\" is not a date YYYYMMDD");
        if (!feed_.Has("calendar.txt") && !feed_.Has("calendar_dates.txt"))
            return Fail(feed_.Name() + ": the feed has neither calendar.txt nor calendar_dates.txt");
        // The inner + 7 keeps the remainder from going negative for days before 1970. For 20240101
        // the day number is 19723, 19723 % 7 = 4, and (4 + 7 + 3) % 7 = 0, a Monday.
        const int weekday = static_cast<int>(((*day % 7) + 7 + 3) % 7);  // 0 = Monday (1970-01-01 was a Thursday)
        static const char* const kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
        // Of the seven weekday columns the one for the date is asked for, so cols[1] is that day's
        // flag. The table may be absent when the feed lists its days in calendar_dates.txt alone.
        bool ok = Table("calendar.txt", {"service_id", kDays[weekday], "start_date", "end_date"}, {},
                        [&](const Record& r, const std::vector<int>& c) {
                            const auto from = DayNumber(r.Get(c[2])), to = DayNumber(r.Get(c[3]));
                            if (!from) return Fail(At("calendar.txt", r, "start_date") + "not a date YYYYMMDD");
                            if (!to) return Fail(At("calendar.txt", r, "end_date") + "not a date YYYYMMDD");
                            // Both ends of the period belong to it: a service whose end_date is
                            // the chosen date still runs.
                            if (r.Get(c[1]) == "1" && *from <= *day && *day <= *to) services_.insert(std::string(r.Get(c[0])));
                            return true;
                        },
                        false);
        if (!ok) return false;
        // Must come after calendar.txt, because an exception adds a service to the set or takes
        // one out of it. Erasing a service that is not in the set changes nothing.
        return Table("calendar_dates.txt", {"service_id", "date", "exception_type"}, {},
                     [&](const Record& r, const std::vector<int>& c) {
                         const auto d = DayNumber(r.Get(c[1]));
                         if (!d) return Fail(At("calendar_dates.txt", r, "date") + "not a date YYYYMMDD");
                         // Rows for other days are passed over before exception_type is looked at,
                         // so a bad type there does not stop the import; a bad date does.
                         if (*d != *day) return true;
                         const std::string service(r.Get(c[0]));
                         if (r.Get(c[2]) == "1") services_.insert(service);
                         else if (r.Get(c[2]) == "2") services_.erase(service);
                         else return Fail(At("calendar_dates.txt", r, "exception_type") + "neither 1 nor 2");
                         return true;
                     },
                     false);
    }

    // Keeps the trips of chosen routes whose service runs that day. The others are counted for the
    // report, by the first reason that applies.
    bool ReadTrips() {
        int otherRoutes = 0, otherDays = 0;
        bool ok = Table("trips.txt", {"route_id", "service_id", "trip_id"}, {"direction_id", "shape_id", "trip_short_name"},
                        [&](const Record& r, const std::vector<int>& c) {
                            const std::string route(r.Get(c[0]));
                            const auto chosen = chosen_.find(route);
                            // Returning true goes on to the next row; false would end the read.
                            if (chosen == chosen_.end()) return ++otherRoutes, true;
                            if (!services_.count(std::string(r.Get(c[1])))) return ++otherDays, true;
                            Trip t;
                            t.id = std::string(r.Get(c[2]));
                            t.route = route;
                            t.branchRoute = chosen->second;
                            const std::string_view dir = r.Get(c[3]);
                            // Other texts leave the direction at -1, and IsDown then goes by the
                            // order of the stations.
                            if (dir == "0" || dir == "1") t.direction = dir == "1";
                            t.shape = std::string(r.Get(c[4]));
                            t.shortName = std::string(r.Get(c[5]));
                            // The index is where the trip is about to be placed in trips_. Later
                            // tables find their trip through this map, so two kept trips with one
                            // trip_id could not be told apart.
                            if (!tripIndex_.emplace(t.id, trips_.size()).second)
                                return Fail(At("trips.txt", r, "trip_id") + "\"" + t.id + "\" is used twice");
                            trips_.push_back(std::move(t));
                            return true;
                        });
        if (!ok) return false;
        if (otherRoutes) Note(std::to_string(otherRoutes) + " trip(s) of other routes left out");
        if (otherDays) Note(std::to_string(otherDays) + " trip(s) of the chosen routes that do not run on " + options_.date + " left out");
        if (trips_.empty()) return Fail(feed_.Name() + ": the chosen routes have no trip on " + options_.date);
        return true;
    }

    // Gathers the headway periods by trip index. A trip may have several, for instance a denser
    // one in the peak hours, and they are kept in file order.
    bool ReadFrequencies() {
        int rows = 0;
        bool ok = Table("frequencies.txt", {"trip_id", "start_time", "end_time", "headway_secs"}, {},
                        [&](const Record& r, const std::vector<int>& c) {
                            const auto it = tripIndex_.find(std::string(r.Get(c[0])));
                            // The table covers the whole feed, so rows of trips that were not kept
                            // are expected and passed over without checking their times.
                            if (it == tripIndex_.end()) return true;
                            Frequency f;
                            f.start = ParseTime(r.Get(c[1]));
                            f.end = ParseTime(r.Get(c[2]));
                            const auto h = ParseLong(r.Get(c[3]));
                            if (f.start < 0) return Fail(At("frequencies.txt", r, "start_time") + "not a time");
                            if (f.end < 0) return Fail(At("frequencies.txt", r, "end_time") + "not a time");
                            if (!h || *h <= 0) return Fail(At("frequencies.txt", r, "headway_secs") + "not a positive number");
                            f.headway = static_cast<int>(*h);
                            frequencies_[it->second].push_back(f);
                            ++rows;
                            return true;
                        },
                        false);
        if (!ok) return false;
        // Without expansion the rows are still read and checked, then dropped, so that BuildTrains
        // makes one train from the trip's own times.
        if (rows && !options_.expandFrequencies) {
            Note(std::to_string(frequencies_.size()) + " trip(s) given by headway (frequencies.txt) brought in once, not expanded");
            frequencies_.clear();
        }
        return true;
    }

    // Keeps the whole table, since which stops are needed is not known until stop_times.txt is
    // read and a parent station need not have stop times itself. When a stop_id is repeated, the
    // later row replaces the earlier.
    bool ReadStops() {
        return Table("stops.txt", {"stop_id"}, {"stop_name", "stop_lat", "stop_lon", "parent_station"},
                     [&](const Record& r, const std::vector<int>& c) {
                         Stop s;
                         s.name = std::string(r.Get(c[1]));
                         const auto lat = ParseDouble(r.Get(c[2])), lon = ParseDouble(r.Get(c[3]));
                         if (lat && lon) s.lat = *lat, s.lon = *lon, s.hasPosition = true;
                         s.parent = std::string(r.Get(c[4]));
                         stops_[std::string(r.Get(c[0]))] = std::move(s);
                         return true;
                     });
    }

    // Attaches the stop times to their trips, derives each trip's list of stations, drops trips
    // too short to draw and names the stations that remain.
    bool ReadStopTimes() {
        std::size_t kept = 0;
        bool ok = Table("stop_times.txt", {"trip_id", "stop_id", "stop_sequence"},
                        {"arrival_time", "departure_time", "pickup_type", "drop_off_type", "shape_dist_traveled"},
                        [&](const Record& r, const std::vector<int>& c) {
                            const auto it = tripIndex_.find(std::string(r.Get(c[0])));
                            if (it == tripIndex_.end()) return true;
                            StopTime st;
                            st.stop = std::string(r.Get(c[1]));
                            if (!stops_.count(st.stop)) return Fail(At("stop_times.txt", r, "stop_id") + "no stop \"" + st.stop + "\" in stops.txt");
                            const auto seq = ParseLong(r.Get(c[2]));
                            if (!seq || *seq < 0) return Fail(At("stop_times.txt", r, "stop_sequence") + "not a number");
                            st.seq = *seq;
                            const std::string_view arr = r.Get(c[3]), dep = r.Get(c[4]);
                            // An empty time stays -1 and is interpolated later where it can be; a
                            // text that is there but is no time stops the import.
                            if (!arr.empty() && (st.arr = ParseTime(arr)) < 0)
                                return Fail(At("stop_times.txt", r, "arrival_time") + "\"" + std::string(arr) + "\" is not a time");
                            if (!dep.empty() && (st.dep = ParseTime(dep)) < 0)
                                return Fail(At("stop_times.txt", r, "departure_time") + "\"" + std::string(dep) + "\" is not a time");
                            // Both fields must say "1". A stop where passengers may only board, or
                            // only alight, remains an ordinary stop.
                            st.noService = r.Get(c[5]) == "1" && r.Get(c[6]) == "1";
                            if (const auto d = ParseDouble(r.Get(c[7]))) st.shapeDist = *d;
                            trips_[it->second].stops.push_back(std::move(st));
                            // Bounds the memory that stop times may take, at an average of 400 for
                            // each train allowed: with maxTrains 1000 the import stops after
                            // 400000 rows.
                            if (++kept > static_cast<std::size_t>(std::max(options_.maxTrains, 1)) * 400)
                                return Fail(feed_.Name() + ": the chosen trips have more stop times than a diagram holds");
                            return true;
                        });
        if (!ok) return false;
        int unordered = 0, empty = 0;
        for (Trip& t : trips_) {
            // Rows may come in any order in the file. The sort is stable, so rows that share a
            // stop_sequence keep their file order, as the report says.
            std::stable_sort(t.stops.begin(), t.stops.end(), [](const StopTime& a, const StopTime& b) { return a.seq < b.seq; });
            for (std::size_t i = 1; i < t.stops.size(); ++i)
                if (t.stops[i].seq == t.stops[i - 1].seq) {
                    ++unordered;
                    break;
                }
            // A platform is its parent station; a stop at the same station again is one visit.
            for (const StopTime& st : t.stops) {
                const std::string k = StationKey(st.stop);
                // Compares with the last station only: platforms A1, A2 and then B give A, B,
                // while a return to A after B is listed again.
                if (t.stations.empty() || t.stations.back() != k) t.stations.push_back(k);
            }
            if (t.stations.size() < 2) ++empty;
        }
        if (unordered) Note(std::to_string(unordered) + " trip(s) with stops of the same stop_sequence kept in file order");
        // Moves the later trips down, so the indices held in tripIndex_ and frequencies_ no longer
        // match trips_ from here on.
        trips_.erase(std::remove_if(trips_.begin(), trips_.end(), [](const Trip& t) { return t.stations.size() < 2; }), trips_.end());
        if (empty) Note(std::to_string(empty) + " trip(s) that call at fewer than two stations left out");
        if (trips_.empty()) return Fail(feed_.Name() + ": no chosen trip calls at two stations or more (stop_times.txt)");
        // Frequencies were keyed by the index before the clean-up.
        std::map<std::size_t, std::vector<Frequency>> byTrip;
        for (std::size_t i = 0; i < trips_.size(); ++i) {
            // tripIndex_ still gives the index as read, which is the key frequencies_ was filled
            // with. If trip 0 was dropped, the trip read as 1 is now 0 and its periods move from
            // key 1 to key 0.
            const auto f = frequencies_.find(tripIndex_[trips_[i].id]);
            if (f != frequencies_.end()) byTrip[i] = f->second;
        }
        frequencies_ = std::move(byTrip);
        // Runs after the clean-up, so that stations served by dropped trips alone neither get a
        // name nor force a suffix on others.
        StationKeys();
        return true;
    }

    // The station of a stop: a platform's is its parent station.
    std::string StationKey(const std::string& stop) {
        // Goes up one level, and only to a parent that stops.txt contains; otherwise the stop
        // stands for itself. Callers pass stop_ids already checked against stops_, as [] would add
        // an unknown one.
        const Stop& s = stops_[stop];
        return !s.parent.empty() && stops_.count(s.parent) ? s.parent : stop;
    }

    // The stations of the trips kept, with names made unique.
    void StationKeys() {
        for (const Trip& t : trips_)
            for (const StopTime& st : t.stops) stationOf_[st.stop] = StationKey(st.stop);
        std::map<std::string, std::vector<std::string>> byName;
        for (const auto& [stop, k] : stationOf_) {
            (void)stop;
            // A station without a name goes by its stop_id. Several platforms lead to the same
            // key, so a key is added once.
            auto& v = byName[stops_[k].name.empty() ? k : stops_[k].name];
            if (std::find(v.begin(), v.end(), k) == v.end()) v.push_back(k);
        }
        int renamed = 0;
        for (auto& [name, keys] : byName) {
            for (const std::string& k : keys) {
                // Lines and timetables look stations up by name, so two stations must not share
                // one: two called "Central" with keys S1 and S2 become "Central (S1)" and "Central
                // (S2)".
                names_[k] = keys.size() == 1 ? name : name + " (" + k + ")";
                keyOfName_[names_[k]] = k;
                if (keys.size() > 1) ++renamed;
            }
        }
        if (renamed) Note(std::to_string(renamed) + " station(s) sharing a name told apart by their stop_id");
    }

    // Reads the points of shapes that kept trips name, and only if some stop time has no distance
    // of its own. Otherwise shapes_ stays empty and TripDistances works without it.
    bool ReadShapes() {
        std::set<std::string> wanted;
        bool needShape = false;
        for (const Trip& t : trips_) {
            if (!t.shape.empty()) wanted.insert(t.shape);
            if (std::any_of(t.stops.begin(), t.stops.end(), [](const StopTime& s) { return s.shapeDist < 0; })) needShape = true;
        }
        if (!needShape || wanted.empty()) return true;
        std::map<std::string, std::vector<std::pair<long, std::pair<double, double>>>> points;
        bool ok = Table("shapes.txt", {"shape_id", "shape_pt_lat", "shape_pt_lon", "shape_pt_sequence"}, {},
                        [&](const Record& r, const std::vector<int>& c) {
                            const std::string id(r.Get(c[0]));
                            if (!wanted.count(id)) return true;
                            const auto lat = ParseDouble(r.Get(c[1])), lon = ParseDouble(r.Get(c[2]));
                            const auto seq = ParseLong(r.Get(c[3]));
                            if (!lat || !lon) return Fail(At("shapes.txt", r, "shape_pt_lat") + "not a position");
                            if (!seq) return Fail(At("shapes.txt", r, "shape_pt_sequence") + "not a number");
                            // Latitude goes first and longitude second; TripDistances relies on
                            // this order.
                            points[id].push_back({*seq, {*lat, *lon}});
                            return true;
                        },
                        false);
        if (!ok) return false;
        for (auto& [id, pts] : points) {
            // Points may be out of order in the file. Once sorted, their sequence numbers have no
            // further use and are dropped.
            std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            auto& shape = shapes_[id];
            for (const auto& p : pts) shape.push_back(p.second);
        }
        return true;
    }

    // The distance in km of each stop of a trip from its first, and how it was found.
    std::vector<double> TripDistances(const Trip& t, std::string& source) const {
        // Tries four sources from best to worst: the feed's own distances, the trip's shape,
        // straight lines between stops, and a plain count. source names the one used, for the
        // report. The trip needs at least one stop, which the clean-up in ReadStopTimes
        // guarantees.
        const std::size_t n = t.stops.size();
        std::vector<double> d(n, 0.0);
        const bool allDist = std::all_of(t.stops.begin(), t.stops.end(), [](const StopTime& s) { return s.shapeDist >= 0; });
        const Stop& first = stops_.at(t.stops.front().stop);
        const Stop& last = stops_.at(t.stops.back().stop);
        // A distance missing at one stop, or a total that does not grow, rules this source out for
        // the whole trip, since mixing sources would mix scales.
        if (allDist && t.stops.back().shapeDist > t.stops.front().shapeDist) {
            // The unit is the feed's own; the one nearest to a track a little longer than the
            // straight line between the ends is taken.
            const double span = t.stops.back().shapeDist - t.stops.front().shapeDist;
            double unit = 1.0;  // km
            if (first.hasPosition && last.hasPosition) {
                const double straight = Haversine(first.lat, first.lon, last.lat, last.lon);
                // Ends that nearly coincide, as on a loop, say nothing about the scale and would
                // make the ratio meaningless, so km is kept.
                if (straight > 0.01) {
                    const double ratio = span / straight;
                    // How many of the feed's units make one km, for kilometres, metres, miles and
                    // feet in turn.
                    const double units[] = {1.0, 1000.0, 1.0 / 1.609344, 3280.84};
                    double bestErr = 1e18;
                    for (double u : units) {
                        // Logarithms make the comparison one of factors, so twice too long and
                        // half too short count alike. With a span of 11500 over 10 km the ratio is
                        // 1150; divided by 1000 it is exactly 1.15, so metres win and a stop at
                        // 2300 lies at 2.3 km.
                        const double err = std::abs(std::log(ratio / u) - std::log(1.15));
                        if (err < bestErr) bestErr = err, unit = u;
                    }
                }
            }
            for (std::size_t i = 0; i < n; ++i) d[i] = (t.stops[i].shapeDist - t.stops.front().shapeDist) / unit;
            source = "shape_dist_traveled";
            return d;
        }
        const auto shape = shapes_.find(t.shape);
        const bool positions = std::all_of(t.stops.begin(), t.stops.end(), [this](const StopTime& s) {
            return stops_.at(s.stop).hasPosition;
        });
        if (shape != shapes_.end() && shape->second.size() >= 2 && positions) {
            // Each stop at its nearest point of the shape, going forward along it.
            const auto& pts = shape->second;
            // The running length of the shape at each of its points, so that a place on a segment
            // can be turned into a distance along the track.
            std::vector<double> along(pts.size(), 0.0);
            for (std::size_t k = 1; k < pts.size(); ++k)
                along[k] = along[k - 1] + Haversine(pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second);
            // The search for a stop starts at the segment where the one before it was found. On a
            // shape that crosses or runs back along itself, this keeps a stop from being matched
            // to a part already passed.
            std::size_t from = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const Stop& s = stops_.at(t.stops[i].stop);
                double best = 1e18, at = along[from];
                std::size_t bestK = from;
                // A degree of longitude shrinks with latitude, to half its length at 60 degrees.
                // Scaling by the cosine lets both axes be compared in the projection below.
                const double cosLat = std::cos(s.lat * 3.14159265358979323846 / 180.0);
                for (std::size_t k = from; k + 1 < pts.size(); ++k) {
                    // Planar projection on the segment, in degrees scaled by latitude.
                    const double ax = pts[k].second * cosLat, ay = pts[k].first;
                    const double bx = pts[k + 1].second * cosLat, by = pts[k + 1].first;
                    const double px = s.lon * cosLat, py = s.lat;
                    const double dx = bx - ax, dy = by - ay;
                    const double len2 = dx * dx + dy * dy;
                    // u is the place on the segment, 0 at its start and 1 at its end; clamping
                    // keeps the nearest point on the segment itself. Two equal points in a row
                    // have no length, and u is then 0 instead of a division by zero.
                    const double u = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
                    const double qx = ax + u * dx, qy = ay + u * dy;
                    const double dist = (px - qx) * (px - qx) + (py - qy) * (py - qy);
                    // Squared distances are enough to find the nearest point. With a strict
                    // comparison, the earlier of two equally near places is kept.
                    if (dist < best) {
                        best = dist;
                        bestK = k;
                        at = along[k] + u * (along[k + 1] - along[k]);
                    }
                }
                // The same segment is searched again for the next stop, not the one after it,
                // because two stops can lie on one long segment.
                from = bestK;
                // The next stop may project a little behind the one before it on that shared
                // segment; taking the maximum keeps the distances from running backwards.
                d[i] = std::max(at - along[0], i > 0 ? d[i - 1] : 0.0);
            }
            // The shape may begin before the trip's first stop, so the distances are shifted to
            // make that stop 0.
            const double origin = d[0];
            for (double& v : d) v -= origin;
            source = "shape";
            return d;
        }
        if (positions) {
            for (std::size_t i = 1; i < n; ++i) {
                const Stop& a = stops_.at(t.stops[i - 1].stop);
                const Stop& b = stops_.at(t.stops[i].stop);
                d[i] = d[i - 1] + Haversine(a.lat, a.lon, b.lat, b.lon);
            }
            source = "coordinates";
            return d;
        }
        // Without positions the stops are simply counted, giving distances 0, 1, 2 and so on.
        for (std::size_t i = 1; i < n; ++i) d[i] = static_cast<double>(i);
        source = "sequence";
        return d;
    }

    // The distance of each station of a trip (the station of its first stop there).
    std::map<std::string, double> StationDistances(const Trip& t, std::string& source) const {
        // emplace keeps the first value, so a change of platform within a station does not move
        // the station along the line.
        const std::vector<double> d = TripDistances(t, source);
        std::map<std::string, double> byStation;
        for (std::size_t i = 0; i < t.stops.size(); ++i) byStation.emplace(stationOf_.at(t.stops[i].stop), d[i]);
        return byStation;
    }

    bool BuildLines() {
        // The main line: the longest pattern of the main routes (most trips on a tie).
        std::map<std::vector<std::string>, int> patterns;
        // Counts how many trips share each list of stations; trips of branch routes have no say in
        // what becomes the main line.
        for (const Trip& t : trips_)
            if (!t.branchRoute) ++patterns[t.stations];
        if (patterns.empty()) return Fail("the main routes have no trip on " + options_.date + " (only branch routes do)");
        const std::vector<std::string>* main = nullptr;
        int mainCount = 0;
        for (const auto& [p, count] : patterns) {
            std::set<std::string> distinct(p.begin(), p.end());
            if (distinct.size() != p.size()) continue;  // loops cannot be a line
            // Length decides before frequency: a pattern of 12 stations run 3 times beats one of
            // 10 stations run 80 times. If both are equal, the pattern that comes first in the
            // map's order stays.
            if (!main || p.size() > main->size() || (p.size() == main->size() && count > mainCount)) main = &p, mainCount = count;
        }
        if (!main) return Fail("every pattern of the main routes visits a station twice; no main line can be laid");
        const Trip* mainTrip = nullptr;
        // The first trip with this pattern stands for the line: its distances, its route's name
        // and its direction_id are used.
        for (const Trip& t : trips_)
            if (!t.branchRoute && t.stations == *main) {
                mainTrip = &t;
                break;
            }
        // The direction_id that IsDown takes as down. When the main trip has none, 0 is assumed.
        mainDirection_ = mainTrip->direction < 0 ? 0 : mainTrip->direction;
        std::string source;
        const auto mainDist = StationDistances(*mainTrip, source);
        result_.distanceSource = source;
        auto line = std::make_unique<LineInfo>();
        line->SetIsMainLine(true);
        const GtfsRouteInfo* route = Route(mainTrip->route);
        line->SetName(route && !route->longName.empty() ? route->longName : route && !route->shortName.empty() ? route->shortName : "本線");
        double previous = -1;
        for (const std::string& k : *main) {
            // Distances are rounded to 10 m, which can make two near stations equal. They must
            // increase strictly, so the later one is pushed on: 3.201 and 3.204 both round to 3.2,
            // and the second becomes 3.3. Starting from -1 lets the first station stand at 0.
            double km = std::round(mainDist.at(k) * 100.0) / 100.0;
            if (km <= previous) km = previous + 0.1;
            previous = km;
            line->GetStationInfo().AddStation(StationItem(names_.at(k), static_cast<float>(km), false, true,
                                                          LineType::NarrowSolid, StationType::NormalStationType, ""));
            // Filled in line order, so the index is that of the station just added. From here on,
            // being in place_ means a station has been laid.
            place_[k] = {0, static_cast<int>(line->GetStationInfo().GetStationCount() - 1)};
        }
        diagram_.lines.push_back(std::move(line));

        // Branch lines: stations other patterns serve, longest patterns first, each pattern in
        // the main line's direction.
        std::vector<const Trip*> order;
        std::set<std::vector<std::string>> seen;
        // One trip is enough for each pattern, main or branch. Taking the longest first lets short
        // workings find their stations already laid instead of starting lines of their own.
        for (const Trip& t : trips_)
            if (seen.insert(t.stations).second) order.push_back(&t);
        std::stable_sort(order.begin(), order.end(), [](const Trip* a, const Trip* b) { return a->stations.size() > b->stations.size(); });
        int withoutJunction = 0, onMain = 0;
        for (const Trip* t : order) {
            std::vector<std::string> p = t->stations;
            // Only the list is turned round; the distances of the trip still run in its own
            // direction, so for a reversed list they fall from one station to the next.
            if (!IsDown(*t)) std::reverse(p.begin(), p.end());
            for (std::size_t i = 0; i < p.size();) {
                // Skips stations laid by the main line or by an earlier pattern. In A B X Y C with
                // A, B and C laid, the walk stops at i = 2 and finds j = 4, so X and Y are handled
                // as one run.
                if (place_.count(p[i])) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < p.size() && !place_.count(p[j])) ++j;
                std::string dsrc;
                const auto dist = StationDistances(*t, dsrc);
                if (PlaceOnMainLine(p, i, j, dist, dsrc)) {
                    onMain += static_cast<int>(j - i);
                    i = j;
                    continue;
                }
                // p[i..j) is new: a branch from the station before it to the one after it.
                auto branch = std::make_unique<LineInfo>();
                // The index the branch will have once it is appended below; the places of its
                // stations need it before that.
                const int l = static_cast<int>(diagram_.lines.size());
                // Named after the route that serves it when that is not the main line's.
                const GtfsRouteInfo* r = Route(t->route);
                // Stays empty when the trip belongs to the main line's own route, or when another
                // line already has the name; a numbered name is used then.
                std::string lineName = r && r->id != mainTrip->route ? (!r->longName.empty() ? r->longName : r->shortName) : "";
                for (const auto& other : diagram_.lines)
                    if (!lineName.empty() && other->Name() == lineName) lineName.clear();
                branch->SetName(lineName.empty() ? "支線" + std::to_string(l) : lineName);
                // Stations before i have been laid by now, so place_ has them. Only a neighbour on
                // the main line can be the junction.
                const bool before = i > 0 && place_[p[i - 1]].line == 0;
                const bool after = j < p.size() && place_[p[j]].line == 0;
                if ((i > 0 && !before) || (j < p.size() && !after)) ++withoutJunction;
                // Branch distances count from the junction, or from the branch's first station
                // when there is none. Taking the absolute difference serves both directions: with
                // the junction at 12.4, a station at 15.65 or at 9.15 comes out at 3.25 km.
                const double origin = before ? dist.at(p[i - 1]) : dist.at(p[i]);
                auto rel = [&](const std::string& k) { return std::abs(dist.at(k) - origin); };
                if (before) {
                    // The junction is kept by name and is not among the branch's own stations.
                    // Main-line stations inserted by later patterns therefore cannot make it point
                    // at the wrong place.
                    branch->SetStartStnName(names_.at(p[i - 1]));
                    branch->SetStartDis(0.0f);
                }
                // With a junction at 0 the first station must lie beyond it, and rounding to 0
                // pushes it to 0.1; without one, the first station may itself be at 0.
                double prev = before ? 0.0 : -1.0;
                for (std::size_t k = i; k < j; ++k) {
                    double km = std::round(rel(p[k]) * 100.0) / 100.0;
                    if (km <= prev) km = prev + 0.1;
                    prev = km;
                    branch->GetStationInfo().AddStation(StationItem(names_.at(p[k]), static_cast<float>(km), false, true,
                                                                    LineType::NarrowSolid, StationType::NormalStationType, ""));
                    place_[p[k]] = {l, static_cast<int>(k - i)};
                }
                if (after) {
                    branch->SetEndStnName(names_.at(p[j]));
                    double km = std::round(rel(p[j]) * 100.0) / 100.0;
                    // The far junction too must lie beyond the last station of the branch, by at
                    // least 0.1 km.
                    branch->SetEndDis(static_cast<float>(std::max(km, prev + 0.1)));
                }
                diagram_.lines.push_back(std::move(branch));
                i = j;
            }
        }
        if (onMain)
            Note(std::to_string(onMain) + " station(s) the longest pattern runs past or stops short of placed on the main line "
                 "by their distance");
        if (withoutJunction)
            Note(std::to_string(withoutJunction) + " branch line(s) meet another branch line, not the main line, and have no junction there");
        result_.lineCount = static_cast<int>(diagram_.lines.size());
        result_.stationCount = static_cast<int>(place_.size());
        Note("distances from " + (source == "shape_dist_traveled" ? std::string("shape_dist_traveled")
                                  : source == "shape"             ? std::string("the stops' positions along the trip's shape")
                                  : source == "coordinates"       ? std::string("the stops' coordinates in sequence")
                                                                  : std::string("nothing (no positions): 1 km a station")) +
             "; correct them in the station dialog (駅情報)");
        return true;
    }

    // New stations p[i..j) of a pattern that the main line's own pattern runs past (a local's
    // stops between an express's) or stops short of (beyond its last station) belong on the main
    // line when the trip reaches them along the main line's track: they are inserted by their
    // distance between their neighbours, or added after its last station. False for a way round
    // (longer than the main line between the same stations), which becomes a branch line.
    bool PlaceOnMainLine(const std::vector<std::string>& p, std::size_t i, std::size_t j,
                         const std::map<std::string, double>& dist, const std::string& source) {
        StationInfo& st = diagram_.lines[0]->GetStationInfo();
        // Taken before the insertions below, so count - 1 is the main line's last station as this
        // run of new stations meets it.
        const int count = st.GetStationCount();
        const bool before = i > 0 && place_[p[i - 1]].line == 0;
        const bool after = j < p.size() && place_[p[j]].line == 0;
        auto km = [&st](int index) { return static_cast<double>(st.GetDistance(index)); };
        std::vector<std::pair<std::string, double>> added;  // station key, km on the main line
        if (before && after) {
            const int a = place_[p[i - 1]].index, b = place_[p[j]].index;
            // The neighbours must follow each other in the main line's order; a run that goes
            // against it is left to become a branch.
            if (a >= b) return false;
            const double span = dist.at(p[j]) - dist.at(p[i - 1]);
            const double mainSpan = km(b) - km(a);
            if (source != "sequence" && span > mainSpan * 1.25 + 0.5) return false;
            for (std::size_t k = i; k < j; ++k) {
                const double frac = span > 0 ? (dist.at(p[k]) - dist.at(p[i - 1])) / span
                                             : static_cast<double>(k - i + 1) / static_cast<double>(j - i + 1);
                // Placed on the main line's own scale, not the trip's: between neighbours at 10
                // and 14 km, a station half-way along the trip goes to 12 km. Clamping keeps it
                // from falling outside the two.
                added.emplace_back(p[k], km(a) + std::clamp(frac, 0.0, 1.0) * mainSpan);
            }
        } else if (before && !after && place_[p[i - 1]].index == count - 1) {
            // Beyond the last station the trip's own distances are used: with that station at 20
            // km, new ones 1.5 and 3 km further on go to 21.5 and 23. The step of at least 0.1
            // keeps them apart.
            double previous = km(count - 1);
            for (std::size_t k = i; k < j; ++k) {
                previous = std::max(previous + 0.1, km(count - 1) + std::abs(dist.at(p[k]) - dist.at(p[i - 1])));
                added.emplace_back(p[k], previous);
            }
        } else {
            // Left for branches: runs ahead of the main line's first station, runs leaving it
            // midway without coming back, and runs whose neighbours lie on other branches.
            return false;
        }
        // The wanted distances were fixed before the first insertion, so putting one station in
        // does not shift the others.
        for (const auto& [key, wanted] : added) {
            // After every station that is nearer, strictly between its neighbours.
            int at = 0;
            while (at < st.GetStationCount() && km(at) <= wanted) ++at;
            double v = std::round(wanted * 100.0) / 100.0;
            const double low = at > 0 ? km(at - 1) : -1.0, high = at < st.GetStationCount() ? km(at) : 1e18;
            // Rounding may land on a neighbour, so the exact middle is taken instead: between 3.20
            // and 3.21, a wanted 3.204 rounds to 3.2 and becomes 3.205. After the last station
            // there is no upper neighbour, and 0.1 is added.
            if (v <= low || v >= high) v = high < 1e18 ? (low + high) / 2 : low + 0.1;
            st.InsertStation(at, StationItem(names_.at(key), static_cast<float>(v), false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, ""));
            place_[key] = {0, at};
            // Stations behind the new one have moved up by one. Their places are renewed by way of
            // the names, because the line holds names while place_ goes by key; stale indices
            // would mislead the next insertion and Between.
            for (int k = at + 1; k < st.GetStationCount(); ++k)
                place_[keyOfName_.at(st.GetStationNames()[static_cast<std::size_t>(k)])].index = k;
        }
        return true;
    }

    // Null when no route has the id. The pointer stays good because routes_ does not change after
    // ReadRoutes.
    const GtfsRouteInfo* Route(const std::string& id) const {
        for (const GtfsRouteInfo& r : routes_)
            if (r.id == id) return &r;
        return nullptr;
    }

    // Down: the main line's direction, by direction_id, or by the order of its stations.
    bool IsDown(const Trip& t) const {
        // The feed's direction_id decides when it is there. Otherwise the first and last main-line
        // stations of the trip are compared: indices 5 and then 2 mean up. A trip with fewer than
        // two stations there counts as down. It reads place_, so the main line must be laid first.
        if (t.direction >= 0) return t.direction == mainDirection_;
        int firstMain = -1, lastMain = -1;
        for (const std::string& k : t.stations) {
            const auto it = place_.find(k);
            if (it == place_.end() || it->second.line != 0) continue;
            if (firstMain < 0) firstMain = it->second.index;
            lastMain = it->second.index;
        }
        return !(firstMain >= 0 && lastMain < firstMain);
    }

    // The stations a train runs through between two of its stations, in travel order.
    std::vector<std::string> Between(const std::string& a, const std::string& b) const {
        std::vector<std::string> out;
        // Both stations must have been laid; at() throws for one that is not. BuildLines lays the
        // stations of each kept pattern, so the trips in trips_ meet this.
        const Place pa = place_.at(a), pb = place_.at(b);
        auto names = [this](int line) -> const std::vector<std::string>& {
            return diagram_.lines[static_cast<std::size_t>(line)]->GetStationInfo().GetStationNames();
        };
        auto span = [&](int line, int from, int to) {  // exclusive of both ends
            const auto& n = names(line);
            // Counts up or down according to the direction of travel, so names come out in the
            // order the train passes them.
            if (from < to)
                for (int i = from + 1; i < to; ++i) out.push_back(n[static_cast<std::size_t>(i)]);
            else
                for (int i = from - 1; i > to; --i) out.push_back(n[static_cast<std::size_t>(i)]);
        };
        if (pa.line == pb.line) {
            span(pa.line, pa.index, pb.index);
            return out;
        }
        // Between the main line and a branch, through the branch's junction.
        auto junctionIndex = [&](int branch, bool start) {
            const LineInfo& l = *diagram_.lines[static_cast<std::size_t>(branch)];
            const std::string& j = start ? l.StartStnName() : l.EndStnName();
            // The branch knows its junction by name, so its present index on the main line is
            // looked up afresh.
            for (const auto& [k, p] : place_)
                if (p.line == 0 && names_.at(k) == j) return p.index;
            return -1;
        };
        if ((pa.line == 0 && pb.line > 0) || (pa.line > 0 && pb.line == 0)) {
            const bool toBranch = pa.line == 0;
            const Place main = toBranch ? pa : pb, br = toBranch ? pb : pa;
            const int count = static_cast<int>(names(br.line).size());
            const int js = junctionIndex(br.line, true), je = junctionIndex(br.line, false);
            // The nearer junction along the branch.
            const bool viaStart = js >= 0 && (je < 0 || br.index < count - 1 - br.index);
            const int j = viaStart ? js : je;
            // A branch that does not join the main line gives no stations to pass.
            if (j < 0) return out;
            // One place beyond the branch's own list, at the junction's side. As span leaves out
            // both its ends, this makes it include the branch's first or last station.
            const int edge = viaStart ? -1 : count;
            const std::string& jname = names(0)[static_cast<std::size_t>(j)];
            if (toBranch) {
                span(0, main.index, j);
                // The junction is itself run through, unless it is the main-line station the train
                // comes from; in that case it must not be listed as passed.
                if (j != main.index) out.push_back(jname);
                span(br.line, edge, br.index);
            } else {
                span(br.line, br.index, edge);
                if (j != main.index) out.push_back(jname);
                span(0, j, main.index);
            }
        }
        // Two different branches are not joined up by way of the main line: the list is empty and
        // the train shows no passages there.
        return out;
    }

    bool BuildTrains() {
        // The number of trains is worked out before the first is made, so that an import over the
        // limit is refused without building them.
        std::size_t total = trips_.size();
        // A trip given by headway stands for one train per departure.
        for (const auto& [i, fs] : frequencies_) {
            (void)i;
            --total;
            // Rounds up, to agree with the loop that lays out the departures: a period of 3600 s
            // at 600 s gives 6 trains, and one of 3650 s gives 7, the last leaving at 3600.
            for (const Frequency& f : fs)
                total += static_cast<std::size_t>((std::max(0, f.end - f.start) + f.headway - 1) / f.headway);
        }
        if (total > static_cast<std::size_t>(options_.maxTrains))
            return Fail("the chosen routes have " + std::to_string(total) + " trains on " + options_.date +
                        ", more than the " + std::to_string(options_.maxTrains) + " a diagram is made for");

        if (options_.kindsByRoute) {
            int badColors = 0;
            for (const std::string& id : routeOrder_) {
                const GtfsRouteInfo* r = Route(id);
                Color c = Color::FromArgb(255, 0, 0, 0);
                // A route without a usable colour is drawn in black; it is reported when a colour
                // was given but could not be read, not when the field is empty.
                if (const auto v = r ? HexColor(r->color) : std::nullopt) {
                    c = Color::FromArgb(255, static_cast<int>((*v >> 16) & 0xFF), static_cast<int>((*v >> 8) & 0xFF), static_cast<int>(*v & 0xFF));
                } else if (r && !r->color.empty()) {
                    ++badColors;
                }
                // The index the kind is about to get, read before it is appended.
                kindOfRoute_[id] = static_cast<int>(diagram_.kinds.size());
                diagram_.kinds.emplace_back(r && !r->shortName.empty() ? r->shortName : id, c, LineType::NarrowSolid,
                                            StopPassType::ArrowStopPass);
            }
            if (badColors) Note(std::to_string(badColors) + " route_color(s) that are not six hex digits drawn in black");
        } else {
            // The order of these two matters: trains are given kind 0 or 1 by number further down.
            diagram_.kinds.emplace_back("普通", Color::FromArgb(255, 0, 0, 0), LineType::NarrowSolid, StopPassType::ArrowStopPass);
            diagram_.kinds.emplace_back("急行", Color::FromArgb(255, 255, 0, 0), LineType::ThickSolid, StopPassType::CircleStopPass);
        }

        // departs is the first departure in seconds, not folded into one day, so a train leaving
        // at 24:10 sorts after one leaving at 23:50.
        struct Made {
            std::unique_ptr<TrainItem> train;
            int departs;
            std::size_t order;
        };
        std::vector<Made> made;
        // Shared by all trips, so that a number used by one train is known when the next asks for
        // it.
        TrainNumbering numbering;
        int folded = 0, interpolated = 0, copies = 0;
        std::size_t order = 0;
        for (std::size_t ti = 0; ti < trips_.size(); ++ti) {
            const Trip& t = trips_[ti];
            // Times of the trip's stops, the missing ones interpolated between the known ones.
            std::vector<int> arr(t.stops.size()), dep(t.stops.size());
            for (std::size_t i = 0; i < t.stops.size(); ++i) {
                // A stop with one time uses it for both arrival and departure. After this loop the
                // two are either both known or both -1.
                arr[i] = t.stops[i].arr >= 0 ? t.stops[i].arr : t.stops[i].dep;
                dep[i] = t.stops[i].dep >= 0 ? t.stops[i].dep : t.stops[i].arr;
            }
            for (std::size_t i = 0; i < t.stops.size(); ++i) {
                if (dep[i] >= 0) continue;
                // a goes back to the last known departure and b forward to the next known arrival.
                // Filled-in values count as known for later stops.
                std::size_t a = i, b = i;
                while (a > 0 && dep[a] < 0) --a;
                while (b + 1 < t.stops.size() && arr[b] < 0) ++b;
                // A gap at the start or end of the trip has no time on one side, so those stops
                // stay without one.
                if (dep[a] < 0 || arr[b] < 0) continue;
                // Spread evenly by number of stops, not by distance. With 08:00, two gaps and
                // 08:09, the first gap becomes 08:03; the second then lies between 08:03 and 08:09
                // and becomes 08:06.
                arr[i] = dep[i] = dep[a] + static_cast<int>((arr[b] - dep[a]) * static_cast<long>(i - a) / static_cast<long>(b - a));
                ++interpolated;
            }
            // Offsets added to the trip's times, one for each train. An ordinary trip runs once,
            // as written.
            std::vector<int> starts{0};
            if (const auto f = frequencies_.find(ti); f != frequencies_.end()) {
                starts.clear();
                // For a headway trip the stop times are a pattern counted from its first
                // departure. If that is 08:00 and the period runs from 06:00 to 07:00 every 1800
                // s, the offsets are -7200 and -5400, giving trains at 06:00 and 06:30.
                const int first = dep.front() >= 0 ? dep.front() : 0;
                for (const Frequency& fr : f->second)
                    for (int s = fr.start; s < fr.end; s += fr.headway) starts.push_back(s - first);
                copies += static_cast<int>(starts.size());
            }
            for (const int offset : starts) {
                const bool down = IsDown(t);
                const std::string base = t.shortName.empty() ? t.id : t.shortName;
                // Copies of one trip would share a number, so the departure is added as hours
                // times 100 plus minutes, without leading zeros: trip 10 leaving at 06:30 asks for
                // "10+630".
                const std::string wanted = frequencies_.count(ti) ? base + "+" + std::to_string((dep.front() + offset) / 3600 % 24 * 100 + (dep.front() + offset) / 60 % 60) : base;
                auto train = std::make_unique<TrainItem>(numbering.Take(wanted, down ? "下" : "上"), "", 0, PowerType::NoPower,
                                                         TransportationType::PassengerType, 0,
                                                         OperationDateType::EverydayOperation, false, false, false, false, false, down);
                int passes = 0;
                std::string previous;
                for (std::size_t i = 0; i < t.stops.size(); ++i) {
                    const std::string& k = stationOf_.at(t.stops[i].stop);
                    const std::string& name = names_.at(k);
                    if (!previous.empty() && previous != k) {
                        for (const std::string& p : Between(previous, k)) {
                            // A station already in the timetable keeps its entry, so a passage
                            // does not overwrite a stop. passes counts the entries really added.
                            if (train->FindThisTimeTableItem(p)) continue;
                            train->GetTimetables().insert(p, TimetableItem(p, DateTime(), TimeSpan(), StopType::PassageType));
                            ++passes;
                        }
                    }
                    previous = k;
                    // The train does call here, so a stop left without a time is entered as a stop
                    // with empty times instead of being lost.
                    if (dep[i] < 0) {
                        if (!train->FindThisTimeTableItem(name))
                            train->GetTimetables().insert(name, TimetableItem(name, DateTime(), TimeSpan(), StopType::NormalStopType));
                        continue;
                    }
                    const int a = arr[i] + offset, d = dep[i] + offset;
                    if (a >= kDay || d >= kDay) ++folded;
                    // One time with odd seconds turns on the display of seconds for the whole
                    // diagram.
                    if (a % 60 || d % 60) diagram_.secondDisplay = true;
                    auto at = [](int s) {
                        // The second remainder brings negative values back into the day, which a
                        // headway offset can produce. 25:10:00 is 90600 s and becomes 4200 s,
                        // 01:10.
                        s = ((s % kDay) + kDay) % kDay;
                        return DateTime::OnReferenceDay(s / 3600, s / 60 % 60, s % 60);
                    };
                    const StopType type = t.stops[i].noService ? StopType::OperationalStopType : StopType::NormalStopType;
                    if (TimetableItem* existing = train->GetTimetableItem(name)) {
                        // The same station again (a platform change): one stop from the first
                        // arrival to the last departure.
                        const DateTime arrival = existing->Time() - existing->StpTime();
                        // An entry holds the departure and the length of the stay, so the arrival
                        // had to be worked out before the departure is replaced. Arriving 08:00,
                        // leaving 08:02 and then leaving the second platform at 08:05 gives one
                        // stay of 5 minutes.
                        existing->SetTime(at(d));
                        existing->SetStpTime(at(d) - arrival);
                        continue;
                    }
                    train->GetTimetables().insert(name, TimetableItem(name, at(d), at(d) - at(a), type));
                }
                // By route, the kind is the route's own. Otherwise one station run through is
                // enough to make the train kind 1.
                if (options_.kindsByRoute) train->SetType(kindOfRoute_[t.route]);
                else train->SetType(passes > 0 ? 1 : 0);
                made.push_back({std::move(train), (dep.front() >= 0 ? dep.front() : 0) + offset, order++});
            }
        }
        // Stations where trains wait show arrival and departure.
        for (const Made& m : made)
            for (const auto& [stn, item] : m.train->GetTimetables())
                if (item.StpTime().Ticks() != 0)
                    for (auto& line : diagram_.lines)
                        if (StationItem* st = line->GetStationInfo().GetStationFromName(stn)) st->SetArrival(true);
        // Grid order: by departure from the first station.
        std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.departs < b.departs; });
        // Trains are counted by direction while they are handed over in sorted order; made holds
        // empty pointers afterwards.
        for (Made& m : made) {
            (m.train->IsDown() ? result_.downTrains : result_.upTrains)++;
            diagram_.trains.push_back(std::move(m.train));
        }
        if (folded) Note(std::to_string(folded) + " stop time(s) past 24:00 brought onto the diagram's day");
        if (interpolated) Note(std::to_string(interpolated) + " stop(s) without a time given one between the known times");
        if (copies) Note(std::to_string(frequencies_.size()) + " trip(s) given by headway (frequencies.txt) laid out as " + std::to_string(copies) + " trains");
        if (numbering.Renumbered()) Note(std::to_string(numbering.Renumbered()) + " repeated train number(s) made unique with -2, -3…");
        if (numbering.SubConsistMarks()) Note(std::to_string(numbering.SubConsistMarks()) + " train number(s) with \"付\" written with \"附\"");
        if (!options_.kindsByRoute) Note("kinds: 普通 for trips that stop at every station on their way, 急行 for trips that skip any");
        Note("not brought over: fares, transfers, agencies, headsigns, accessibility and the trips' service calendars beyond " + options_.date);
        return true;
    }

    Feed& feed_;
    const GtfsImportOptions& options_;
    GtfsImportResult result_;
    std::vector<GtfsRouteInfo> routes_;
    std::map<std::string, bool> chosen_;  // route id -> branch route
    std::vector<std::string> routeOrder_;
    // The service_ids that run on the chosen date, after the exceptions.
    std::unordered_set<std::string> services_;
    std::vector<Trip> trips_;
    // trip_id to index in trips_ as read; out of date once ReadStopTimes has dropped trips, and
    // used after that only to re-key frequencies_.
    std::unordered_map<std::string, std::size_t> tripIndex_;
    // Keyed by index in trips_, in step with the clean-up. A trip found here is laid out once for
    // each departure and not at its own times.
    std::map<std::size_t, std::vector<Frequency>> frequencies_;
    std::unordered_map<std::string, Stop> stops_;
    std::unordered_map<std::string, std::string> stationOf_;  // stop id -> station key
    std::unordered_map<std::string, std::string> names_;      // station key -> station name
    // Needed to get from a name on a line back to place_, which relies on names being unique.
    std::unordered_map<std::string, std::string> keyOfName_;  // station name -> station key
    std::map<std::string, std::vector<std::pair<double, double>>> shapes_;
    std::unordered_map<std::string, Place> place_;             // station key -> line and index
    // Route id to index in diagram_.kinds, filled when kinds are made by route.
    std::map<std::string, int> kindOfRoute_;
    int mainDirection_ = 0;
    ImportedDiagram diagram_;
};

}  // namespace

// Gives seconds from the start of the service day, or -1 when the text is no time. Hours go up to
// 47, as a trip may run on past midnight: "8:05:00" gives 29100 and "25:10:00" gives 90600.
int ParseTime(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const std::size_t a = text.find(':');
    if (a == std::string_view::npos) return -1;
    const std::size_t b = text.find(':', a + 1);
    // Minutes and seconds must have two digits each, which the distance from one colon to the next
    // and to the end shows; hours may have one to three characters.
    if (b == std::string_view::npos || b - a != 3 || text.size() - b != 3 || a < 1 || a > 3) return -1;
    const auto h = ParseLong(text.substr(0, a)), m = ParseLong(text.substr(a + 1, 2)), s = ParseLong(text.substr(b + 1));
    if (!h || !m || !s || *h < 0 || *m < 0 || *m > 59 || *s < 0 || *s > 59 || *h > 47) return -1;
    return static_cast<int>(*h * 3600 + *m * 60 + *s);
}

// A light pass for choosing a route and a date: the routes with their number of trips, and the
// first and last dates of the calendars. Stop times are not touched.
GtfsSummary ReadSummary(Feed& feed) {
    GtfsSummary summary;
    std::string error;
    std::map<std::string, std::size_t> index;
    int cId = -1, cShort = -1, cLong = -1, cColor = -1, cType = -1;
    if (!feed.Read("routes.txt",
                   [&](const Header& h) {
                       cId = h.Column("route_id"), cShort = h.Column("route_short_name"), cLong = h.Column("route_long_name");
                       cColor = h.Column("route_color"), cType = h.Column("route_type");
                       return true;
                   },
                   [&](const Record& r) {
                       GtfsRouteInfo info;
                       info.id = std::string(r.Get(cId));
                       info.shortName = std::string(r.Get(cShort));
                       info.longName = std::string(r.Get(cLong));
                       info.color = std::string(r.Get(cColor));
                       info.type = static_cast<int>(ParseLong(r.Get(cType)).value_or(3));
                       // Lets trips.txt be counted in one pass. A position is stored, not a
                       // pointer, because the vector is still growing.
                       index[info.id] = summary.routes.size();
                       summary.routes.push_back(info);
                       return true;
                   },
                   error)) {
        summary.error = error;
        return summary;
    }
    int tRoute = -1;
    // Without a route_id column the header callback stops the read, so no trip is counted. The
    // counts take in the trips of all services, not those of one date.
    if (feed.Has("trips.txt") && !feed.Read("trips.txt", [&](const Header& h) { return (tRoute = h.Column("route_id")) >= 0; },
                                            [&](const Record& r) {
                                                const auto it = index.find(std::string(r.Get(tRoute)));
                                                if (it != index.end()) ++summary.routes[it->second].trips;
                                                return true;
                                            },
                                            error)) {
        summary.error = error;
        return summary;
    }
    auto widen = [&](std::string_view d) {
        // Malformed dates are passed over here, where Import would stop at them.
        if (d.size() != 8 || !DayNumber(d)) return;
        const std::string s(d);
        // Dates written YYYYMMDD compare as text in the same order as in time, so no conversion is
        // needed.
        if (summary.firstDate.empty() || s < summary.firstDate) summary.firstDate = s;
        if (summary.lastDate.empty() || s > summary.lastDate) summary.lastDate = s;
    };
    int cStart = -1, cEnd = -1, cDate = -1;
    // The result of the calendar reads does not decide the outcome: when one breaks off, the dates
    // seen so far stand and the routes are still returned.
    if (feed.Has("calendar.txt"))
        feed.Read("calendar.txt", [&](const Header& h) { cStart = h.Column("start_date"), cEnd = h.Column("end_date"); return true; },
                  [&](const Record& r) { widen(r.Get(cStart)), widen(r.Get(cEnd)); return true; }, error);
    if (feed.Has("calendar_dates.txt"))
        feed.Read("calendar_dates.txt", [&](const Header& h) { cDate = h.Column("date"); return true; },
                  [&](const Record& r) { widen(r.Get(cDate)); return true; }, error);
    return summary;
}

GtfsImportResult Import(Feed& feed, const GtfsImportOptions& options, ChartCoreInterface& core) {
    return Importer(feed, options).Run(core);
}

}  // namespace gtfs

GtfsSummary GtfsImport::ReadSummary(const std::string& feedPath) {
    std::string error;
    std::unique_ptr<gtfs::Feed> feed = gtfs::Feed::Open(feedPath, error);
    // Open gives no feed on failure; its message is passed on in an otherwise empty summary.
    if (!feed) {
        GtfsSummary s;
        s.error = error;
        return s;
    }
    return gtfs::ReadSummary(*feed);
}

GtfsImportResult GtfsImport::Preview(const std::string& feedPath, const GtfsImportOptions& options) {
    // Runs the complete import into a core of its own, so the counts, report and errors are those
    // of a real import while the caller's diagram is left alone.
    ChartCoreInterface scratch;
    return Import(feedPath, options, scratch);
}

std::string GtfsRouteLabel(const GtfsRouteInfo& route) {
    std::string label = route.id;
    // A name equal to the id is left out. Id "10" with short name "10", long name "Airport" and 42
    // trips gives "10  Airport (42 trips)".
    for (const std::string* part : {&route.shortName, &route.longName})
        if (!part->empty() && *part != route.id) label += "  " + *part;
    return label + " (" + std::to_string(route.trips) + " trips)";
}

GtfsImportResult GtfsImport::Import(const std::string& feedPath, const GtfsImportOptions& options, ChartCoreInterface& core) {
    std::string error;
    std::unique_ptr<gtfs::Feed> feed = gtfs::Feed::Open(feedPath, error);
    if (!feed) {
        GtfsImportResult r;
        r.error = error;
        return r;
    }
    // The feed stays open for the length of this call, which the importer needs because it holds a
    // reference to it.
    return gtfs::Import(*feed, options, core);
}

}  // namespace velmarik
