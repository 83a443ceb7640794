/*
 * Grades a whole diagram by running five analyses and reducing their results to points. The
 * crossing analysis comes first and is a gate: a score of zero ends the run and makes the final
 * score 0. The rush, express, riding chance and stop time parts then run in turn or side by side
 * and leave sums of scores in members, except that the rural rush analysis keeps its own score.
 * The final score functions divide the sums by their counts and apply weights that add up to 100,
 * so they need a finished StartAnalysis.
 */
#include "runaudit/analyses/totalanalysis.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/traintypesetting.h"
#include "runaudit/analyses/tripanalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/ports/busyindicator.h"
#include "utilkit/workthreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace velmarik {

// Kind names and score slots start at train type 1, so type k sits at index k - 1 throughout.
// pairs_ is a flat square table over the station names read here; the searches and the pair
// queries index by positions in that same list, so the object belongs to the stations as they were
// at construction.
TotalAnalysis::TotalAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                             const ExternalFuncLib& externalFuncLib)
    : dgInfoIntfc_(dgInfoIntfc), tempDgInfoIntfc_(tempDgInfoIntfc), externalFuncLib_(externalFuncLib),
      traincrossinganalysis_(std::make_unique<TrainCrossingAnalysis>(dgInfoIntfc, tempDgInfoIntfc)) {
    const DiagramSetting& setting = dgInfoIntfc_.dgSetting();
    for (int k = 1; k < setting.GetTrainTypeCount(); ++k) kindnames_.push_back(setting.GetTrainTypeString(k));
    score_special_stopratios_.assign(kindnames_.size(), 0.0f);
    score_special_trainspeeds_.assign(kindnames_.size(), 0.0f);
    stnnames_ = dgInfoIntfc_.GetAllStationNames();
    pairs_.assign(stnnames_.size() * stnnames_.size(), PairResult{});
}

TotalAnalysis::~TotalAnalysis() = default;

// Runs the parts in a fixed order and leads its returns through finish. Cancelling is looked at
// between the parts, so a cancelled run keeps the results of the parts already done. status may be
// null, in which case no progress is shown.
void TotalAnalysis::StartAnalysis(bool bisurban, int nTargetStnID, DateTime morningstarttime,
                                  DateTime morningendtime, DateTime eveningstarttime, DateTime eveningendtime,
                                  const std::vector<std::string>& highschoolstnnames,
                                  const std::vector<DateTime>& highschoolmorningtimes,
                                  const std::vector<DateTime>& highschooleveningtimes,
                                  IBusyIndicator* status) {
    bisurban_ = bisurban;
    // Drops any table left from before, so that the run cannot work with times from an older state
    // of the diagram.
    traintable_.reset();
    // Nothing changes the trains during the run.
    const SidingInfoManagement::UnchangedScope unchanged(tempDgInfoIntfc_.SidingInfoMngmt());
    if (status) {
        status->SetWaitCursor(true);
        status->ShowProgress();
    }
    // Called before each return below, since the cursor and the progress display switched on above
    // must be undone on the early exits too.
    auto finish = [this, status] {
        // The trains' times served this run's searches only.
        traintable_.reset();
        if (status) {
            status->SetWaitCursor(false);
            status->CloseProgress();
        }
    };

    ExecuteTrainCrossingAnalysis(status);
    // GetFinalScore tests for the same exact zero and then returns 0, so the remaining analyses
    // could not change the result.
    if (score_traincrossing_ == 0.0f || IsCancelled()) {
        finish();
        return;
    }

    // With a single effective thread the parts run one after another below, on the calling thread.
    if (workthreads::Effective(threadcount_) > 1) {
        RunPartsOnThreads(nTargetStnID, morningstarttime, morningendtime, eveningstarttime, eveningendtime,
                          highschoolstnnames, highschoolmorningtimes, highschooleveningtimes, status);
        finish();
        return;
    }

    if (status) status->DrawString(kTotalProgressRush);
    Rush(nTargetStnID, morningstarttime, morningendtime, eveningstarttime, eveningendtime, highschoolstnnames,
         highschoolmorningtimes, highschooleveningtimes);
    if (IsCancelled()) {
        finish();
        return;
    }
    if (status) status->DrawString(kTotalProgressSpecial);
    ExecuteSpecialRunAudit();
    // Has to follow the audit, whose results per train it adds up by train type.
    InitializeSpecialRunAuditTotalScores();
    if (IsCancelled()) {
        finish();
        return;
    }
    ExecuteTripChanceSpeedAnalysis(status);
    InitializeTripChanceSpeedAnalysisTotalScores();
    if (IsCancelled()) {
        finish();
        return;
    }
    if (status) status->DrawString(kTotalProgressStopTime);
    // Set only after the last cancel check, so a run cancelled earlier adds no new stop time
    // result.
    stoptimeanalysis_ = StopTimes();
    InitializeStopTimeAnalysisTotalScores(*stoptimeanalysis_);
    finish();
}

