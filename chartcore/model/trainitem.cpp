/*
 * Edits a train's timetable, formats its times and works out where its run starts, ends, leaves
 * the main line and comes back. Each entry stores a departure time and a stop span, and the
 * arrival is the departure minus the span, so moving one of them without the other means changing
 * the span too. Clock times are kept on one reference day and wrap at midnight. The start and stop
 * stations are a separate derived result: the setup methods fill it from the entries, and the
 * station queries read it afterwards. Edits to the timetable do not refresh it, so setup must run
 * again after them.
 */
#include "chartcore/model/trainitem.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "utilkit/textformat.h"

namespace velmarik {

namespace {

// The wrap tests compare full date-times, so a time before this has slipped into the previous day
// and one after kDayLastSecond into the next. Adding or taking kOneDay brings it back with the
// clock reading unchanged.
constexpr DateTime kDayStart = DateTime::ReferenceDay();
constexpr DateTime kDayLastSecond = DateTime::OnReferenceDay(23, 59, 59);
constexpr TimeSpan kOneDay = TimeSpan::FromDays(1);

// A station missing from the map, or mapped to null, counts as one-row, so no arrival is edited
// separately for it.
bool IsTwoRow(const StationMap& stations, const std::string& stnname) {
    auto it = stations.find(stnname);
    return it != stations.end() && it->second && it->second->IsTwoRowStation();
}

// A drawable entry: a stop of either kind, or a passing entry that carries a time.
bool IsDrawable(const TimetableItem& item) {
    // A stop counts even while its time is empty; only a passing entry needs a time, since one
    // without it gives no point to draw.
    return item.IsNormalStop() || item.IsOperationalStop() || !item.Time().IsEmpty();
}

}  // namespace

TrainItem::TrainItem(std::string id, std::string name, int namenum, PowerType pwtype,
                     TransportationType trpttype, int type, OperationDateType opdatetype,
                     bool toother_begin, bool toother_begin_reverse, bool toother_end,
                     bool toother_end_reverse, bool toother_middle, bool bisdown)
    : id_(std::move(id)), name_(std::move(name)), namenum_(namenum), pwtype_(pwtype),
      trpttype_(trpttype), type_(type), opdatetype_(opdatetype), toother_begin_(toother_begin),
      toother_begin_reverse_(toother_begin_reverse), toother_end_(toother_end),
      toother_end_reverse_(toother_end_reverse), toother_middle_(toother_middle), bisdown_(bisdown) {}

// ---- Timetable access ----

DateTime TrainItem::GetTime(const std::string& stnname) const {
    // Gives the departure time. Empty means either that there is no entry or that the entry has no
    // time yet; use FindThisTimeTableItem to tell them apart.
    const TimetableItem* item = timetables_.find(stnname);
    return item ? item->Time() : DateTime::Empty();
}

DateTime TrainItem::GetTime(bool bIsDeparture, const std::string& stnname) const {
    const TimetableItem* item = timetables_.find(stnname);
    if (item == nullptr) return DateTime::Empty();
    return bIsDeparture ? item->Time() : item->ArrivalTime();
}

TimeSpan TrainItem::GetStopTimeSpan(const std::string& stnname) const {
    const TimetableItem* item = timetables_.find(stnname);
    // Zero also stands for a station without an entry, not just for arrival and departure at the
    // same moment.
    return item ? item->StpTime() : TimeSpan::Zero();
}

bool TrainItem::IsNormalStop(const std::string& stnname) const {
    const TimetableItem* item = timetables_.find(stnname);
    return item && item->IsNormalStop();
}

bool TrainItem::IsOperationalStop(const std::string& stnname) const {
    const TimetableItem* item = timetables_.find(stnname);
    return item && item->IsOperationalStop();
}

bool TrainItem::IsPassage(const std::string& stnname) const {
    const TimetableItem* item = timetables_.find(stnname);
    return item && item->IsPassage();
}

std::string TrainItem::GetCombinedTrainName() const {
    // Without a name the number of the train is shown instead, and a name number of 0 means the
    // name has none. "Local" with 3 gives "Local3号", "Local" with 0 gives "Local".
    if (name_.empty()) return id_;
    if (namenum_ == 0) return name_;
    return name_ + std::to_string(namenum_) + "号";
}

// ---- Timetable editing ----

void TrainItem::AddThisTimeTableItem(const std::string& stnname, int h, int m, int s) {
    // A new entry starts as a normal stop with a zero span, so arrival and departure are the same
    // until one of them is edited.
    timetables_.insert(stnname, TimetableItem(stnname, DateTime::OnReferenceDay(h, m, s),
                                              TimeSpan::Zero(), StopType::NormalStopType));
}

void TrainItem::ModifyThisTimeTableItem(const std::string& stnname, bool bIsDeparture, int h, int m,
                                        int s, const StationMap& stations) {
    TimetableItem* item = timetables_.find(stnname);
    if (item == nullptr) return;
    const DateTime t = DateTime::OnReferenceDay(h, m, s);
    // The first time given to an untimed entry becomes its departure even when the arrival was
    // being edited, because the span can only be measured from an existing departure.
    if (item->Time().IsEmpty()) {
        item->SetTime(t);
    } else if (IsTwoRow(stations, stnname)) {
        if (bIsDeparture) {
            // The span grows by as much as the departure moves, which holds the arrival still.
            // With departure 10:05 and a 2 minute span, a new departure of 10:06 gives 3 minutes,
            // and the arrival stays 10:03. The span must be set first, as it needs the old
            // departure.
            item->SetStpTime(item->StpTime() + (t - item->Time()));
            item->SetTime(t);
        } else {
            // The departure stays and the span alone carries the new arrival: departure 10:05 with
            // arrival 10:01 gives 4 minutes.
            item->SetStpTime(item->Time() - t);
        }
    } else {
        // A one-row station has a single time for both, so any old span is dropped; otherwise the
        // arrival would differ from the time just entered.
        item->SetStpTime(TimeSpan::Zero());
        item->SetTime(t);
    }
}

void TrainItem::DeleteThisTimeTableItem(const std::string& stnname) { timetables_.erase(stnname); }

void TrainItem::AssignZeroStopTime(const std::string& stnname) {
    if (TimetableItem* item = timetables_.find(stnname)) item->SetStpTime(TimeSpan::Zero());
}

void TrainItem::SetStopTime(const std::string& stnname, TimeSpan stptime) {
    if (TimetableItem* item = timetables_.find(stnname)) item->SetStpTime(stptime);
}

// Changes an existing entry only. Unlike SetOperationalStop and SetPassage it adds none when the
// station is missing, so a normal stop has to come from AddThisTimeTableItem first.
void TrainItem::SetNormalStop(const std::string& stnname) {
    if (TimetableItem* item = timetables_.find(stnname)) item->SetNormalStop();
}

void TrainItem::SetOperationalStop(const std::string& stnname) {
    if (TimetableItem* item = timetables_.find(stnname)) {
        item->SetOperationalStop();
        return;
    }
    // A station without an entry gets an untimed one. It already counts as an entry when the start
    // and stop stations are worked out.
    timetables_.insert(stnname, TimetableItem(stnname, DateTime::Empty(), TimeSpan::Zero(),
                                              StopType::OperationalStopType));
}

void TrainItem::SetPassage(const std::string& stnname) {
    if (TimetableItem* item = timetables_.find(stnname)) {
        item->SetPassage();
        return;
    }
    // The new passing entry has no time, so it is skipped when drawing and when the whole train is
    // shifted, until a time is set.
    timetables_.insert(stnname, TimetableItem(stnname, DateTime::Empty(), TimeSpan::Zero(),
                                              StopType::PassageType));
}

ClearTimeOutcome TrainItem::ClearThisTime(const std::string& stnname) {
    TimetableItem* item = timetables_.find(stnname);
    // A missing entry gets the same answer as a stop. Stops keep their time; only a passing entry
    // may go back to being untimed.
    if (item == nullptr || !item->IsPassage()) return ClearTimeOutcome::NotPassage;
    item->ClearTime();
    return ClearTimeOutcome::Cleared;
}

void TrainItem::ModifyStationName(const std::string& oldName, const std::string& newName) {
    const TimetableItem* found = timetables_.find(oldName);
    if (found == nullptr) return;
    // The entry holds its own station name, so it is built anew rather than just filed under
    // another key. This must happen before the erase, since found points into the map. An entry
    // already under newName is replaced.
    TimetableItem moved(newName, found->Time(), found->StpTime(), found->StpType());
    timetables_.erase(oldName);
    timetables_.insert_or_assign(newName, std::move(moved));
}

void TrainItem::CopyAllTimeTables(const TrainItem& other) {
    // Copying a train onto itself would insert into the map while the loop walks over it.
    if (&other == this) return;
    for (const auto& [name, item] : other.timetables_) timetables_.insert(name, item);
}

void TrainItem::ClearAllTimeTables() { timetables_.clear(); }

void TrainItem::CleanupUnnecessaryTimetables(const std::vector<std::string>& stnnames) {
    // A hash set keeps each lookup cheap, as every entry is tested against the whole list of
    // names.
    const std::unordered_set<std::string> keep(stnnames.begin(), stnnames.end());
    bool any = false;
    for (const auto& entry : timetables_) {
        if (!keep.contains(entry.first)) {
            any = true;
            break;
        }
    }
    // When every entry is kept, the map is left untouched and nothing is rebuilt or moved.
    if (!any) return;
    // Rebuilt in one pass: erasing one by one would be quadratic.
    TimetableMap kept;
    // Entries are taken in their present order, so the survivors keep it: A, B, C with B unknown
    // becomes A, C.
    for (auto& entry : timetables_) {
        if (keep.contains(entry.first)) kept.insert(entry.first, std::move(entry.second));
    }
    timetables_ = std::move(kept);
}

void TrainItem::SetTimeUp(const std::string& stnname, bool bIsDeparture, int h, int m, int s) {
    TimetableItem* item = timetables_.find(stnname);
    // An untimed entry has nothing to shift, and arithmetic on an empty time would turn it into a
    // false one.
    if (item == nullptr || item->Time().IsEmpty()) return;
    const TimeSpan d(h, m, s);
    if (bIsDeparture) {
        // Moves the departure earlier and shortens the span equally, so the arrival stands still.
        // Moving the arrival earlier, in the other branch, lengthens the span instead.
        item->SetTime(item->Time() - d);
        item->SetStpTime(item->StpTime() - d);
    } else {
        item->SetStpTime(item->StpTime() + d);
    }
    // Taking a day off the span puts the arrival a day later. Departure 00:01 with a 1 minute span
    // and the arrival moved 1 minute earlier gives 2 minutes, then minus 23:58, so the arrival
    // reads 23:59 on the reference day. A stop across midnight therefore has a negative span.
    if (item->ArrivalTime() < kDayStart) item->SetStpTime(item->StpTime() - kOneDay);
    // Must follow the arrival test: moving the departure by a day moves the computed arrival as
    // well, and the test above would then see the wrong day. The last call deals with an arrival
    // displaced by this line.
    if (item->Time() < kDayStart) item->SetTime(item->Time() + kOneDay);
    item->KeepArrivalOnReferenceDay();
}

void TrainItem::SetTimeDown(const std::string& stnname, bool bIsDeparture, int h, int m, int s) {
    TimetableItem* item = timetables_.find(stnname);
    if (item == nullptr || item->Time().IsEmpty()) return;
    const TimeSpan d(h, m, s);
    if (bIsDeparture) {
        // Mirror of SetTimeUp: departure and span grow together to hold the arrival, while a later
        // arrival shortens the span.
        item->SetTime(item->Time() + d);
        item->SetStpTime(item->StpTime() + d);
    } else {
        item->SetStpTime(item->StpTime() - d);
    }
    if (item->ArrivalTime() > kDayLastSecond) item->SetStpTime(item->StpTime() + kOneDay);
    // With departure 23:59:30, a 30 second span and a shift of 1 minute, the departure wraps to
    // 00:00:30 with a span of 1:30. The arrival then computes to 23:59:00 of the day before, which
    // is why the arrival is settled last.
    if (item->Time() > kDayLastSecond) item->SetTime(item->Time() - kOneDay);
    item->KeepArrivalOnReferenceDay();
}

void TrainItem::SetTimeUp(int h, int m, int s) {
    for (auto& entry : timetables_) {
        TimetableItem& item = entry.second;
        // Untimed passing entries stay untimed. All other entries are shifted by their own method,
        // which moves the entry as a whole rather than one side of it.
        if (item.IsPassage() && item.Time().IsEmpty()) continue;
        item.SetTimeUp(h, m, s);
    }
}

void TrainItem::SetTimeDown(int h, int m, int s) {
    for (auto& entry : timetables_) {
        TimetableItem& item = entry.second;
        if (item.IsPassage() && item.Time().IsEmpty()) continue;
        item.SetTimeDown(h, m, s);
    }
}

// ---- Display and drawing ----

std::string TrainItem::GetThisTime(const std::string& stnname, bool bIsDeparture,
                                   bool bOperationalStopType, bool bSecondDisplay,
                                   const StationMap& stations) const {
    const TimetableItem* item = timetables_.find(stnname);
    if (item == nullptr) return std::string();
    // With this flag on, operational stops and passing entries both show the pass mark, whatever
    // time they carry.
    if (!item->IsNormalStop() && bOperationalStopType) return std::string(textformat::PassMark);
    const DateTime shown = bIsDeparture ? item->Time() : item->ArrivalTime();
    if (item->IsNormalStop()) return textformat::FormatCellTime(shown, bSecondDisplay);
    // A passing train has one time, shown in the departure row; the arrival row of a two-row
    // station gets the empty parentheses instead of a repeat of it. Other times of entries that
    // are not normal stops appear in parentheses.
    if (shown.IsEmpty() || (item->IsPassage() && !bIsDeparture && IsTwoRow(stations, stnname))) {
        return std::string(textformat::NoTimeInParentheses);
    }
    return textformat::FormatCellTimeInParentheses(shown, bSecondDisplay);
}

// Gives the position on the time axis in hours after nStartHour, or -1 when the station has no
// entry. 7:30:36 with a start hour of 5 gives 2 + 0.5 + 0.01 = 2.51.
float TrainItem::GetThisFloatTime(const std::string& stnname, bool bIsDeparture, int nStartHour) const {
    const TimetableItem* item = timetables_.find(stnname);
    if (item == nullptr) return -1.0f;
    DateTime t;
    if (item->IsPassage()) {
        t = item->Time();
    } else if (bisdown_) {
        t = bIsDeparture ? item->Time() : item->ArrivalTime();
    } else {
        // For an up train the flag is swapped: asking for the departure side gives the arrival. A
        // caller that walks the stations in list order thus meets the two times of a stop in
        // reverse, as the train runs against the list.
        t = bIsDeparture ? item->ArrivalTime() : item->Time();
    }
    const double hours = static_cast<double>(t.Hour() - nStartHour) + t.Minute() / 60.0 +
                         t.Second() / 3600.0;
    return static_cast<float>(hours);
}

int TrainItem::GetStationIDWithTimetableItemFromThisID(const std::vector<std::string>* stnnames,
                                                       int index) const {
    if (stnnames == nullptr) return -1;
    const int count = static_cast<int>(stnnames->size());
    if (index >= count) return -1;
    // The search includes index itself, and a negative index starts at the top of the list.
    for (int i = std::max(index, 0); i < count; ++i) {
        const TimetableItem* item = timetables_.find((*stnnames)[static_cast<std::size_t>(i)]);
        if (item && IsDrawable(*item)) return i;
    }
    return -1;
}

// Indexes come out ascending in list order for both directions, so for an up train the first one
// is the end of its run.
std::vector<int> TrainItem::GetStationIDsForDrawTrains(const std::vector<std::string>* stnnames) const {
    std::vector<int> ids;
    if (stnnames == nullptr) return ids;
    const int count = static_cast<int>(stnnames->size());
    for (int i = 0; i < count; ++i) {
        const TimetableItem* item = timetables_.find((*stnnames)[static_cast<std::size_t>(i)]);
        if (item && IsDrawable(*item)) ids.push_back(i);
    }
    return ids;
}

// ---- Derived start and stop stations ----

void TrainItem::SetupStartStopStationsInfo(const LineList& lines) {
    // Looks up each station name in the timetable as it is needed. The lambda dereferences the
    // line, so it may be called only for lines that are not null; the shared routine below skips
    // null ones.
    SetupStartStopStations(lines, [&](std::size_t line, std::size_t index) {
        return timetables_.contains(lines[line]->GetStationInfo().GetStationNames()[index]);
    });
}

void TrainItem::SetupStartStopStationsInfo(const LineList& lines, LineStationIndex& index) {
    // Has answers for the train marked last, so the marking must come before the derivation and be
    // repeated for each train. The index must belong to the same lines.
    index.Mark(timetables_);
    SetupStartStopStations(lines, [&index](std::size_t line, std::size_t i) { return index.Has(line, i); });
}

// `has(line, index)` tells whether the station at the index of the line has an entry.
template <class Has>
void TrainItem::SetupStartStopStations(const LineList& lines, const Has& has) {
    // Start and end follow the order of the station lists, not the direction of travel. Names are
    // written only when a station is found, and the midnight flag is only ever raised, so old
    // results survive unless ClearAllStSpStnInfo runs before a repeat.
    StartStopStationsInfo& info = stspStationsInfo_;
    static const std::vector<std::string> kNoStations;
    const std::vector<std::string>& mainNames =
        (!lines.empty() && lines[0]) ? lines[0]->GetStationInfo().GetStationNames() : kNoStations;
    const int mainCount = static_cast<int>(mainNames.size());
    auto hasMain = [&](int i) { return has(0, static_cast<std::size_t>(i)); };
    // The first and the last station of a line with an entry, or -1.
    auto firstOn = [&](std::size_t b) {
        const int count = lines[b]->GetStationInfo().GetStationCount();
        for (int i = 0; i < count; ++i) {
            if (has(b, static_cast<std::size_t>(i))) return i;
        }
        return -1;
    };
    auto lastOn = [&](std::size_t b) {
        for (int i = lines[b]->GetStationInfo().GetStationCount() - 1; i >= 0; --i) {
            if (has(b, static_cast<std::size_t>(i))) return i;
        }
        return -1;
    };
    auto nameOn = [&](std::size_t b, int i) -> const std::string& {
        return lines[b]->GetStationInfo().GetStationNames()[static_cast<std::size_t>(i)];
    };

    // Branch lines on whose own stations the train has an entry.
    std::vector<int> branches;
    for (std::size_t b = 1; b < lines.size(); ++b) {
        if (!lines[b]) continue;
        if (firstOn(b) >= 0) branches.push_back(static_cast<int>(b));
    }

    // On the main line alone the start is the lowest station with an entry and the end the
    // highest.
    if (branches.empty()) {
        int start = -1;
        int end = -1;
        for (int i = 0; i < mainCount; ++i) {
            if (hasMain(i)) {
                start = i;
                break;
            }
        }
        for (int i = mainCount - 1; i >= 0; --i) {
            if (hasMain(i)) {
                end = i;
                break;
            }
        }
        if (start >= 0) info.SetStartStnName(mainNames[static_cast<std::size_t>(start)]);
        if (end >= 0) info.SetEndStnName(mainNames[static_cast<std::size_t>(end)]);
        // The train leaves and rejoins around the stations it has no entry for. With entries at 0,
        // 1, 4 and 5 the first gap is 2 and the last is 3, so the middle start is 1 and the middle
        // end is 4. Both ends of the range have entries, so i - 1 and i + 1 stay inside it.
        // Without a gap nothing is set.
        if (start >= 0 && end >= 0 && toother_middle_) {
            for (int i = start; i <= end; ++i) {
                if (!hasMain(i)) {
                    info.SetMiddleStartStnName(mainNames[static_cast<std::size_t>(i - 1)]);
                    break;
                }
            }
            for (int i = end; i >= start; --i) {
                if (!hasMain(i)) {
                    info.SetMiddleEndStnName(mainNames[static_cast<std::size_t>(i + 1)]);
                    break;
                }
            }
        }
    } else {
        for (int b : branches) {
            const LineInfo& line = *lines[static_cast<std::size_t>(b)];
            // An empty junction name means the branch does not meet the main line at that end.
            if (!line.StartStnName().empty() && timetables_.contains(line.StartStnName())) {
                info.AddToOtherStationName(b, line.StartStnName());
            }
            if (!line.EndStnName().empty() && timetables_.contains(line.EndStnName())) {
                info.AddFromOtherStationName(b, line.EndStnName());
            }
        }
        // Start: a train coming back from a branch began its run on that branch.
        for (int i = 0; i < mainCount; ++i) {
            // The junction is tested before the plain entry, because its own entry would otherwise
            // be taken as the start. With no entries above M2 and a branch returning at M2, the
            // start is the branch's first station with an entry. If the train already has an entry
            // at M0, the loop stops there and the branch counts as a detour.
            const int b = info.GetLineIDForThisFromOtherStation(mainNames[static_cast<std::size_t>(i)]);
            if (b >= 1) {
                const int first = firstOn(static_cast<std::size_t>(b));
                if (first >= 0) {
                    info.SetStartStnName(nameOn(static_cast<std::size_t>(b), first));
                    break;
                }
            } else if (hasMain(i)) {
                info.SetStartStnName(mainNames[static_cast<std::size_t>(i)]);
                break;
            }
        }
        // End: a train leaving onto a branch ends its run on that branch.
        for (int i = mainCount - 1; i >= 0; --i) {
            // The same walk from the bottom, now looking for junctions where the train leaves. A
            // train that returns to the main line further down stops the loop at its lower entry
            // first.
            const int b = info.GetLineIDForThisToOtherStation(mainNames[static_cast<std::size_t>(i)]);
            if (b >= 1) {
                const int last = lastOn(static_cast<std::size_t>(b));
                if (last >= 0) {
                    info.SetEndStnName(nameOn(static_cast<std::size_t>(b), last));
                    break;
                }
            } else if (hasMain(i)) {
                info.SetEndStnName(mainNames[static_cast<std::size_t>(i)]);
                break;
            }
        }
        // Reached when the main line gave neither end, as for a train that runs only on branches.
        // With several such branches the later ones overwrite the earlier.
        if (info.StartStnName().empty() && info.EndStnName().empty()) {
            for (int b : branches) {
                const int first = firstOn(static_cast<std::size_t>(b));
                const int last = lastOn(static_cast<std::size_t>(b));
                if (first >= 0) info.SetStartStnName(nameOn(static_cast<std::size_t>(b), first));
                if (last >= 0) info.SetEndStnName(nameOn(static_cast<std::size_t>(b), last));
            }
        }
    }

    const std::string& firstName = bisdown_ ? info.StartStnName() : info.EndStnName();
    const std::string& lastName = bisdown_ ? info.EndStnName() : info.StartStnName();
    // Compares departures in running order: leaving the first station at 23:50 and the last at
    // 00:20 marks a midnight train. Up trains run from end to start, hence the swap above.
    if (GetTime(firstName) > GetTime(lastName)) info.SetIsMidnightTrain(true);
}

bool TrainItem::IsFirstStation(const std::string& name) const {
    return name == (bisdown_ ? stspStationsInfo_.StartStnName() : stspStationsInfo_.EndStnName());
}

bool TrainItem::IsLastStation(const std::string& name) const {
    return name == (bisdown_ ? stspStationsInfo_.EndStnName() : stspStationsInfo_.StartStnName());
}

// Up trains meet the gap from the other side, so the stored middle end is where they leave the
// main line.
bool TrainItem::IsMiddleStartStation(const std::string& name) const {
    return name == (bisdown_ ? stspStationsInfo_.MiddleStartStnName()
                             : stspStationsInfo_.MiddleEndStnName());
}

bool TrainItem::IsMiddleEndStation(const std::string& name) const {
    return name == (bisdown_ ? stspStationsInfo_.MiddleEndStnName()
                             : stspStationsInfo_.MiddleStartStnName());
}

int TrainItem::GetStartStnID(const std::vector<std::string>* stnnames) const {
    if (stnnames == nullptr) return -1;
    auto it = std::find(stnnames->begin(), stnnames->end(), stspStationsInfo_.StartStnName());
    return it == stnnames->end() ? -1 : static_cast<int>(it - stnnames->begin());
}

int TrainItem::GetEndStnID(const std::vector<std::string>* stnnames) const {
    if (stnnames == nullptr) return -1;
    // Searches from the bottom, so a name listed twice gives its last position, while
    // GetStartStnID gives its first.
    for (int i = static_cast<int>(stnnames->size()) - 1; i >= 0; --i) {
        if ((*stnnames)[static_cast<std::size_t>(i)] == stspStationsInfo_.EndStnName()) return i;
    }
    return -1;
}

namespace {

// Any entry counts here, passing and untimed ones too, so the result need not be a station where
// the train stops.
int LowestWithEntry(const TimetableMap& tt, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (tt.contains(names[i])) return static_cast<int>(i);
    }
    return -1;
}

int HighestWithEntry(const TimetableMap& tt, const std::vector<std::string>& names) {
    for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
        if (tt.contains(names[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

}  // namespace

int TrainItem::GetFirstStopID(const std::vector<std::string>* stnnames) const {
    if (stnnames == nullptr) return -1;
    // A down train meets the lowest index first and an up train the highest; GetLastStopID mirrors
    // this.
    return bisdown_ ? LowestWithEntry(timetables_, *stnnames) : HighestWithEntry(timetables_, *stnnames);
}

int TrainItem::GetLastStopID(const std::vector<std::string>* stnnames) const {
    if (stnnames == nullptr) return -1;
    return bisdown_ ? HighestWithEntry(timetables_, *stnnames) : LowestWithEntry(timetables_, *stnnames);
}

int TrainItem::GetMiddleStartStnID(const std::vector<std::string>* stnnames) const {
    if (stnnames == nullptr) return -1;
    for (std::size_t i = 0; i < stnnames->size(); ++i) {
        const std::string& name = (*stnnames)[i];
        // Matches either the upper edge of a gap on the main line or a junction onto a branch,
        // whichever is higher in the list. Unlike IsMiddleStartStation, this does not swap for up
        // trains.
        if (name == stspStationsInfo_.MiddleStartStnName() ||
            stspStationsInfo_.ContainsThisToOtherStation(name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TrainItem::GetMiddleEndStnID(const std::vector<std::string>* stnnames) const {
    if (stnnames == nullptr) return -1;
    for (std::size_t i = 0; i < stnnames->size(); ++i) {
        const std::string& name = (*stnnames)[i];
        // The counterpart for the lower edge of a gap or a junction back from a branch. It too
        // searches from the top, so with several returns the first in the list is given.
        if (name == stspStationsInfo_.MiddleEndStnName() ||
            stspStationsInfo_.ContainsThisFromOtherStation(name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace velmarik
