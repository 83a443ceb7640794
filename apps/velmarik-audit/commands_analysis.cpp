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
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/stoptimeanalysis_drawing.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "runaudit/analyses/tripanalysis.h"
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
const Font kFont{"sans-serif", 10.0f, false};

// A picture written line by line, 15 pixels apart, as the result dialogs draw them.
void Text(TextCanvas& c, int line, const std::string& s, Color colour = kBlack, float x = 0) {
    c.DrawString(s, kFont, colour, {x, static_cast<float>(line * 15)});
}

// Every --train given must name a train of the diagram.
void CheckTrainIDs(const ChartCoreInterface& core, const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        if (!core.GetTrainInfo().FindTrain(id)) throw CliError(kExitUsage, "--train: no train \"" + id + "\" in the diagram");
}

// Keeps the objects of a JSON list whose "id" is among ids (all of them when ids is empty).
void KeepTrains(Json& list, const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    Json kept = Json::array();
    for (Json& t : list)
        if (std::find(ids.begin(), ids.end(), t["id"].get<std::string>()) != ids.end()) kept.push_back(std::move(t));
    list = std::move(kept);
}

// ---- line type and rush settings, as the settings dialogs offer them ----

struct Band {
    int startHour, startMinute, endHour, endMinute;
};

Band ParseBand(const std::string& text, int minHour, int maxHour, const char* option) {
    const auto dash = text.find('-');
    auto bad = [&]() {
        return CliError(kExitUsage, std::string(option) + ": expected H:MM-H:MM with hours " + std::to_string(minHour) +
                                        " to " + std::to_string(maxHour) + " and minutes 0, 15, 30 or 45: " + text);
    };
    if (dash == std::string::npos) throw bad();
    const std::optional<DateTime> a = ParseClock(text.substr(0, dash)), b = ParseClock(text.substr(dash + 1));
    if (!a || !b) throw bad();
    for (DateTime t : {*a, *b})
        if (t.Hour() < minHour || t.Hour() > maxHour || t.Minute() % 15 != 0 || t.Second() != 0) throw bad();
    return {a->Hour(), a->Minute(), b->Hour(), b->Minute()};
}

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
        sub->add_option("--morning", morning, "Urban: the morning rush band H:MM-H:MM, hours 7-10")->capture_default_str();
        sub->add_option("--evening", evening, "Urban: the evening rush band H:MM-H:MM, hours 17-20")->capture_default_str();
        sub->add_option("--high-school", highSchools,
                        "Rural: a station with a high school, NAME[=ARRIVAL[/DEPARTURE]]; arrival 7:30, 7:40, 7:50, "
                        "8:00 (default) or 8:10, departure 15:30 (default), 15:40, 15:50 or 16:00");
    }
};

struct RushSettings {
    int central = 0;
    DateTime ms, me, es, ee;
    std::vector<std::string> names;
    std::vector<DateTime> mornings, evenings;
};

