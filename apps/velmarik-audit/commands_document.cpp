// The document commands: convert, validate, import-csv, count and generate.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <CLI/CLI.hpp>

#include "apps/velmarik-audit/clicommon.h"
#include "utilkit/wholefile.h"
#include "chartcore/exchange/csvtrainimport.h"
#include "chartcore/exchange/traincount.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/traincrossingcheck.h"
#include "chartcore/operations/carmanagementlib.h"
#include "utilkit/cp932file.h"
#include "utilkit/textformat.h"

namespace velmarik::cli {
namespace {

using Json = nlohmann::ordered_json;

// Where a changed diagram goes: -o OUT, or the input itself with --in-place, or nowhere.
struct OutputOptions {
    std::string output;
    bool inPlace = false;

    // CLI11 keeps references to the two members and fills them during parsing, so this object has
    // to stay at the same address until the command line has been parsed. AddDocumentCommands
    // ensures that by holding the options in shared pointers.
    void Add(CLI::App* sub) {
        auto* o = sub->add_option("-o,--output", output, "Write the changed diagram to this file");
        auto* i = sub->add_flag("--in-place", inPlace, "Replace the input document with the changed diagram");
        // Giving both options is a parse error, so Target never has to choose between a named file
        // and the input.
        o->excludes(i);
    }
    // The file to write, empty when the result is only shown.
    std::string Target(const std::string& input) const { return inPlace ? input : output; }
};

// An unset time becomes an empty string, so CSV-like text and JSON show a blank instead of a
// made-up clock time.
std::string TimeText(DateTime t) { return t.IsEmpty() ? std::string() : textformat::FormatLongTime(t); }

// ---- convert ----

void RunConvert(const GlobalOptions& options, const std::string& input, const OutputOptions& out) {
    // A conversion without a target would have no effect, so it is refused before the document is
    // even loaded. The other commands accept an empty target and then only show their result.
    // Failures leave this function as CliError, since it returns no exit code.
    const std::string target = out.Target(input);
    if (target.empty()) throw CliError(kExitUsage, "convert: give -o OUT or --in-place");
    Session session(options);
    session.Load(input);
    // Taken before Save, so that the report gives the version found in the input rather than
    // anything tied to the file just written.
    const float from = session.Core().Version();
    session.Save(target);
    if (options.json) {
        Json j;
        j["input"] = input;
        j["output"] = target;
        j["readVersion"] = from;
        // Versions below 2.0 count as the older layout: 1.5 is reported as "older", 2.0 as
        // "current". The text output below uses the same limit and prints the number only for
        // current documents.
        j["layout"] = from < 2.0f ? "older" : "current";
        PrintJson(j);
    } else {
        PrintLine(input + ": read " + (from < 2.0f ? std::string("older layout") : "version " + textformat::FormatGeneral(from)) +
                  ", written to " + target);
    }
}

// ---- validate ----

// What a document that reads can still hold wrongly: references to trains and stations that do
// not exist, train kinds outside the list, train numbers given twice.
std::vector<std::string> CheckConsistency(ChartCoreInterface& core) {
    // Findings are collected in a fixed order: trains, rosters, split and merge entries, then
    // automatic-train track settings. The document is only read, and an empty result means that no
    // check failed.
    std::vector<std::string> findings;
    const std::vector<std::string> names = core.GetAllStationNames();
    // The station names of the whole document, not of one line, go into a set because every
    // timetable entry and setting below is looked up in it.
    const std::set<std::string> stations(names.begin(), names.end());
    const int kinds = core.dgSetting().GetTrainTypeCount();
    // Declared outside the direction loop on purpose: a number used by one down train and one up
    // train is a duplicate too.
    std::map<std::string, int> ids;
    for (int dir = 0; dir < 2; ++dir) {
        const bool down = dir == 0;
        const char* tag = down ? "down" : "up";
        int index = 0;
        for (const auto& t : core.GetTrainInfo().GetTrains(down)) {
            // The index restarts at 0 for each direction and counts trains in stored order, so a
            // train can still be located when its number is empty or shared.
            const std::string where = std::string("/Velmarik/Trains/") + tag + " train " + std::to_string(index) +
                                      " \"" + t->ID() + "\"";
            if (t->ID().empty()) findings.push_back(where + ": empty train number");
            // Comparing with exactly 2 reports each repeated number once, at its second holder.
            // Three trains numbered 101 give one finding, on the second of them. Empty numbers are
            // counted as well, so the second train without a number gets both this finding and the
            // one above.
            if (++ids[t->ID()] == 2) findings.push_back(where + ": train number given more than once");
            // A kind is an index into the diagram's list. With 5 kinds, 0 to 4 pass and 5 or -1 is
            // reported.
            if (t->Type() < 0 || t->Type() >= kinds)
                findings.push_back(where + ": train kind " + std::to_string(t->Type()) + " is not defined");
            for (const auto& [stn, item] : t->GetTimetables())
                if (!stations.count(stn)) findings.push_back(where + ": entry at unknown station \"" + stn + "\"");
            ++index;
        }
    }
    const CarManagementLib& cars = core.CarMgmtLib();
    for (const CarManagementItem& roster : cars.CarMgmtInfo().GetCarManagementItems()) {
        for (const std::string& id : roster.GetTrainIDs()) {
            // The lookup uses the reduced id that GetPureTrainIDFromTrainID returns, because a
            // roster may hold ids in another form than the train list. The finding still quotes
            // the id as the roster has it.
            const std::string pure = TrainSplitMergeInfo::GetPureTrainIDFromTrainID(id);
            if (!core.GetTrainInfo().IsExistedThisTrainID(pure))
                findings.push_back("/Velmarik/CarManagement roster \"" + roster.CarMgmtNumber() + "\": unknown train \"" +
                                   id + "\"");
        }
    }
    for (const auto& [id, item] : cars.TrnSplitMergeInfo().GetTrnSplitMergeItemsDic()) {
        const std::string where = "/Velmarik/TrainSplitMerge \"" + id + "\"";
        if (!core.GetTrainInfo().IsExistedThisTrainID(id)) findings.push_back(where + ": unknown train");
        // Each item can hold several sub-consists. Both end stations of each one are checked, so a
        // single sub-consist can add two findings.
        for (int k = 0; k < item.GetItemCount(); ++k) {
            for (const std::string& s : {item.GetStartStnName(k), item.GetEndStnName(k)})
                if (!stations.count(s)) findings.push_back(where + ": sub-consist at unknown station \"" + s + "\"");
        }
    }
    const AutomaticTrainInfo& autoinfo = core.ATrnInfo();
    for (const AutomaticTrackItem& track : autoinfo.GetTrackItems()) {
        for (const std::string& s : {track.StartStnName(), track.EndStnName()})
            if (!stations.count(s)) findings.push_back("/Velmarik/AutomaticTrain track setting: unknown station \"" + s + "\"");
        // Only 1, 2 and 4 are accepted as track counts; 0 or 3 is reported together with the
        // section it belongs to.
        if (track.TrackCount() != 1 && track.TrackCount() != 2 && track.TrackCount() != 4)
            findings.push_back("/Velmarik/AutomaticTrain track setting " + track.StartStnName() + "-" + track.EndStnName() +
                               ": track count " + std::to_string(track.TrackCount()));
    }
    return findings;
}

int RunValidate(const GlobalOptions& options, const std::vector<std::string>& files) {
    // The code only moves away from kExitOk: an unreadable file sets kExitBadInput, and findings
    // in another file set kExitFailed only while the code is still kExitOk. One unreadable file
    // therefore decides the result wherever it stands in the list.
    int code = kExitOk;
    Json all = Json::array();
    for (const std::string& file : files) {
        Json j;
        j["file"] = file;
        // Each file gets its own session, so nothing loaded from one document can show up in the
        // checks of the next.
        Session session(options);
        try {
            session.Load(file);
        } catch (const CliError& e) {
            // A load failure becomes a record with "readable" false and the loop goes on, so one
            // bad file doesn't keep the others from being checked. The message goes to stderr in
            // JSON mode too, which leaves stdout as pure JSON.
            std::fprintf(stderr, "velmarik-audit: %s\n", e.what());
            j["readable"] = false;
            j["error"] = e.what();
            all.push_back(j);
            code = kExitBadInput;
            continue;
        }
        ChartCoreInterface& core = session.Core();
        const std::vector<std::string> findings = CheckConsistency(core);
        j["readable"] = true;
        j["version"] = core.Version();
        j["lines"] = core.GetLineCount();
        j["stations"] = core.GetAllStationNames().size();
        j["downTrains"] = core.GetTrainInfo().GetTrainCount(true);
        j["upTrains"] = core.GetTrainInfo().GetTrainCount(false);
        j["rosters"] = core.CarMgmtLib().CarMgmtInfo().GetCarManagementItems().size();
        j["splitMergeTrains"] = core.CarMgmtLib().TrnSplitMergeInfo().GetTrnSplitMergeItemsDic().size();
        j["findings"] = findings;
        all.push_back(j);
        // Text is printed file by file as the loop runs, whereas JSON has to wait until the whole
        // array is built.
        if (!options.json) {
            for (const std::string& f : findings) PrintLine(file + ": " + f);
            PrintLine(file + ": " + (findings.empty() ? "ok" : std::to_string(findings.size()) + " problem(s)") + " (" +
                      std::to_string(core.GetLineCount()) + " lines, " + std::to_string(core.GetAllStationNames().size()) +
                      " stations, " + std::to_string(core.GetTrainInfo().GetTrainCount(true)) + " down and " +
                      std::to_string(core.GetTrainInfo().GetTrainCount(false)) + " up trains)");
        }
        if (!findings.empty() && code == kExitOk) code = kExitFailed;
    }
    // A single file yields a plain object and several files yield an array, so a script reading
    // the output has to expect both shapes. The FILE argument is required, so element 0 exists.
    if (options.json) PrintJson(files.size() == 1 ? all[0] : all);
    return code;
}

// ---- import-csv ----

// The 1-based line of the first byte sequence that is not UTF-8, 0 when the text is UTF-8.
int FirstNonUtf8Line(const std::string& bytes) {
    // The scan walks sequence by sequence, not byte by byte. For the bytes "ab", newline, 0x82
    // 0xA0, the newline raises the count to 2, 0x82 fits no lead-byte pattern, and the result is
    // 2.
    int line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') ++line;
        // The lead byte's high bits give the sequence length: 0xE3 shifted right by 4 is 0xE, so
        // three bytes are expected. Length 0 marks a byte that cannot start a sequence, such as a
        // stray continuation byte.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Lead bytes 0xC0 and 0xC1 would encode plain ASCII in two bytes, which UTF-8 forbids. The
        // size test catches a sequence cut off by the end of the text and has to come before the
        // loop that reads the following bytes.
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > bytes.size()) return line;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return line;
        i += n;
    }
    return 0;
}