void TotalAnalysis::RunPartsOnThreads(int nTargetStnID, DateTime ms, DateTime me, DateTime es, DateTime ee,
                                      const std::vector<std::string>& names, const std::vector<DateTime>& mornings,
                                      const std::vector<DateTime>& evenings, IBusyIndicator* status) {
    // Past the crossing gate the parts need nothing of one another: the rush bands, the express
    // trains and the stop times are worked out on other threads (with their scores) while the
    // calling thread runs the riding chances, all their loops sharing the threads. Each part
    // writes only its own members and nothing reads them before every part is done. The
    // progress texts are written by the calling thread alone, in the order of the run on one
    // thread; the stop times are taken over (with their text) after the riding chances.
    std::unique_ptr<StopTimeAnalysis> stoptimes;
    // The tasks capture locals and parameters by reference, so they must have ended when
    // WithBackground returns; moving stoptimes afterwards relies on that too.
    workthreads::WithBackground(threadcount_, [&](workthreads::Background& background) {
        background.Start([&] {
            // Kept in a local until the run is known not to be cancelled; only then does it become
            // the member that the queries read.
            stoptimes = StopTimes();
            InitializeStopTimeAnalysisTotalScores(*stoptimes);
        });
        if (status) status->DrawString(kTotalProgressRush);
        // The table the rush bands and the riding chances share, made before either asks for it.
        if (bisurban_) TrainTable();
        // On rural lines Rush has no use for the table, so there the riding chances below are the
        // only part to ask for it.
        if (!IsCancelled()) background.Start([&] { Rush(nTargetStnID, ms, me, es, ee, names, mornings, evenings); });
        if (status) status->DrawString(kTotalProgressSpecial);
        if (!IsCancelled())
            background.Start([&] {
                ExecuteSpecialRunAudit();
                InitializeSpecialRunAuditTotalScores();
            });
        ExecuteTripChanceSpeedAnalysis(status);
        InitializeTripChanceSpeedAnalysisTotalScores();
    });
    if (IsCancelled()) return;
    if (status) status->DrawString(kTotalProgressStopTime);
    stoptimeanalysis_ = std::move(stoptimes);
}

// The urban sums are copied into members here, while the rural analysis holds its own result,
// which GetRushFinalScore asks for later.
void TotalAnalysis::Rush(int nTargetStnID, DateTime ms, DateTime me, DateTime es, DateTime ee,
                         const std::vector<std::string>& names, const std::vector<DateTime>& mornings,
                         const std::vector<DateTime>& evenings) {
    if (bisurban_) {
        ExecuteUrbanRushAnalysis(nTargetStnID, ms, me, es, ee);
        InitializeRushAnalysisTotalScores();
    } else {
        ExecuteRuralRushAnalysis(names, mornings, evenings);
    }
}

// Stores the gate score. The thread count is handed over first because the analysis does its work
// within StartAnalysis.
void TotalAnalysis::ExecuteTrainCrossingAnalysis(IBusyIndicator* status) {
    traincrossinganalysis_->SetThreadCount(threadcount_);
    traincrossinganalysis_->StartAnalysis(bisurban_, status);
    score_traincrossing_ = traincrossinganalysis_->GetFinalScore();
}

// Makes a new analysis for each run and lends it the shared table. The analysis stays on as a
// member for later queries, so it has to give the table back or it would keep it alive.
void TotalAnalysis::ExecuteUrbanRushAnalysis(int nTargetStnID, DateTime ms, DateTime me, DateTime es, DateTime ee) {
    urbanrushanalysis_ = std::make_unique<UrbanRushAnalysis>(nTargetStnID, ms, me, es, ee, dgInfoIntfc_,
                                                             tempDgInfoIntfc_);
    urbanrushanalysis_->SetThreadCount(threadcount_);
    urbanrushanalysis_->SetTrainTable(TrainTable());
    urbanrushanalysis_->StartAnalysis();
    // The table serves the run only (it is let go at its end).
    urbanrushanalysis_->SetTrainTable(nullptr);
}

// Works from the diagram alone, without the derived information or the table of train times. The
// three lists are passed on as they come; their lengths are not compared here.
void TotalAnalysis::ExecuteRuralRushAnalysis(const std::vector<std::string>& names,
                                             const std::vector<DateTime>& mornings,
                                             const std::vector<DateTime>& evenings) {
    ruralrushanalysis_ = std::make_unique<RuralRushAnalysis>(dgInfoIntfc_);
    ruralrushanalysis_->StartAnalysis(names, mornings, evenings);
}

