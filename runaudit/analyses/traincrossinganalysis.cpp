/*
 * Looks for pairs of trains whose timetables conflict, line by line, and collects three kinds of
 * findings. Trains of the same direction are checked for too small gaps at stations and for wrong
 * sidings on double track, trains of opposite directions for wrong exchanges on single track. The
 * whole timetable, a selection of trains or one train against the others can be analysed. Each
 * entry point builds a scan per line, which looks up track kinds and train times once, and then
 * hands pairs to the same three checks. Findings are appended to the result vectors, and the final
 * score depends only on whether these are empty.
 */
#include "runaudit/analyses/traincrossinganalysis.h"

#include <algorithm>
#include <unordered_map>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/operations/automatictraininfo.h"
#include "utilkit/workthreads.h"
#include "tempchartcore/sidinginfomanagement.h"
#include "tempchartcore/stationtimecache.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {

namespace {
std::vector<TrainRunSpan> RunSpans(int threads, const TrainList& trains);
}  // namespace

// One line of a run: its framed station list, the track kind of every stretch, and per train
// the times at every station and the indexes the checks need, each looked up once.
struct TrainCrossingAnalysis::LineTrainData {
    const TrainItem* train = nullptr;
    // Points into the cache of the scan that filled it, so this data must not be used after the
    // scan is gone.
    const StationTimeCache::Row* row = nullptr;
    // Both stay -1 for a train without an entry on the line. An up train running from index 8 to 3
    // has low 3 and high 8, but firstStop 8 and lastStop 3.
    int low = -1, high = -1;            // lowest and highest index with an entry
    int firstStop = -1, lastStop = -1;  // in travel order
    // On a branch line: the train calls at one of the branch's own stations. A train with entries
    // only at the junctions never runs on the branch, and its times interpolated along it are no
    // run at all.
    bool bRunsOnLine = true;
    // Tells an empty otherLine that was looked up from one not yet looked up.
    bool otherLineKnown = false;
    // Checked on this line at all.
    bool IsChecked() const { return low != -1 && bRunsOnLine; }
    // Indexes from GetToOtherStationIDs, alternating between where the train leaves this line and
    // where it comes back, beginning with a leave. The last leave may have no partner.
    std::vector<int> otherLine;
};

// Holds what the checks read about one line. Train data is keyed by the address of the train, so
// trains must stay in place while the scan lives. The pointers and references handed out stay
// valid when more trains are added, because an unordered_map does not move its elements on a
// rehash.
class TrainCrossingAnalysis::LineScan {
public:
    using TrainData = LineTrainData;

    // own: the line's own stations (without the junctions framing a branch's list).
    LineScan(const ChartCoreInterface& core, int nLineID, const StationNames& names, const StationMap& stations,
             const StationNames& own)
        : lineID_(nLineID), names_(names), own_(own), cache_(core, names, stations) {
        const AutomaticTrainInfo& atrn = core.ATrnInfo();
        const int n = static_cast<int>(names.size());
        doubleTrack_.resize(static_cast<std::size_t>(std::max(n, 0)));
        singleTrack_.resize(static_cast<std::size_t>(std::max(n, 0)));
        // One entry more than there are stations: entry k counts the single-track stretches before
        // index k. Flags 1, 0, 1 give 0, 1, 1, 2.
        singleBefore_.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
        for (int s = 0; s < n; ++s) {
            doubleTrack_[s] = atrn.IsDoubleTrack(s, s + 1, names);
            singleTrack_[s] = atrn.IsSingleTrack(s, s + 1, names);
            singleBefore_[static_cast<std::size_t>(s) + 1] = singleBefore_[static_cast<std::size_t>(s)] + (singleTrack_[s] ? 1 : 0);
            // A name that occurs twice keeps its first index and has its second one moved on:
            // positions 2 and 7 end as the pair (2, 7).
            auto [it, added] = indexesOf_.try_emplace(names[s], s, s);
            if (!added) it->second.second = s;
        }
    }

