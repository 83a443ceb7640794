// The analysis commands: analyse (the total analysis), crossing, stops, express, trip,
// chance-speed and rush. Text output is what the result dialogs show; --json renders the result
// objects (docs/json.md).
#include <algorithm>
#include <memory>

#include <CLI/CLI.hpp>

#include "apps/velmarik-audit/clicommon.h"
#include "apps/velmarik-audit/jsonresults.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/ruralrushanalysis_drawing.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/specialrunaudit_drawing.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/stoptimeanalysis_drawing.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/analyses/tripanalysis_drawing.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/textformat.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik::cli {
namespace {

constexpr Color kBlack = Color::FromRgb(0, 0, 0);
constexpr Color kBlue = Color::FromRgb(0, 0, 255);
constexpr Color kRed = Color::FromRgb(255, 0, 0);
constexpr Color kOrange = Color::FromRgb(255, 165, 0);
// Only fills the font parameter of the draw calls below; TextCanvas ignores it when it records a
// text.
const Font kFont{"sans-serif", 10.0f, false};

// Every --train given must name a train of the diagram.
void CheckTrainIDs(const ChartCoreInterface& core, const std::vector<std::string>& ids) {
    // Stops at the first unknown ID. It needs a loaded diagram, and the commands call it before
    // they use the IDs, so a mistyped one ends as a usage error and not as an empty result.
    for (const std::string& id : ids)
        if (!core.GetTrainInfo().FindTrain(id)) throw CliError(kExitUsage, "--train: no train \"" + id + "\" in the diagram");
}

// Keeps the objects of a JSON list whose "id" is among ids (all of them when ids is empty).
void KeepTrains(Json& list, const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    Json kept = Json::array();
    // The order of the list is kept, not that of ids, and an ID given twice still yields one
    // entry. Matching objects are moved out, which is fine because the old list is replaced right
    // after the loop.
    for (Json& t : list)
        if (std::find(ids.begin(), ids.end(), t["id"].get<std::string>()) != ids.end()) kept.push_back(std::move(t));
    list = std::move(kept);
}

// ---- line type and rush settings, as the settings dialogs offer them ----

struct Band {
    // Hours and minutes as typed, already checked by ParseBand; ReadRushSettings turns them into
    // times on the reference day.
    int startHour, startMinute, endHour, endMinute;
};

// Splits at the first dash and checks both ends alike: with hours 7 to 10, "7:30-8:30" gives {7,
// 30, 8, 30}. The hour limit is inclusive whatever the minutes, so 10:45 passes while 11:00 and
// 7:20 are refused. The option name is only used in the error text.
Band ParseBand(const std::string& text, int minHour, int maxHour, const char* option) {
    const auto dash = text.find('-');
    // Builds the error without throwing it, so that each check can throw the same message.
    auto bad = [&]() {
        return CliError(kExitUsage, std::string(option) + ": expected H:MM-H:MM with hours " + std::to_string(minHour) +
                                        " to " + std::to_string(maxHour) + " and minutes 0, 15, 30 or 45: " + text);
    };
    // Must come before the split: npos + 1 wraps to 0, so "7:30" without a dash would be read as
    // both start and end.
    if (dash == std::string::npos) throw bad();
    const std::optional<DateTime> a = ParseClock(text.substr(0, dash)), b = ParseClock(text.substr(dash + 1));
    if (!a || !b) throw bad();
    for (DateTime t : {*a, *b})
        if (t.Hour() < minHour || t.Hour() > maxHour || t.Minute() % 15 != 0 || t.Second() != 0) throw bad();
    return {a->Hour(), a->Minute(), b->Hour(), b->Minute()};
}

// The raw option texts shared by analyse and rush. The parser writes into these fields through
// references, so the object must outlive the parse; the values are checked only in
// ReadRushSettings, once a diagram is loaded.
struct LineTypeOptions {
    bool rural = false;
    std::string central;                 // urban: the central station (default: the first)
    std::string morning = "7:30-8:30";   // urban rush bands, the settings dialog's defaults
    std::string evening = "18:00-19:00";
    std::vector<std::string> highSchools;  // rural: NAME[=ARRIVAL[/DEPARTURE]]

