// The JSON rendering of the analysis results (documented in docs/json.md). Every function renders
// the complete result object: its lists, counts, sums and scores.
#pragma once

#include <nlohmann/json.hpp>

#include "utilkit/datetime.h"

namespace velmarik {
class ChartCoreInterface;
class TrainCrossingAnalysis;
class StopTimeAnalysis;
class SpecialRunAudit;
class TripAnalysis;
class UrbanRushAnalysis;
class RuralRushAnalysis;
class TotalAnalysis;
class TrainTypeSetting;
}  // namespace velmarik

namespace velmarik::cli {

using Json = nlohmann::ordered_json;

// A time of day as "H:MM:SS", null for the empty time; a duration in seconds.
Json TimeJson(DateTime t);
Json SpanJson(TimeSpan s);
// A float that may be NaN or infinite: null then.
Json FloatJson(float v);

Json CrossingJson(const TrainCrossingAnalysis& a);
Json StopTimeJson(const StopTimeAnalysis& a, const ChartCoreInterface& core, bool bisurban);
Json SpecialJson(const SpecialRunAudit& a, const ChartCoreInterface& core);
Json TripJson(TripAnalysis& a, bool bisdpt);
Json UrbanRushJson(UrbanRushAnalysis& a, const ChartCoreInterface& core);
Json RuralRushJson(const RuralRushAnalysis& a);
// With the findings of the total analysis' own crossing run.
Json TotalJson(const TotalAnalysis& a, const ChartCoreInterface& core);

}  // namespace velmarik::cli