    const StationNames& Names() const { return names_; }
    // An index outside the list counts as not double, so callers need no range check of their own.
    bool IsDouble(int s) const { return s >= 0 && s < static_cast<int>(doubleTrack_.size()) && doubleTrack_[s]; }
    bool IsSingle(int s) const { return s >= 0 && s < static_cast<int>(singleTrack_.size()) && singleTrack_[s]; }
    // Is any of the stretches start .. end - 1 single track?
    bool AnySingle(int start, int end) const {
        const int n = static_cast<int>(singleTrack_.size());
        // Clamping lets callers pass the station count as end. An empty or reversed range then
        // gives false, and otherwise two reads answer for a range of any length.
        start = std::clamp(start, 0, n);
        end = std::clamp(end, 0, n);
        return start < end && singleBefore_[static_cast<std::size_t>(end)] > singleBefore_[static_cast<std::size_t>(start)];
    }

    TrainData& Of(const TrainItem& train) {
        // The entry is filled only on the first request. This does not look up otherLine, which
        // only the Prepare overloads do.
        auto [it, added] = data_.try_emplace(&train);
        TrainData& d = it->second;
        if (added) Fill(d, train, cache_.Of(train));
        return d;
    }

    // The data of every train of a list, in list order (those of the lists Prepare was given
    // kept from then).
    std::vector<TrainData*> List(const TrainList& trains) {
        // Matched by the address of the list, with the size as a check that it has not grown or
        // shrunk since. Another list falls through to single lookups, whose data may lack
        // otherLine.
        for (const Listed& l : listed_)
            if (l.trains == &trains && l.data.size() == trains.size()) return l.data;
        std::vector<TrainData*> list;
        list.reserve(trains.size());
        for (const auto& t : trains) list.push_back(&Of(*t));
        return list;
    }

    // Works out everything the checks read of the trains of both lists, the trains shared among
    // the threads (each fills only its trains' rows and data): afterwards the checks change
    // nothing in the scan.
    void Prepare(int threads, const TrainList& down, const TrainList& up) {
        std::vector<const TrainItem*> trains;
        trains.reserve(down.size() + up.size());
        for (const TrainList* list : {&down, &up})
            for (const auto& t : *list) trains.push_back(t.get());
        // Rows are added by one thread before the workers start, so that each worker only writes
        // to a row that already exists.
        const std::vector<StationTimeCache::Row*> rows = cache_.AddRows(trains);
        workthreads::ForEach(threads, static_cast<int>(rows.size()),
                                 [&](int k) { cache_.FillRow(*rows[static_cast<std::size_t>(k)]); });
        std::vector<TrainData*> fresh;
        data_.reserve(data_.size() + trains.size());
        for (const TrainItem* t : trains) {
            // Inserting into the map cannot be shared among threads, so all entries are made here.
            // Only new ones go to the workers, which keeps a train listed twice from being filled
            // by two threads at once.
            auto [it, added] = data_.try_emplace(t);
            if (added) fresh.push_back(&it->second);
            // The workers below read the train through this pointer, so it must be set before they
            // start.
            it->second.train = t;
        }
        workthreads::ForEach(threads, static_cast<int>(fresh.size()), [&](int k) {
            TrainData& d = *fresh[static_cast<std::size_t>(k)];
            // The row is dereferenced without a test, which relies on AddRows having been called
            // for the same trains above.
            Fill(d, *d.train, *cache_.Find(*d.train));
            d.otherLine = GetToOtherStationIDs(lineID_, *d.train, names_);
            d.otherLineKnown = true;
        });
        for (const TrainList* list : {&down, &up}) {
            Listed l{list, {}};
            l.data.reserve(list->size());
            // Stored in the order of the list, so that index k in the data and index k in the list
            // mean the same train.
            for (const auto& t : *list) l.data.push_back(&data_.find(t.get())->second);
            listed_.push_back(std::move(l));
        }
    }
    // The variant for single trains, which does the lookups on demand. It changes the scan and so
    // must not be called from several threads at once.
    TrainData& Prepare(const TrainItem& train) {
        TrainData& d = Of(train);
        if (!d.otherLineKnown) {
            d.otherLine = GetToOtherStationIDs(lineID_, *d.train, names_);
            d.otherLineKnown = true;
        }
        return d;
    }

