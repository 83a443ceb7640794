// The exchange commands: import-gtfs, gtfs-routes, import-oudia and export-oudia.
#include <memory>

#include <CLI/CLI.hpp>

#include "apps/velmarik-audit/clicommon.h"
#include "chartcore/exchange/gtfsimport.h"
#include "chartcore/exchange/oudiaexport.h"
#include "chartcore/exchange/oudiaimport.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik::cli {
namespace {

using Json = nlohmann::ordered_json;

// Prints what an import wrote. As JSON: the keys already in j, the counts, the keys of extra, then the
// report; as text: head, the counts and the file written, then the report a line each.
template <class ImportResult>
void PrintImported(const GlobalOptions& options, const ImportResult& r, Json j, const Json& extra, const std::string& head,
                   const std::string& output) {
    // The order promised above rests on ordered_json keeping its keys in order of insertion, so
    // moving one of these assignments changes the printed document.
    if (options.json) {
        j["lines"] = r.lineCount;
        j["stations"] = r.stationCount;
        j["downTrains"] = r.downTrains;
        j["upTrains"] = r.upTrains;
        // Assignment by key appends a new key but overwrites one that is already there, so a key
        // in extra must not share a name with the caller's keys or the counts.
        for (const auto& [key, value] : extra.items()) j[key] = value;
        j["report"] = r.report;
        PrintJson(j);
    } else {
        // With head "a.zip: 20240401", one line, 12 stations, 30 down and 28 up trains this prints
        // "a.zip: 20240401: 1 line(s), 12 stations, 30 down and 28 up trains, written to ..." and
        // then the output path.
        PrintLine(head + ": " + std::to_string(r.lineCount) + " line(s), " + std::to_string(r.stationCount) + " stations, " +
                  std::to_string(r.downTrains) + " down and " + std::to_string(r.upTrains) + " up trains, written to " + output);
        for (const std::string& line : r.report) PrintLine("  " + line);
    }
}

// Values of the import-gtfs options. The parser writes straight into these fields, so the object
// has to outlive the function that registers the command.
struct GtfsCliOptions {
    std::string feed, output, date;
    std::vector<std::string> routes, branchRoutes;
    bool kindsByRoute = false, noFrequencies = false;
};

// Imports into the core of a fresh session and then saves that session. The result is checked
// before Save, so a failed import throws CliError and never reaches the output path.
int RunImportGtfs(const GlobalOptions& options, const GtfsCliOptions& o) {
    Session session(options);
    GtfsImportOptions importOptions;
    importOptions.routes = o.routes;
    importOptions.branchRoutes = o.branchRoutes;
    importOptions.date = o.date;
    importOptions.kindsByRoute = o.kindsByRoute;
    // The command line flag is the negative form, so leaving it out gives false here and true for
    // expandFrequencies: trips given by headway are expanded by default.
    importOptions.expandFrequencies = !o.noFrequencies;
    const GtfsImportResult r = GtfsImport::Import(o.feed, importOptions, session.Core());
    if (!r.ok()) throw CliError(kExitBadInput, r.error);
    session.Save(o.output);
    Json j;
    j["feed"] = o.feed;
    j["output"] = o.output;
    j["date"] = o.date;
    // The nested braces build a JSON object with the single key distances, which PrintImported
    // places between the counts and the report.
    PrintImported(options, r, std::move(j), {{"distances", r.distanceSource}}, o.feed + ": " + o.date, o.output);
    return kExitOk;
}

// Reads a summary of the feed without opening a session, since nothing is imported or saved. A
// summary with an error ends in CliError before anything is printed.
int RunGtfsRoutes(const GlobalOptions& options, const std::string& feed) {
    const GtfsSummary s = GtfsImport::ReadSummary(feed);
    if (!s.ok()) throw CliError(kExitBadInput, s.error);
    if (options.json) {
        Json j;
        j["feed"] = feed;
        j["firstDate"] = s.firstDate;
        j["lastDate"] = s.lastDate;
        Json list = Json::array();
        for (const GtfsRouteInfo& r : s.routes)
            list.push_back({{"id", r.id}, {"shortName", r.shortName}, {"longName", r.longName}, {"type", r.type}, {"trips", r.trips}});
        j["routes"] = list;
        PrintJson(j);
    } else {
        // An empty first date prints "unknown" in place of the whole range, otherwise the text is
        // like "20240401 to 20250331". The JSON form above passes the two strings on as they are,
        // even when empty.
        PrintLine(feed + ": service dates " + (s.firstDate.empty() ? std::string("unknown") : s.firstDate + " to " + s.lastDate));
        for (const GtfsRouteInfo& r : s.routes)
            PrintLine("  " + r.id + "\t" + r.shortName + "\t" + r.longName + "\t" + std::to_string(r.trips) + " trips");
    }
    return kExitOk;
}

struct OuDiaImportCliOptions {
    std::string input, output, dia;
    // This initial value is used when --speed is absent, and capture_default_str shows the same
    // value in the help, so changing it here changes both.
    double speed = 60.0;
};

// Follows the same order as RunImportGtfs: import into the session's core, check the result, and
// save only on success.
int RunImportOuDia(const GlobalOptions& options, const OuDiaImportCliOptions& o) {
    Session session(options);
    OuDiaImportOptions importOptions;
    importOptions.dia = o.dia;
    importOptions.fAssumedSpeed = o.speed;
    const OuDiaImportResult r = OuDiaImport::ImportFile(o.input, importOptions, session.Core());
    if (!r.ok()) throw CliError(kExitBadInput, r.error);
    session.Save(o.output);
    Json j;
    j["input"] = o.input;
    j["output"] = o.output;
    // The name comes from the result and not from o.dia, which stays empty when the user gave no
    // --dia.
    j["dia"] = r.diaName;
    j["dias"] = r.diaNames;
    PrintImported(options, r, std::move(j), Json::object(), o.input + ": timetable \"" + r.diaName + "\"", o.output);
    return kExitOk;
}

struct OuDiaExportCliOptions {
    std::string input, output;
    double speed = 60.0;
};

// Runs the other way round from the imports: the document must be loaded first, because ExportFile
// reads the session's core and writes the output itself, so there is no Save.
int RunExportOuDia(const GlobalOptions& options, const OuDiaExportCliOptions& o) {
    Session session(options);
    session.Load(o.input);
    const OuDiaExportResult r = OuDiaExport::ExportFile(session.Core(), o.output, o.speed);
    // The exit code depends on how far the export got. An error without any text counts as bad
    // input, while an error with text present counts as a failed write.
    if (!r.ok()) throw CliError(r.text.empty() ? kExitBadInput : kExitWrite, o.output + ": " + r.error);
    if (options.json) {
        Json j;
        j["input"] = o.input;
        j["output"] = o.output;
        j["report"] = r.report;
        PrintJson(j);
    } else {
        PrintLine(o.input + ": written to " + o.output);
        for (const std::string& line : r.report) PrintLine("  " + line);
    }
    return kExitOk;
}

}  // namespace