struct ImportOptions {
    // The defaults for direction and encoding also appear in the help text, because
    // capture_default_str reads them when the options are registered.
    std::string document, csv, direction = "down", encoding = "cp932";
    bool takeOver = false;
    OutputOptions out;
};

// Loads the diagram, runs the import on it in memory, prints the log, and only then decides
// between failure, a result that is merely shown, and saving. The log is printed first so that a
// stopped import still shows how far it got.
int RunImport(const GlobalOptions& options, const ImportOptions& o) {
    Session session(options);
    session.Load(o.document);
    if (!cp932::FileExists(o.csv)) throw CliError(kExitBadInput, o.csv + ": no such file");
    // The importer puts its questions to the session's message object, so the answer has to be set
    // before the import runs: Yes with --take-over-existing, No without it.
    session.Messages().SetAnswerYes(o.takeOver);
    // Anything other than "down" would mean up here; the IsMember check on the option limits the
    // text to the two valid words. The encoding test below relies on the same kind of check.
    const bool down = o.direction == "down";
    CsvTrainImport import(session.Core(), down, session.Messages());
    bool imported = false;
    if (o.encoding == "utf-8") {
        std::string bytes, error;
        if (!wholefile::ReadWholeFile(o.csv, bytes, error)) throw CliError(kExitBadInput, o.csv + ": " + error);
        // The byte order mark is itself valid UTF-8 and would pass the check below, leaving three
        // extra bytes at the start of the first cell. The rfind call with position 0 tests only
        // the beginning of the text.
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
        // Checked before importing, so wrongly encoded text is rejected with its line number
        // instead of entering the diagram as garbled station or train names.
        if (const int line = FirstNonUtf8Line(bytes); line > 0)
            throw CliError(kExitBadInput, o.csv + ":" + std::to_string(line) +
                                              ": not UTF-8 text (give --encoding cp932 for a Shift-JIS file)");
        imported = import.ExecuteCSVImport(cp932::SplitLines(bytes));
    } else {
        // This overload takes the path and reads the file itself; the UTF-8 branch hands over
        // lines that are already split.
        imported = import.ExecuteCSVImport(o.csv);
    }
    const std::vector<std::string>& log = import.GetLog();
    bool refused = false;
    // One No in the message history is enough to treat the import as refused. The error text then
    // points to --take-over-existing instead of giving a stop reason.
    for (const auto& shown : session.Messages().History())
        if (shown.answer == DialogResult::No) refused = true;
    const std::string target = o.out.Target(o.document);
    if (options.json) {
        Json j;
        j["document"] = o.document;
        j["csv"] = o.csv;
        j["direction"] = o.direction;
        j["imported"] = imported;
        j["trainIDs"] = import.GetAddedTrainIDs();
        j["log"] = log;
        j["written"] = imported && !target.empty() ? Json(target) : Json(nullptr);
        PrintJson(j);
    } else {
        PrintLines(log);
    }
    if (!imported) {
        // Reasons in order of preference: a refusal, then the importer's own stop reason, then a
        // general phrase when it gave none.
        std::string why = refused ? std::string("a train number already exists in the diagram (give --take-over-existing to replace it)")
                                  : import.GetStopReason().empty() ? std::string("nothing imported")
                                                                   : import.GetStopReason();
        // The hint is limited to the default encoding and to stops that were not refusals, since a
        // refusal shows that the train numbers were understood. If reading the file again fails,
        // the hint is simply left out.
        if (o.encoding == "cp932" && !refused) {
            // A UTF-8 file read as Shift-JIS: say how to read it.
            std::string bytes, error;
            if (wholefile::ReadWholeFile(o.csv, bytes, error) && cp932::LooksLikeUtf8(bytes))
                why += " (the file reads as UTF-8: give --encoding utf-8)";
        }
        // A positive stop line gives a message like "trains.csv:12: import stopped: ...". Refusals
        // and stops without a line number name the file alone.
        const int line = refused ? 0 : import.GetStopLine();
        throw CliError(kExitBadInput, o.csv + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": import stopped: " + why);
    }
    if (target.empty()) {
        // Importing without a target serves as a trial run and counts as success. The note goes to
        // stderr so that the log or JSON on stdout is not mixed with it.
        std::fprintf(stderr, "velmarik-audit: %s: not saved (give -o OUT or --in-place to keep the import)\n",
                     o.document.c_str());
        return kExitOk;
    }
    session.Core().SetModified(true);
    session.Save(target);
    return kExitOk;
}