    const std::vector<int>& OtherLine(const TrainData& d) const { return d.otherLine; }

    // The common section of two trains; false when the pair is skipped on this line.
    static bool CommonSection(const TrainData& a, const TrainData& b, int& start, int& end) {
        if (!a.bRunsOnLine || !b.bRunsOnLine) return false;
        // Ranges 2..5 and 5..9 share only station 5 and are refused. Ranges 2..4 and 6..9 give
        // start 6 and end 4 and return true, but the loops of the checks then make no step. A
        // train without entries brings a high of -1, which ends up in end and refuses the pair.
        start = std::max(a.low, b.low);
        end = std::min(a.high, b.high);
        return start != -1 && end != -1 && start != end;
    }

private:
    void Fill(TrainData& d, const TrainItem& train, const StationTimeCache::Row& row) const {
        d.train = &train;
        d.row = &row;
        // The lowest and highest index with an entry: over the train's entries when it has fewer
        // of them than the list has stations (a train of another line has none of them).
        const TimetableMap& tt = train.GetTimetables();
        // Walking the shorter side saves work: a train with 5 entries on a list of 40 stations
        // needs 5 hash lookups.
        if (tt.size() < names_.size()) {
            int lo = -1, hi = -1;
            for (const auto& [name, entry] : tt) {
                auto it = indexesOf_.find(name);
                if (it == indexesOf_.end()) continue;
                // For a name that is listed twice, the lowest index counts towards lo and the
                // highest towards hi, which widens the range as far as possible.
                if (lo < 0 || it->second.first < lo) lo = it->second.first;
                if (it->second.second > hi) hi = it->second.second;
            }
            d.firstStop = train.IsDown() ? lo : hi;
            d.lastStop = train.IsDown() ? hi : lo;
        } else {
            d.firstStop = train.GetFirstStopID(&names_);
            d.lastStop = train.GetLastStopID(&names_);
        }
        // Down trains run towards higher indexes and up trains towards lower ones, so first and
        // last swap their roles here.
        d.low = train.IsDown() ? d.firstStop : d.lastStop;
        d.high = train.IsDown() ? d.lastStop : d.firstStop;
        if (lineID_ != 0)
            d.bRunsOnLine = std::any_of(own_.begin(), own_.end(),
                                        [&](const std::string& n) { return train.GetTimetableItem(n) != nullptr; });
    }

    int lineID_;
    // This and own_ are references, so both lists must outlive the scan.
    const StationNames& names_;
    const StationNames& own_;
    StationTimeCache cache_;
    std::vector<bool> doubleTrack_;
    std::vector<bool> singleTrack_;
    std::vector<int> singleBefore_;  // the single-track stretches before each index
    // The first and last index of every name of the list.
    std::unordered_map<std::string, std::pair<int, int>> indexesOf_;
    std::unordered_map<const TrainItem*, TrainData> data_;
    struct Listed {
        // Used only to recognise the list by its address.
        const TrainList* trains;
        std::vector<TrainData*> data;
    };
    std::vector<Listed> listed_;
};

TrainCrossingAnalysis::TrainCrossingAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc)
    : dgInfoIntfc_(dgInfoIntfc),
      tempDgInfoIntfc_(tempDgInfoIntfc),
      trainsdown_(dgInfoIntfc.GetTrainInfo().GetTrains(true)),
      trainsup_(dgInfoIntfc.GetTrainInfo().GetTrains(false)) {}

TrainCrossingAnalysis::~TrainCrossingAnalysis() = default;