    void AddLineType(CLI::App* sub) {
        sub->add_flag("--rural", rural, "Rural line (地方路線); the default is an urban line (都会路線)");
    }
    void AddRush(CLI::App* sub) {
        sub->add_option("--central", central, "Urban: the central station (中心駅), name or #index; default the first");
        // capture_default_str puts the field's present value into the help text, so the default is
        // written in one place, the member initialiser.
        sub->add_option("--morning", morning, "Urban: the morning rush band H:MM-H:MM, hours 7-10")->capture_default_str();
        sub->add_option("--evening", evening, "Urban: the evening rush band H:MM-H:MM, hours 17-20")->capture_default_str();
        sub->add_option("--high-school", highSchools,
                        "Rural: a station with a high school, NAME[=ARRIVAL[/DEPARTURE]]; arrival 7:30, 7:40, 7:50, "
                        "8:00 (default) or 8:10, departure 15:30 (default), 15:40, 15:50 or 16:00");
    }
};

// The checked form of LineTypeOptions. An urban line fills central and the four band times (start
// and end of morning, then of evening); a rural line fills the three vectors, which run in
// parallel: entry i of each belongs to the same station.
struct RushSettings {
    // Index into GetAllStationNames, not into any sorted or filtered list.
    int central = 0;
    DateTime ms, me, es, ee;
    std::vector<std::string> names;
    std::vector<DateTime> mornings, evenings;
};

// Needs a loaded diagram, since stations are looked up in it. Only the options of the chosen line
// type are read; for a rural line a bad --morning goes unnoticed, and for an urban line so does a
// bad --high-school.
RushSettings ReadRushSettings(const ChartCoreInterface& core, const LineTypeOptions& o) {
    RushSettings r;
    if (!o.rural) {
        // Without this check the default central index 0 would point past the end of an empty name
        // list.
        if (core.GetAllStationNames().empty()) throw CliError(kExitBadInput, "the diagram has no stations");
        r.central = o.central.empty() ? 0 : StationIndex(core, o.central);
        const Band m = ParseBand(o.morning, 7, 10, "--morning"), e = ParseBand(o.evening, 17, 20, "--evening");
        r.ms = DateTime::OnReferenceDay(m.startHour, m.startMinute, 0);
        r.me = DateTime::OnReferenceDay(m.endHour, m.endMinute, 0);
        r.es = DateTime::OnReferenceDay(e.startHour, e.startMinute, 0);
        r.ee = DateTime::OnReferenceDay(e.endHour, e.endMinute, 0);
        return r;
    }
    if (o.highSchools.empty()) throw CliError(kExitUsage, "高校の設定が存在しません (give --high-school STATION)");
    static const char* const kArrivals[] = {"7:30", "7:40", "7:50", "8:00", "8:10"};
    static const char* const kDepartures[] = {"15:30", "15:40", "15:50", "16:00"};
    for (const std::string& entry : o.highSchools) {
        std::string name = entry, arrival = "8:00", departure = "15:30";
        // "A=7:40/16:00" gives station A, arrival 7:40 and departure 16:00. Without "=" both
        // defaults stay, and without "/" the departure does.
        if (const auto eq = entry.find('='); eq != std::string::npos) {
            name = entry.substr(0, eq);
            std::string times = entry.substr(eq + 1);
            const auto slash = times.find('/');
            if (slash != std::string::npos) {
                departure = times.substr(slash + 1);
                times = times.substr(0, slash);
            }
            // An empty arrival keeps the default, so "A=/16:00" changes the departure alone. An
            // empty departure is not treated so: "A=7:40/" fails the list check below.
            if (!times.empty()) arrival = times;
        }
        // Compared as text, not as a time, so "07:40" is refused although it names a listed time.
        if (std::find(std::begin(kArrivals), std::end(kArrivals), arrival) == std::end(kArrivals))
            throw CliError(kExitUsage, "--high-school: the target arrival must be one of 7:30, 7:40, 7:50, 8:00, 8:10: " + entry);
        if (std::find(std::begin(kDepartures), std::end(kDepartures), departure) == std::end(kDepartures))
            throw CliError(kExitUsage, "--high-school: the target departure must be one of 15:30, 15:40, 15:50, 16:00: " + entry);
        // Resolved to the name before the duplicate check, so a station given once by name and
        // once by "#index" is still found to be given twice.
        const std::string station = StationName(core, name);
        if (std::find(r.names.begin(), r.names.end(), station) != r.names.end())
            throw CliError(kExitUsage, "--high-school: station given twice: " + station);
        r.names.push_back(station);
        // The dereference relies on the two list checks above, which let only the fixed clock
        // texts through.
        r.mornings.push_back(*ParseClock(arrival));
        r.evenings.push_back(*ParseClock(departure));
    }
    // As the settings grid: the stations in the order of all station names.
    const std::vector<std::string> all = core.GetAllStationNames();
    // Sorts indices instead of names, so that one order can be applied to all three vectors and
    // each station keeps its times. With all stations A, B, C and the options given as C, A, the
    // positions are 2 and 0, order becomes {1, 0} and the result lists A, C.
    std::vector<std::size_t> order(r.names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto pos = [&](std::size_t i) { return std::find(all.begin(), all.end(), r.names[i]) - all.begin(); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pos(a) < pos(b); });
    // A copy to write into: r must stay unchanged while its entries are read in the new order.
    RushSettings sorted = r;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.names[i] = r.names[order[i]];
        sorted.mornings[i] = r.mornings[order[i]];
        sorted.evenings[i] = r.evenings[order[i]];
    }
    return sorted;
}

