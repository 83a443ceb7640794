// GTFS feeds: reading the tables (quotes, byte order mark, CR LF, zip members in a folder), and
// the import of a small feed with a branch route, a skip-stop express, a trip past midnight, a
// calendar exception and a trip given by headway; the errors leave the diagram alone.
#include <gtest/gtest.h>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/exchange/gtfsfeed.h"
#include "chartcore/exchange/gtfsimport.h"
#include "chartcore/exchange/importedtrains.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/textformat.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

// Error messages start with the path the feed was opened by, so the expected texts below are built
// from this constant too.
const std::string kFeed = std::string(VELMARIK_TEST_DATA) + "/gtfs/line";

// Turns the whole document into text, so that one comparison shows whether two diagrams are equal
// or whether one has changed.
std::string Text(const ChartCoreInterface& core) { return diagramdocument::ToText(*core.GetXmlDocument()); }

// The options the tests on the shared feed start from and then alter. M is given as a short name
// and Branch Line as a long one, since a route may be chosen by either. The date is a Thursday.
GtfsImportOptions Weekday() {
    GtfsImportOptions o;
    o.routes = {"M"};
    o.branchRoutes = {"Branch Line"};
    o.date = "20261224";
    return o;
}

}  // namespace

TEST(GtfsFeed, ReadsQuotedFieldsAfterAByteOrderMark) {
    std::string error;
    auto feed = gtfs::Feed::Open(kFeed, error);
    ASSERT_TRUE(feed) << error;
    std::vector<std::string> names;
    int nameColumn = -1;
    // The header callback runs before the records and leaves the column's position in nameColumn
    // for the record callback to use. Its result tells Read whether the column was found.
    ASSERT_TRUE(feed->Read("stops.txt", [&](const gtfs::Header& h) { return (nameColumn = h.Column("stop_name")) >= 0; },
                           [&](const gtfs::Record& r) {
                               names.emplace_back(r.Get(nameColumn));
                               return true;
                           },
                           error))
        << error;
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "Alder");  // the byte order mark is not part of the first column's name
    // The comma stands inside quotes in the table and must stay in the field, not split it.
    EXPECT_EQ(names[2], "Birch, platform 1");
}

TEST(GtfsFeed, ErrorsNameTheMemberAndTheLine) {
    // The name given to a memory feed is only the label its messages start with; no archive of
    // that name is opened.
    auto feed = gtfs::MemoryFeed("f.zip", {{"empty.txt", ""}});
    std::string error;
    // Serves as both the header and the record callback. Neither decides the outcome, as a table
    // without a header line fails by itself.
    auto any = [](const auto&) { return true; };
    EXPECT_FALSE(feed->Read("empty.txt", any, any, error));
    EXPECT_EQ(error, "f.zip: empty.txt: the table is empty (no header line)");
    EXPECT_FALSE(gtfs::Feed::Open("/nonexistent/feed", error));
    EXPECT_EQ(error, "/nonexistent/feed: no such feed (a zip archive or a folder of GTFS tables)");
}