// Appends to the findings already held and returns true even if lines were skipped or conflicts
// were found. A line without station names, station map or line info is passed over.
bool TrainCrossingAnalysis::StartAnalysis(bool bisurban, IBusyIndicator* formStatusOutput) {
    // The trains' runs do not depend on the line.
    spans_[0] = RunSpans(threadcount_, trainsdown_);
    spans_[1] = RunSpans(threadcount_, trainsup_);
    for (int l = 0; l < dgInfoIntfc_.GetLineCount(); ++l) {
        const StationNames* names = dgInfoIntfc_.GetStationNamesForThisLineID(l);
        const StationMap* stations = dgInfoIntfc_.GetStationsDicForThisLineID(l);
        const LineInfo* line = dgInfoIntfc_.GetLineInfo(l);
        if (!names || !stations || !line) continue;
        LineScan scan(dgInfoIntfc_, l, *names, *stations, line->GetStationInfo().GetStationNames());
        // Has to finish before the audits start: their worker threads share the scan without locks
        // and may only read it.
        scan.Prepare(threadcount_, trainsdown_, trainsup_);
        StartTooNearAndIncorrectSidingRunAudits(scan, bisurban, formStatusOutput);
        if (formStatusOutput) formStatusOutput->DrawString(kCrossingProgressExchange);
        StartIncorrectExchangeRunAudit(scan);
    }
    return true;
}

namespace {

std::vector<TrainRunSpan> RunSpans(int threads, const TrainList& trains) {
    // Sized beforehand so that each thread writes its own element, and span k belongs to train k.
    std::vector<TrainRunSpan> spans(trains.size());
    workthreads::ForEach(threads, static_cast<int>(trains.size()), [&](int k) {
        spans[static_cast<std::size_t>(k)] = GetTrainRunSpan(*trains[static_cast<std::size_t>(k)]);
    });
    return spans;
}

// One byte per train, in the order of the data, so the pair loops can pass over a train without
// following its pointer.
template <class Data>
std::vector<char> CheckedOf(const std::vector<Data*>& data) {
    std::vector<char> checked(data.size());
    for (std::size_t k = 0; k < data.size(); ++k) checked[k] = data[k]->IsChecked() ? 1 : 0;
    return checked;
}

// A train's departure into and arrival out of the stretch from station s to s + 1, in its own
// direction of travel; false when either time is missing.
bool StretchTimes(const StationTimeCache::Row& row, bool down, int s, DateTime& departure, DateTime& arrival) {
    // For stretch 4, a down train departs from 4 and arrives at 5, while an up train departs from
    // 5 and arrives at 4.
    departure = StationTimeCache::Departure(row, down ? s : s + 1);
    arrival = StationTimeCache::Arrival(row, down ? s + 1 : s);
    return !departure.IsEmpty() && !arrival.IsEmpty();
}

}  // namespace

// Same-direction pairs (i, j), i < j, in list order whose runs overlap; pairs with a train that
// has no entry on the line are passed over at once, as the checks would skip them. Every pair is
// given to both checks; the rows of the first train are shared among the threads, and the
// findings of each check are joined in row order, as two passes of their own would list them.
template <class Scan, class T, class U, class Check>
void CollectSameDirectionPairs(int threads, Scan& scan, const TrainList& trains, const std::vector<TrainRunSpan>& spans,
                               std::vector<T>& results, std::vector<U>& otherResults, Check check) {
    const auto data = scan.List(trains);
    // Which trains are checked at all, side by side: the pair loop reads it for every pair.
    const std::vector<char> checked = CheckedOf(data);
    // Handles one first train with all later ones, so no pair comes up twice: four trains give
    // rows of 3, 2, 1 and 0 pairs.
    auto row = [&](std::size_t i, std::vector<T>& out, std::vector<U>& otherOut) {
        if (!checked[i]) return;
        for (std::size_t j = i + 1; j < trains.size(); ++j)
            if (checked[j] && IsPossibleToCross(spans[i], spans[j])) check(*data[i], *data[j], out, otherOut);
    };
    const int n = static_cast<int>(trains.size());
    // With one thread or fewer than two trains the rows write straight into the results, in the
    // same order the joined lists would have.
    if (workthreads::Effective(threads) == 1 || n < 2) {
        for (std::size_t i = 0; i < trains.size(); ++i) row(i, results, otherResults);
        return;
    }
    // A separate list per row means that the threads need no lock, and the order of the findings
    // does not depend on which row finishes first.
    std::vector<std::vector<T>> lists(trains.size());
    std::vector<std::vector<U>> otherLists(trains.size());
    workthreads::ForEach(threads, n, [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        row(k, lists[k], otherLists[k]);
    });
    workthreads::JoinInOrder(lists, results);
    workthreads::JoinInOrder(otherLists, otherResults);
}