// Reports the settings as resolved, so defaults appear and "#3" is shown as a station name. r must
// come from ReadRushSettings with the same core and options; otherwise central may not be a valid
// index.
Json RushSettingsJson(const ChartCoreInterface& core, const LineTypeOptions& o, const RushSettings& r) {
    Json j;
    if (!o.rural) {
        j["centralStation"] = core.GetAllStationNames()[static_cast<std::size_t>(r.central)];
        j["morning"] = {{"start", TimeJson(r.ms)}, {"end", TimeJson(r.me)}};
        j["evening"] = {{"start", TimeJson(r.es)}, {"end", TimeJson(r.ee)}};
    } else {
        Json list = Json::array();
        for (std::size_t i = 0; i < r.names.size(); ++i)
            list.push_back({{"station", r.names[i]}, {"targetArrival", TimeJson(r.mornings[i])}, {"targetDeparture", TimeJson(r.evenings[i])}});
        j["highSchoolStations"] = list;
    }
    return j;
}

// ---- analyse ----

void RunTotal(const GlobalOptions& g, const std::string& file, const LineTypeOptions& o) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    // Read before Temp(), so a wrong option is reported without first building the derived
    // information.
    const RushSettings r = ReadRushSettings(core, o);
    TempChartCoreInterface& temp = session.Temp();
    TotalAnalysis total(core, temp, core.ExFuncLib());
    total.SetThreadCount(g.threads);
    session.Progress().ShowProgress();
    // The first argument tells urban (true) from rural; the settings of the other line type are
    // passed as zero, default times or empty lists.
    if (o.rural)
        total.StartAnalysis(false, 0, DateTime(), DateTime(), DateTime(), DateTime(), r.names, r.mornings, r.evenings,
                            &session.Progress());
    else
        total.StartAnalysis(true, r.central, r.ms, r.me, r.es, r.ee, {}, {}, {}, &session.Progress());
    // Erases the progress line before any result is printed; on a terminal the two would otherwise
    // share a line.
    session.Progress().CloseProgress();
    const std::vector<TrainTypeSetting*> kinds = core.dgSetting().GetTrainTypeSettings();
    if (g.json) {
        Json j;
        j["file"] = file;
        j["settings"] = RushSettingsJson(core, o, r);
        Json t = TotalJson(total, core);
        // Puts the result's members at the top level next to file and settings. A member of the
        // same name would replace the one set above.
        for (auto& [k, v] : t.items()) j[k] = v;
        PrintJson(j);
        return;
    }
    const int score = total.GetFinalScore(kinds);
    TextCanvas head;
    head.DrawString("総合スコア：", kFont, kBlack, {0, 0});
    // Has the same y as the label, so both land on one line; x 100 only puts the score after the
    // label and adds no further spaces.
    head.DrawString(GetTotalAnalysisFinalResultText(score), kFont, GetTotalAnalysisFinalResultColor(score), {100, 0});
    PrintPicture(head, g);
    PrintLine("");
    PrintLine("詳細");
    TextCanvas details;
    DrawTotalAnalysisDetails(total, kinds, details);
    PrintPicture(details, g);
    PrintLine("");
    PrintLine("コメント");
    TextCanvas comments;
    DrawTotalAnalysisComments(total, kinds, comments);
    PrintPicture(comments, g);
}

