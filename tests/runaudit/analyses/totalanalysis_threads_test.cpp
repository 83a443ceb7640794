// The total analysis on several threads gives exactly what it gives on one: every riding chance
// statistic of every ordered pair, every partial sum and score, the crossing findings, the stop
// time results, the pictures of details and comments, and the progress texts in their order.
// Generated diagrams with branch lines, trains across midnight and single-track meetings.
#include "runaudit/analyses/totalanalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <sstream>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/traintypesetting.h"
#include "runaudit/analyses/totalanalysis_drawing.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

using velmarik::testing::FakeBusyIndicator;
using velmarik::testing::RecordingCanvas;

// A float by its bits, so that equal texts mean equal values.
std::string Bits(float v) {
    std::ostringstream out;
    // Hex of the raw bits leaves no rounding to hide a difference: 1.0f becomes 3f800000, and 0.0f
    // becomes 0 while -0.0f becomes 80000000.
    out << std::hex << std::bit_cast<std::uint32_t>(v);
    return out.str();
}

// Flattens a finished analysis into one text, so that comparing two runs is a single string
// comparison. Findings, pairs and drawn texts go in by index, which makes a changed order count as
// a difference just like a changed value. The test also searches this text for " crossing 0\n" and
// "\nchance ", so those labels and the line breaks around them must stay as they are.
std::string Describe(const TotalAnalysis& a, ChartCoreInterface& core, const FakeBusyIndicator& busy) {
    std::ostringstream out;
    const std::vector<TrainTypeSetting*> kinds = core.dgSetting().GetTrainTypeSettings();
    out << "final " << a.GetFinalScore(kinds) << " crossing " << Bits(a.GetTrainCrossingScore()) << '\n';
    const TrainCrossingAnalysis& c = a.GetTrainCrossingAnalysis();
    for (int i = 0; i < c.GetTooNearResultCount(); ++i) {
        const auto* r = c.GetThisTooNearResult(i);
        out << "near " << r->ID1() << ' ' << r->ID2() << ' ' << r->Name() << '\n';
    }
    for (int i = 0; i < c.GetIncorrectSidingResultCount(); ++i) {
        const auto* r = c.GetThisIncorrectSidingResult(i);
        out << "siding " << r->ID1() << ' ' << r->ID2() << ' ' << r->Name1() << ' ' << r->Name2() << '\n';
    }
    for (int i = 0; i < c.GetIncorrectExchangeResultCount(); ++i) {
        const auto* r = c.GetThisIncorrectExchangeResult(i);
        out << "exchange " << r->ID1() << ' ' << r->ID2() << ' ' << r->Name1() << ' ' << r->Name2() << '\n';
    }
    // A crossing score of zero is the gate: the run stopped there, so the sections below are left
    // out and the text has no "chance" line.
    if (a.GetTrainCrossingScore() != 0.0f) {
        out << "rush " << a.GetRushFinalScore(false) << ' ' << a.GetRushFinalScore(true);
        for (bool m : {true, false})
            out << ' ' << a.GetAppropriateResultCount(m) << ' ' << Bits(a.GetTotalScoreOfTripChanceSpan(m)) << ' '
                << Bits(a.GetTotalScoreOfTripChanceSpeed(m)) << ' ' << Bits(a.GetTotalScoreOfSpeedDownRatio(m));
        out << "\nexpress " << a.GetSpecialTrainFinalScore(kinds);
        // Starts at 1, so the first entry of the train type list gets no express figures.
        for (int k = 1; k < static_cast<int>(kinds.size()); ++k)
            out << ' ' << a.GetSpecialTrainCount(k) << ' ' << Bits(a.GetSpecialTrainStopRatioSum(k)) << ' '
                << Bits(a.GetSpecialTrainSpeedSum(k));
        out << "\nchance " << a.GetTripChanceSpeedFinalScore() << ' ' << a.GetAppropriateTripChanceSpeedCount() << ' '
            << a.GetAppropriateConnectionTimesCount() << ' ' << Bits(a.GetScoreOfMeanTripChanceSpan()) << ' '
            << Bits(a.GetScoreOfMaximumTripChanceSpan()) << ' ' << Bits(a.GetScoreOfMinimumTripChanceSpan()) << ' '
            << Bits(a.GetScoreOfConnectionTime()) << '\n';
        const int n = static_cast<int>(core.GetAllStationNames().size());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Both directions of a pair are written, as i to j and j to i: three stations give
                // 3 * 2 = 6 lines.
                if (i == j) continue;
                out << TotalAnalysis::GetPairKey(i, j) << ' ' << a.GetTripCount(i, j) << ' '
                    << Bits(a.GetMeanTripChanceSpeed(i, j)) << ' ' << Bits(a.GetMaximumTripChanceSpeed(i, j)) << ' '
                    << Bits(a.GetMinimumTripChanceSpeed(i, j));
                // The number of times may differ from pair to pair, and ticks are written instead
                // of a rounded time.
                for (TimeSpan t : a.GetConnectionTimes(i, j)) out << ' ' << t.Ticks();
                out << '\n';
            }
        out << "stops " << a.GetStopTimeFinalScore();
        for (int k = 0; k < kTrainContactTypeCount; ++k)
            out << ' ' << a.GetStopTimeStationIDCount(k) << ' ' << Bits(a.GetScoreOfStopTime(k));
        out << '\n';
        RecordingCanvas details, comments;
        DrawTotalAnalysisDetails(a, kinds, details);
        DrawTotalAnalysisComments(a, kinds, comments);
        // Only the texts of the two pictures are compared; positions and colours don't enter the
        // result.
        for (const std::string& t : details.Texts()) out << "detail " << t << '\n';
        for (const std::string& t : comments.Texts()) out << "comment " << t << '\n';
    }
    // Outside the gate's block, so the progress order is compared for stopped runs as well.
    for (const std::string& line : busy.lines) out << "progress " << line << '\n';
    return out.str();
}

