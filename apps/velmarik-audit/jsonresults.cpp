/*
 * Turns the results of the timetable analyses into JSON trees, reading them through their getters
 * and leaving the printing to the caller. Times, spans and floats go through three small
 * converters, which fix how an empty time, a whole number of seconds or a non-finite number
 * appears. On top of these stands a builder for each kind of analysis. TotalJson combines the
 * crossing, rush, special train and stop time builders into one document, and stops early when the
 * crossing score is zero. TripJson is not part of that document and serves a single trip analysis.
 */
#include "apps/velmarik-audit/jsonresults.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "utilkit/textformat.h"

namespace velmarik::cli {

// An empty time becomes null, so a reader can tell a missing time from a real one without parsing
// the text.
Json TimeJson(DateTime t) {
    if (t.IsEmpty()) return nullptr;
    return textformat::FormatLongTime(t);
}

// Gives a span in seconds, as an integer when it is whole and as a floating-point number
// otherwise: one and a half minutes is 90, and half a second more is 90.5.
Json SpanJson(TimeSpan s) {
    const double seconds = s.TotalSeconds();
    if (seconds == std::floor(seconds)) return static_cast<long long>(seconds);
    return seconds;
}

Json FloatJson(float v) {
    // JSON has no number for NaN or the infinities, so they are written as null. Readers of the
    // float fields must therefore accept null.
    if (!std::isfinite(v)) return nullptr;
    // Through the shortest decimal text that reads back as the same float, so 0.3f is written 0.3
    // and not 0.30000001192, and a reader that parses the number into a float gets the value back.
    char text[32];
    // The call writes no terminator, so one byte is held back for the zero that strtod needs. The
    // shortest form of a float is far below 31 characters, which is why the error code is not
    // looked at.
    const auto r = std::to_chars(text, text + sizeof text - 1, v);
    *r.ptr = '\0';
    // Parsing the text as a double gives the double nearest to the short decimal, and that is what
    // makes the serializer print 0.3.
    return std::strtod(text, nullptr);
}

namespace {

// Collects the IDs of the passenger trains, first from the list GetTrains gives for true and then
// from the one for false. StopTimeJson lists its trains in this order.
Json PassengerTrainIDs(const ChartCoreInterface& core) {
    Json ids = Json::array();
    for (int dir = 0; dir < 2; ++dir)
        for (const auto& t : core.GetTrainInfo().GetTrains(dir == 0))
            if (t->TrptType() == TransportationType::PassengerType) ids.push_back(t->ID());
    return ids;
}

}  // namespace

// Writes the crossing score and three lists of conflicts. TotalJson takes the lists from here by
// their key names, so renaming a key has to be done in both places.
Json CrossingJson(const TrainCrossingAnalysis& a) {
    Json j;
    j["score"] = FloatJson(a.GetFinalScore());
    // The loops below run over these same three counts, so the number equals the combined length
    // of the three arrays: 2, 1 and 0 entries give 3.
    j["count"] = a.GetTooNearResultCount() + a.GetIncorrectSidingResultCount() + a.GetIncorrectExchangeResultCount();
    Json tooNear = Json::array(), siding = Json::array(), exchange = Json::array();
    // A too-near conflict names one station, while the siding and exchange conflicts below name
    // two, so the entries of the three lists differ in shape.
    for (int i = 0; i < a.GetTooNearResultCount(); ++i) {
        const TooNearRunAuditInfo* r = a.GetThisTooNearResult(i);
        tooNear.push_back({{"id1", r->ID1()}, {"id2", r->ID2()}, {"station", r->Name()}});
    }
    for (int i = 0; i < a.GetIncorrectSidingResultCount(); ++i) {
        const IncorrectSidingRunAuditInfo* r = a.GetThisIncorrectSidingResult(i);
        siding.push_back({{"id1", r->ID1()}, {"id2", r->ID2()}, {"station1", r->Name1()}, {"station2", r->Name2()}});
    }
    for (int i = 0; i < a.GetIncorrectExchangeResultCount(); ++i) {
        const IncorrectExchangeRunAuditInfo* r = a.GetThisIncorrectExchangeResult(i);
        exchange.push_back({{"id1", r->ID1()}, {"id2", r->ID2()}, {"station1", r->Name1()}, {"station2", r->Name2()}});
    }
    j["tooNear"] = tooNear;
    j["incorrectSiding"] = siding;
    j["incorrectExchange"] = exchange;
    return j;
}

// Shows the same analysis from two sides: the train IDs under each contact type, then the stops of
// each passenger train with their scores. bisurban is handed on to the scoring and the closing
// checks, so it must match the line type the caller reports.
Json StopTimeJson(const StopTimeAnalysis& a, const ChartCoreInterface& core, bool bisurban) {
    Json j;
    Json kinds = Json::array();
    // Each contact type gets an entry even when no train belongs to it, so the position in the
    // array equals the kind number.
    for (int k = 0; k < kTrainContactTypeCount; ++k) {
        const auto type = static_cast<TrainContactType>(k);
        Json kind;
        kind["kind"] = k;
        kind["label"] = GetTrainContactTypeLabel(type);
        kind["trainIDs"] = a.GetTrainIDsForThisContactType(type);
        kinds.push_back(kind);
    }
    j["kinds"] = kinds;
    Json trains = Json::array();
    for (const Json& id : PassengerTrainIDs(core)) {
        const StopTimeAnalysisInfo* info = a.GetAnalysisInfo(id.get<std::string>());
        Json t;
        t["id"] = id;
        Json items = Json::array();
        // A train without analysis info is still listed, with an itemCount of 0 and an empty items
        // array, so the list covers all passenger trains.
        if (info) {
            for (const StopTimeAnalysisItem& item : info->Results()) {
                const TrainContactType type = item.TrnContactType();
                Json it;
                it["kind"] = static_cast<int>(type);
                it["label"] = GetTrainContactTypeLabel(type);
                it["station"] = item.stnName();
                it["stopTime"] = SpanJson(item.StopTimeSpan());
                it["before"] = SpanJson(item.BeforeTimeSpan());
                it["after"] = SpanJson(item.AfterTimeSpan());
                // The score functions take the contact type and the line type along with the span,
                // so a score cannot be worked out from the seconds alone.
                it["scores"] = {
                    {"before", FloatJson(StopTimeAnalysis::GetScoreOfBeforeTimeSpan(item.BeforeTimeSpan(), bisurban, type))},
                    {"after", FloatJson(StopTimeAnalysis::GetScoreOfAfterTimeSpan(item.AfterTimeSpan(), bisurban, type))},
                    {"stop", FloatJson(StopTimeAnalysis::GetScoreOfStopTime(item.StopTimeSpan(), bisurban, type))}};
                items.push_back(it);
            }
        }
        t["itemCount"] = items.size();
        t["items"] = items;
        trains.push_back(t);
    }
    j["trains"] = trains;
    // Tells whether the check holds for at least one contact type. Once any is true the || no
    // longer calls pred, so pred must not be relied on for side effects.
    auto contains = [&](auto pred) {
        bool any = false;
        for (int k = 0; k < kTrainContactTypeCount; ++k) any = any || pred(static_cast<TrainContactType>(k));
        return any;
    };
    j["containsLongAfterExchangeTime"] =
        contains([&](TrainContactType t) { return a.ContainsLongAfterExchangeTime(bisurban, t); });
    j["containsLongBeforeSidingTime"] =
        contains([&](TrainContactType t) { return a.ContainsLongBeforeSidingTime(bisurban, t); });
    // This check takes no contact type, so it is asked once and not through contains.
    j["containsIncorrectSplitMergeStop"] = a.ContainsIncorrectSplitMergeStop(bisurban);
    return j;
}

// Writes one entry per train kind with its mean values and their scores, and below it the trains
// of that kind with the figures behind them.
Json SpecialJson(const SpecialRunAudit& a, const ChartCoreInterface& core) {
    Json j;
    j["totalResultCount"] = a.GetTotalResultCount();
    Json kinds = Json::array();
    // Results are numbered from 1 and the upper bound is included, so kind 0 never appears here.
    for (int k = 1; k <= a.GetResultCount(); ++k) {
        const SpecialRunAuditInfo* info = a.GetResult(k);
        // Kinds without a result are left out, so a position in the array does not give the kind.
        // With results for 1 and 3 alone the array has two entries, and the kind field tells them
        // apart.
        if (!info) continue;
        Json kind;
        kind["kind"] = k;
        kind["name"] = core.dgSetting().GetTrainTypeString(k);
        kind["trainCount"] = info->GetTrainIDCount();
        const float ratio = a.GetMeanStopRatio(k), speed = a.GetMeanTrainSpeed(k);
        kind["meanStopRatio"] = FloatJson(ratio);
        kind["meanStopRatioScore"] = FloatJson(SpecialRunAudit::GetScoreOfStopRatio(ratio));
        kind["meanTrainSpeed"] = FloatJson(speed);
        kind["meanTrainSpeedScore"] = FloatJson(SpecialRunAudit::GetScoreOfTrainSpeed(speed));
        Json trains = Json::array();
        for (const SpecialRunAuditItem& item : info->Items()) {
            Json t;
            const std::string& id = item.strTrnID();
            t["id"] = id;
            t["startStation"] = item.StartStnName();
            t["endStation"] = item.EndStnName();
            t["routeStationCount"] = item.StnNames().size();
            t["routeStations"] = item.StnNames();
            t["stopCount"] = item.nStopCount();
            // The section is optional and becomes null when absent. Wrapping both branches in Json
            // gives the conditional one common type.
            t["allStopsSection"] = item.AllStopNames() ? Json(*item.AllStopNames()) : Json(nullptr);
            t["allStopCount"] = item.GetAllStopCount();
            t["stopRatio"] = FloatJson(item.GetStopRatio());
            t["stopRatioScore"] = FloatJson(SpecialRunAudit::GetScoreOfStopRatio(item.GetStopRatio()));
            t["distance"] = FloatJson(item.GetTripDistance());
            t["departureDistance"] = FloatJson(item.DptDis());
            t["arrivalDistance"] = FloatJson(item.ArrDis());
            t["departure"] = TimeJson(item.DptTime());
            t["arrival"] = TimeJson(item.ArrTime());
            // The speed is looked up in the audit by kind and train ID, unlike the stop ratio and
            // the distances, which come from the item itself.
            const float v = a.GetTrainSpeed(k, id);
            t["trainSpeed"] = FloatJson(v);
            t["trainSpeedScore"] = FloatJson(SpecialRunAudit::GetScoreOfTrainSpeed(v));
            trains.push_back(t);
        }
        kind["trains"] = trains;
        kinds.push_back(kind);
    }
    j["kinds"] = kinds;
    return j;
}

// Writes the route, the riding chances with their legs, and statistics over them. bisdpt sets the
// basis label and nothing else, so it has to agree with the way the analysis was made.
Json TripJson(TripAnalysis& a, bool bisdpt) {
    Json j;
    j["basis"] = bisdpt ? "departure" : "arrival";
    j["route"] = a.GetTripRoute().GetRouteStationNames();
    const int n = a.GetTripCount();
    j["tripCount"] = n;
    Json chances = Json::array();
    for (int k = 0; k < n; ++k) {
        const TripAnalysisInfo& r = a.GetResult(k);
        Json c;
        c["departure"] = TimeJson(r.GetDepartureTime());
        c["arrival"] = TimeJson(r.GetArrivalTime());
        c["requiredTime"] = SpanJson(r.GetRequiredTime());
        c["distance"] = FloatJson(r.GetTripDistance());
        c["tripSpeed"] = FloatJson(r.GetTripSpeed());
        Json legs = Json::array();
        for (const TripAnalysisItem& leg : r.Items())
            legs.push_back({{"trainID", leg.ID()},
                            {"from", leg.StartStnName()},
                            {"to", leg.EndStnName()},
                            {"departure", TimeJson(leg.DptTime())},
                            {"arrival", TimeJson(leg.ArrTime())}});
        c["legs"] = legs;
        Json connections = Json::array();
        // Connections lie between neighbouring legs, so three legs give two entries and a direct
        // trip gives an empty array. Writing the bound as i + 1 also copes with a count of zero.
        for (int i = 0; i + 1 < r.GetItemCount(); ++i) {
            const TimeSpan t = r.GetConnectionTime(i);
            connections.push_back({{"time", SpanJson(t)}, {"score", FloatJson(TripAnalysis::GetScoreOfConnectionTime(t))}});
        }
        c["connections"] = connections;
        // The last chance has no successor, so its two keys are absent and not null. With three
        // chances, the first two carry them.
        if (k + 1 < n) {
            c["intervalToNext"] = SpanJson(a.GetTripChanceSpan(k));
            c["ridingChanceSpeedToNext"] = FloatJson(a.GetTripChanceSpeed(k));
        }
        chances.push_back(c);
    }
    j["ridingChances"] = chances;
    Json stats;
    // The mean is fetched first because the deviation getter takes it as an argument; the other
    // statistics below follow the same pattern.
    const TimeSpan meanSpan = a.GetMeanTripChanceSpan();
    stats["interval"] = {{"minimum", SpanJson(a.GetMinimumTripChanceSpan())},
                         {"maximum", SpanJson(a.GetMaximumTripChanceSpan())},
                         {"mean", SpanJson(meanSpan)},
                         {"deviation", SpanJson(a.GetStandardDeviationTripChanceSpan(meanSpan))}};
    const TimeSpan meanReq = a.GetMeanRequiredTime();
    stats["requiredTime"] = {{"minimum", SpanJson(a.GetMinimumRequiredTime())},
                             {"maximum", SpanJson(a.GetMaximumRequiredTime())},
                             {"mean", SpanJson(meanReq)},
                             {"deviation", SpanJson(a.GetStandardDeviationRequiredTime(meanReq))}};
    const float meanSpeed = a.GetMeanTripChanceSpeed();
    const std::string start = a.GetStartStnName(), end = a.GetEndStnName();
    // Pairs a speed with its score. Without any trip the score is null and the scoring function is
    // not called, while the value still goes through FloatJson.
    auto scored = [&](float v) {
        Json s = FloatJson(v);
        return Json{{"value", s}, {"score", n > 0 ? FloatJson(a.GetScoreOfTripChanceSpeed(v, end, start)) : Json(nullptr)}};
    };
    stats["ridingChanceSpeed"] = {{"minimum", scored(a.GetMinimumTripChanceSpeed())},
                                  {"maximum", scored(a.GetMaximumTripChanceSpeed())},
                                  {"mean", scored(meanSpeed)},
                                  {"deviation", FloatJson(a.GetStandardDeviationTripChanceSpeed(meanSpeed))}};
    const float meanTrip = a.GetMeanTripSpeed();
    stats["tripSpeed"] = {{"mean", FloatJson(meanTrip)}, {"deviation", FloatJson(a.GetStandardDeviationTripSpeed(meanTrip))}};
    j["statistics"] = stats;
    return j;
}

// Writes the morning, daytime and evening bands in one common shape, with the stations measured
// against the central station.
Json UrbanRushJson(UrbanRushAnalysis& a, const ChartCoreInterface& core) {
    (void)core;
    Json j;
    const std::vector<std::string>& names = a.StationNames();
    const int c = a.nTargetStationID();
    j["centralStationIndex"] = c;
    // The index is tested against both ends before it is used, so a value such as -1 gives a null
    // name while centralStationIndex still shows the raw number.
    j["centralStation"] = c >= 0 && c < static_cast<int>(names.size()) ? Json(names[static_cast<std::size_t>(c)]) : Json(nullptr);
    // Builds one band and stores it under key. The optional selects the band: true is morning,
    // false is evening, and no value is daytime.
    auto band = [&](const char* key, std::optional<bool> bmorning) {
        Json b;
        // This tests whether a value is present, not whether it is true, so evening passes as
        // well. Daytime gets neither the count nor the score sums.
        if (bmorning) {
            b["appropriateCount"] = a.GetAppropriateResultCount(*bmorning);
            b["scoreSums"] = {{"interval", FloatJson(a.GetTotalScoreOfTripChanceSpan(*bmorning))},
                              {"speed", FloatJson(a.GetTotalScoreOfTripChanceSpeed(*bmorning))},
                              {"slowdown", FloatJson(a.GetTotalScoreOfSpeedDownRatio(*bmorning))}};
        }
        const UrbanRushAnalysisInfo& day = a.DaytimeInfo();
        // These helpers hide where the figures come from: the analysis itself for morning and
        // evening, the separate daytime info otherwise. The optional is dereferenced only when it
        // holds a value.
        auto count = [&](int i) { return bmorning ? a.GetTripCount(*bmorning, i) : day.GetTripCount(i); };
        auto maxSpan = [&](int i) { return bmorning ? a.GetMaximumTripChanceSpan(*bmorning, i) : day.GetMaximumTripChanceSpan(i); };
        auto minSpan = [&](int i) { return bmorning ? a.GetMinimumTripChanceSpan(*bmorning, i) : day.GetMinimumTripChanceSpan(i); };
        auto meanSpan = [&](int i) { return bmorning ? a.GetMeanTripChanceSpan(*bmorning, i) : day.GetMeanTripChanceSpan(i); };
        auto meanSpeed = [&](int i) { return bmorning ? a.GetMeanTripChanceSpeed(*bmorning, i) : day.GetMeanTripChanceSpeed(i); };
        Json stations = Json::array();
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            // The central station is skipped, so array positions and station numbers drift apart.
            // With five stations and c = 2 the entries carry the indexes 0, 1, 3 and 4.
            if (i == c) continue;
            Json s;
            s["index"] = i;
            s["name"] = names[static_cast<std::size_t>(i)];
            s["tripCount"] = count(i);
            s["maximumInterval"] = SpanJson(maxSpan(i));
            s["minimumInterval"] = SpanJson(minSpan(i));
            s["meanInterval"] = SpanJson(meanSpan(i));
            const float speed = meanSpeed(i);
            s["meanRidingChanceSpeed"] = FloatJson(speed);
            if (bmorning) {
                const float rate = a.GetSpeedDownRatio(*bmorning, i);
                s["slowdownRate"] = FloatJson(rate);
                // An interval needs two trips, so with fewer the scores key is left out
                // altogether; the slowdown rate is written in either case.
                if (count(i) >= 2) {
                    s["scores"] = {
                        {"maximumInterval", FloatJson(UrbanRushAnalysis::GetScoreOfTripChanceSpan(maxSpan(i)))},
                        {"meanInterval", FloatJson(UrbanRushAnalysis::GetScoreOfTripChanceSpan(meanSpan(i)))},
                        {"speed", FloatJson(a.GetScoreOfTripChanceSpeed(speed, names[static_cast<std::size_t>(i)]))},
                        {"slowdown", FloatJson(UrbanRushAnalysis::GetScoreOfSpeedDownRatio(rate, i))}};
                }
            }
            stations.push_back(s);
        }
        b["stations"] = stations;
        j[key] = b;
    };
    band("morning", true);
    band("daytime", std::nullopt);
    band("evening", false);
    return j;
}