void TrainCrossingAnalysis::StartTooNearAndIncorrectSidingRunAudits(LineScan& scan, bool bisurban,
                                                                    IBusyIndicator* formStatusOutput) {
    if (formStatusOutput) formStatusOutput->DrawString(kCrossingProgressTooNear);
    // The siding findings of the down trains come after the too-near findings of both lists, as
    // in a pass of their own: they are held until then.
    std::vector<std::vector<IncorrectSidingRunAuditInfo>> siding(2);
    // Down trains first, then up trains. The near findings go straight to the results, so they
    // already have that order.
    for (int k = 0; k < 2; ++k) {
        const TrainList& trains = k == 0 ? trainsdown_ : trainsup_;
        CollectSameDirectionPairs(threadcount_, scan, trains, Spans(trains), toonearresults_,
                                  siding[static_cast<std::size_t>(k)],
                                  [&](const LineTrainData& t1, const LineTrainData& t2, auto& near, auto& sidings) {
                                      ExecuteTooNearAnalysisForTheseTrains(scan, t1, t2, bisurban, near);
                                      ExecuteIncorrectSidingAnalysisForTheseTrains(scan, t1, t2, sidings);
                                  });
    }
    // Both checks have run for all pairs by now; only the joining of the siding findings is left.
    if (formStatusOutput) formStatusOutput->DrawString(kCrossingProgressSiding);
    workthreads::JoinInOrder(siding, sidingresults_);
}

void TrainCrossingAnalysis::StartIncorrectExchangeRunAudit(LineScan& scan) {
    // Trains of both directions only meet wrongly on single track.
    if (!scan.AnySingle(0, static_cast<int>(scan.Names().size()))) return;
    const std::vector<TrainRunSpan>& down = Spans(trainsdown_);
    const std::vector<TrainRunSpan>& up = Spans(trainsup_);
    const auto downData = scan.List(trainsdown_);
    const auto upData = scan.List(trainsup_);
    const std::vector<char> upChecked = CheckedOf(upData);
    // Each down train is one row and is compared with all up trains, so every pair comes up once,
    // with the down train first.
    workthreads::CollectInOrder(
        threadcount_, static_cast<int>(trainsdown_.size()), exchangeresults_,
        [&](int row, std::vector<IncorrectExchangeRunAuditInfo>& out) {
            const auto i = static_cast<std::size_t>(row);
            if (!downData[i]->IsChecked()) return;
            for (std::size_t j = 0; j < trainsup_.size(); ++j)
                if (upChecked[j] && IsPossibleToCross(down[i], up[j]))
                    ExecuteIncorrectExchangeAnalysisForTheseTrains(scan, *downData[i], *upData[j], out);
        });
}