// Holds one diagram that all runs of a case share. core must stay declared before temp, because
// temp is constructed from it and members are initialised in declaration order.
struct Generated {
    ChartCoreInterface core;
    TempChartCoreInterface temp{core};
    // bWithoutCrossings: the second train of every crossing finding is taken out, so that the
    // crossing gate lets the whole run go on; otherwise a twin of a down train (the same times
    // under another number) makes sure that there are findings.
    Generated(const diagramgen::Options& o, bool bWithoutCrossings) {
        diagramgen::Generate(o, core);
        if (!bWithoutCrossings) {
            // Index 5 is the sixth down train, so the options must produce at least six of them.
            auto twin = std::make_unique<TrainItem>(*core.GetTrainInfo().GetTrains(true)[5]);
            // The suffix gives the copy an ID of its own; findings and FindTrain tell trains apart
            // by ID.
            twin->SetID(twin->ID() + "x");
            core.GetTrainInfo().AddTrain(true, std::move(twin));
            core.GetTrainInfo().SetupStartStopStationsInfo(core.GetLineInfoList());
        }
        // Must follow the twin's insertion, so that temp is set up from the diagram including it.
        temp.InitializeTempChartCore();
        // Taking trains out changes which trains run next to each other, so the check is repeated
        // until a round finds nothing. Should findings remain after 20 rounds, the test's gate
        // expectation fails.
        for (int round = 0; bWithoutCrossings && round < 20; ++round) {
            TrainCrossingAnalysis crossing(core, temp);
            crossing.StartAnalysis(true, nullptr);
            // A train can be the second one in several findings; the set keeps its ID once, so it
            // is deleted once.
            std::set<std::string> ids;
            for (int i = 0; i < crossing.GetTooNearResultCount(); ++i) ids.insert(crossing.GetThisTooNearResult(i)->ID2());
            for (int i = 0; i < crossing.GetIncorrectSidingResultCount(); ++i)
                ids.insert(crossing.GetThisIncorrectSidingResult(i)->ID2());
            for (int i = 0; i < crossing.GetIncorrectExchangeResultCount(); ++i)
                ids.insert(crossing.GetThisIncorrectExchangeResult(i)->ID2());
            // Leaving here is in step: temp was last set up after the latest deletion.
            if (ids.empty()) break;
            for (const std::string& id : ids)
                if (TrainItem* t = core.GetTrainInfo().FindTrain(id)) core.GetTrainInfo().DeleteThisTrain(t);
            // core has just lost trains, and both the next round and the later runs read temp too.
            temp.InitializeTempChartCore();
        }
    }