RushSettings ReadRushSettings(const ChartCoreInterface& core, const LineTypeOptions& o) {
    RushSettings r;
    if (!o.rural) {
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
        if (const auto eq = entry.find('='); eq != std::string::npos) {
            name = entry.substr(0, eq);
            std::string times = entry.substr(eq + 1);
            const auto slash = times.find('/');
            if (slash != std::string::npos) {
                departure = times.substr(slash + 1);
                times = times.substr(0, slash);
            }
            if (!times.empty()) arrival = times;
        }
        if (std::find(std::begin(kArrivals), std::end(kArrivals), arrival) == std::end(kArrivals))
            throw CliError(kExitUsage, "--high-school: the target arrival must be one of 7:30, 7:40, 7:50, 8:00, 8:10: " + entry);
        if (std::find(std::begin(kDepartures), std::end(kDepartures), departure) == std::end(kDepartures))
            throw CliError(kExitUsage, "--high-school: the target departure must be one of 15:30, 15:40, 15:50, 16:00: " + entry);
        const std::string station = StationName(core, name);
        if (std::find(r.names.begin(), r.names.end(), station) != r.names.end())
            throw CliError(kExitUsage, "--high-school: station given twice: " + station);
        r.names.push_back(station);
        r.mornings.push_back(*ParseClock(arrival));
        r.evenings.push_back(*ParseClock(departure));
    }
    // As the settings grid: the stations in the order of all station names.
    const std::vector<std::string> all = core.GetAllStationNames();
    std::vector<std::size_t> order(r.names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto pos = [&](std::size_t i) { return std::find(all.begin(), all.end(), r.names[i]) - all.begin(); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pos(a) < pos(b); });
    RushSettings sorted = r;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.names[i] = r.names[order[i]];
        sorted.mornings[i] = r.mornings[order[i]];
        sorted.evenings[i] = r.evenings[order[i]];
    }
    return sorted;
}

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
    const RushSettings r = ReadRushSettings(core, o);
    TempChartCoreInterface& temp = session.Temp();
    TotalAnalysis total(core, temp, core.ExFuncLib());
    total.SetThreadCount(g.threads);
    session.Progress().ShowProgress();
    if (o.rural)
        total.StartAnalysis(false, 0, DateTime(), DateTime(), DateTime(), DateTime(), r.names, r.mornings, r.evenings,
                            &session.Progress());
    else
        total.StartAnalysis(true, r.central, r.ms, r.me, r.es, r.ee, {}, {}, {}, &session.Progress());
    session.Progress().CloseProgress();
    const std::vector<TrainTypeSetting*> kinds = core.dgSetting().GetTrainTypeSettings();
    if (g.json) {
        Json j;
        j["file"] = file;
        j["settings"] = RushSettingsJson(core, o, r);
        Json t = TotalJson(total, core);
        for (auto& [k, v] : t.items()) j[k] = v;
        PrintJson(j);
        return;
    }
    const int score = total.GetFinalScore(kinds);
    TextCanvas head;
    head.DrawString("総合スコア：", kFont, kBlack, {0, 0});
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
        analysis.StartAnalysis(!rural, &session.Progress());
        session.Progress().CloseProgress();
    } else {
        CheckTrainIDs(core, ids);
        std::vector<TrainItem*> selected;
        for (const std::string& id : ids) selected.push_back(core.GetTrainInfo().FindTrain(id));
        analysis.StartAnalysisForSelectedTrains(!rural, &selected);
    }
    if (g.json) {
        Json j;
        j["file"] = file;
        j["lineType"] = rural ? "rural" : "urban";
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
        if (picture.Texts().empty()) PrintLine("なし");
        PrintPicture(picture, g);
    }
}

// ---- express ----

std::string DurationText(TimeSpan d) {
    std::string s;
    const long long total = d.Ticks() / TimeSpan::TicksPerSecond;
    const long long h = total / 3600, m = total / 60 % 60, sec = total % 60;
    if (h != 0) s += std::to_string(h) + "時間";
    s += std::to_string(m) + "分";
    if (sec != 0) s += std::to_string(sec) + "秒";
    return s;
}

Color ScoreColour(float score) { return score < 0.5f ? kRed : score < 0.8f ? kOrange : kBlack; }