// ---- count ----

struct CountOptions {
    std::string document, line, station, output;
};

// Resolves the line and station texts to indexes, counts, and turns the rows into CSV. The file is
// written before anything is printed, so a write failure ends the command with kExitWrite and no
// result on stdout.
int RunCount(const GlobalOptions& options, const CountOptions& o) {
    Session session(options);
    session.Load(o.document);
    ChartCoreInterface& core = session.Core();
    const int line = LineIndex(core, o.line);
    const std::vector<std::string>* names = core.GetStationNamesForThisLineID(line);
    // Stays at -1 when the line has no station list or nothing matches; both cases end in the same
    // usage error below. A station index of 0 or more therefore also guarantees that the list
    // pointer is not null.
    int station = -1;
    if (names) {
        // The loop doesn't stop at a match, so when a name occurs twice in the list the last
        // position wins. The "#index" form can select the other one.
        for (std::size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == o.station) station = static_cast<int>(i);
        // Tried only when no name matched, so a station whose name really begins with "#" can
        // still be given by name. Indexes start at 0: on a line with 5 stations "#0" to "#4" are
        // valid and "#5" is rejected.
        if (station < 0 && o.station.size() > 1 && o.station[0] == '#') {
            if (auto n = textformat::ParseInt(o.station.substr(1)); n && *n >= 0 && *n < static_cast<int>(names->size()))
                station = *n;
        }
    }
    if (station < 0) throw CliError(kExitUsage, "no station \"" + o.station + "\" on line \"" + o.line + "\"");
    const std::vector<TrainCountRow> rows = TrainCount(core).Count(line, station);
    const std::string csv = TrainCount::ToCsv(rows);
    if (!o.output.empty()) {
        cp932::WriteResult w = cp932::WriteAllText(o.output, csv);
        if (!w.ok()) throw CliError(kExitWrite, o.output + ": " + w.error);
    }
    if (options.json) {
        Json j;
        j["line"] = core.GetLineInfo(line)->Name();
        j["station"] = (*names)[static_cast<std::size_t>(station)];
        j["columns"] = TrainCount::ColumnHeaders();
        Json list = Json::array();
        // Indexed by the numeric value of the row's type, so the order and number of these words
        // must follow that enumeration.
        static const char* const kTypes[] = {"begin", "end", "fromOtherLine", "toOtherLine"};
        for (const TrainCountRow& r : rows) {
            Json row;
            row["number"] = r.number;
            row["trainID"] = r.trainID;
            row["kind"] = r.kindName;
            row["case"] = kTypes[static_cast<int>(r.type)];
            row["time"] = TimeText(r.time);
            list.push_back(row);
        }
        j["rows"] = list;
        PrintJson(j);
    } else if (o.output.empty()) {
        // Reached only without JSON and without an output file. Printing goes line by line through
        // PrintLine, while the file above receives the CSV text in one piece.
        for (const std::string& l : cp932::SplitLines(csv)) PrintLine(l);
    } else {
        PrintLine(o.output + ": " + std::to_string(rows.size()) + " trains");
    }
    return kExitOk;
}

