// The exchange commands: import-oudia and export-oudia.
#include <memory>

#include <CLI/CLI.hpp>

#include "apps/velmarik-audit/clicommon.h"
#include "chartcore/exchange/oudiaexport.h"
#include "chartcore/exchange/oudiaimport.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik::cli {
namespace {

using Json = nlohmann::ordered_json;

struct OuDiaImportCliOptions {
    std::string input, output, dia;
    double speed = 60.0;
};

int RunImportOuDia(const GlobalOptions& options, const OuDiaImportCliOptions& o) {
    Session session(options);
    OuDiaImportOptions importOptions;
    importOptions.dia = o.dia;
    importOptions.fAssumedSpeed = o.speed;
    const OuDiaImportResult r = OuDiaImport::ImportFile(o.input, importOptions, session.Core());
    if (!r.ok()) throw CliError(kExitBadInput, r.error);
    session.Save(o.output);
    if (options.json) {
        Json j;
        j["input"] = o.input;
        j["output"] = o.output;
        j["dia"] = r.diaName;
        j["dias"] = r.diaNames;
        j["lines"] = r.lineCount;
        j["stations"] = r.stationCount;
        j["downTrains"] = r.downTrains;
        j["upTrains"] = r.upTrains;
        j["report"] = r.report;
        PrintJson(j);
    } else {
        PrintLine(o.input + ": timetable \"" + r.diaName + "\": " + std::to_string(r.lineCount) + " line(s), " +
                  std::to_string(r.stationCount) + " stations, " + std::to_string(r.downTrains) + " down and " +
                  std::to_string(r.upTrains) + " up trains, written to " + o.output);
        for (const std::string& line : r.report) PrintLine("  " + line);
    }
    return kExitOk;
}

struct OuDiaExportCliOptions {
    std::string input, output;
    double speed = 60.0;
};

int RunExportOuDia(const GlobalOptions& options, const OuDiaExportCliOptions& o) {
    Session session(options);
    session.Load(o.input);
    const OuDiaExportResult r = OuDiaExport::ExportFile(session.Core(), o.output, o.speed);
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

void AddExchangeCommands(CLI::App& app, GlobalOptions& options) {
    {
        auto* sub = app.add_subcommand("import-oudia", "Bring an OuDia (.oud) or OuDiaSecond (.oud2) file in as a diagram document");
        auto o = std::make_shared<OuDiaImportCliOptions>();
        sub->add_option("FILE", o->input, "OuDia or OuDiaSecond file")->required();
        sub->add_option("--dia", o->dia, "The timetable (Dia) to bring in, by name (default: the first)");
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