// Returns false without touching the results when there is no list or fewer than two entries.
// Otherwise each pair is checked on every usable line, and the findings come out grouped by pair,
// then by line.
bool TrainCrossingAnalysis::StartAnalysisForSelectedTrains(bool bisurban,
                                                           const std::vector<TrainItem*>* selectedTrains) {
    if (!selectedTrains || selectedTrains->size() < 2) return false;
    const std::vector<TrainItem*>& sel = *selectedTrains;
    // Built once and kept for all pairs, so a train that is part of several pairs is looked up
    // once per line.
    std::vector<std::unique_ptr<LineScan>> scans;
    for (int l = 0; l < dgInfoIntfc_.GetLineCount(); ++l) {
        const StationNames* names = dgInfoIntfc_.GetStationNamesForThisLineID(l);
        const StationMap* stations = dgInfoIntfc_.GetStationsDicForThisLineID(l);
        const LineInfo* line = dgInfoIntfc_.GetLineInfo(l);
        // A line lacking data still gets a null entry, which the pair loop below skips.
        scans.push_back(names && stations && line ? std::make_unique<LineScan>(dgInfoIntfc_, l, *names, *stations,
                                                                               line->GetStationInfo().GetStationNames())
                                                  : nullptr);
    }
    for (std::size_t i = 0; i < sel.size(); ++i) {
        for (std::size_t j = i + 1; j < sel.size(); ++j) {
            if (!sel[i] || !sel[j]) continue;
            for (auto& scan : scans) {
                if (!scan) continue;
                const LineTrainData& t1 = scan->Prepare(*sel[i]);
                // Adding the second train leaves t1 valid, since map elements keep their address.
                // Pairs are not filtered by run span here; CommonSection in each check turns down
                // trains that do not share a section.
                const LineTrainData& t2 = scan->Prepare(*sel[j]);
                if (sel[i]->IsDown() == sel[j]->IsDown()) {
                    ExecuteTooNearAnalysisForTheseTrains(*scan, t1, t2, bisurban, toonearresults_);
                    ExecuteIncorrectSidingAnalysisForTheseTrains(*scan, t1, t2, sidingresults_);
                } else {
                    ExecuteIncorrectExchangeAnalysisForTheseTrains(*scan, t1, t2, exchangeresults_);
                }
            }
        }
    }
    return true;
}

// Checks one train against both lists. Trains are prepared one by one as needed, because most of
// the work of a full Prepare would be wasted on trains that never come near this one.
void TrainCrossingAnalysis::StartAnalysisForThisTrain(bool bisurban, const TrainItem& item) {
    const TrainRunSpan span = GetTrainRunSpan(item);
    for (int l = 0; l < dgInfoIntfc_.GetLineCount(); ++l) {
        const StationNames* names = dgInfoIntfc_.GetStationNamesForThisLineID(l);
        const StationMap* stations = dgInfoIntfc_.GetStationsDicForThisLineID(l);
        const LineInfo* line = dgInfoIntfc_.GetLineInfo(l);
        if (!names || !stations || !line) continue;
        LineScan scan(dgInfoIntfc_, l, *names, *stations, line->GetStationInfo().GetStationNames());
        const LineTrainData& t1 = scan.Prepare(item);
        if (!t1.IsChecked()) continue;
        for (const TrainList* trains : {&trainsdown_, &trainsup_}) {
            for (const auto& other : *trains) {
                // The ID is compared as well as the address, so item may be a separate copy of a
                // listed train without being checked against its listed self.
                if (!other || other.get() == &item || other->ID() == item.ID()) continue;
                // The span test comes before Prepare, so trains that cannot meet this one cost no
                // lookup of their times.
                if (!IsPossibleToCross(span, GetTrainRunSpan(*other))) continue;
                const LineTrainData& t2 = scan.Prepare(*other);
                if (!t2.IsChecked()) continue;
                if (other->IsDown() == item.IsDown()) {
                    ExecuteTooNearAnalysisForTheseTrains(scan, t1, t2, bisurban, toonearresults_);
                    ExecuteIncorrectSidingAnalysisForTheseTrains(scan, t1, t2, sidingresults_);
                } else {
                    ExecuteIncorrectExchangeAnalysisForTheseTrains(scan, t1, t2, exchangeresults_);
                }
            }
        }
    }
}