// ---- generate ----

struct GenerateOptions {
    // Empty kind, from, to and id mean "not given"; RunGenerate fills them from the loaded
    // document, since their defaults depend on the diagram and on the direction.
    std::string document, kind, from, to, time = "0:00:00", line = "0", id, name;
    int number = 0;
    bool up = false, considerOthers = false, rural = false, allowConflicts = false;
    OutputOptions out;
};

const char* ConflictKindName(AutoTrainConflict::Kind k) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. The empty string covers values outside the enumeration.
    switch (k) {
        case AutoTrainConflict::Kind::TooNear: return "tooNear";
        case AutoTrainConflict::Kind::IncorrectSiding: return "incorrectSiding";
        case AutoTrainConflict::Kind::IncorrectExchange: return "incorrectExchange";
    }
    return "";
}

const char* ResultName(AutoTrainResult r) {
    switch (r) {
        case AutoTrainResult::Completed: return "completed";
        case AutoTrainResult::InvalidInput: return "invalid-input";
        case AutoTrainResult::NoNextStop: return "no-next-stop";
        case AutoTrainResult::StationRevisited: return "station-revisited";
        case AutoTrainResult::PassedArrival: return "passed-arrival";
        case AutoTrainResult::NoProgress: return "no-progress";
        case AutoTrainResult::NoRestartTime: return "no-restart-time";
        // Any result without its own word is reported as "not-completed", including enumerators
        // added later.
        default: return "not-completed";
    }
}