TEST(GtfsTime, ReadsServiceDayTimes) {
    // Seconds since the start of the service day: 7:05:00 is 25200 + 300 = 25500. Hours may run
    // past 24, so 25:10:30 is 90630, but 48 is refused. A time without seconds is refused too, and
    // -1 stands for refused since no valid time is negative.
    const std::pair<const char*, int> cases[] = {
        {"7:05:00", 7 * 3600 + 5 * 60}, {"07:05:09", 7 * 3600 + 5 * 60 + 9}, {"25:10:30", 25 * 3600 + 10 * 60 + 30},
        {" 6:00:00 ", 6 * 3600}, {"6:00", -1}, {"6:60:00", -1}, {"x:00:00", -1}, {"", -1}, {"48:00:00", -1},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(gtfs::ParseTime(text), seconds) << text;
}

TEST(GtfsImport, MainLineBranchDistancesAndTrains) {
    ChartCoreInterface core;
    const GtfsImportResult r = GtfsImport::Import(kFeed, Weekday(), core);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.distanceSource, "shape_dist_traveled");
    ASSERT_EQ(core.GetLineCount(), 2);
    const StationInfo& main = core.GetLineInfoList()[0]->GetStationInfo();
    // Index 0 is the main line; branches follow it in the list.
    EXPECT_EQ(core.GetLineInfoList()[0]->Name(), "Main Line");
    EXPECT_EQ(main.GetStationNames(), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood", "Elm"}));
    // shape_dist_traveled in metres, found by comparing with the straight line between the ends.
    EXPECT_FLOAT_EQ(main.GetStationFromName("Elm")->Distance(), 8.9f);
    const LineInfo& branch = *core.GetLineInfoList()[1];
    EXPECT_EQ(branch.Name(), "Branch Line");
    // The branch hangs on the main line at Cedar, which is therefore not repeated among its own
    // stations. The empty end name says that it does not come back to the main line.
    EXPECT_EQ(branch.StartStnName(), "Cedar");
    EXPECT_EQ(branch.EndStnName(), "");
    EXPECT_EQ(branch.GetStationInfo().GetStationNames(), (std::vector<std::string>{"Fir", "Grove"}));
    EXPECT_NEAR(branch.GetStationInfo().GetStationFromName("Fir")->Distance(), 2.55, 0.02);  // from coordinates

    // A platform is its parent station; a waiting station shows arrival and departure.
    const TrainItem* t101 = Train(core, "101");
    EXPECT_EQ(Times(*t101, "Birch"), "stop 6:05:00/6:06:00");
    EXPECT_TRUE(main.GetStationFromName("Birch")->Arrival());
    EXPECT_EQ(t101->Type(), 0);
    // The express passes the stations it skips and is a kind of its own.
    const TrainItem* t201 = Train(core, "201");
    // The feed has no call here; the pass is worked out from the stations lying between two calls
    // on the main line.
    EXPECT_EQ(Times(*t201, "Birch"), "pass");
    EXPECT_EQ(Times(*t201, "Dogwood"), "pass");
    EXPECT_EQ(t201->Type(), 1);
    EXPECT_EQ(core.dgSetting().GetTrainTypeSettings()[1]->Type(), "急行");
    // Past midnight: 24:00:30 is 0:00:30 of the diagram's day.
    const TrainItem* t103 = Train(core, "103");
    EXPECT_EQ(Times(*t103, "Cedar"), "stop 0:00:30/0:01:00");
    // Times such as 0:00:30 need their seconds to be read in full, so the import is expected to
    // leave the display of seconds switched on.
    EXPECT_TRUE(core.TSetting().SecondDisplayType());
    // Through onto the branch; and up from the branch.
    const TrainItem* t301 = Train(core, "301");
    EXPECT_TRUE(t301->IsDown());
    EXPECT_EQ(Times(*t301, "Fir"), "stop 9:15:00/9:16:00");
    // A dash is not a pass: this train leaves the main line at Cedar and never reaches Dogwood, so
    // it has no entry there at all.
    EXPECT_EQ(Times(*t301, "Dogwood"), "-");
    const TrainItem* t302 = Train(core, "302");
    EXPECT_FALSE(t302->IsDown());
    EXPECT_EQ(Times(*t302, "Cedar"), "stop 10:09:00/10:09:00");
    // The trip given by headway: one train every 20 minutes from 13:00 to 14:00.
    for (const char* id : {"F1+1300", "F1+1320", "F1+1340"}) {
        // The id of such a train is the trip's id, a plus sign and its departure as four digits,
        // which keeps trains made from one trip apart.
        const TrainItem* f = Train(core, id);
        ASSERT_NE(f, nullptr) << id;
    }
    // The trip's times are shifted as a whole: leaving at 13:20, it reaches Birch five minutes
    // later and keeps its one-minute stop.
    EXPECT_EQ(Times(*Train(core, "F1+1320"), "Birch"), "stop 13:25:00/13:26:00");
    // The end of the headway period is not a departure: steps of 20 minutes from 13:00 give 13:00,
    // 13:20 and 13:40, and 14:00 is left out.
    EXPECT_EQ(Train(core, "F1+1400"), nullptr);
    EXPECT_EQ(r.downTrains, 7);
    EXPECT_EQ(r.upTrains, 2);
    // Grid order is departure order.
    const auto& down = core.GetTrainInfo().GetTrains(true);
    // Train 103, which runs past midnight, stays at the end of the grid although some of its times
    // read as early morning.
    EXPECT_EQ(down.front()->ID(), "101");
    EXPECT_EQ(down.back()->ID(), "103");
}

TEST(GtfsImport, CalendarExceptionsAndTheZipArchive) {
    GtfsImportOptions holiday = Weekday();
    holiday.date = "20261225";  // a Friday, but the weekday service is taken away and HOL added
    ChartCoreInterface core;
    const GtfsImportResult r = GtfsImport::Import(kFeed, holiday, core);
    ASSERT_TRUE(r.ok()) << r.error;
    // Only the added service runs on this date, so train 901 is the single down train left.
    EXPECT_EQ(r.downTrains, 1);
    EXPECT_NE(Train(core, "901"), nullptr);

    ChartCoreInterface fromFolder, fromZip;
    ASSERT_TRUE(GtfsImport::Import(kFeed, Weekday(), fromFolder).ok());
    const GtfsImportResult z = GtfsImport::Import(std::string(VELMARIK_TEST_DATA) + "/gtfs/line.zip", Weekday(), fromZip);
    ASSERT_TRUE(z.ok()) << z.error;
    // Comparing the full text covers stations, kinds, settings and trains together: the same
    // tables must give the same diagram from either container.
    EXPECT_EQ(Text(fromZip), Text(fromFolder));
    // Errors in an archive name the member as it lies there.
    std::string error;
    auto zip = gtfs::Feed::Open(std::string(VELMARIK_TEST_DATA) + "/gtfs/line.zip", error);
    ASSERT_TRUE(zip);
    // The tables lie under feed/ inside the archive. Callers ask by the bare table name, and
    // MemberName gives the path used in messages.
    EXPECT_EQ(zip->MemberName("stop_times.txt"), "feed/stop_times.txt");
}

TEST(GtfsImport, KindsByRouteTakeTheRouteColours) {
    GtfsImportOptions o = Weekday();
    o.kindsByRoute = true;
    ChartCoreInterface core;
    ASSERT_TRUE(GtfsImport::Import(kFeed, o, core).ok());
    const auto kinds = core.dgSetting().GetTrainTypeSettings();
    // One kind for each chosen route, in place of kinds told apart by the stations a train passes.
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0]->Type(), "M");
    EXPECT_EQ(kinds[0]->DrwColor(), Color::FromArgb(255, 0x00, 0x39, 0xA6));
    // Train 301 runs on the branch route, so it takes the second kind. The number is a position in
    // the list, as it is when kinds come from stopping patterns.
    EXPECT_EQ(Train(core, "301")->Type(), 1);
}

