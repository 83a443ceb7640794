// The GTFS import: a large generated feed (100 stations, 2,000 trips, locals and skip-stop
// expresses in both directions, a third of the trips with shape_dist_traveled) and, once
// scripts/fetch-mta-gtfs.sh has written it, the real Metro-North feed's Harlem line with its
// branches on a weekday. Counters: the feed's size on disk, the trains and stations imported, and
// the process's peak resident memory (getrusage) after the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chartcore/exchange/gtfsimport.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStations = 100;
constexpr int kTrips = 2000;

// Hours are not wrapped at 24, because a GTFS trip running past midnight keeps counting within its
// service day: 88050 s becomes 24:27:30.
std::string Hms(int s) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// The process id keeps runs side by side out of each other's folder, and it stays the same for the
// whole run, so the exit handler can rebuild the path.
fs::path GeneratedFeedPath() { return fs::temp_directory_path() / ("velmarik-gtfs-bench-" + std::to_string(::getpid())); }

// Writes the generated feed once per run into a temporary folder, removed at exit.
const fs::path& GeneratedFeed() {
    // The file streams are locals of the lambda, so they are flushed and closed when it returns,
    // before a caller can read the feed.
    static const fs::path dir = [] {
        const fs::path d = GeneratedFeedPath();
        fs::create_directories(d);
        // std::atexit takes a plain function pointer, so the handler cannot capture d and asks
        // GeneratedFeedPath() again.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(GeneratedFeedPath(), ec);
        });
        std::ofstream(d / "routes.txt") << "route_id,route_short_name,route_long_name,route_type,route_color\n"
                                           "L,L,Generated Line,2,0039A6\n";
        // The service runs Monday to Friday in 2026; the import date in BM_ImportGeneratedFeed,
        // Thursday 20261001, has to be one of these days.
        std::ofstream(d / "calendar.txt")
            << "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
               "WK,1,1,1,1,1,0,0,20260101,20261231\n";
        std::ofstream stops(d / "stops.txt");
        stops << "stop_id,stop_name,stop_lat,stop_lon\n";
        for (int i = 0; i < kStations; ++i)
            stops << "S" << i << ",\"Station " << i << "\"," << 35.0 + i * 0.012 << "," << 139.0 + (i % 7) * 0.002 << "\n";
        std::ofstream trips(d / "trips.txt");
        std::ofstream times(d / "stop_times.txt");
        trips << "route_id,service_id,trip_id,trip_short_name,direction_id\n";
        times << "trip_id,arrival_time,departure_time,stop_id,stop_sequence,shape_dist_traveled\n";
        for (int t = 0; t < kTrips; ++t) {
            // The divisors 2, 3 and 5 share no factor, so every mix of direction, stopping pattern
            // and distance column occurs within 30 trips.
            const bool up = t % 2 == 1;
            const bool express = t % 5 == 0;
            const bool withDistance = t % 3 == 0;
            trips << "L,WK,T" << t << "," << 1000 + t << "," << (up ? 1 : 0) << "\n";
            // Spread over 5:00 to past midnight.
            int clock = 5 * 3600 + (t / 2) * 70;
            int seq = 0;
            for (int k = 0; k < kStations; ++k) {
                // k counts in travel order and stn names the station, so an up trip starts at k =
                // 0 with S99.
                const int stn = up ? kStations - 1 - k : k;
                // The two ends are tested on k, so both termini get a call; S99 needs this, as 99
                // is no multiple of 4.
                const bool calls = !express || k == 0 || k == kStations - 1 || stn % 4 == 0;
                // Added before the skip, so a passed station still costs its running time: an
                // express leaving S0 reaches S4 after 4 x 90 = 360 s.
                clock += express ? 90 : 120;
                if (!calls) continue;
                const int dwell = express ? 30 : 60;
                times << "T" << t << "," << Hms(clock) << "," << Hms(clock + dwell) << ",S" << stn << "," << ++seq << ",";
                // Follows k, not stn, so the distance grows along the trip in both directions; the
                // other trips leave the field empty.
                if (withDistance) times << k * 1340;
                times << "\n";
                clock += dwell;
            }
        }
        return d;
    }();
    return dir;
}

double FeedMB(const fs::path& feed) {
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(feed))
        if (e.is_regular_file()) bytes += e.file_size();
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The peak covers the whole process and never falls, so a benchmark run later also reports what an
// earlier one reached.
double PeakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void RunImport(benchmark::State& state, const fs::path& feed, const velmarik::GtfsImportOptions& options) {
    velmarik::GtfsImportResult r;
    for (auto _ : state) {
        // A new core for each iteration keeps imports from piling up; building and destroying it
        // is part of the measured time.
        velmarik::ChartCoreInterface core;
        r = velmarik::GtfsImport::Import(feed.string(), options, core);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(core.GetTrainInfo().GetTrainCount(true));
    }
    state.counters["feed_MB"] = FeedMB(feed);
    state.counters["trains"] = r.downTrains + r.upTrains;
    state.counters["stations"] = r.stationCount;
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_ImportGeneratedFeed(benchmark::State& state) {
    velmarik::GtfsImportOptions options;
    options.routes = {"L"};
    options.date = "20261001";
    RunImport(state, GeneratedFeed(), options);
}
BENCHMARK(BM_ImportGeneratedFeed)->Unit(benchmark::kMillisecond);

// The fetched feed: VELMARIK_MTA_FEED, else build/mta-gtfs/mnr in the source tree.
fs::path MetroNorthFeed() {
    if (const char* env = std::getenv("VELMARIK_MTA_FEED")) return env;
    return fs::path(VELMARIK_SOURCE_DIR) / "build" / "mta-gtfs" / "mnr";
}

// The first Wednesday the feed's calendar covers.
std::string FirstWednesday(const std::string& first) {
    using namespace std::chrono;
    if (first.size() != 8) return first;
    const year_month_day start{year{std::stoi(first.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(first.substr(4, 2)))},
                               day{static_cast<unsigned>(std::stoi(first.substr(6, 2)))}};
    // Counting in sys_days carries over month ends: 20260130, a Friday, moves five days on to
    // 20260204. A first day that is already a Wednesday stays.
    sys_days d{start};
    while (weekday{d} != Wednesday) d += days{1};
    const year_month_day w{d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(w.year()), static_cast<unsigned>(w.month()),
                  static_cast<unsigned>(w.day()));
    return buf;
}

void BM_ImportMetroNorthHarlem(benchmark::State& state) {
    const fs::path feed = MetroNorthFeed();
    const velmarik::GtfsSummary summary = velmarik::GtfsImport::ReadSummary(feed.string());
    if (!summary.ok()) {
        state.SkipWithError(summary.error.c_str());
        return;
    }
    velmarik::GtfsImportOptions options;
    options.routes = {"Harlem"};
    options.date = FirstWednesday(summary.firstDate);
    RunImport(state, feed, options);
    state.SetLabel("Harlem " + options.date);
}

// Only where the feed has been fetched: the benchmarks never need the network.
const bool g_realFeed = [] {
    // The lambda runs while g_realFeed is initialized, so the benchmark is registered before
    // main() begins.
    if (fs::exists(MetroNorthFeed() / "stop_times.txt"))
        benchmark::RegisterBenchmark("BM_ImportMetroNorthHarlem", BM_ImportMetroNorthHarlem)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