// Takes over the sums for the morning (true) and the evening (false). They are not averages yet:
// GetUrbanRushFraction divides them by the number of results of each band. Without an urban
// analysis the members keep their values.
void TotalAnalysis::InitializeRushAnalysisTotalScores() {
    if (!urbanrushanalysis_) return;
    score_rush_morningspan_ = urbanrushanalysis_->GetTotalScoreOfTripChanceSpan(true);
    score_rush_eveningspan_ = urbanrushanalysis_->GetTotalScoreOfTripChanceSpan(false);
    score_rush_morningspeed_ = urbanrushanalysis_->GetTotalScoreOfTripChanceSpeed(true);
    score_rush_eveningspeed_ = urbanrushanalysis_->GetTotalScoreOfTripChanceSpeed(false);
    score_rush_morningratio_ = urbanrushanalysis_->GetTotalScoreOfSpeedDownRatio(true);
    score_rush_eveningratio_ = urbanrushanalysis_->GetTotalScoreOfSpeedDownRatio(false);
}

// Replaces any earlier audit, so the queries by train type answer for the latest one.
void TotalAnalysis::ExecuteSpecialRunAudit() {
    specialrunaudit_ = std::make_unique<SpecialRunAudit>(dgInfoIntfc_, externalFuncLib_);
    specialrunaudit_->StartAnalysis();
}

// Adds up two scores over the trains of each type; GetSpecialTrainFinalScore divides by the number
// of trains later. A type without trains gets 0 written, which also clears a sum from an earlier
// run. The bound on kindnames_ keeps the slots in range if the setting has more types than at
// construction.
void TotalAnalysis::InitializeSpecialRunAuditTotalScores() {
    const int kinds = dgInfoIntfc_.dgSetting().GetTrainTypeCount();
    for (int k = 1; k < kinds && static_cast<std::size_t>(k - 1) < kindnames_.size(); ++k) {
        float ratios = 0.0f;
        float speeds = 0.0f;
        if (auto ids = specialrunaudit_->GetTrainIDs(k)) {
            for (const std::string& id : *ids) {
                ratios += SpecialRunAudit::GetScoreOfStopRatio(specialrunaudit_->GetStopRatio(k, id));
                speeds += SpecialRunAudit::GetScoreOfTrainSpeed(specialrunaudit_->GetTrainSpeed(k, id));
            }
        }
        // Type 3 goes to slot 2, as type 0 has none.
        score_special_stopratios_[static_cast<std::size_t>(k - 1)] = ratios;
        score_special_trainspeeds_[static_cast<std::size_t>(k - 1)] = speeds;
    }
}

int TotalAnalysis::EffectiveThreadCount(int nThreads) { return workthreads::Effective(nThreads); }

// Makes the table on first use. Nothing guards the check, so the first call of a run has to be
// over before other threads may call; RunPartsOnThreads sees to that. Ownership is shared, and the
// table is freed when its last holder lets go.
std::shared_ptr<const TripTrainTable> TotalAnalysis::TrainTable() {
    // Nothing changes the diagram during the run: one table serves the rush bands and the pairs.
    if (!traintable_) traintable_ = std::make_shared<const TripTrainTable>(dgInfoIntfc_, threadcount_, &tempDgInfoIntfc_);
    return traintable_;
}