// Registers the four subcommands; the work runs later, in their callbacks. Each callback holds a
// shared_ptr copy, which keeps the option values alive after this function returns, while options
// is captured by reference and must outlive the parse.
void AddExchangeCommands(CLI::App& app, GlobalOptions& options) {
    {
        auto* sub = app.add_subcommand("import-gtfs", "Bring the trips of GTFS routes on one service date in as a diagram document");
        auto o = std::make_shared<GtfsCliOptions>();
        sub->add_option("FEED", o->feed, "GTFS feed: a zip archive or a folder of its tables")->required();
        sub->add_option("--route", o->routes, "Route of the main line (route_id, short or long name); repeatable")->required();
        sub->add_option("--branch-route", o->branchRoutes, "Route whose own stations form branch lines; repeatable");
        sub->add_option("--date", o->date, "Service date YYYYMMDD")->required();
        sub->add_flag("--kinds-by-route", o->kindsByRoute, "One train kind per route (default: 普通 and 急行 by stopping pattern)");
        sub->add_flag("--no-frequencies", o->noFrequencies, "Bring trips given by headway in once instead of one train per departure");
        sub->add_option("-o,--output", o->output, "The diagram document to write")->required();
        // Taking the maximum keeps a higher exit code that is already set: 2 stays 2 when this
        // command returns 0. A CliError leaves the callback before the assignment.
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunImportGtfs(options, *o)); });
    }
    {
        auto* sub = app.add_subcommand("gtfs-routes", "List the routes of a GTFS feed and the dates its calendar covers");
        auto feed = std::make_shared<std::string>();
        sub->add_option("FEED", *feed, "GTFS feed: a zip archive or a folder of its tables")->required();
        sub->callback([&options, feed] { options.exitCode = std::max(options.exitCode, RunGtfsRoutes(options, *feed)); });
    }
    {
        auto* sub = app.add_subcommand("import-oudia", "Bring an OuDia (.oud) or OuDiaSecond (.oud2) file in as a diagram document");
        auto o = std::make_shared<OuDiaImportCliOptions>();
        sub->add_option("FILE", o->input, "OuDia or OuDiaSecond file")->required();
        sub->add_option("--dia", o->dia, "The timetable (Dia) to bring in, by name (default: the first)");
        // The range check rejects anything outside 1 to 1000 during parsing, so zero and negative
        // speeds given here never reach RunImportOuDia.
        sub->add_option("--speed", o->speed, "km/h that turns running-time spacing into distances")
            ->check(CLI::Range(1.0, 1000.0))->capture_default_str();
        sub->add_option("-o,--output", o->output, "The diagram document to write")->required();
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunImportOuDia(options, *o)); });
    }
    {
        auto* sub = app.add_subcommand("export-oudia", "Write a diagram document as an OuDiaSecond (.oud2) file");
        auto o = std::make_shared<OuDiaExportCliOptions>();
        sub->add_option("FILE", o->input, "Diagram document")->required();
        sub->add_option("--speed", o->speed, "km/h that turns distances into OuDiaSecond's spacing")
            ->check(CLI::Range(1.0, 1000.0))->capture_default_str();
        sub->add_option("-o,--output", o->output, "The .oud2 file to write")->required();
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunExportOuDia(options, *o)); });
    }
}

}  // namespace velmarik::cli