// Settles all inputs first, builds one train outside the diagram, prints the outcome, and only
// then adds the train and saves. The exit code is kExitOk only for a completed train without
// conflicts.
int RunGenerate(const GlobalOptions& options, const GenerateOptions& o) {
    Session session(options);
    session.Load(o.document);
    ChartCoreInterface& core = session.Core();
    const int line = LineIndex(core, o.line);
    const bool down = !o.up;
    const std::vector<std::string> stnnames = AutomaticTrainInfo::GetLineStationNames(core.GetLineInfoList(), line);
    if (stnnames.size() < 2) throw CliError(kExitBadInput, o.document + ": the line has fewer than two stations");
    // As the input dialog: the kinds with the first chosen, the stations in travel order with the
    // first as departure and the last as arrival, 0:00:00, other trains not considered.
    std::vector<std::string> kinds;
    for (int k = 0; k < core.dgSetting().GetTrainTypeCount(); ++k) kinds.push_back(core.dgSetting().GetTrainTypeString(k));
    if (kinds.empty()) throw CliError(kExitBadInput, o.document + ": the diagram has no train kinds");
    const std::string kind = o.kind.empty() ? kinds.front() : o.kind;
    // The position in this list becomes the train's kind index further down, so the list must keep
    // the diagram's order. The third kind gives index 2; with equal names the first one is used.
    const auto kindAt = std::find(kinds.begin(), kinds.end(), kind);
    if (kindAt == kinds.end()) throw CliError(kExitUsage, "no train kind \"" + kind + "\" in the diagram");
    // The station list runs in the down direction. For stations A, B, C a down train defaults to A
    // to C and an up train to C to A.
    const std::string from = o.from.empty() ? (down ? stnnames.front() : stnnames.back()) : o.from;
    const std::string to = o.to.empty() ? (down ? stnnames.back() : stnnames.front()) : o.to;
    UtilKitInterface util;
    const int s0 = util.GetStationIDFromName(from, stnnames), s1 = util.GetStationIDFromName(to, stnnames);
    if (s0 < 0) throw CliError(kExitUsage, "no station \"" + from + "\" on line \"" + core.GetLineInfo(line)->Name() + "\"");
    if (s1 < 0) throw CliError(kExitUsage, "no station \"" + to + "\" on line \"" + core.GetLineInfo(line)->Name() + "\"");
    const std::optional<DateTime> start = ParseClock(o.time);
    if (!start) throw CliError(kExitUsage, "--time: not a time of day: " + o.time);
    // Tested before the generation starts, so settings that don't connect the two stations are
    // reported as bad input and not as a train that failed halfway.
    if (!core.ATrnInfo().IsValidTimeInfo(down, kind, s0, s1, stnnames))
        throw CliError(kExitBadInput, o.document + ": the automatic-train settings of " + kind + " (" +
                                          (down ? "down" : "up") + ") do not lead from " + from + " to " + to);
    // The existence check applies to a number given with --id and to a proposed one alike, so the
    // diagram can't receive a second train with the same number from here.
    const std::string id = o.id.empty() ? core.GetTrainInfo().GetNewTrainName() : o.id;
    if (core.GetTrainInfo().IsExistedThisTrainID(id)) throw CliError(kExitUsage, "train number \"" + id + "\" exists already");

    // The train belongs to this function until it is moved into the diagram at the end. On every
    // path that doesn't save, it is destroyed here and the document file is left as it was.
    auto train = std::make_unique<TrainItem>(id, o.name, o.number, PowerType::ElectricPower,
                                             TransportationType::PassengerType, static_cast<int>(kindAt - kinds.begin()),
                                             OperationDateType::EverydayOperation, false, false, false, false, false, down);
    const StationMap* dic = core.GetStationsDicForThisLineID(line);
    StationMap empty;
    // A completed train is checked against all others with the crossing analysis.
    TrainCrossingCheck check(core, session.Temp(), !o.rural);
    // Of the four times passed for the two stations only the one paired with the departure station
    // is set; the other three are empty DateTime values. The diagram's existing down and up trains
    // are passed along, and the entries are written into the new train.
    const AutoTrainOutcome outcome = core.ATrnInfo().AddTimetableItems(
        down, "", kind, *train, core.GetTrainInfo().GetTrains(true), core.GetTrainInfo().GetTrains(false), {from, to},
        {*start, DateTime()}, {DateTime(), DateTime()}, o.considerOthers, stnnames, dic ? *dic : empty, &check);

    // The entries in travel order.
    std::vector<std::string> order = stnnames;
    // Only the display order is reversed for an up train. The list passed to the generator above
    // keeps the down order.
    if (!down) std::reverse(order.begin(), order.end());
    Json entries = Json::array();
    std::vector<std::string> text;
    text.push_back("列車番号 " + id + " (" + (down ? "下り" : "上り") + ", " + kind + "): " + ResultName(outcome.result) +
                   (outcome.HasConflicts() ? ", conflicting" : "") +
                   (outcome.waitCount ? ", held " + std::to_string(outcome.waitCount) + " time(s)" : std::string()));
    if (!outcome.Succeeded()) text.push_back(outcome.message + (outcome.stationName.empty() ? "" : " [" + outcome.stationName + "]"));
    if (outcome.HasConflicts()) {
        text.push_back(std::string(kAutoTrainConflictMessage) + " (" + std::to_string(outcome.conflicts.size()) + "):");
        for (const AutoTrainConflict& c : outcome.conflicts) text.push_back("  " + FormatAutoTrainConflict(c));
    }
    for (const std::string& stn : order) {
        const TimetableItem* e = train->GetTimetableItem(stn);
        // Stations without an entry, such as those the train doesn't reach, are left out of both
        // the text and the JSON.
        if (!e) continue;
        Json je;
        je["station"] = stn;
        // Passage is tested first, so an entry counts as a stop only when the train doesn't pass.
        // Passing entries get no arrival, departure or stop time in the JSON, and readers of it
        // must allow for the missing keys.
        const char* type = e->IsPassage() ? "pass" : e->IsOperationalStop() ? "operationalStop" : "stop";
        je["type"] = type;
        if (e->IsPassage()) {
            text.push_back("  " + stn + "  レ");
        } else {
            je["arrival"] = TimeText(e->ArrivalTime());
            je["departure"] = TimeText(e->Time());
            je["stopTime"] = textformat::FormatDuration(e->StpTime());
            std::string l = "  " + stn + "  " + TimeText(e->ArrivalTime()) + " - " + TimeText(e->Time());
            if (e->IsOperationalStop()) l += "  (運転停車)";
            text.push_back(l);
        }
        entries.push_back(je);
    }
    const std::string target = o.out.Target(o.document);
    // Saving needs a completed train, a target, and either no conflicts or --allow-conflicts. With
    // -o but without that flag, a conflicting train is shown and not written.
    const bool saved = outcome.Succeeded() && !target.empty() && (!outcome.HasConflicts() || o.allowConflicts);
    if (options.json) {
        Json j;
        j["trainID"] = id;
        j["direction"] = down ? "down" : "up";
        j["kind"] = kind;
        j["from"] = from;
        j["to"] = to;
        j["departure"] = TimeText(*start);
        j["crossingConsidered"] = o.considerOthers;
        j["result"] = ResultName(outcome.result);
        j["message"] = outcome.message;
        j["station"] = outcome.stationName;
        j["waitCount"] = outcome.waitCount;
        Json conflicts = Json::array();
        for (const AutoTrainConflict& c : outcome.conflicts) {
            Json jc;
            jc["kind"] = ConflictKindName(c.kind);
            jc["otherTrainID"] = c.otherTrainID;
            jc["station1"] = c.stationName1;
            jc["station2"] = c.stationName2;
            conflicts.push_back(jc);
        }
        j["lineType"] = o.rural ? "rural" : "urban";
        j["clean"] = outcome.IsCleanSuccess();
        j["conflicts"] = conflicts;
        j["entries"] = entries;
        j["written"] = saved ? Json(target) : Json(nullptr);
        PrintJson(j);
    } else {
        PrintLines(text);
    }
    // Comes after the output, so the entries generated up to the point of failure have already
    // been shown.
    if (!outcome.Succeeded()) {
        std::fprintf(stderr, "velmarik-audit: %s: the train was not generated to the end: %s\n", o.document.c_str(),
                     outcome.message.c_str());
        return kExitFailed;
    }
    if (outcome.HasConflicts()) {
        std::fprintf(stderr, "velmarik-audit: %s: the generated train conflicts with %zu finding(s) of the crossing analysis%s\n",
                     o.document.c_str(), outcome.conflicts.size(),
                     target.empty() ? "" : o.allowConflicts ? " (added as --allow-conflicts says)" : " (not added: give --allow-conflicts to add it)");
    }
    if (saved) {
        TrainInfo& trains = core.GetTrainInfo();
        // After the move the local pointer is null, so everything that reads the train's entries
        // has to come before this line.
        trains.AddTrain(down, std::move(train));
        // The index, count minus one, relies on the train just added being the last of its
        // direction. If AddTrain ever inserted elsewhere, the start and stop stations would be set
        // up for a different train.
        trains.SetupStartStopStationsInfoForThisTrain(down, trains.GetTrainCount(down) - 1, core.GetLineInfoList());
        core.SetModified(true);
        session.Save(target);
    }
    // Conflicts give kExitFailed even when --allow-conflicts let the train be saved, so a script
    // should read "written" in the JSON to learn whether a file was produced.
    return outcome.HasConflicts() ? kExitFailed : kExitOk;
}

}  // namespace