// ---- crossing ----

void RunCrossing(const GlobalOptions& g, const std::string& file, bool rural, const std::vector<std::string>& ids) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    TrainCrossingAnalysis analysis(core, session.Temp());
    if (ids.empty()) {
        // The analyses take an urban flag, hence the negation of rural.
        analysis.StartAnalysis(!rural, &session.Progress());
        session.Progress().CloseProgress();
    } else {
        // Must precede the loop below, which stores what FindTrain returns without testing it.
        CheckTrainIDs(core, ids);
        std::vector<TrainItem*> selected;
        // The pointers refer to trains held by the session's diagram, so they are good only while
        // session lives.
        for (const std::string& id : ids) selected.push_back(core.GetTrainInfo().FindTrain(id));
        analysis.StartAnalysisForSelectedTrains(!rural, &selected);
    }
    if (g.json) {
        Json j;
        j["file"] = file;
        j["lineType"] = rural ? "rural" : "urban";
        // Null says that the whole diagram was analysed, an array that the analysis was limited to
        // these trains.
        j["selectedTrains"] = ids.empty() ? Json(nullptr) : Json(ids);
        Json c = CrossingJson(analysis);
        for (auto& [k, v] : c.items()) j[k] = v;
        PrintJson(j);
        return;
    }
    PrintLine("結果");
    TextCanvas picture;
    DrawTrainCrossingResult(analysis, picture);
    PrintPicture(picture, g);
    PrintLine("");
    TextCanvas note;
    // This colour comes out as purple on a terminal: 192 is over 150 for red and blue, and green
    // is under 100. The y values 0 and 15 make two adjacent lines.
    note.DrawString("(地上設備の条件によってはさらに別の", kFont, Color::FromRgb(192, 0, 192), {0, 0});
    note.DrawString("問題箇所が存在する場合もあります)", kFont, Color::FromRgb(192, 0, 192), {0, 15});
    PrintPicture(note, g);
}

// ---- stops ----

void RunStops(const GlobalOptions& g, const std::string& file, bool rural, bool byTrain, const std::vector<std::string>& ids) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    CheckTrainIDs(core, ids);
    StopTimeAnalysis analysis(core, session.Temp());
    // Runs without the --train list; the IDs only select what is shown afterwards, so they do not
    // alter a train's figures.
    analysis.StartAnalysis(core.ATrnInfo());
    const bool urban = !rural;
    if (g.json) {
        Json j;
        j["file"] = file;
        j["lineType"] = rural ? "rural" : "urban";
        Json s = StopTimeJson(analysis, core, urban);
        KeepTrains(s["trains"], ids);
        for (auto& [k, v] : s.items()) j[k] = v;
        PrintJson(j);
        return;
    }
    // Given IDs win over --by-train and are shown in the order typed. Otherwise the list is filled
    // with the passenger trains of both directions, those from GetTrains(true) first.
    std::vector<std::string> trains = ids;
    if (byTrain && trains.empty()) {
        for (int dir = 0; dir < 2; ++dir)
            for (const auto& t : core.GetTrainInfo().GetTrains(dir == 0))
                if (t->TrptType() == TransportationType::PassengerType) trains.push_back(t->ID());
    }
    if (!trains.empty()) {
        // 列車ごと: one picture per train.
        bool first = true;
        for (const std::string& id : trains) {
            if (!first) PrintLine("");
            first = false;
            PrintLine("[" + id + "]");
            TextCanvas picture;
            DrawStopTimeResultByTrain(analysis, id, urban, picture);
            PrintPicture(picture, g);
        }
        return;
    }
    // 停車種類ごと: one picture per kind.
    for (int k = 0; k < kTrainContactTypeCount; ++k) {
        const auto type = static_cast<TrainContactType>(k);
        if (k) PrintLine("");
        PrintLine(std::string("<") + GetTrainContactTypeLabel(type) + ">");
        TextCanvas picture;
        DrawStopTimeResultByKind(analysis, type, urban, picture);
        // The check looks at the recorded texts; a picture with shapes only would also count as
        // empty, since the canvas does not record them.
        if (picture.Texts().empty()) PrintLine("なし");
        PrintPicture(picture, g);
    }
}