// Writes, for each high school station, the target times, the trains found for both directions in
// the morning and afternoon, and the four scores. The JSON keys say afternoon where the getters
// say evening.
Json RuralRushJson(const RuralRushAnalysis& a) {
    Json j;
    Json stations = Json::array();
    for (const std::string& name : a.GetHighSchoolStationNames()) {
        Json s;
        s["name"] = name;
        s["index"] = a.GetStationID(name);
        s["targetMorningTime"] = TimeJson(a.GetTargetMorningTime(name));
        s["targetAfternoonTime"] = TimeJson(a.GetTargetEveningTime(name));
        // Builds one of the four train lists. The count and the entries must come from the same
        // half of the day, as the index is valid just for the list that was counted.
        auto list = [&](bool morning, bool down) {
            Json l = Json::array();
            const int n = morning ? a.GetMorningResultCount(down, name) : a.GetEveningResultCount(down, name);
            for (int i = 0; i < n; ++i) {
                l.push_back({{"trainID", morning ? a.GetMorningResultTrainID(down, name, i) : a.GetEveningResultTrainID(down, name, i)},
                             {"time", TimeJson(morning ? a.GetMorningResultTime(down, name, i) : a.GetEveningResultTime(down, name, i))}});
            }
            return l;
        };
        s["morningDown"] = list(true, true);
        s["morningUp"] = list(true, false);
        s["afternoonDown"] = list(false, true);
        s["afternoonUp"] = list(false, false);
        // GetScore takes the half of the day first and the direction second, in the same order as
        // list, whereas the result getters above take the direction first.
        s["scores"] = {{"morningDown", FloatJson(a.GetScore(true, true, name))},
                       {"morningUp", FloatJson(a.GetScore(true, false, name))},
                       {"afternoonDown", FloatJson(a.GetScore(false, true, name))},
                       {"afternoonUp", FloatJson(a.GetScore(false, false, name))}};
        stations.push_back(s);
    }
    j["stations"] = stations;
    j["finalScore"] = FloatJson(a.GetFinalScore());
    return j;
}