    // Each call builds a fresh TotalAnalysis and indicator, so no results or progress lines carry
    // over between thread counts; only core and temp are shared.
    std::string Run(bool bUrban, int threads) {
        TotalAnalysis total(core, temp, core.ExFuncLib());
        // Set before StartAnalysis, which does the work.
        total.SetThreadCount(threads);
        FakeBusyIndicator busy;
        const std::vector<std::string> names = core.GetAllStationNames();
        // The two modes take different input: urban gets two time spans, 7:00 to 8:30 and 17:30 to
        // 19:00, with empty lists, while rural gets default times, two stations and two lists of
        // times. names[2] needs a diagram with at least three stations.
        if (bUrban)
            total.StartAnalysis(true, 3, DateTime::OnReferenceDay(7, 0, 0), DateTime::OnReferenceDay(8, 30, 0),
                                DateTime::OnReferenceDay(17, 30, 0), DateTime::OnReferenceDay(19, 0, 0), {}, {}, {},
                                &busy);
        else
            total.StartAnalysis(false, 0, DateTime(), DateTime(), DateTime(), DateTime(), {names[2], names.back()},
                                {DateTime::OnReferenceDay(8, 0, 0), DateTime::OnReferenceDay(8, 20, 0)},
                                {DateTime::OnReferenceDay(16, 0, 0), DateTime::OnReferenceDay(17, 0, 0)}, &busy);
        return Describe(total, core, busy);
    }
};

struct Case {
    const char* name;
    int mainStations, branchLines, branchStations, trainsPerDirection;
    std::uint32_t seed;
    // withoutCrossings both steers the construction of the diagram and serves as the expected
    // outcome at the gate.
    bool singleTrack, withoutCrossings;
};

TEST(TotalAnalysisThreads, ManyThreadsGiveTheResultsOfOne) {
    const Case cases[] = {
        {"branches, midnight trains, crossings taken out", 14, 2, 6, 60, 1, true, true},
        {"one branch, double track", 18, 1, 8, 80, 7, false, true},
        {"crossing findings on single track stop the run at the gate", 12, 2, 5, 50, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diagramgen::Options o;
        o.mainStations = c.mainStations;
        o.branchLines = c.branchLines;
        o.branchStations = c.branchStations;
        o.trainsPerDirection = c.trainsPerDirection;
        o.seed = c.seed;
        o.singleTrackSections = c.singleTrack;
        // Built once per case, outside the mode and thread loops, so that the compared runs work
        // on the same diagram.
        Generated g(o, c.withoutCrossings);
        for (bool bUrban : {true, false}) {
            SCOPED_TRACE(bUrban ? "urban" : "rural");
            // The single-threaded text is the reference for both thread counts below.
            const std::string one = g.Run(bUrban, 1);
            // The run must be a real one: pairs with riding chances, or the gate's findings.
            EXPECT_EQ(one.find(" crossing 0\n") == std::string::npos, c.withoutCrossings) << one.substr(0, 300);
            EXPECT_EQ(one.find("\nchance ") != std::string::npos, c.withoutCrossings);
            for (int threads : {2, 8}) {
                const std::string many = g.Run(bUrban, threads);
                // EXPECT_TRUE on the comparison keeps two very long texts out of the failure
                // message; the offset of the first difference is printed instead. The
                // four-iterator mismatch stops at the shorter text's end, so "ab" against "abc"
                // reports 2.
                EXPECT_TRUE(one == many) << threads << " threads differ; first difference at "
                                         << std::mismatch(one.begin(), one.end(), many.begin(), many.end()).first -
                                                one.begin();
            }
        }
    }
}

}  // namespace
}  // namespace velmarik