TEST(GtfsImport, FailuresSayWhyAndChangeNothing) {
    ChartCoreInterface core;
    // The diagram is filled first. On an empty one, a failing import that wiped the trains would
    // look the same as one that left them alone.
    ASSERT_TRUE(GtfsImport::Import(kFeed, Weekday(), core).ok());
    const std::string before = Text(core);

    GtfsImportOptions unknown = Weekday();
    unknown.routes = {"X"};
    // The message lists each route as its id with the short name in brackets, so that the user
    // sees what could have been chosen.
    EXPECT_EQ(GtfsImport::Import(kFeed, unknown, core).error, kFeed + ": no route \"X\" (routes: R1 (M), R2 (B))");
    GtfsImportOptions badDate = Weekday();
    badDate.date = "2026-12-24";
    EXPECT_EQ(GtfsImport::Import(kFeed, badDate, core).error, "the service date \"2026-12-24\" is not a date YYYYMMDD");
    // Days a month does not have are no dates (they would count on into the next month).
    for (const char* day : {"20260231", "20260229", "20261131"}) {
        badDate.date = day;
        // Counted on, these would become 3 March, 1 March and 1 December, and the import would
        // quietly use a wrong day.
        EXPECT_EQ(GtfsImport::Import(kFeed, badDate, core).error, std::string("the service date \"") + day + "\" is not a date YYYYMMDD");
    }
    badDate.date = "20280229";  // a leap day
    // The date itself is accepted here, so the import gets as far as looking for trips and fails
    // for the lack of them, with another message than the cases above.
    EXPECT_NE(GtfsImport::Import(kFeed, badDate, core).error.find("no trip on 20280229"), std::string::npos);
    GtfsImportOptions saturday = Weekday();
    saturday.routes = {"B"};
    // The route that is otherwise the branch is now chosen alone as the main line. With the branch
    // list left as it was, the message would not be about this choice alone.
    saturday.branchRoutes.clear();
    saturday.date = "20261226";
    EXPECT_EQ(GtfsImport::Import(kFeed, saturday, core).error, kFeed + ": the chosen routes have no trip on 20261226");
    GtfsImportOptions few = Weekday();
    few.maxTrains = 5;
    // The limit counts both directions together, 7 down and 2 up, and includes the trains made
    // from the headway.
    EXPECT_EQ(GtfsImport::Import(kFeed, few, core).error,
              "the chosen routes have 9 trains on 20261224, more than the 5 a diagram is made for");

    auto bad = gtfs::MemoryFeed("bad", {
        {"routes.txt", "route_id,route_short_name\nR,M\n"},
        {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\nW,1,1,1,1,1,1,1,20260101,20261231\n"},
        {"trips.txt", "route_id,service_id,trip_id\nR,W,T\n"},
        {"stops.txt", "stop_id,stop_name\nA,A\nB,B\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nT,6:00:00,6:00:00,A,1\nT,6:6:00,6:06:00,B,2\n"},
    });
    GtfsImportOptions o;
    o.routes = {"M"};
    o.date = "20261224";
    EXPECT_EQ(gtfs::Import(*bad, o, core).error, "bad: stop_times.txt: line 3: field arrival_time: \"6:6:00\" is not a time");
    auto noColumn = gtfs::MemoryFeed("bad", {{"routes.txt", "route_short_name\nM\n"}});
    EXPECT_EQ(gtfs::Import(*noColumn, o, core).error, "bad: routes.txt: line 1: the column route_id is missing");
    // Every failure above was given this same core, so this one comparison covers them all.
    EXPECT_EQ(Text(core), before);
}

// Service W every day of 2026.
const std::string kEveryDay =
    "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\nW,1,1,1,1,1,1,1,20260101,20261231\n";

// A one-route feed from the given routes.txt.
std::unique_ptr<gtfs::Feed> SmallFeed(const std::string& routes) {
    return gtfs::MemoryFeed("small", {
        {"routes.txt", routes},
        {"calendar.txt", kEveryDay},
        {"trips.txt", "route_id,service_id,trip_id\nR,W,T\n"},
        {"stops.txt", "stop_id,stop_name\nA,A\nB,B\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nT,6:00:00,6:00:00,A,1\nT,6:06:00,6:06:00,B,2\n"},
    });
}

TEST(GtfsImport, AColourThatIsNotHexIsDrawnInBlackAndSaid) {
    GtfsImportOptions o;
    o.routes = {"M"};
    o.date = "20261224";
    o.kindsByRoute = true;
    // The second text has the right length of six, but each of its pairs would read as a signed
    // number, so checking the length or parsing pair by pair is not enough. The third is one digit
    // short.
    for (const char* color : {"ZZZZZZ", "-1-1-1", "12345"}) {
        auto feed = SmallFeed(std::string("route_id,route_short_name,route_color\nR,M,") + color + "\n");
        ChartCoreInterface core;
        const GtfsImportResult r = gtfs::Import(*feed, o, core);
        ASSERT_TRUE(r.ok()) << color << ": " << r.error;
        // A bad colour does not fail the import; the kind is drawn in opaque black and the report
        // says how many were treated so.
        EXPECT_EQ(core.dgSetting().GetTrainTypeSettings()[0]->DrwColor(), Color::FromArgb(255, 0, 0, 0)) << color;
        EXPECT_NE(std::find(r.report.begin(), r.report.end(), "1 route_color(s) that are not six hex digits drawn in black"),
                  r.report.end())
            << color;
    }
}

TEST(GtfsImport, ATripThatStaysAtOneStationIsLeftOut) {
    GtfsImportOptions o;
    o.routes = {"M"};
    o.date = "20261224";
    const std::string routes = "route_id,route_short_name\nR,M\n";
    // T calls at A twice (two platforms of one station): no line can be drawn from it.
    auto feed = gtfs::MemoryFeed("small", {
        {"routes.txt", routes},
        {"calendar.txt", kEveryDay},
        {"trips.txt", "route_id,service_id,trip_id\nR,W,T\nR,W,U\n"},
        {"stops.txt", "stop_id,stop_name,parent_station\nA,A,\nA2,A platform 2,A\nB,B,\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nT,6:00:00,6:00:00,A,1\nT,6:06:00,6:06:00,A2,2\n"
                           "U,7:00:00,7:00:00,A,1\nU,7:06:00,7:06:00,B,2\n"},
    });
    ChartCoreInterface core;
    const GtfsImportResult r = gtfs::Import(*feed, o, core);
    ASSERT_TRUE(r.ok()) << r.error;
    // A2 names A as its parent and is merged into it, which leaves A and B. Trip T thus calls at a
    // single station and is dropped, while U is kept.
    EXPECT_EQ(r.stationCount, 2);
    // The two directions are added up, since the test is about how many trips are left and not
    // which way they run.
    EXPECT_EQ(r.downTrains + r.upTrains, 1);
    EXPECT_NE(std::find(r.report.begin(), r.report.end(), "1 trip(s) that call at fewer than two stations left out"), r.report.end());

    // The same fault in the only trip there is. With nothing left to build a line from, the import
    // fails instead of leaving the trip out.
    auto only = gtfs::MemoryFeed("small", {
        {"routes.txt", routes},
        {"calendar.txt", kEveryDay},
        {"trips.txt", "route_id,service_id,trip_id\nR,W,T\n"},
        {"stops.txt", "stop_id,stop_name\nA,A\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nT,6:00:00,6:00:00,A,1\nT,6:06:00,6:06:00,A,2\n"},
    });
    ChartCoreInterface untouched;
    EXPECT_EQ(gtfs::Import(*only, o, untouched).error, "small: no chosen trip calls at two stations or more (stop_times.txt)");
    // Beyond having no trains, the core must not even be marked as changed by the failed import.
    EXPECT_FALSE(untouched.Modified());
}

TEST(GtfsImport, ARouteNameNamesEveryRouteThatCarriesIt) {
    // R and S share the short name M; Q's short name is R, which is also a route_id.
    auto feed = gtfs::MemoryFeed("small", {
        {"routes.txt", "route_id,route_short_name,route_long_name\nR,M,Main\nS,M,Main short turn\nQ,R,Other\n"},
        {"calendar.txt", kEveryDay},
        {"trips.txt", "route_id,service_id,trip_id\nR,W,T\nS,W,U\nQ,W,V\n"},
        {"stops.txt", "stop_id,stop_name\nA,A\nB,B\nC,C\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nT,6:00:00,6:00:00,A,1\nT,6:06:00,6:06:00,B,2\n"
                           "U,7:00:00,7:00:00,A,1\nU,7:06:00,7:06:00,B,2\nV,8:00:00,8:00:00,B,1\nV,8:06:00,8:06:00,C,2\n"},
    });
    GtfsImportOptions o;
    o.date = "20261224";
    // With a kind for each route, the number of kinds shows how many routes were really imported.
    o.kindsByRoute = true;
    struct Case {
        std::vector<std::string> routes, branches;
        int trains;
        std::size_t kinds;
        bool noted;
    };
    // The routes R, S and Q have one trip each, T, U and V, so the trains count the routes as
    // well. Main matches the whole long name of R and not the start of Main short turn. In the
    // last case R is listed on both sides, yet its trip is imported once.
    const Case cases[] = {
        {{"M"}, {}, 2, 2, true},           // both routes of the name
        {{"R"}, {}, 1, 1, false},          // a route_id wins over a short name
        {{"Main"}, {}, 1, 1, false},
        {{"R", "Q"}, {}, 2, 2, false},
        {{"R"}, {"R", "S"}, 2, 2, false},  // R stays on the main line, and is one kind
    };
    for (const Case& c : cases) {
        // Marks a failure with the first route and the sizes of both lists; the last case reads R
        // 1/2.
        SCOPED_TRACE(c.routes.front() + " " + std::to_string(c.routes.size()) + "/" + std::to_string(c.branches.size()));
        o.routes = c.routes;
        o.branchRoutes = c.branches;
        ChartCoreInterface core;
        const GtfsImportResult r = gtfs::Import(*feed, o, core);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.downTrains + r.upTrains, c.trains);
        EXPECT_EQ(core.dgSetting().GetTrainTypeSettings().size(), c.kinds);
        const bool noted = std::find(r.report.begin(), r.report.end(), "route \"M\" names 2 routes; all are imported") != r.report.end();
        // Compared in both directions: the note must appear for the shared name M and must stay
        // away when each name given stands for one route.
        EXPECT_EQ(noted, c.noted);
    }
}