void TrainCrossingAnalysis::ExecuteTooNearAnalysisForTheseTrains(const LineScan& scan, const LineTrainData& t1,
                                                                 const LineTrainData& t2, bool bisurban,
                                                                 std::vector<TooNearRunAuditInfo>& out) const {
    const TrainItem& item1 = *t1.train;
    const TrainItem& item2 = *t2.train;
    int start, end;
    if (!LineScan::CommonSection(t1, t2, start, end)) return;
    // Includes the end station, unlike the other two checks, because this one looks at stations
    // and not at the stretches between them.
    for (int s = start; s <= end; ++s) {
        if (!scan.IsDouble(s)) continue;
        // The arrival at a train's first stop and the departure from its last are treated as
        // missing. Together with the test for empty times, this limits the check to stations where
        // both trains arrive and depart within their runs.
        const DateTime a1 = s == t1.firstStop ? DateTime() : StationTimeCache::Arrival(*t1.row, s);
        const DateTime d1 = s == t1.lastStop ? DateTime() : StationTimeCache::Departure(*t1.row, s);
        const DateTime a2 = s == t2.firstStop ? DateTime() : StationTimeCache::Arrival(*t2.row, s);
        const DateTime d2 = s == t2.lastStop ? DateTime() : StationTimeCache::Departure(*t2.row, s);
        if (a1.IsEmpty() || d1.IsEmpty() || a2.IsEmpty() || d2.IsEmpty()) continue;
        TimeSpan gapDpt, gapArr;
        // The gaps are measured from the earlier train to the later one. With arrivals at 8:00 and
        // 8:02 and departures at 8:01 and 8:04, the arrival gap is 2 minutes and the departure gap
        // 3.
        if (funcLibIntfc_.CompareTimes(a1, a2, true) && funcLibIntfc_.CompareTimes(d1, d2, true)) {
            gapDpt = funcLibIntfc_.SubtractTimes(d2, d1);
            gapArr = funcLibIntfc_.SubtractTimes(a2, a1);
        } else if (funcLibIntfc_.CompareTimes(a2, a1, true) && funcLibIntfc_.CompareTimes(d2, d1, true)) {
            gapDpt = funcLibIntfc_.SubtractTimes(d1, d2);
            gapArr = funcLibIntfc_.SubtractTimes(a1, a2);
        } else {
            continue;  // the trains change order here
        }
        // One small gap is enough, and two at the same station still make one finding. A pair can
        // be listed again for further stations.
        if (IsTooNear(gapDpt, bisurban) || IsTooNear(gapArr, bisurban))
            out.emplace_back(item1.ID(), item2.ID(), scan.Names()[s]);
    }
}

void TrainCrossingAnalysis::ExecuteIncorrectSidingAnalysisForTheseTrains(
    const LineScan& scan, const LineTrainData& t1, const LineTrainData& t2,
    std::vector<IncorrectSidingRunAuditInfo>& out) const {
    const TrainItem& item1 = *t1.train;
    const TrainItem& item2 = *t2.train;
    int start, end;
    if (!LineScan::CommonSection(t1, t2, start, end)) return;
    const std::vector<int>& other1 = scan.OtherLine(t1);
    const std::vector<int>& other2 = scan.OtherLine(t2);
    // Stops before end because each step reads the stretch from s to s + 1.
    for (int s = start; s < end; ++s) {
        // A train that is away on another line at s does not use this stretch, so its times there
        // must not be compared.
        if (!scan.IsDouble(s) || IsOnOtherLine(other1, s) || IsOnOtherLine(other2, s)) continue;
        DateTime d1, a1, d2, a2;
        if (!StretchTimes(*t1.row, item1.IsDown(), s, d1, a1) || !StretchTimes(*t2.row, item2.IsDown(), s, d2, a2))
            continue;
        // Takes both departures first, then both arrivals. The finding names the stretch in list
        // order, for up trains too.
        if (IsIncorrectSiding(d1, d2, a1, a2))
            out.emplace_back(item1.ID(), item2.ID(), scan.Names()[s], scan.Names()[s + 1]);
    }
}