// Fills row i of pairs_ with the searches from one origin to each other station. No other call
// writes that row during a run, so no lock is needed. The trip search is reused from one
// destination to the next, so its results are copied out before the next StartAnalysis.
void TotalAnalysis::SearchFromOrigin(TripAnalysis& trip, int i) {
    // A cancelled run leaves the origins not yet taken up (the flag is atomic: any thread reads it).
    if (IsCancelled()) return;
    const int n = static_cast<int>(stnnames_.size());
    const std::string& origin = stnnames_[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        trip.StartAnalysis(true, origin, stnnames_[static_cast<std::size_t>(j)], 0, 0, 24, 0);
        // The table is stored row by row: with 4 stations, origin 2 and destination 1 give slot 2
        // * 4 + 1 = 9. Slots with equal indexes are skipped and keep their initial value.
        PairResult& r = pairs_[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
        r.tripcount = trip.GetTripCount();
        trip.GetTripChanceSpeedSummary(r.meanspeed, r.maximumspeed, r.minimumspeed);
        // A later run reuses the slot, so the connections of the earlier one have to go first.
        r.connectiontimes.clear();
        // The connections of the last riding chance with a change of trains.
        for (int k = r.tripcount - 1; k >= 0; --k) {
            const int legs = trip.GetTrainCount(k);
            // Direct rides are passed over on the way back from the last riding chance. Three
            // trains give two connections, l = 0 and 1; if every riding chance is direct the list
            // stays empty.
            if (legs < 2) continue;
            for (int l = 0; l + 1 < legs; ++l) r.connectiontimes.push_back(trip.GetConnectionTime(k, l));
            break;
        }
    }
}

void TotalAnalysis::ExecuteTripChanceSpeedAnalysis(IBusyIndicator* status) {
    const int n = static_cast<int>(stnnames_.size());
    // The origins are independent: each thread searches whole origins with a trip search of its
    // own, which keeps what it learns about the trains between its searches (nothing changes the
    // diagram during the run), and writes only the row of pairs_ of the origin it holds. The
    // diagram, the derived information and the table of the trains' times are only read.
    //
    // The progress texts are written by the calling thread alone, in origin order, as the origins
    // are taken up; on one thread each right before its origin's searches.
    std::vector<std::atomic<bool>> started(static_cast<std::size_t>(n));  // set by the thread taking it
    int reported = 0;  // the calling thread's own
    // Writes the texts up to the first origin not taken up yet: with 0, 1 and 3 started it reports
    // 0 and 1, and 3 waits until 2 has started too.
    auto report = [&] {
        while (reported < n && started[static_cast<std::size_t>(reported)].load(std::memory_order_acquire)) {
            if (status)
                status->DrawString(std::string(kTotalProgressTripChance) + "[" +
                                   stnnames_[static_cast<std::size_t>(reported)] + "]");
            ++reported;
        }
    };
    const std::thread::id caller = std::this_thread::get_id();
    // Fetched before this loop's threads start, because TrainTable is not guarded; the trip
    // searches all get this one pointer.
    const std::shared_ptr<const TripTrainTable> table = TrainTable();
    // The first function makes the trip search that a thread keeps for the origins it takes; the
    // second handles one origin with it.
    workthreads::ForEachWithState(
        threadcount_, n,
        [this, &table] { return TripAnalysis::ForRun(dgInfoIntfc_, tempDgInfoIntfc_, table); },
        [&](TripAnalysis& trip, int i) {
            // Set before the cancel check in SearchFromOrigin, so an origin is reported even if
            // its searches are then skipped.
            started[static_cast<std::size_t>(i)].store(true, std::memory_order_release);
            if (std::this_thread::get_id() == caller) report();
            SearchFromOrigin(trip, i);
        });
    // Origins that other threads took up after the caller's last report are still missing from the
    // progress texts, so this catches up.
    report();
}

// Turns the pair results into sums and counts. Float addition depends on the order of the terms,
// so adding on one thread in a fixed order gives the same totals whatever the thread count. The
// members are cleared first, which keeps a second run from adding to the first.
void TotalAnalysis::InitializeTripChanceSpeedAnalysisTotalScores() {
    score_tripchancespeed_mean_ = 0.0f;
    score_tripchancespeed_maximum_ = 0.0f;
    score_tripchancespeed_minimum_ = 0.0f;
    score_connectiontime_ = 0.0f;
    appropriate_tripchancespeed_count_ = 0;
    appropriate_connectiontimes_count_ = 0;
    const int n = static_cast<int>(stnnames_.size());
    // Station positions once; the score takes the distance between target and origin.
    std::vector<float> positions(stnnames_.size());
    const StationMap stations = dgInfoIntfc_.GetStationsDic();
    for (std::size_t i = 0; i < stnnames_.size(); ++i)
        positions[i] = externalFuncLib_.GetThisStationDistance(stnnames_[i], dgInfoIntfc_.GetLineInfoList(), stations);
    // The scores of each origin's pairs are worked out on the threads, side by side in the
    // order they are summed: for each pair with two riding chances or more its three speed
    // scores, then the scores of its connections. The sums are then taken in pair order on the
    // calling thread, term by term, as one pass would.
    struct RowScores {
        // A pair with two connections adds five terms: mean, maximum and minimum speed, then the
        // two connection scores.
        std::vector<float> terms;
        std::vector<int> connections;  // per pair counted
    };
    std::vector<RowScores> rows(static_cast<std::size_t>(n));
    // Each call writes only its own row, while pairs_ and positions are only read.
    workthreads::ForEach(threadcount_, n, [&](int i) {
        RowScores& row = rows[static_cast<std::size_t>(i)];
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            // Never null here, as both indexes are in range and differ.
            const PairResult& r = *Pair(i, j);
            // Pairs with no riding chance or a single one count neither in the sums nor in the
            // divisor.
            if (r.tripcount < 2) continue;
            // The sign is dropped, so both directions of a pair are scored for the same distance.
            const float d = std::fabs(positions[static_cast<std::size_t>(j)] - positions[static_cast<std::size_t>(i)]);
            row.terms.push_back(TripAnalysis::GetScoreOfTripChanceSpeedForDistance(r.meanspeed, d));
            row.terms.push_back(TripAnalysis::GetScoreOfTripChanceSpeedForDistance(r.maximumspeed, d));
            row.terms.push_back(TripAnalysis::GetScoreOfTripChanceSpeedForDistance(r.minimumspeed, d));
            row.connections.push_back(static_cast<int>(r.connectiontimes.size()));
            for (TimeSpan t : r.connectiontimes) row.terms.push_back(TripAnalysis::GetScoreOfConnectionTime(t));
        }
    });
    // k must advance exactly as the terms were pushed: three speeds, then as many connections as
    // the pair recorded. A term added to the scoring above needs its read at the same place here,
    // or all later sums shift.
    for (const RowScores& row : rows) {
        std::size_t k = 0;
        for (int connections : row.connections) {
            ++appropriate_tripchancespeed_count_;
            score_tripchancespeed_mean_ += row.terms[k++];
            score_tripchancespeed_maximum_ += row.terms[k++];
            score_tripchancespeed_minimum_ += row.terms[k++];
            appropriate_connectiontimes_count_ += connections;
            for (int c = 0; c < connections; ++c) score_connectiontime_ += row.terms[k++];
        }
    }
}