// ---- express ----

int RunExpress(const GlobalOptions& g, const std::string& file, const std::vector<std::string>& ids) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    CheckTrainIDs(core, ids);
    SpecialRunAudit analysis(core, core.ExFuncLib());
    // Works from the diagram alone; Temp() is not called here, so the derived information is not
    // built for this command.
    analysis.StartAnalysis();
    if (g.json) {
        Json j;
        j["file"] = file;
        Json s = SpecialJson(analysis, core);
        // The trains are nested one list per kind, so each list is filtered by itself; a kind left
        // without trains stays in the output with an empty list.
        for (Json& kind : s["kinds"]) KeepTrains(kind["trains"], ids);
        for (auto& [k, v] : s.items()) j[k] = v;
        PrintJson(j);
    }
    // Comes after the JSON output on purpose of order: a diagram without results still yields a
    // complete JSON document, followed by the error message and exit code 1. The count is that of
    // the analysis, before --train is applied.
    if (analysis.GetTotalResultCount() < 1) {
        core.Messages().ShowError("優等列車が存在しません");
        return kExitFailed;
    }
    if (g.json) return kExitOk;
    bool first = true;
    // Starts at 1, so train type 0 gets no section.
    for (int k = 1; k < core.dgSetting().GetTrainTypeCount(); ++k) {
        if (analysis.GetTrainIDCount(k) == 0) continue;
        if (!first) PrintLine("");
        first = false;
        PrintLine("列車種別 : " + core.dgSetting().GetTrainTypeString(k));
        PrintLine("総合結果");
        // The total covers the kind as a whole and is shown even when --train leaves none of its
        // trains for the individual results.
        TextCanvas total;
        DrawSpecialRunAuditTotalResult(analysis, k, total);
        PrintPicture(total, g);
        // value_or returns a vector of its own, which the loop keeps alive; a missing list simply
        // gives no individual results.
        for (const std::string& id : analysis.GetTrainIDs(k).value_or(std::vector<std::string>{})) {
            if (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
            PrintLine("");
            PrintLine("個別結果 [" + id + "]");
            TextCanvas each;
            DrawSpecialRunAuditEachResult(analysis, k, id, each);
            PrintPicture(each, g);
        }
    }
    return kExitOk;
}

// ---- trip ----

struct TripOptions {
    // The defaults cover the whole day, 0 to 24, counted by departure.
    std::string file, from, to, basis = "departure";
    int startHour = 0, endHour = 24;
};

int RunTrip(const GlobalOptions& g, const TripOptions& o) {
    Session session(g);
    session.Load(o.file);
    ChartCoreInterface& core = session.Core();
    const std::string from = StationName(core, o.from), to = StationName(core, o.to);
    // The two ranges differ by one because the end is a limit: 24 closes the day, while a window
    // can start at 23 at the latest.
    if (o.startHour < 0 || o.startHour > 23) throw CliError(kExitUsage, "--start-hour: 0 to 23");
    if (o.endHour < 1 || o.endHour > 24) throw CliError(kExitUsage, "--end-hour: 1 to 24");
    // Anything else means arrival; the option's IsMember check lets no third word through.
    const bool dpt = o.basis == "departure";
    TripAnalysis analysis(core, session.Temp());
    if (!analysis.StartAnalysis(dpt, from, to, o.startHour, 0, o.endHour, 0)) {
        core.Messages().ShowError("分析が実施できない駅間が指定されました");
        // Naming the same station twice is the user's mistake and gives 2; any other pair that
        // cannot be analysed gives 1. The comparison works for mixed input too, as both sides are
        // resolved names.
        return from == to ? kExitUsage : kExitFailed;
    }
    if (g.json) {
        Json j;
        j["file"] = o.file;
        j["from"] = from;
        j["to"] = to;
        j["window"] = {{"startHour", o.startHour}, {"endHour", o.endHour}};
        Json t = TripJson(analysis, dpt);
        for (auto& [k, v] : t.items()) j[k] = v;
        PrintJson(j);
        return kExitOk;
    }
    // Having no trips is a valid answer, not a failure, so the exit code stays 0. The JSON branch
    // above reports this case in its own form.
    if (analysis.GetTripCount() == 0) {
        PrintLine("結果が一つも存在しません");
        return kExitOk;
    }
    PrintLine("総合結果");
    TextCanvas summary;
    DrawTripAnalysisSummary(analysis, summary);
    PrintPicture(summary, g);
    PrintLine("");
    PrintLine("個別結果");
    for (int n = 0; n < analysis.GetTripCount(); ++n) {
        if (n) PrintLine("");
        TextCanvas chance;
        DrawTripChance(analysis.GetResult(n), n, chance);
        PrintPicture(chance, g);
    }
    return kExitOk;
}