// Builds the full document: the total and its weighted parts, the crossing conflicts, then the
// details behind each part. The details are present only when analysed is true.
Json TotalJson(const TotalAnalysis& a, const ChartCoreInterface& core) {
    const std::vector<TrainTypeSetting*> kinds = core.dgSetting().GetTrainTypeSettings();
    Json j;
    j["lineType"] = a.IsUrban() ? "urban" : "rural";
    j["total"] = a.GetFinalScore(kinds);
    // A crossing score of exactly zero gates the rest: the partial points are written as 0 without
    // calling their getters, and the function returns after the crossing section.
    const bool gated = a.GetTrainCrossingScore() == 0.0f;
    // Both conditions are needed, as the audit may be absent or present without results. The flag
    // decides how the weights are shared out below.
    const bool special = a.GetSpecialRunAudit() && a.GetSpecialRunAudit()->GetTotalResultCount() != 0;
    Json partial;
    // The weights add up to 100 in both cases: 20 + 20 + 40 + 20 with special trains and 40 + 0 +
    // 40 + 20 without, where rush takes over the express share.
    partial["rush"] = {{"weight", special ? 20 : 40}, {"points", gated ? 0 : a.GetRushFinalScore(special)}};
    partial["express"] = {{"weight", special ? 20 : 0}, {"points", gated || !special ? 0 : a.GetSpecialTrainFinalScore(kinds)}};
    partial["ridingChanceSpeed"] = {{"weight", 40}, {"points", gated ? 0 : a.GetTripChanceSpeedFinalScore()}};
    partial["stopTime"] = {{"weight", 20}, {"points", gated ? 0 : a.GetStopTimeFinalScore()}};
    j["partialScores"] = partial;
    Json cross;
    cross["score"] = FloatJson(a.GetTrainCrossingScore());
    cross["count"] = a.GetTrainCrossingResultCount();
    Json detail = CrossingJson(a.GetTrainCrossingAnalysis());
    // Copies just the three conflict lists, since the score and the count in this section come
    // from the total analysis.
    for (const char* key : {"tooNear", "incorrectSiding", "incorrectExchange"}) cross[key] = detail[key];
    j["crossing"] = cross;
    j["analysed"] = !gated;
    // Readers should test analysed before looking for rush, express, ridingChance, stopTime or
    // comments, because none of these keys exists after this return.
    if (gated) return j;

    // Stays null for a rural line without a rush analysis. An urban line always gets its two
    // bands, and the detail only when the analysis exists.
    Json rush;
    if (a.IsUrban()) {
        for (int b = 0; b < 2; ++b) {
            const bool m = b == 0;
            rush[m ? "morning" : "evening"] = {{"count", a.GetAppropriateResultCount(m)},
                                               {"intervalSum", FloatJson(a.GetTotalScoreOfTripChanceSpan(m))},
                                               {"speedSum", FloatJson(a.GetTotalScoreOfTripChanceSpeed(m))},
                                               {"slowdownSum", FloatJson(a.GetTotalScoreOfSpeedDownRatio(m))}};
        }
        if (a.GetUrbanRushAnalysis()) rush["detail"] = UrbanRushJson(const_cast<UrbanRushAnalysis&>(*a.GetUrbanRushAnalysis()), core);
    } else if (a.GetRuralRushAnalysis()) {
        Json stations = Json::array();
        for (const std::string& name : a.GetRuralRushAnalysis()->GetHighSchoolStationNames()) {
            stations.push_back({{"name", name},
                                {"endClass", a.GetStationEndClass(name)},
                                {"morningDown", a.GetMorningResultCount(true, name)},
                                {"morningUp", a.GetMorningResultCount(false, name)},
                                {"afternoonDown", a.GetEveningResultCount(true, name)},
                                {"afternoonUp", a.GetEveningResultCount(false, name)},
                                {"containsHighSchoolTrains", a.ContainsHighSchoolTrains(name)}});
        }
        rush["stations"] = stations;
        rush["detail"] = RuralRushJson(*a.GetRuralRushAnalysis());
    }
    j["rush"] = rush;

    Json express = Json::array();
    // Starts at 1 like SpecialJson, so the kind numbers in both lists agree: four settings give
    // the kinds 1, 2 and 3. Kinds without trains are listed too.
    for (int k = 1; k < static_cast<int>(kinds.size()); ++k) {
        express.push_back({{"kind", k},
                           {"name", core.dgSetting().GetTrainTypeString(k)},
                           {"trainCount", a.GetSpecialTrainCount(k)},
                           {"stopRatioSum", FloatJson(a.GetSpecialTrainStopRatioSum(k))},
                           {"speedSum", FloatJson(a.GetSpecialTrainSpeedSum(k))}});
    }
    j["express"] = {{"kinds", express},
                    {"detail", a.GetSpecialRunAudit() ? SpecialJson(*a.GetSpecialRunAudit(), core) : Json(nullptr)}};

    Json chance;
    chance["appropriatePairCount"] = a.GetAppropriateTripChanceSpeedCount();
    chance["connectionCount"] = a.GetAppropriateConnectionTimesCount();
    chance["meanScoreSum"] = FloatJson(a.GetScoreOfMeanTripChanceSpan());
    chance["maximumScoreSum"] = FloatJson(a.GetScoreOfMaximumTripChanceSpan());
    chance["minimumScoreSum"] = FloatJson(a.GetScoreOfMinimumTripChanceSpan());
    chance["connectionScoreSum"] = FloatJson(a.GetScoreOfConnectionTime());
    const std::vector<std::string> names = core.GetAllStationNames();
    Json pairs = Json::array();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // Goes through ordered pairs, so A to B and B to A are separate entries and three stations
        // give six. The array grows with the square of the station count.
        for (int k = 0; k < static_cast<int>(names.size()); ++k) {
            if (i == k) continue;
            Json conn = Json::array();
            for (TimeSpan t : a.GetConnectionTimes(i, k)) conn.push_back(SpanJson(t));
            // The getters are asked by position in names, so i and k must keep the numbering of
            // GetAllStationNames; the two names are added for the reader.
            pairs.push_back({{"key", TotalAnalysis::GetPairKey(i, k)},
                             {"from", names[static_cast<std::size_t>(i)]},
                             {"to", names[static_cast<std::size_t>(k)]},
                             {"tripCount", a.GetTripCount(i, k)},
                             {"meanSpeed", FloatJson(a.GetMeanTripChanceSpeed(i, k))},
                             {"maximumSpeed", FloatJson(a.GetMaximumTripChanceSpeed(i, k))},
                             {"minimumSpeed", FloatJson(a.GetMinimumTripChanceSpeed(i, k))},
                             {"connectionTimes", conn}});
        }
    }
    chance["pairs"] = pairs;
    j["ridingChance"] = chance;

    Json stops = Json::array();
    for (int k = 0; k < kTrainContactTypeCount; ++k)
        stops.push_back({{"kind", k},
                         {"label", GetTrainContactTypeLabel(static_cast<TrainContactType>(k))},
                         {"count", a.GetStopTimeStationIDCount(k)},
                         {"scoreSum", FloatJson(a.GetScoreOfStopTime(k))}});
    // The line type of the total analysis is passed on, so the detail is scored as urban or rural
    // in line with the lineType key above.
    j["stopTime"] = {{"kinds", stops},
                     {"detail", a.GetStopTimeAnalysis() ? StopTimeJson(*a.GetStopTimeAnalysis(), core, a.IsUrban()) : Json(nullptr)}};
    // Plain yes or no findings, taken from the total analysis as they are, from which a reader can
    // choose remarks to show.
    j["comments"] = {{"zeroScoreConnectionTime", a.ContainsZeroScoreConnectionTime()},
                     {"doubleSiding", a.ContainsDoubleSiding()},
                     {"tripleSiding", a.ContainsTripleSiding()},
                     {"doubleExchange", a.ContainsDoubleExchange()},
                     {"meaninglessStop", a.ContainsMeaninglessStop()},
                     {"longAfterExchangeTime", a.ContainsLongAfterExchangeTime()},
                     {"longBeforeSidingTime", a.ContainsLongBeforeSidingTime()},
                     {"incorrectSplitMergeStop", a.ContainsIncorrectSplitMergeStop()}};
    return j;
}

}  // namespace velmarik::cli