// Builds and runs a complete analysis and hands its ownership to the caller. It changes no member,
// so it can run on a background thread while the other parts are at work.
std::unique_ptr<StopTimeAnalysis> TotalAnalysis::StopTimes() const {
    auto stoptimes = std::make_unique<StopTimeAnalysis>(dgInfoIntfc_, tempDgInfoIntfc_);
    stoptimes->SetThreadCount(threadcount_);
    stoptimes->StartAnalysis(dgInfoIntfc_.ATrnInfo());
    return stoptimes;
}

// The analysis comes as an argument because in the threaded run it is scored before
// stoptimeanalysis_ is set.
void TotalAnalysis::InitializeStopTimeAnalysisTotalScores(const StopTimeAnalysis& stoptimes) {
    for (int kind = 0; kind < kTrainContactTypeCount; ++kind) InitializeStopTimeAnalysisTotalScores(stoptimes, kind);
}

// Adds the scores and the number of stops of one kind over the trains of both directions. Each
// stop counted also adds one score, which makes the quotient in GetStopTimeFinalScore an average
// per stop.
void TotalAnalysis::InitializeStopTimeAnalysisTotalScores(const StopTimeAnalysis& stoptimes, int kind) {
    const bool bisurban = bisurban_;
    const auto type = static_cast<TrainContactType>(kind);
    const auto k = static_cast<std::size_t>(kind);
    for (bool down : {true, false}) {
        for (const auto& t : dgInfoIntfc_.GetTrainInfo().GetTrains(down)) {
            const auto names = stoptimes.GetStationNames(t->ID(), type);
            // nullopt stands for a train without any results, an empty list for one without stops
            // of this kind.
            if (!names || names->empty()) continue;
            stoptimeanalysis_stns_counts_[k] += static_cast<int>(names->size());
            for (const std::string& stn : *names) {
                // Kinds 5 and 6, splitting and merging and the meaningless stops, are judged by
                // the length of the stop; the others by the waits before and after.
                if (kind == 5 || kind == 6) {
                    score_stoptimes_[k] +=
                        StopTimeAnalysis::GetScoreOfStopTime(stoptimes.GetStopTime(t->ID(), stn), bisurban, type);
                } else {
                    const float a = StopTimeAnalysis::GetScoreOfBeforeTimeSpan(
                        stoptimes.GetBeforeTimeSpan(t->ID(), stn), bisurban, type);
                    const float b = StopTimeAnalysis::GetScoreOfAfterTimeSpan(
                        stoptimes.GetAfterTimeSpan(t->ID(), stn), bisurban, type);
                    // Averaged so that the two waits together weigh as much as one stop time
                    // score: waits scored 1.0 and 0.5 add 0.75.
                    score_stoptimes_[k] += (a + b) / 2.0f;
                }
            }
        }
    }
}

// ---- Scores ----

int TotalAnalysis::GetPoints(int weight, float fraction) {
    // The cast cuts towards zero instead of rounding. The float nearest to 0.7 lies just below it,
    // so with a weight of 20 the product is 13.99... and gives 13 points.
    return static_cast<int>(static_cast<double>(weight) * static_cast<double>(fraction));
}