// ---- chance-speed ----

void RunChanceSpeed(const GlobalOptions& g, const std::string& file, const std::string& stationArg, bool asStart) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    const std::string target = StationName(core, stationArg);
    TripAnalysis analysis(core, session.Temp());
    // Set ahead of the loop because one analysis object is reused for the search of each other
    // station.
    analysis.SetKeepTrainDataBetweenSearches(true);
    const std::vector<std::string> names = core.GetAllStationNames();
    Json rows = Json::array();
    if (!g.json) PrintLine("駅名\t乗車機会数\t最大(km/h)\t最小(km/h)\t平均(km/h)");
    const bool colour = g.Colour();
    for (const std::string& s : names) {
        Json row;
        row["station"] = s;
        if (s == target) {
            // The station has no trip to itself: JSON gets null, which differs from the 0 of a
            // station without trips, and the table gets dashes.
            row["tripCount"] = nullptr;
            if (!g.json) PrintLine(s + "\t----\t----\t----\t----");
            rows.push_back(row);
            continue;
        }
        // Both searches take departure as the basis and cover the full day; asStart only swaps the
        // two ends.
        if (asStart) analysis.StartAnalysis(true, target, s, 0, 0, 24, 0);
        else analysis.StartAnalysis(true, s, target, 0, 0, 24, 0);
        const int n = analysis.GetTripCount();
        row["tripCount"] = n;
        std::string line = s + "\t" + std::to_string(n);
        // With fewer than two chances the speeds are left out: the table shows dashes, and the
        // JSON row has just station and tripCount.
        if (n >= 2) {
            const float v[] = {analysis.GetMaximumTripChanceSpeed(), analysis.GetMinimumTripChanceSpeed(),
                               analysis.GetMeanTripChanceSpeed()};
            // Must stay in the order of v above, since index i pairs each speed with its key.
            const char* const keys[] = {"maximum", "minimum", "mean"};
            for (int i = 0; i < 3; ++i) {
                const std::string text = textformat::FormatFixed(v[i], 3);
                // Scores the figure as printed, with three decimals, so colour and score agree
                // with what the reader sees; the JSON speed is taken from v[i] itself.
                const float score = analysis.GetScoreOfTripChanceSpeed(*textformat::ParseFloat(text), target, s);
                row[keys[i]] = FloatJson(v[i]);
                row[std::string(keys[i]) + "Score"] = FloatJson(score);
                // Below 0.5 is red, from 0.5 to below 0.8 orange. Black yields an empty code, so a
                // score of 0.8 or more is printed without any escape sequence.
                const std::string code = colour ? AnsiColour(score < 0.5f ? kRed : score < 0.8f ? kOrange : kBlack) : "";
                line += "\t" + code + text + (code.empty() ? "" : "\033[0m");
            }
        } else {
            line += "\t----\t----\t----";
        }
        if (!g.json) PrintLine(line);
        rows.push_back(row);
    }
    if (g.json) {
        Json j;
        j["file"] = file;
        j["station"] = target;
        j["as"] = asStart ? "start" : "target";
        j["rows"] = rows;
        PrintJson(j);
    }
}

// ---- rush ----

std::string MinutesText(TimeSpan s) { return textformat::FormatGeneral(s.TotalMinutes()); }