int RunExpress(const GlobalOptions& g, const std::string& file, const std::vector<std::string>& ids) {
    Session session(g);
    session.Load(file);
    ChartCoreInterface& core = session.Core();
    CheckTrainIDs(core, ids);
    SpecialRunAudit analysis(core, core.ExFuncLib());
    analysis.StartAnalysis();
    if (g.json) {
        Json j;
        j["file"] = file;
        Json s = SpecialJson(analysis, core);
        for (Json& kind : s["kinds"]) KeepTrains(kind["trains"], ids);
        for (auto& [k, v] : s.items()) j[k] = v;
        PrintJson(j);
    }
    if (analysis.GetTotalResultCount() < 1) {
        core.Messages().ShowError("優等列車が存在しません");
        return kExitFailed;
    }
    if (g.json) return kExitOk;
    UtilKitInterface util;
    bool first = true;
    for (int k = 1; k < core.dgSetting().GetTrainTypeCount(); ++k) {
        if (analysis.GetTrainIDCount(k) == 0) continue;
        if (!first) PrintLine("");
        first = false;
        PrintLine("列車種別 : " + core.dgSetting().GetTrainTypeString(k));
        PrintLine("総合結果");
        TextCanvas total;
        const float ratio = analysis.GetMeanStopRatio(k), speed = analysis.GetMeanTrainSpeed(k);
        Text(total, 0, "<停車率>", kBlue);
        Text(total, 1, "平均 : " + textformat::FormatGeneral(ratio * 100.0f) + " %",
             SpecialRunAudit::GetScoreOfStopRatio(ratio) == 0.0f ? kRed : kBlack);
        Text(total, 3, "<表定速度>", kBlue);
        Text(total, 4, "平均 : " + textformat::FormatGeneral(speed) + " km/h",
             SpecialRunAudit::GetScoreOfTrainSpeed(speed) == 0.0f ? kRed : kBlack);
        PrintPicture(total, g);
        for (const std::string& id : analysis.GetTrainIDs(k).value_or(std::vector<std::string>{})) {
            if (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
            PrintLine("");
            PrintLine("個別結果 [" + id + "]");
            TextCanvas each;
            const float r = analysis.GetStopRatio(k, id), v = analysis.GetTrainSpeed(k, id);
            const DateTime dpt = analysis.GetDepartureTime(k, id), arr = analysis.GetArrivalTime(k, id);
            Text(each, 0, "<停車駅>", kBlue);
            Text(each, 1, "駅数 : " + std::to_string(analysis.GetStopCount(k, id)));
            Text(each, 2, "各駅停車区間の駅数 : " + std::to_string(analysis.GetAllStopCount(k, id)));
            Text(each, 3, "停車率 : " + textformat::FormatGeneral(r * 100.0f) + " %",
                 ScoreColour(SpecialRunAudit::GetScoreOfStopRatio(r)));
            Text(each, 5, "<速度>", kBlue);
            Text(each, 6, "移動距離 : " + textformat::FormatGeneral(analysis.GetTripDistance(k, id)) + " km");
            Text(each, 7, "出発時刻 : " + textformat::FormatLongTime(dpt));
            Text(each, 8, "到着時刻 : " + textformat::FormatLongTime(arr));
            Text(each, 9, "所要時間 : " + DurationText(util.SubtractTimes(arr, dpt)));
            Text(each, 10, "表定速度 : " + textformat::FormatGeneral(v) + " km/h",
                 ScoreColour(SpecialRunAudit::GetScoreOfTrainSpeed(v)));
            PrintPicture(each, g);
        }
    }
    return kExitOk;
}

// ---- trip ----

std::string SpanText(TimeSpan s) {
    return std::to_string(s.Hours()) + "時間" + std::to_string(s.Minutes()) + "分" + std::to_string(s.Seconds()) + "秒";
}

std::string ConnectionText(TimeSpan s) {
    std::string t;
    if (s.Hours() != 0) t += std::to_string(s.Hours()) + "時間";
    t += std::to_string(s.Minutes()) + "分";
    if (s.Seconds() != 0) t += std::to_string(s.Seconds()) + "秒";
    return t;
}

void DrawTripSummary(TripAnalysis& a, TextCanvas& c) {
    const int n = a.GetTripCount();
    c.DrawString("乗車機会", kFont, kBlue, {0, 0});
    c.DrawString("乗車機会数 : " + std::to_string(n) + "回", kFont, kBlack, {10, 15});
    if (n < 2) return;
    c.DrawString("乗車機会間隔", kFont, kBlue, {20, 30});
    const TimeSpan meanSpan = a.GetMeanTripChanceSpan();
    c.DrawString("最小 : " + SpanText(a.GetMinimumTripChanceSpan()), kFont, kBlack, {30, 45});
    c.DrawString("最大 : " + SpanText(a.GetMaximumTripChanceSpan()), kFont, kBlack, {30, 60});
    c.DrawString("平均 : " + SpanText(meanSpan), kFont, kBlack, {30, 75});
    c.DrawString("標準偏差 : " + SpanText(a.GetStandardDeviationTripChanceSpan(meanSpan)), kFont, kBlack, {30, 90});
    c.DrawString("所要時間", kFont, kBlue, {0, 120});
    const TimeSpan meanReq = a.GetMeanRequiredTime();
    c.DrawString("最小 : " + SpanText(a.GetMinimumRequiredTime()), kFont, kBlack, {10, 135});
    c.DrawString("最大 : " + SpanText(a.GetMaximumRequiredTime()), kFont, kBlack, {10, 150});
    c.DrawString("平均 : " + SpanText(meanReq), kFont, kBlack, {10, 165});
    c.DrawString("標準偏差 : " + SpanText(a.GetStandardDeviationRequiredTime(meanReq)), kFont, kBlack, {10, 180});
    c.DrawString("乗車機会速度", kFont, kBlue, {0, 210});
    const std::string start = a.GetResult(0).GetStartStnName(), end = a.GetResult(0).GetEndStnName();
    const float mean = a.GetMeanTripChanceSpeed();
    const float speeds[] = {a.GetMinimumTripChanceSpeed(), a.GetMaximumTripChanceSpeed(), mean};
    const char* const labels[] = {"最小 : ", "最大 : ", "平均 : "};
    for (int i = 0; i < 3; ++i) {
        const Color colour = a.GetScoreOfTripChanceSpeed(speeds[i], end, start) == 0.0f ? kRed : kBlack;
        c.DrawString(labels[i] + textformat::FormatGeneral(speeds[i]) + "km/h", kFont, colour,
                     {10, static_cast<float>(225 + 15 * i)});
    }
    c.DrawString("標準偏差 : " + textformat::FormatGeneral(a.GetStandardDeviationTripChanceSpeed(mean)) + "km/h", kFont,
                 kBlack, {10, 270});
    c.DrawString("表定速度", kFont, kBlue, {0, 300});
    const float trip = a.GetMeanTripSpeed();
    c.DrawString("平均 : " + textformat::FormatGeneral(trip) + "km/h", kFont, kBlack, {10, 315});
    c.DrawString("標準偏差 : " + textformat::FormatGeneral(a.GetStandardDeviationTripSpeed(trip)) + "km/h", kFont, kBlack,
                 {10, 330});
}

void DrawTripChance(const TripAnalysisInfo& r, int n, TextCanvas& c) {
    c.DrawString("結果" + std::to_string(n + 1), kFont, kBlack, {10, 10});
    TimeSpan required = r.GetArrivalTime() - r.GetDepartureTime();
    if (required.Ticks() < 0) required = required + TimeSpan::FromDays(1);
    c.DrawString(textformat::FormatShortTime(r.GetDepartureTime()) + "→" + textformat::FormatShortTime(r.GetArrivalTime()) +
                     "   ",
                 kFont, kBlack, {10, 30});
    c.DrawString(SpanText(required), kFont, kBlue, {90, 30});
    const int legs = r.GetItemCount();
    for (int i = 0; i < legs; ++i) {
        const float y0 = 100.0f * static_cast<float>(i);
        c.DrawString(r.GetTimeString(true, i) + "発", kFont, kRed, {10, y0 + 60});
        c.DrawString(r.GetStationName(true, i), kFont, kBlack, {70, y0 + 60});
        c.DrawString(r.GetTrainID(i), kFont, kBlack, {70, y0 + 90});
        c.DrawString(r.GetTimeString(false, i) + "着", kFont, kRed, {10, y0 + 120});
        if (i == legs - 1) c.DrawString(r.GetStationName(false, i), kFont, kBlack, {70, y0 + 120});
        if (i < legs - 1) {
            const TimeSpan conn = r.GetConnectionTime(i);
            c.DrawString("(" + ConnectionText(conn) + ")", kFont,
                         TripAnalysis::GetScoreOfConnectionTime(conn) == 0.0f ? kRed : kBlue, {50, y0 + 140});
        }
    }
}

struct TripOptions {
    std::string file, from, to, basis = "departure";
    int startHour = 0, endHour = 24;
};

int RunTrip(const GlobalOptions& g, const TripOptions& o) {
    Session session(g);
    session.Load(o.file);
    ChartCoreInterface& core = session.Core();
    const std::string from = StationName(core, o.from), to = StationName(core, o.to);
    if (o.startHour < 0 || o.startHour > 23) throw CliError(kExitUsage, "--start-hour: 0 to 23");
    if (o.endHour < 1 || o.endHour > 24) throw CliError(kExitUsage, "--end-hour: 1 to 24");
    const bool dpt = o.basis == "departure";
    TripAnalysis analysis(core, session.Temp());
    if (!analysis.StartAnalysis(dpt, from, to, o.startHour, 0, o.endHour, 0)) {
        core.Messages().ShowError("分析が実施できない駅間が指定されました");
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
    if (analysis.GetTripCount() == 0) {
        PrintLine("結果が一つも存在しません");
        return kExitOk;
    }
    PrintLine("総合結果");
    TextCanvas summary;
    DrawTripSummary(analysis, summary);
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
    analysis.SetKeepTrainDataBetweenSearches(true);
    const std::vector<std::string> names = core.GetAllStationNames();
    Json rows = Json::array();
    if (!g.json) PrintLine("駅名\t乗車機会数\t最大(km/h)\t最小(km/h)\t平均(km/h)");
    const bool colour = g.Colour();
    for (const std::string& s : names) {
        Json row;
        row["station"] = s;
        if (s == target) {
            row["tripCount"] = nullptr;
            if (!g.json) PrintLine(s + "\t----\t----\t----\t----");
            rows.push_back(row);
            continue;
        }
        if (asStart) analysis.StartAnalysis(true, target, s, 0, 0, 24, 0);
        else analysis.StartAnalysis(true, s, target, 0, 0, 24, 0);
        const int n = analysis.GetTripCount();
        row["tripCount"] = n;
        std::string line = s + "\t" + std::to_string(n);
        if (n >= 2) {
            const float v[] = {analysis.GetMaximumTripChanceSpeed(), analysis.GetMinimumTripChanceSpeed(),
                               analysis.GetMeanTripChanceSpeed()};
            const char* const keys[] = {"maximum", "minimum", "mean"};
            for (int i = 0; i < 3; ++i) {
                const std::string text = textformat::FormatFixed(v[i], 3);
                const float score = analysis.GetScoreOfTripChanceSpeed(*textformat::ParseFloat(text), target, s);
                row[keys[i]] = FloatJson(v[i]);
                row[std::string(keys[i]) + "Score"] = FloatJson(score);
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
                if (i == r.central) {
                    PrintLine(line + "\t----\t----\t----\t----\t----\t----");
                    continue;
                }
                const int n = analysis.GetTripCount(m, i);
                line += "\t" + std::to_string(n);
                if (n > 1) {
                    for (TimeSpan s : {analysis.GetMaximumTripChanceSpan(m, i), analysis.GetMinimumTripChanceSpan(m, i),
                                       analysis.GetMeanTripChanceSpan(m, i)})
                        line += "\t" + paint(MinutesText(s), UrbanRushAnalysis::GetScoreOfTripChanceSpan(
                                                                 TimeSpan::FromSeconds(s.Ticks() / TimeSpan::TicksPerSecond)) == 0.0f);
                    const float speed = analysis.GetMeanTripChanceSpeed(m, i);
                    line += "\t" + paint(textformat::FormatGeneral(speed),
                                         analysis.GetScoreOfTripChanceSpeed(speed, names[static_cast<std::size_t>(i)]) == 0.0f);
                    const float rate = analysis.GetSpeedDownRatio(m, i);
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
        const long p = std::find(all.begin(), all.end(), name) - all.begin();
        const long last = static_cast<long>(all.size()) - 1;
        TextCanvas c;
        int line = 0;
        for (int part = 0; part < 2; ++part) {
            const bool morning = part == 0;
            Text(c, line++, morning ? "<朝の結果>" : "<夕方の結果>", kBlue);
            Text(c, line++, "目標時刻 : " + textformat::FormatShortTime(morning ? analysis.GetTargetMorningTime(name)
                                                                               : analysis.GetTargetEveningTime(name)));
            // Which directions count: the first station has only up trains in the morning and only
            // down trains in the afternoon, the last station the other way round.
            bool showDown = true, showUp = true;
            if (p == 0) (morning ? showDown : showUp) = false;
            else if (p == last) (morning ? showUp : showDown) = false;
            auto count = [&](bool down) {
                return morning ? analysis.GetMorningResultCount(down, name) : analysis.GetEveningResultCount(down, name);
            };
            Text(c, line, "列車本数 : ");
            if (showDown) {
                Text(c, line, "下り" + std::to_string(count(true)) + "本", count(true) > 0 ? kBlack : kRed, 75);
                if (showUp) Text(c, line, "上り" + std::to_string(count(false)) + "本", count(false) > 0 ? kBlack : kRed, 130);
            } else {
                Text(c, line, "上り" + std::to_string(count(false)) + "本", count(false) > 0 ? kBlack : kRed, 75);
            }
            ++line;
            for (int d = 0; d < 2; ++d) {
                const bool down = d == 0;
                for (int i = 0; i < count(down); ++i) {
                    const std::string id = morning ? analysis.GetMorningResultTrainID(down, name, i)
                                                   : analysis.GetEveningResultTrainID(down, name, i);
                    const DateTime t = morning ? analysis.GetMorningResultTime(down, name, i)
                                               : analysis.GetEveningResultTime(down, name, i);
                    Text(c, line++, id + " - " + textformat::FormatLongTime(t), kBlack, 10);
                }
            }
            if (morning) ++line;
        }
        PrintPicture(c, g);
    }
}

}  // namespace

void AddAnalysisCommands(CLI::App& app, GlobalOptions& options) {
    {
        auto* sub = app.add_subcommand("analyse", "The total analysis (総合評価): total, details and comments");
        sub->alias("analyze");
        auto file = std::make_shared<std::string>();
        auto o = std::make_shared<LineTypeOptions>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        o->AddLineType(sub);
        o->AddRush(sub);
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
        sub->callback([&options, file, station, as] { RunChanceSpeed(options, *file, *station, *as == "start"); });
    }
    {
        auto* sub = app.add_subcommand("rush", "Rush analysis (混雑時間分析), urban or rural");
        auto file = std::make_shared<std::string>();
        auto o = std::make_shared<LineTypeOptions>();
        sub->add_option("FILE", *file, "Diagram document")->required();
        o->AddLineType(sub);
        o->AddRush(sub);
        sub->callback([&options, file, o] { RunRush(options, *file, *o); });
    }
}

}  // namespace velmarik::cli