// Averages the three scores of each band and multiplies the bands. Two morning results with sums
// 2, 1 and 1.5 give (1 + 0.5 + 0.75) / 3 = 0.75; an evening factor of 0.8 makes it 0.6. A band
// without results leaves the other as it is, and with none in either the fraction is 0.
float TotalAnalysis::GetUrbanRushFraction(int m, int e, float ms, float msp, float mr, float es, float esp, float er) {
    if (m == 0 && e == 0) return 0.0f;
    float fraction = 1.0f;
    if (m > 0) {
        const double dm = m;
        fraction = static_cast<float>((ms / dm + msp / dm + mr / dm) / 3.0);
    }
    // Multiplied rather than averaged, so a poor evening pulls down a good morning.
    if (e > 0) {
        const double de = e;
        fraction = static_cast<float>(fraction * ((es / de + esp / de + er / de) / 3.0));
    }
    return fraction;
}

// Averages speed and connection scores in one pool, so each connection weighs as much as one of a
// pair's three speed scores.
float TotalAnalysis::GetTripChanceSpeedFraction(float mean, float maximum, float minimum, float connection, int pairs,
                                                int connections) {
    // 10 pairs with 4 connections give 3 * 10 + 4 = 34 terms. Without any pair the divisor is 0
    // and the division has to be avoided.
    const int divisor = 3 * pairs + connections;
    if (divisor == 0) return 0.0f;
    return static_cast<float>((static_cast<double>(mean) + maximum + minimum + connection) / divisor);
}

// With express trains the rush counts 20 points and leaves the other 20 to them; without them it
// counts the full 40. If the analysis for the kind of line has not run, the fraction stays 0.
int TotalAnalysis::GetRushFinalScore(bool bspecialtrain) const {
    const int weight = bspecialtrain ? 20 : 40;
    float fraction = 0.0f;
    if (bisurban_) {
        if (urbanrushanalysis_)
            fraction = GetUrbanRushFraction(urbanrushanalysis_->GetAppropriateResultCount(true),
                                            urbanrushanalysis_->GetAppropriateResultCount(false),
                                            score_rush_morningspan_, score_rush_morningspeed_, score_rush_morningratio_,
                                            score_rush_eveningspan_, score_rush_eveningspeed_, score_rush_eveningratio_);
    } else if (ruralrushanalysis_) {
        fraction = ruralrushanalysis_->GetFinalScore();
    }
    return GetPoints(weight, fraction);
}

// Averages per train within a type and then over the types that have trains, so a type with many
// trains weighs no more than one with few. Ratio and speed sums of 3 and 1 over 4 trains give
// (0.75 + 0.25) / 2 = 0.5. Only the size of the list is used; its pointers are not followed.
int TotalAnalysis::GetSpecialTrainFinalScore(const std::vector<TrainTypeSetting*>& trntypesettings) const {
    float total = 0.0f;
    int counted = 0;
    for (int k = 1; k < static_cast<int>(trntypesettings.size()); ++k) {
        const int c = GetSpecialTrainCount(k);
        if (c <= 0) continue;
        const auto at = static_cast<std::size_t>(k - 1);
        const float ratios = at < score_special_stopratios_.size() ? score_special_stopratios_[at] : 0.0f;
        const float speeds = at < score_special_trainspeeds_.size() ? score_special_trainspeeds_[at] : 0.0f;
        total += static_cast<float>((ratios / static_cast<double>(c) + speeds / static_cast<double>(c)) / 2.0);
        ++counted;
    }
    const float fraction = counted == 0 ? 0.0f : static_cast<float>(total / static_cast<double>(counted));
    return GetPoints(20, fraction);
}

// Combines the sums with the counts taken in the same pass; both have to come from the same run.
int TotalAnalysis::GetTripChanceSpeedFinalScore() const {
    return GetPoints(40, GetTripChanceSpeedFraction(score_tripchancespeed_mean_, score_tripchancespeed_maximum_,
                                                    score_tripchancespeed_minimum_, score_connectiontime_,
                                                    appropriate_tripchancespeed_count_,
                                                    appropriate_connectiontimes_count_));
}

// Pools the stops of all kinds before dividing, so a kind weighs by its number of stops. Without
// any stop the fraction is 0, which also keeps the division from a zero count.
int TotalAnalysis::GetStopTimeFinalScore() const {
    float sum = 0.0f;
    int count = 0;
    for (int k = 0; k < kTrainContactTypeCount; ++k) {
        sum += score_stoptimes_[static_cast<std::size_t>(k)];
        count += stoptimeanalysis_stns_counts_[static_cast<std::size_t>(k)];
    }
    const float fraction = count == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(count));
    return GetPoints(20, fraction);
}