// The longest pattern is an express's: the stations the locals stop at between its stops, and
// beyond its last, are on the main line; a way round between two of its stations is a branch.
TEST(GtfsImport, StationsTheLongestPatternRunsPastAreOnTheMainLine) {
    // X1 and X2 both run A, C, D. L stops at B between A and C, E goes on from D to F, and Y goes
    // from A to C by way of Z, which lies off to the east.
    auto feed = gtfs::MemoryFeed("small", {
        {"routes.txt", "route_id,route_short_name\nR,M\n"},
        {"calendar.txt", kEveryDay},
        {"trips.txt", "route_id,service_id,trip_id\nR,W,X1\nR,W,X2\nR,W,L\nR,W,E\nR,W,Y\n"},
        {"stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nA,A,35.000,139\nB,B,35.009,139\nC,C,35.018,139\n"
                      "D,D,35.036,139\nF,F,35.045,139\nZ,Z,35.009,139.05\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                           "X1,6:00:00,6:00:00,A,1\nX1,6:02:00,6:02:00,C,2\nX1,6:04:00,6:04:00,D,3\n"
                           "X2,7:00:00,7:00:00,A,1\nX2,7:02:00,7:02:00,C,2\nX2,7:04:00,7:04:00,D,3\n"
                           "L,8:00:00,8:00:00,A,1\nL,8:02:00,8:03:00,B,2\nL,8:05:00,8:05:00,C,3\n"
                           "E,9:00:00,9:00:00,D,1\nE,9:02:00,9:02:00,F,2\n"
                           "Y,10:00:00,10:00:00,A,1\nY,10:10:00,10:10:00,Z,2\nY,10:20:00,10:20:00,C,3\n"},
    });
    GtfsImportOptions o;
    o.routes = {"M"};
    o.date = "20261224";
    ChartCoreInterface core;
    const GtfsImportResult r = gtfs::Import(*feed, o, core);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(core.GetLineCount(), 2);
    const StationInfo& main = core.GetLineInfoList()[0]->GetStationInfo();
    EXPECT_EQ(main.GetStationNames(), (std::vector<std::string>{"A", "B", "C", "D", "F"}));
    // The feed has no distances, so they come from coordinates: 0.009 degrees of latitude is about
    // 1 km, which puts B at 1 and F, 0.045 degrees from A, at 5.
    EXPECT_NEAR(main.GetStationFromName("B")->Distance(), 1.0, 0.02);
    EXPECT_NEAR(main.GetStationFromName("F")->Distance(), 5.0, 0.02);
    const LineInfo& round = *core.GetLineInfoList()[1];
    // Z has the same latitude as B but lies 0.05 degrees further east, so it is no station on the
    // way and gets a line of its own, leaving at A and coming back at C.
    EXPECT_EQ(round.GetStationInfo().GetStationNames(), std::vector<std::string>{"Z"});
    EXPECT_EQ(round.StartStnName(), "A");
    EXPECT_EQ(round.EndStnName(), "C");
    // The express now passes B; the local stops there.
    EXPECT_EQ(Times(*Train(core, "X1"), "B"), "pass");
    EXPECT_EQ(Times(*Train(core, "L"), "B"), "stop 8:02:00/8:03:00");
    // Passing B sets X1 apart from the trains that stop everywhere, so it gets the second kind
    // although its own trip never mentions B.
    EXPECT_EQ(Train(core, "X1")->Type(), 1);
    // The two are B, which the pattern A, C, D runs past, and F, which lies beyond its last
    // station.
    EXPECT_NE(std::find(r.report.begin(), r.report.end(),
                        "2 station(s) the longest pattern runs past or stops short of placed on the main line by their distance"),
              r.report.end());
}