void TrainCrossingAnalysis::ExecuteIncorrectExchangeAnalysisForTheseTrains(
    const LineScan& scan, const LineTrainData& t1, const LineTrainData& t2,
    std::vector<IncorrectExchangeRunAuditInfo>& out) const {
    const TrainItem& item = *t1.train;
    const TrainItem& exchangetrain = *t2.train;
    int start, end;
    if (!LineScan::CommonSection(t1, t2, start, end)) return;
    // Covers the same stretches as the loop below, so a section that is double track throughout
    // ends here without reading any times.
    if (!scan.AnySingle(start, end)) return;
    const std::vector<int>& other1 = scan.OtherLine(t1);
    const std::vector<int>& other2 = scan.OtherLine(t2);
    for (int s = start; s < end; ++s) {
        if (!scan.IsSingle(s) || IsOnOtherLine(other1, s) || IsOnOtherLine(other2, s)) continue;
        DateTime d1, a1, d2, a2;
        // The trains run in opposite directions: one departs from s and the other from s + 1, and
        // StretchTimes picks the right ends for each.
        if (!StretchTimes(*t1.row, item.IsDown(), s, d1, a1) || !StretchTimes(*t2.row, exchangetrain.IsDown(), s, d2, a2))
            continue;
        if (IsIncorrectExchange(d1, d2, a1, a2))
            out.emplace_back(item.ID(), exchangetrain.ID(), scan.Names()[s], scan.Names()[s + 1]);
    }
}

std::vector<int> TrainCrossingAnalysis::GetToOtherStationIDs(int nLineID, const TrainItem& item,
                                                             const std::vector<std::string>& names) {
    const StartStopStationsInfo& info = item.GetStartStopStationsInfo();
    std::vector<int> ids;
    // A train that never changes to another line has no indexes, which spares the walk through the
    // names.
    if (info.ToOtherStnNameDic().empty() && info.FromOtherStnNameDic().empty()) return ids;
    const bool bIsMainLine = nLineID == 0;
    // A branch's own junctions of this train, empty where it has none.
    const std::string* ownTo = bIsMainLine ? nullptr : info.ToOtherStnNameDic().find(nLineID);
    const std::string* ownFrom = bIsMainLine ? nullptr : info.FromOtherStnNameDic().find(nLineID);
    bool away = false;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const bool to = bIsMainLine ? info.ContainsThisToOtherStation(names[i]) : ownTo && *ownTo == names[i];
        const bool from = bIsMainLine ? info.ContainsThisFromOtherStation(names[i]) : ownFrom && *ownFrom == names[i];
        // The junction where a train goes over to the branch takes it off the main line but brings
        // it onto the branch, so leave and back swap their meaning between the two.
        const bool back = bIsMainLine ? from : to;
        const bool leave = bIsMainLine ? to : from;
        // Testing back before leave lets one station end an absence and begin the next: leaving at
        // 3, returning and leaving again at 6 and returning at 9 gives 3, 6, 6, 9. A back without
        // an earlier leave is ignored.
        if (away && back) {
            ids.push_back(i);
            away = false;
        }
        if (!away && leave) {
            ids.push_back(i);
            away = true;
        }
    }
    return ids;
}

// Gives null for an index out of range. The pointer leads into the result vector, so it is valid
// only until further findings are added.
const TooNearRunAuditInfo* TrainCrossingAnalysis::GetThisTooNearResult(int nID) const {
    return nID >= 0 && nID < GetTooNearResultCount() ? &toonearresults_[nID] : nullptr;
}

const IncorrectSidingRunAuditInfo* TrainCrossingAnalysis::GetThisIncorrectSidingResult(int nID) const {
    return nID >= 0 && nID < GetIncorrectSidingResultCount() ? &sidingresults_[nID] : nullptr;
}

const IncorrectExchangeRunAuditInfo* TrainCrossingAnalysis::GetThisIncorrectExchangeResult(int nID) const {
    return nID >= 0 && nID < GetIncorrectExchangeResultCount() ? &exchangeresults_[nID] : nullptr;
}

float TrainCrossingAnalysis::GetFinalScore() const {
    // All or nothing: a single finding of one kind gives 0, and the score is 1 as long as no
    // findings have been collected.
    return toonearresults_.empty() && sidingresults_.empty() && exchangeresults_.empty() ? 1.0f : 0.0f;
}

}  // namespace velmarik