void RunRush(const GlobalOptions& g, const std::string& file, const LineTypeOptions& o) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    const RushSettings r = ReadRushSettings(core, o);
    const bool colour = g.Colour();
    // Marks only the worst results: the callers pass red when a score is exactly 0. Without colour
    // the text is returned unchanged.
    auto paint = [&](const std::string& text, bool red) {
        return colour && red ? "\033[31m" + text + "\033[0m" : text;
    };
    if (!o.rural) {
        UrbanRushAnalysis analysis(r.central, r.ms, r.me, r.es, r.ee, core, session.Temp());
        analysis.StartAnalysis();
        if (g.json) {
            Json j;
            j["file"] = file;
            j["lineType"] = "urban";
            j["settings"] = RushSettingsJson(core, o, r);
            Json u = UrbanRushJson(analysis, core);
            for (auto& [k, v] : u.items()) j[k] = v;
            PrintJson(j);
            return;
        }
        const std::vector<std::string> names = core.GetAllStationNames();
        for (int b = 0; b < 2; ++b) {
            const bool m = b == 0;
            if (b) PrintLine("");
            PrintLine(std::string("時間帯 : ") + (m ? "朝" : "夕方"));
            PrintLine("駅名\t乗車機会数\t最大運転間隔(分)\t最小運転間隔(分)\t平均運転間隔(分)\t平均乗車機会速度(km/h)\t減速率(%)");
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                std::string line = names[static_cast<std::size_t>(i)];
                // The analysis measures trips against the central station, so its own row is
                // dashes in all six columns.
                if (i == r.central) {
                    PrintLine(line + "\t----\t----\t----\t----\t----\t----");
                    continue;
                }
                const int n = analysis.GetTripCount(m, i);
                line += "\t" + std::to_string(n);
                // A span lies between two chances, so one chance alone gives no interval; the five
                // columns after the count then show dashes.
                if (n > 1) {
                    // The score is looked up for whole seconds, as the division drops the fraction
                    // (90.7 s is scored as 90 s), while the printed minutes keep the full value.
                    for (TimeSpan s : {analysis.GetMaximumTripChanceSpan(m, i), analysis.GetMinimumTripChanceSpan(m, i),
                                       analysis.GetMeanTripChanceSpan(m, i)})
                        line += "\t" + paint(MinutesText(s), UrbanRushAnalysis::GetScoreOfTripChanceSpan(
                                                                 TimeSpan::FromSeconds(s.Ticks() / TimeSpan::TicksPerSecond)) == 0.0f);
                    const float speed = analysis.GetMeanTripChanceSpeed(m, i);
                    line += "\t" + paint(textformat::FormatGeneral(speed),
                                         analysis.GetScoreOfTripChanceSpeed(speed, names[static_cast<std::size_t>(i)]) == 0.0f);
                    const float rate = analysis.GetSpeedDownRatio(m, i);
                    // A ratio of -1 means that there is none, so it is shown as dashes and never
                    // scored.
                    line += "\t" + (rate == -1.0f ? std::string("----")
                                                  : paint(textformat::FormatGeneral(rate),
                                                          UrbanRushAnalysis::GetScoreOfSpeedDownRatio(rate, i) == 0.0f));
                } else {
                    line += "\t----\t----\t----\t----\t----";
                }
                PrintLine(line);
            }
        }
        return;
    }
    // The rural analysis takes the diagram only, so Temp() is not called on this path. Its three
    // lists must have equal length and matching order, as ReadRushSettings leaves them.
    RuralRushAnalysis analysis(core);
    analysis.StartAnalysis(r.names, r.mornings, r.evenings);
    if (g.json) {
        Json j;
        j["file"] = file;
        j["lineType"] = "rural";
        j["settings"] = RushSettingsJson(core, o, r);
        Json u = RuralRushJson(analysis);
        for (auto& [k, v] : u.items()) j[k] = v;
        PrintJson(j);
        return;
    }
    const std::vector<std::string> all = core.GetAllStationNames();
    bool first = true;
    for (const std::string& name : analysis.GetHighSchoolStationNames()) {
        if (!first) PrintLine("");
        first = false;
        PrintLine("高校のある駅 : " + name);
        TextCanvas c;
        DrawRuralRushResult(analysis, all, name, c);
        PrintPicture(c, g);
    }
}

}  // namespace