// Parsing happens after this function has returned, so the option values live in shared pointers
// that the callbacks copy, which keeps the storage bound to CLI11 alive. The global options are
// captured by reference and must outlive the parsing.
void AddDocumentCommands(CLI::App& app, GlobalOptions& options) {
    {
        auto* sub = app.add_subcommand("convert", "Read a document (older layout or current) and write it in the current layout");
        auto input = std::make_shared<std::string>();
        auto out = std::make_shared<OutputOptions>();
        sub->add_option("FILE", *input, "Diagram document")->required();
        out->Add(sub);
        sub->callback([&options, input, out] { RunConvert(options, *input, *out); });
    }
    {
        auto* sub = app.add_subcommand("validate", "Read documents and report what is wrong with them");
        auto files = std::make_shared<std::vector<std::string>>();
        sub->add_option("FILE", *files, "Diagram documents")->required();
        // Taking the larger code means that a worse result already recorded is not lowered by this
        // command. The import, count and generate callbacks do the same.
        sub->callback([&options, files] { options.exitCode = std::max(options.exitCode, RunValidate(options, *files)); });
    }
    {
        auto* sub = app.add_subcommand("import-csv", "Import trains of one direction from a CSV timetable, printing the import log");
        auto o = std::make_shared<ImportOptions>();
        sub->add_option("FILE", o->document, "Diagram document")->required();
        sub->add_option("CSV", o->csv, "CSV file: kinds, numbers, names, name numbers, then one line per station")->required();
        sub->add_option("--direction", o->direction, "Direction of the imported trains: down or up")
            ->check(CLI::IsMember({"down", "up"}))->capture_default_str();
        sub->add_option("--encoding", o->encoding, "Encoding of the CSV file: cp932 (Shift-JIS) or utf-8")
            ->check(CLI::IsMember({"cp932", "utf-8"}))->capture_default_str();
        sub->add_flag("--take-over-existing", o->takeOver,
                      "When a train number exists already, take over its times and replace it (else the import stops)");
        o->out.Add(sub);
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunImport(options, *o)); });
    }
    {
        auto* sub = app.add_subcommand("count", "List the trains that begin or end at a station, as CSV");
        auto o = std::make_shared<CountOptions>();
        sub->add_option("FILE", o->document, "Diagram document")->required();
        sub->add_option("--line", o->line, "Line name or index (0 = main line)")->required();
        sub->add_option("--station", o->station, "Station name, or #index in the line's list")->required();
        sub->add_option("-o,--output", o->output, "Write the CSV (Shift-JIS) to this file instead of stdout");
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunCount(options, *o)); });
    }
    {
        auto* sub = app.add_subcommand("generate", "Generate one train from the automatic-train settings");
        auto o = std::make_shared<GenerateOptions>();
        sub->add_option("FILE", o->document, "Diagram document")->required();
        sub->add_option("--kind", o->kind, "Train kind (default: the first)");
        sub->add_option("--from", o->from, "Departure station (default: the first in travel order)");
        sub->add_option("--to", o->to, "Arrival station (default: the last in travel order)");
        sub->add_option("--time", o->time, "Departure time H:MM[:SS]")->capture_default_str();
        sub->add_flag("--up", o->up, "Generate an up train (default: down)");
        sub->add_flag("--consider-others", o->considerOthers, "Hold the train for other trains (他列車の考慮: する)");
        sub->add_flag("--rural", o->rural, "Check the train with the crossing analysis of a rural line (default: urban)");
        sub->add_flag("--allow-conflicts", o->allowConflicts,
                      "Add a completed train to the saved diagram even when the crossing analysis finds it conflicting");
        sub->add_option("--line", o->line, "Line name or index")->capture_default_str();
        sub->add_option("--id", o->id, "Train number (default: a new one)");
        sub->add_option("--name", o->name, "Train name");
        sub->add_option("--number", o->number, "Train name number");
        o->out.Add(sub);
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunGenerate(options, *o)); });
    }
}

}  // namespace velmarik::cli