int TotalAnalysis::GetFinalScore(const std::vector<TrainTypeSetting*>& trntypesettings) const {
    if (score_traincrossing_ == 0.0f) return 0;
    // One test decides both the weight of the rush and whether the express trains count, which
    // keeps the total weight at 100. The audit is null if the run ended before it.
    const bool bspecial = specialrunaudit_ && specialrunaudit_->GetTotalResultCount() != 0;
    const int rush = GetRushFinalScore(bspecial);
    const int special = bspecial ? GetSpecialTrainFinalScore(trntypesettings) : 0;
    return rush + special + GetTripChanceSpeedFinalScore() + GetStopTimeFinalScore();
}

// ---- Queries ----

int TotalAnalysis::GetTrainCrossingResultCount() const {
    return traincrossinganalysis_->GetTooNearResultCount() + traincrossinganalysis_->GetIncorrectSidingResultCount() +
           traincrossinganalysis_->GetIncorrectExchangeResultCount();
}

// -1 tells a missing urban analysis from one that found nothing.
int TotalAnalysis::GetAppropriateResultCount(bool bmorning) const {
    return urbanrushanalysis_ ? urbanrushanalysis_->GetAppropriateResultCount(bmorning) : -1;
}

std::optional<std::vector<std::string>> TotalAnalysis::GetHighSchoolStationNames() const {
    if (!ruralrushanalysis_) return std::nullopt;
    return ruralrushanalysis_->GetHighSchoolStationNames();
}

// -1 means that no rural analysis has been made, unlike 0 for no trains.
int TotalAnalysis::GetMorningResultCount(bool bisdown, const std::string& name) const {
    return ruralrushanalysis_ ? ruralrushanalysis_->GetMorningResultCount(bisdown, name) : -1;
}

int TotalAnalysis::GetEveningResultCount(bool bisdown, const std::string& name) const {
    return ruralrushanalysis_ ? ruralrushanalysis_->GetEveningResultCount(bisdown, name) : -1;
}

// Negative counts become 0, so that callers can treat the result as a plain number of trains.
int TotalAnalysis::GetSpecialTrainCount(int nType) const {
    if (!specialrunaudit_) return 0;
    return std::max(0, specialrunaudit_->GetTrainIDCount(nType));
}

// Returns the position in kindnames_, which is the train type minus 1, or -1 for an unknown name.
// If two types share a name, the first one answers.
int TotalAnalysis::KindIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < kindnames_.size(); ++i)
        if (kindnames_[i] == name) return static_cast<int>(i);
    return -1;
}

// Returns the sum over the trains of the kind, not an average; -1 marks an unknown name.
float TotalAnalysis::GetScoreOfSpecialTrainStopRatio(const std::string& name) const {
    const int i = KindIndexOf(name);
    return i < 0 ? -1.0f : score_special_stopratios_[static_cast<std::size_t>(i)];
}

float TotalAnalysis::GetScoreOfSpecialTrainSpeed(const std::string& name) const {
    const int i = KindIndexOf(name);
    return i < 0 ? -1.0f : score_special_trainspeeds_[static_cast<std::size_t>(i)];
}

// Takes the train type itself, counted from 1, and returns the same sum as the query by name. Type
// 0 and types beyond the stored ones give -1.
float TotalAnalysis::GetSpecialTrainStopRatioSum(int nType) const {
    if (nType < 1 || nType > static_cast<int>(score_special_stopratios_.size())) return -1.0f;
    return score_special_stopratios_[static_cast<std::size_t>(nType - 1)];
}

float TotalAnalysis::GetSpecialTrainSpeedSum(int nType) const {
    if (nType < 1 || nType > static_cast<int>(score_special_trainspeeds_.size())) return -1.0f;
    return score_special_trainspeeds_[static_cast<std::size_t>(nType - 1)];
}

int TotalAnalysis::GetStopTimeStationIDCount(int kind) const {
    if (kind < 0 || kind >= kTrainContactTypeCount) return 0;
    return stoptimeanalysis_stns_counts_[static_cast<std::size_t>(kind)];
}

float TotalAnalysis::GetScoreOfStopTime(int kind) const {
    if (kind < 0 || kind >= kTrainContactTypeCount) return 0.0f;
    return score_stoptimes_[static_cast<std::size_t>(kind)];
}