// Each block registers one command. The option values live in shared pointers because the parser
// fills them, and the callback reads them, after this function has returned; the callbacks hold a
// copy of each pointer. options is captured by reference and must outlive app.
void AddAnalysisCommands(CLI::App& app, GlobalOptions& options) {
    {
        auto* sub = app.add_subcommand("analyse", "The total analysis (総合評価): total, details and comments");
        sub->alias("analyze");
        auto file = std::make_shared<std::string>();
        auto o = std::make_shared<LineTypeOptions>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        o->AddLineType(sub);
        o->AddRush(sub);
        // Runs once the arguments are parsed. RunTotal returns nothing, so it reports failure by
        // throwing and leaves options.exitCode alone.
        sub->callback([&options, file, o] { RunTotal(options, *file, *o); });
    }
    {
        auto* sub = app.add_subcommand("crossing", "Train crossing analysis (列車交差分析)");
        auto file = std::make_shared<std::string>();
        auto rural = std::make_shared<bool>(false);
        auto ids = std::make_shared<std::vector<std::string>>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        sub->add_flag("--rural", *rural, "Rural line (地方路線); the default is an urban line");
        sub->add_option("--train", *ids, "Analyse only these trains with each other (give two or more)");
        sub->callback([&options, file, rural, ids] { RunCrossing(options, *file, *rural, *ids); });
    }
    {
        auto* sub = app.add_subcommand("stops", "Stop time analysis (停車時間分析)");
        auto file = std::make_shared<std::string>();
        auto rural = std::make_shared<bool>(false);
        auto byTrain = std::make_shared<bool>(false);
        auto ids = std::make_shared<std::vector<std::string>>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        sub->add_flag("--rural", *rural, "Rural line (地方路線): the rural score tables colour the results");
        sub->add_flag("--by-train", *byTrain, "Show the results train by train (列車ごと) instead of by kind");
        sub->add_option("--train", *ids, "Show these trains only (implies --by-train)");
        sub->callback([&options, file, rural, byTrain, ids] { RunStops(options, *file, *rural, *byTrain, *ids); });
    }
    {
        auto* sub = app.add_subcommand("express", "Express train analysis (優等列車分析)");
        auto file = std::make_shared<std::string>();
        auto ids = std::make_shared<std::vector<std::string>>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        sub->add_option("--train", *ids, "Show the individual results of these trains only");
        // The maximum keeps the worst outcome: a 1 already stored is not reset by a later 0.
        sub->callback([&options, file, ids] { options.exitCode = std::max(options.exitCode, RunExpress(options, *file, *ids)); });
    }
    {
        auto* sub = app.add_subcommand("trip", "Trip analysis (乗車区間分析) from one station to another");
        auto o = std::make_shared<TripOptions>();
        sub->add_option("FILE", o->file, "Diagram document")->required();
        sub->add_option("FROM", o->from, "Start station, name or #index")->required();
        sub->add_option("TO", o->to, "End station, name or #index")->required();
        sub->add_option("--start-hour", o->startHour, "Window start hour, 0-23")->capture_default_str();
        sub->add_option("--end-hour", o->endHour, "Window end hour, 1-24")->capture_default_str();
        // The check refuses other words while parsing, before any file is read; RunTrip depends on
        // it.
        sub->add_option("--basis", o->basis, "Time basis: departure (出発) or arrival (到着)")
            ->check(CLI::IsMember({"departure", "arrival"}))->capture_default_str();
        sub->callback([&options, o] { options.exitCode = std::max(options.exitCode, RunTrip(options, *o)); });
    }
    {
        auto* sub = app.add_subcommand("chance-speed", "Riding-chance speeds (乗車機会速度分析) between a station and every other");
        auto file = std::make_shared<std::string>();
        auto station = std::make_shared<std::string>();
        auto as = std::make_shared<std::string>("target");
        sub->add_option("FILE", *file, "Diagram document")->required();
        sub->add_option("STATION", *station, "The station, name or #index")->required();
        sub->add_option("--as", *as, "The station is the target (目標駅) or the start (開始駅) of the trips")
            ->check(CLI::IsMember({"target", "start"}))->capture_default_str();
        // With the check above, everything that is not "start" is "target", so a plain comparison
        // is enough to make the flag.
        sub->callback([&options, file, station, as] { RunChanceSpeed(options, *file, *station, *as == "start"); });
    }
    {
        auto* sub = app.add_subcommand("rush", "Rush analysis (混雑時間分析), urban or rural");
        auto file = std::make_shared<std::string>();
        // The same option set as analyse, held in an object of its own, so values given to one
        // command do not reach the other.
        auto o = std::make_shared<LineTypeOptions>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        o->AddLineType(sub);
        o->AddRush(sub);
        sub->callback([&options, file, o] { RunRush(options, *file, *o); });
    }
}

}  // namespace velmarik::cli