// The single place where pair indexes are checked. A station paired with itself gives nullptr just
// like an index out of range, and the queries below turn that into zero or an empty list.
const TotalAnalysis::PairResult* TotalAnalysis::Pair(int i, int j) const {
    const int n = static_cast<int>(stnnames_.size());
    if (i < 0 || j < 0 || i >= n || j >= n || i == j) return nullptr;
    return &pairs_[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
}

int TotalAnalysis::GetTripCount(int i, int j) const {
    const auto* p = Pair(i, j);
    return p ? p->tripcount : 0;
}

float TotalAnalysis::GetMeanTripChanceSpeed(int i, int j) const {
    const auto* p = Pair(i, j);
    return p ? p->meanspeed : 0.0f;
}

float TotalAnalysis::GetMaximumTripChanceSpeed(int i, int j) const {
    const auto* p = Pair(i, j);
    return p ? p->maximumspeed : 0.0f;
}

float TotalAnalysis::GetMinimumTripChanceSpeed(int i, int j) const {
    const auto* p = Pair(i, j);
    return p ? p->minimumspeed : 0.0f;
}

std::vector<TimeSpan> TotalAnalysis::GetConnectionTimes(int i, int j) const {
    const auto* p = Pair(i, j);
    return p ? p->connectiontimes : std::vector<TimeSpan>{};
}

// The order matters: "3-7" and "7-3" are the two directions of a pair.
std::string TotalAnalysis::GetPairKey(int i, int j) { return std::to_string(i) + "-" + std::to_string(j); }

// Returns 1 for a station that starts a line, 2 for one that ends a line and 0 otherwise. The
// lines are tried in list order and the first match decides, the start before the end.
int TotalAnalysis::GetStationEndClass(const std::string& name) const {
    for (const auto& line : dgInfoIntfc_.GetLineInfoList()) {
        if (!line) continue;
        const auto& names = line->GetStationInfo().GetStationNames();
        const bool bMain = line->IsMainLine();
        // Both names stay empty for the main line, so its own first and last stations are taken as
        // its ends. On a main line A, B, C this makes A 1, C 2 and B 0.
        const std::string start = bMain ? std::string() : line->StartStnName();
        const std::string end = bMain ? std::string() : line->EndStnName();
        if (start.empty() && !names.empty() && names.front() == name) return 1;
        if (end.empty() && !names.empty() && names.back() == name) return 2;
        // Another line may name a station at either end; that name then takes the place of the
        // line's own first or last station.
        if (!start.empty() && start == name) return 1;
        if (!end.empty() && end == name) return 2;
    }
    return 0;
}

// Tells whether the station has trains for both school times in the directions that matter there.
// Without a rural analysis the counts are -1, which passes the tests for non-zero.
bool TotalAnalysis::ContainsHighSchoolTrains(const std::string& name) const {
    const int md = GetMorningResultCount(true, name);
    const int mu = GetMorningResultCount(false, name);
    const int ed = GetEveningResultCount(true, name);
    const int eu = GetEveningResultCount(false, name);
    switch (GetStationEndClass(name)) {
        // At either end of a line a single direction is asked for in the morning and the opposite
        // one in the evening; stations between need all four.
        case 1: return mu != 0 && ed != 0;
        case 2: return md != 0 && eu != 0;
        default: return md != 0 && mu != 0 && ed != 0 && eu != 0;
    }
}

// Looks at the stored connections of every pair, including those with a single riding chance,
// which the score sums leave out.
bool TotalAnalysis::ContainsZeroScoreConnectionTime() const {
    for (const PairResult& p : pairs_)
        for (TimeSpan t : p.connectiontimes)
            if (TripAnalysis::GetScoreOfConnectionTime(t) == 0.0f) return true;
    return false;
}

// False as long as no stop time analysis is stored; either kind of exchange is enough.
bool TotalAnalysis::ContainsLongAfterExchangeTime() const {
    return stoptimeanalysis_ &&
           (stoptimeanalysis_->ContainsLongAfterExchangeTime(bisurban_, TrainContactType::SingleExchangeType) ||
            stoptimeanalysis_->ContainsLongAfterExchangeTime(bisurban_, TrainContactType::DoubleExchangeType));
}

// One long wait before a siding of any of the three depths is enough, judged by the limits for the
// urban or rural setting of the last run.
bool TotalAnalysis::ContainsLongBeforeSidingTime() const {
    return stoptimeanalysis_ &&
           (stoptimeanalysis_->ContainsLongBeforeSidingTime(bisurban_, TrainContactType::SingleSidingType) ||
            stoptimeanalysis_->ContainsLongBeforeSidingTime(bisurban_, TrainContactType::DoubleSidingType) ||
            stoptimeanalysis_->ContainsLongBeforeSidingTime(bisurban_, TrainContactType::TripleSidingType));
}

// Also false before a stop time result is stored, so false alone does not prove that the stops
// were examined.
bool TotalAnalysis::ContainsIncorrectSplitMergeStop() const {
    return stoptimeanalysis_ && stoptimeanalysis_->ContainsIncorrectSplitMergeStop(bisurban_);
}

}  // namespace velmarik
