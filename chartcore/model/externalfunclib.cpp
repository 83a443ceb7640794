/*
 * Finds train times at stations and carries out the timetable grid's editing commands. The lookups
 * read a train's entries and, where a station has none to use, interpolate by distance between its
 * neighbours. The grid commands read the selected cells, turn a row into a station name and a
 * column into a train index, and change the train through ModifyTime, DeleteTime or the TrainItem
 * methods. The grid itself is read but not written here: the changes go into TrainInfo, and the
 * train indexes handed back tell the caller which columns are concerned.
 */
#include "chartcore/model/externalfunclib.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "chartcore/model/timelookuprules.h"
#include "utilkit/textformat.h"

namespace velmarik {
namespace {

using namespace timelookup;

constexpr std::string_view kDepartureLabel = "発";
constexpr std::string_view kSelectTimesOnly = "時刻のみを正しく選択してください";

// Number of characters of a UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the three
    // bytes of "発" count as one.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsAsciiDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The casts are needed because std::isspace is undefined for negative values, which the bytes of
// Japanese text can be where char is signed. The result is a view into the caller's text and must
// not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A typed or pasted time as hour, minute and second: a decimal integer (blanks and a sign
// allowed) split by SplitTimeValue, or the grid's own cell form with seconds, "605-30" (hour and
// two-digit minutes, "-", two-digit seconds), so that a cell shown with seconds can be edited and
// pasted back. Range checks are the caller's.
std::optional<std::array<int, 3>> ReadTimeValue(std::string_view text, const UtilKitInterface& util) {
    // Plain integers are settled here, so the dash form below is tried just for text that is not
    // an integer as a whole.
    if (std::optional<int> n = textformat::ParseInt(text)) return util.SplitTimeValue(*n);
    const std::string_view t = Trim(text);
    const std::size_t dash = t.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view hm = t.substr(0, dash);
    const std::string_view sec = t.substr(dash + 1);
    // Checking lengths and digits first means the std::stoi calls below can neither throw nor
    // overflow.
    if (hm.size() < 3 || hm.size() > 4 || sec.size() != 2 || !IsAsciiDigits(hm) || !IsAsciiDigits(sec))
        return std::nullopt;
    // "605-30" splits into "605" and "30"; 605 / 100 is hour 6, 605 % 100 is minute 5, and the
    // result is 6:05:30.
    const int hourMinute = std::stoi(std::string(hm));
    return std::array<int, 3>{hourMinute / 100, hourMinute % 100, std::stoi(std::string(sec))};
}

// The day ends at 23:59:59, so hour 24 is refused.
bool IsValidTime(const std::array<int, 3>& hms) {
    return hms[0] >= 0 && hms[0] <= 23 && hms[1] >= 0 && hms[1] <= 59 && hms[2] >= 0 && hms[2] <= 59;
}

// A station missing from the map counts as having one row.
bool IsTwoRowStation(const StationMap& stations, const std::string& stnname) {
    auto it = stations.find(stnname);
    return it != stations.end() && it->second && it->second->IsTwoRowStation();
}

// nullopt keeps an unknown station apart from one that really lies at distance 0.
std::optional<float> DistanceOf(const StationMap& stations, const std::string& stnname) {
    auto it = stations.find(stnname);
    if (it == stations.end() || !it->second) return std::nullopt;
    return it->second->Distance();
}

bool IsDepartureRow(const ITimetableGrid& grid, int row) {
    return grid.GetCellText(row, 2).value_or("") == kDepartureLabel;
}

// The hour digits that automatic completion takes from a neighbouring cell's text. A time in
// parentheses is read by its digits inside.
std::string HourDigitsOf(std::string text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    // Without the dash the length alone tells how many hour digits there are: "(605)" becomes
    // "605" and gives "6", and "1205-30" becomes "120530" and gives "12".
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    const std::size_t length = CharacterCount(text);
    if (length == 3 || length == 5) return text.substr(0, 1);
    if (length == 4 || length == 6) return text.substr(0, 2);
    return "";
}

// Cells the neighbour search walks over: no value, the marks " ||" and " レ", and "(---)", which
// shows no time.
bool IsSkippedNeighbour(const std::optional<std::string>& text) {
    return !text || *text == " ||" || *text == textformat::PassMark || *text == textformat::NoTimeInParentheses;
}

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part.
// DoTimePaste relies on this to match lines and fields to grid positions: "605\r\n\r\n610" yields
// three lines, the middle one empty.
std::vector<std::string> Split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

// std::unique removes equal neighbours alone, so the sort has to come first.
std::vector<int> DistinctSorted(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace

// ---- Lookups ----

bool ExternalFuncLib::IsPassingTimeSpecified(const TrainItem& train, const std::string& stnname) const {
    return IsPassingWithTime(train.GetTimetableItem(stnname));
}

// Returns the positions of the nearest stops at or before index and at or after it, with -1 for a
// side that has none. When the train stops at index itself, both values are index.
std::pair<int, int> ExternalFuncLib::GetNearestTrainStops(const TrainItem& train, int index,
                                                          const StationNames& stnnames) const {
    const int count = static_cast<int>(stnnames.size());
    int prev = -1;
    int next = -1;
    // The starting points are clamped, so an index below 0 or past the end still gives a valid
    // walk.
    for (int j = std::min(index, count - 1); j >= 0; --j)
        if (IsStopEntry(train.GetTimetableItem(stnnames[static_cast<std::size_t>(j)]))) {
            prev = j;
            break;
        }
    for (int j = std::max(index, 0); j < count; ++j)
        if (IsStopEntry(train.GetTimetableItem(stnnames[static_cast<std::size_t>(j)]))) {
            next = j;
            break;
        }
    // Leaving here also protects front() and back() below, since an empty station list finds no
    // stop on either side. An end station stands in for one missing side, not for both.
    if (prev == -1 && next == -1) return {-1, -1};
    if (prev == -1 && HasTime(train.GetTimetableItem(stnnames.front()))) prev = 0;
    if (next == -1 && HasTime(train.GetTimetableItem(stnnames.back()))) next = count - 1;
    return {prev, next};
}

// Returns the time of a train at a station, or an empty DateTime when none can be given. A passing
// entry with a time answers at once, a stop gives its own time, and anything else is interpolated
// between the nearest usable entries on both sides. Passing entries narrow the interval, but at
// least one real stop must be found and the other side must have a stop or a timed end station.
DateTime ExternalFuncLib::GetTimeAtThisStation(bool bIsDeparture, const std::string& stnname,
                                               const TrainItem& train, const StationNames& stnnames,
                                               const StationMap& stations) const {
    const auto found = std::find(stnnames.begin(), stnnames.end(), stnname);
    if (found == stnnames.end()) return DateTime();
    const int i = static_cast<int>(found - stnnames.begin());
    const int count = static_cast<int>(stnnames.size());

    const TimetableItem* here = train.GetTimetableItem(stnname);
    if (train.ToOther_Middle() && !here) return DateTime();
    // A passing train has a single moment here, so bIsDeparture makes no difference.
    if (IsPassingWithTime(here)) return here->Time();

    // One walk each way finds the nearest stop and, on the way, the nearest passing entry with a
    // time, which narrows the interpolation interval. Each station is looked up once.
    const TimetableItem* stopBefore = nullptr;
    const TimetableItem* stopAfter = nullptr;
    // prev and next are the positions of the nearest stops, a and b those of the nearest timed
    // passing entries this side of them; -1 means not found. The four pointers hold the matching
    // entries.
    int prev = -1, next = -1, a = -1, b = -1;
    const TimetableItem* atA = nullptr;
    const TimetableItem* atB = nullptr;
    if (IsStopEntry(here)) {
        // Setting both sides to the station itself skips the walks and leads to the direct reading
        // below instead of an interpolation.
        prev = next = i;
        stopBefore = stopAfter = here;
    } else {
        for (int j = i - 1; j >= 0; --j) {
            const TimetableItem* item = train.GetTimetableItem(stnnames[static_cast<std::size_t>(j)]);
            if (IsStopEntry(item)) {
                prev = j;
                stopBefore = item;
                break;
            }
            // The first hit is the nearest one, so later ones are ignored. The walk still goes on,
            // because the stop beyond it decides whether the train has a time here at all.
            if (a == -1 && IsPassingWithTime(item)) {
                a = j;
                atA = item;
            }
        }
        for (int j = i + 1; j < count; ++j) {
            const TimetableItem* item = train.GetTimetableItem(stnnames[static_cast<std::size_t>(j)]);
            if (IsStopEntry(item)) {
                next = j;
                stopAfter = item;
                break;
            }
            if (b == -1 && IsPassingWithTime(item)) {
                b = j;
                atB = item;
            }
        }
        if (prev == -1 && next == -1) return DateTime();
        // The first and last stations of the list stand in for a missing stop when they carry a
        // time (they are then passing entries with a time).
        if (prev == -1) {
            const TimetableItem* first = train.GetTimetableItem(stnnames.front());
            if (HasTime(first)) {
                prev = 0;
                stopBefore = first;
            }
        }
        if (next == -1) {
            const TimetableItem* last = train.GetTimetableItem(stnnames.back());
            if (HasTime(last)) {
                next = count - 1;
                stopAfter = last;
            }
        }
        // A side with neither a stop nor a timed end station leaves the interval open, and the
        // time is not extrapolated.
        if (prev == -1 || next == -1) return DateTime();
    }

    DateTime result;
    if (prev == i || next == i) {
        const TimetableItem* stop = prev == i ? stopBefore : stopAfter;
        result = bIsDeparture ? stop->Time() : stop->ArrivalTime();
    } else {
        // With no timed passing entry on a side, the stop itself bounds the interval.
        if (a == -1) {
            a = prev;
            atA = stopBefore;
        }
        if (b == -1) {
            b = next;
            atB = stopAfter;
        }
        const std::optional<float> dA = DistanceOf(stations, stnnames[static_cast<std::size_t>(a)]);
        const std::optional<float> dB = DistanceOf(stations, stnnames[static_cast<std::size_t>(b)]);
        const std::optional<float> d = DistanceOf(stations, stnname);
        // No time can be interpolated from a station the map lacks or from an entry without a time.
        if (!dA || !dB || !d || atA->Time().IsEmpty() || atB->Time().IsEmpty()) return DateTime();
        // Equal distances would make the divisor below zero, so the time at a is taken as it is.
        if (*dA == *dB) {
            result = atA->Time();
        } else {
            const double fraction_num = static_cast<double>(*d) - static_cast<double>(*dA);
            const double fraction_den = static_cast<double>(*dB) - static_cast<double>(*dA);
            if (train.IsDown()) {
                // A down train runs from a to b, so the span goes from the departure at a to the
                // arrival at b. Leaving km 0 at 10:00 and reaching km 10 at 10:20 gives 1200
                // seconds; at km 4 the fraction is 0.4, so 480 seconds are added and the result is
                // 10:08.
                const TimeSpan span = funcLibIntfc_.SubtractTimes(atB->ArrivalTime(), atA->Time());
                result = atA->Time() + MillisecondsFromSeconds(span.TotalSeconds() * fraction_num / fraction_den);
            } else {
                // An up train runs from b to a, so the time is counted back from the arrival at a.
                // Leaving km 10 at 10:00 and reaching km 0 at 10:20, the train is at km 4 480
                // seconds before 10:20, at 10:12.
                const TimeSpan span = funcLibIntfc_.SubtractTimes(atA->ArrivalTime(), atB->Time());
                result = atA->ArrivalTime() -
                         MillisecondsFromSeconds(span.TotalSeconds() * fraction_num / fraction_den);
            }
        }
    }
    // An interpolation across midnight lands after 24:00 (a down train) or before 0:00 (an up
    // train, counted back from its arrival after midnight); both come back onto the reference day.
    return OntoReferenceDay(result);
}

bool ExternalFuncLib::FindTimetableItemInThisLine(const TrainItem& train, const StationNames& stnnames) const {
    if (train.GetTimetableCount() == 0) return false;
    return std::any_of(stnnames.begin(), stnnames.end(),
                       [&train](const std::string& name) { return train.FindThisTimeTableItem(name); });
}

// Converts a station's own distance to the scale of the first line in the list; -1 means that it
// cannot be determined. Stations on the first line keep their distance, and those on other lines
// are measured from the station where their line joins.
float ExternalFuncLib::GetThisStationDistance(const std::string& stnname, const LineList& lines,
                                              const StationMap& allStations) const {
    if (lines.empty()) return -1.0f;
    const std::optional<float> own = DistanceOf(allStations, stnname);
    if (lines[0] && lines[0]->GetStationInfo().GetStations().contains(stnname))
        return own ? *own : -1.0f;
    std::optional<double> result;
    // The loop does not stop at a match, so when several lines contain the station, the last one
    // with a known junction decides.
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const LineInfo* line = lines[l].get();
        if (!line || !line->GetStationInfo().GetStations().contains(stnname) || !own) continue;
        // The start junction takes precedence over the end one. With the junction at 40, StartDis
        // 2 and an own distance of 5, the result is 40 + 5 - 2 = 43. Joined at its end with EndDis
        // 10 and an own distance of 7, it is 40 - (10 - 7) = 37.
        if (!line->StartStnName().empty()) {
            if (const std::optional<float> junction = DistanceOf(allStations, line->StartStnName()))
                result = static_cast<double>(*junction) + static_cast<double>(*own) -
                         static_cast<double>(line->StartDis());
        } else if (!line->EndStnName().empty()) {
            if (const std::optional<float> junction = DistanceOf(allStations, line->EndStnName()))
                result = static_cast<double>(*junction) -
                         (static_cast<double>(line->EndDis()) - static_cast<double>(*own));
        }
    }
    return result ? static_cast<float>(*result) : -1.0f;
}

// Tells whether the train's section from index1 to index2 belongs to the line. For the main line
// this holds unless the train is recorded as going to another line at index1 or coming from one at
// index2. Another line needs an entry of the train at one of the stations in between.
bool ExternalFuncLib::IsOnThisLine(const LineInfo& line, const TrainItem& train, int index1, int index2,
                                   const StationNames& stnnames) const {
    const int count = static_cast<int>(stnnames.size());
    if (line.IsMainLine()) {
        const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
        if (index1 >= 0 && index1 < count && info.ContainsThisToOtherStation(stnnames[static_cast<std::size_t>(index1)]))
            return false;
        if (index2 >= 0 && index2 < count &&
            info.ContainsThisFromOtherStation(stnnames[static_cast<std::size_t>(index2)]))
            return false;
        return true;
    }
    for (int j = std::max(index1, 0); j <= index2 && j < count; ++j) {
        const std::string& name = stnnames[static_cast<std::size_t>(j)];
        // The junction stations are shared with the line they join, so an entry there does not
        // show that the train uses this one.
        if (name == line.StartStnName() || name == line.EndStnName()) continue;
        if (train.FindThisTimeTableItem(name)) return true;
    }
    return false;
}

// ---- Single edits ----

void ExternalFuncLib::UpdateTime(bool bIsDown, const ITimetableGrid& grid, int trainIndex, int row,
                                 const std::string& stnname, const std::string& rowLabel, std::string typedText,
                                 bool bAutoComplete, TrainInfo& trains, const StationNames& stnnames,
                                 const StationMap& stations, IMessageBox& messages) {
    // Takes the text of an edited cell and sets, completes or deletes the time. Completion comes
    // first, since it changes the text that is then read as a time.
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return;
    // Grid columns 0 to 2 come before the trains, so train 0 stands in column 3.
    const int column = trainIndex + 3;
    const bool bIsDeparture = rowLabel == kDepartureLabel;

    const std::size_t typedLength = CharacterCount(typedText);
    if (bAutoComplete && (typedLength == 1 || typedLength == 2)) {
        std::optional<std::string> neighbour;
        for (int r = row - 1; r >= 0; --r) {
            std::optional<std::string> text = grid.GetCellText(r, column);
            if (!IsSkippedNeighbour(text)) {
                neighbour = std::move(text);
                break;
            }
        }
        // The search downwards runs even when one was found above, and its find replaces that one.
        // With "605" above and "712" below, the hour comes from "712".
        if (row != grid.RowCount() - 1) {
            for (int r = row + 1; r < grid.RowCount(); ++r) {
                std::optional<std::string> text = grid.GetCellText(r, column);
                if (!IsSkippedNeighbour(text)) {
                    neighbour = std::move(text);
                    break;
                }
            }
        }
        const std::string hour = HourDigitsOf(neighbour.value_or(""));
        // A single digit is padded to two minute digits: with hour "7", typing "5" gives "705" and
        // typing "45" gives "745". Without a usable neighbour the hour is empty and the typed
        // digits are read by themselves.
        typedText = typedLength == 1 ? hour + "0" + typedText : hour + typedText;
    }

    if (const std::optional<std::array<int, 3>> value = ReadTimeValue(typedText, funcLibIntfc_)) {
        const std::array<int, 3>& hms = *value;
        if (!IsValidTime(hms)) {
            messages.Show("時刻として認識できない値が設定されました", "", MessageButtons::OK, MessageIcon::None);
            return;
        }
        // A passing train does not stop, so its arrival and departure get the same time whichever
        // row was edited.
        if (train->IsPassage(stnname)) {
            ModifyTime(false, *train, stnname, true, hms[0], hms[1], hms[2], stnnames, stations);
            ModifyTime(false, *train, stnname, false, hms[0], hms[1], hms[2], stnnames, stations);
        } else {
            ModifyTime(false, *train, stnname, bIsDeparture, hms[0], hms[1], hms[2], stnnames, stations);
        }
        return;
    }
    // Text that cannot be read as a time at all ends here, while a readable one out of range was
    // reported above and left the train unchanged.
    DeleteTime(bIsDown, trainIndex, stnname, bIsDeparture, trains, stnnames, stations);
}

bool ExternalFuncLib::ModifyTime(bool bBoth, TrainItem& train, const std::string& stnname, bool bIsDeparture,
                                 int h, int m, int s, const StationNames& stnnames, const StationMap& stations) {
    // A new entry is made from the one time given, so bIsDeparture and bBoth have no effect in
    // this case.
    if (!train.FindThisTimeTableItem(stnname)) {
        train.AddThisTimeTableItem(stnname, h, m, s);
        return true;
    }
    if (bBoth) {
        const auto found = std::find(stnnames.begin(), stnnames.end(), stnname);
        const int index = found == stnnames.end() ? -1 : static_cast<int>(found - stnnames.begin());
        // At the train's first or last stop both times are set together. The test for -1 keeps a
        // station outside the list from matching a stop lookup that might also give -1.
        if (index != -1 && (index == train.GetFirstStopID(&stnnames) || index == train.GetLastStopID(&stnnames))) {
            train.ModifyThisTimeTableItem(stnname, true, h, m, s, stations);
            train.ModifyThisTimeTableItem(stnname, false, h, m, s, stations);
            return true;
        }
    }
    train.ModifyThisTimeTableItem(stnname, bIsDeparture, h, m, s, stations);
    return true;
}

// Decides by station layout and row what removing one time means. False is returned for a missing
// train alone; a station without an entry is already in the wanted state and gives true.
bool ExternalFuncLib::DeleteTime(bool bIsDown, int trainIndex, const std::string& stnname, bool bIsDeparture,
                                 TrainInfo& trains, const StationNames& /*stnnames*/, const StationMap& stations) {
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return false;
    if (!train->FindThisTimeTableItem(stnname)) return true;
    if (IsTwoRowStation(stations, stnname)) {
        if (train->IsLastStation(stnname)) {
            // At the train's last station the arrival row is the one that counts, so deleting in
            // the departure row changes nothing.
            if (!bIsDeparture) train->DeleteThisTimeTableItem(stnname);
        } else if (bIsDeparture) {
            train->DeleteThisTimeTableItem(stnname);
        } else {
            // Clearing the arrival row elsewhere does not delete the entry; it goes through
            // AssignZeroStopTime instead, and the departure row above is what removes it.
            train->AssignZeroStopTime(stnname);
        }
    } else {
        train->DeleteThisTimeTableItem(stnname);
    }
    return true;
}

void ExternalFuncLib::SetNormalStop(bool bIsDown, int trainIndex, const std::string& stnname, TrainInfo& trains) {
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return;
    // The stop type belongs to a timetable entry, so a station without one first gets an entry at
    // 0:00:00. SetOperationalStop and SetPassage do the same.
    if (!train->FindThisTimeTableItem(stnname)) train->AddThisTimeTableItem(stnname, 0, 0, 0);
    train->SetNormalStop(stnname);
}

void ExternalFuncLib::SetOperationalStop(bool bIsDown, int trainIndex, const std::string& stnname,
                                         TrainInfo& trains) {
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return;
    if (!train->FindThisTimeTableItem(stnname)) train->AddThisTimeTableItem(stnname, 0, 0, 0);
    train->SetOperationalStop(stnname);
}

void ExternalFuncLib::SetPassage(bool bIsDown, int trainIndex, const std::string& stnname, TrainInfo& trains) {
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return;
    if (!train->FindThisTimeTableItem(stnname)) train->AddThisTimeTableItem(stnname, 0, 0, 0);
    train->SetPassage(stnname);
}

void ExternalFuncLib::SetTimeUp(bool bIsDown, int trainIndex, const std::string& stnname, bool /*bIsDeparture*/,
                                int h, int m, int s, TrainInfo& trains, const StationNames& /*stnnames*/,
                                const StationMap& /*stations*/) {
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return;
    // Both the arrival and the departure are changed by the same amounts, whichever row the call
    // comes from. SetTimeDown works alike.
    train->SetTimeUp(stnname, true, h, m, s);
    train->SetTimeUp(stnname, false, h, m, s);
}

void ExternalFuncLib::SetTimeDown(bool bIsDown, int trainIndex, const std::string& stnname, bool /*bIsDeparture*/,
                                  int h, int m, int s, TrainInfo& trains, const StationNames& /*stnnames*/,
                                  const StationMap& /*stations*/) {
    TrainItem* train = trains.GetTrain(bIsDown, trainIndex);
    if (!train) return;
    train->SetTimeDown(stnname, true, h, m, s);
    train->SetTimeDown(stnname, false, h, m, s);
}

// ---- Grid commands ----

std::string ExternalFuncLib::GetStationNameOfRow(const ITimetableGrid& grid, int row) {
    std::string name = grid.GetCellText(row, 1).value_or("");
    // A row without a name belongs to the station named in the row directly above, as with the
    // second row of a two-row station. The search goes up by one row and no further.
    if (name.empty() && row > 0) name = grid.GetCellText(row - 1, 1).value_or("");
    return name;
}

int ExternalFuncLib::ModifyTimeOnGridView(bool bIsDown, const ITimetableGrid& grid, bool bAutoComplete,
                                          TrainInfo& trains, const StationNames& stnnames,
                                          const StationMap& stations, IMessageBox& messages) {
    const std::optional<GridCell> current = grid.CurrentCell();
    // Returns -1 when there is no current cell or it lies in the three leading columns, where no
    // train is shown.
    if (!current || current->column < 3) return -1;
    const int k = current->column - 3;
    const std::string stnname = GetStationNameOfRow(grid, current->row);
    const std::string rowLabel = grid.GetCellText(current->row, 2).value_or("");
    std::string typed = grid.GetCellText(current->row, current->column).value_or("");
    UpdateTime(bIsDown, grid, k, current->row, stnname, rowLabel, std::move(typed), bAutoComplete, trains, stnnames,
               stations, messages);
    return k;
}

std::optional<std::vector<int>> ExternalFuncLib::ModifyStopType(bool bIsDown, const ITimetableGrid& grid,
                                                                StopType stoptype, TrainInfo& trains,
                                                                IMessageBox& messages) {
    const std::vector<GridCell> cells = grid.SelectedCells();
    if (cells.empty()) return std::nullopt;
    // Checked before the loop, so a selection that includes headers is refused as a whole and no
    // train is changed.
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError(std::string(kSelectTimesOnly));
        return std::nullopt;
    }
    for (const GridCell& cell : cells) {
        const int index = cell.column - 3;
        const std::string stnname = GetStationNameOfRow(grid, cell.row);
        switch (stoptype) {
            case StopType::NormalStopType: SetNormalStop(bIsDown, index, stnname, trains); break;
            case StopType::OperationalStopType: SetOperationalStop(bIsDown, index, stnname, trains); break;
            case StopType::PassageType: SetPassage(bIsDown, index, stnname, trains); break;
        }
    }
    return funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
}

std::optional<std::vector<int>> ExternalFuncLib::TimeClear(bool bIsDown, const ITimetableGrid& grid,
                                                           TrainInfo& trains, IMessageBox& messages) {
    const std::vector<GridCell> cells = grid.SelectedCells();
    if (cells.empty()) return std::nullopt;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError(std::string(kSelectTimesOnly));
        return std::nullopt;
    }
    for (const GridCell& cell : cells) {
        TrainItem* train = trains.GetTrain(bIsDown, cell.column - 3);
        if (!train) continue;
        const std::string stnname = GetStationNameOfRow(grid, cell.row);
        // Stations without an entry are passed over silently, so the message below appears just
        // for entries that exist but are not passages.
        if (!train->FindThisTimeTableItem(stnname)) continue;
        if (train->ClearThisTime(stnname) == ClearTimeOutcome::NotPassage)
            messages.ShowError(kClearTimeNotPassageMessage);
    }
    return funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
}

std::optional<std::vector<int>> ExternalFuncLib::TimeDelete(bool bIsDown, const ITimetableGrid& grid,
                                                            TrainInfo& trains, const StationNames& /*stnnames*/,
                                                            const StationMap& /*stations*/,
                                                            IMessageBox& messages) {
    const std::vector<GridCell> cells = grid.SelectedCells();
    if (cells.empty()) return std::nullopt;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError(std::string(kSelectTimesOnly));
        return std::nullopt;
    }
    // One question covers the whole selection, and declining it leaves all trains as they were.
    if (!messages.ConfirmDelete("選択中の時刻情報が削除されます。よろしいですか?")) return std::nullopt;
    for (const GridCell& cell : cells) {
        TrainItem* train = trains.GetTrain(bIsDown, cell.column - 3);
        // The entry is deleted whichever of the station's rows is selected, whereas DeleteTime
        // distinguishes between arrival and departure rows.
        if (train) train->DeleteThisTimeTableItem(GetStationNameOfRow(grid, cell.row));
    }
    return funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
}

void ExternalFuncLib::DoTimeCopy(bool bIsDown, const ITimetableGrid& grid, const TrainInfo& trains,
                                 IClipboard& clipboard, IMessageBox& messages) {
    const std::vector<GridCell> cells = grid.SelectedCells();
    if (cells.empty()) return;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError(std::string(kSelectTimesOnly));
        return;
    }
    // With exactly one train selected, the column of the first cell holds for all of them.
    if (funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid).size() != 1) {
        messages.ShowError("複数列車の選択は許可されていません");
        return;
    }
    // ExecuteTimeCopy.
    const int column = cells.front().column;
    std::vector<int> rows;
    rows.reserve(cells.size());
    for (const GridCell& cell : cells) rows.push_back(cell.row);
    // The clipboard lines must follow the grid from top to bottom, whatever order the selection
    // reports. Gaps are not kept: rows 4 and 9 become two adjacent lines.
    rows = DistinctSorted(std::move(rows));
    const TrainItem* train = trains.GetTrain(bIsDown, column - 3);

    std::string text;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string line = grid.GetCellText(rows[k], column).value_or("");
        // Cells that show a mark or parentheses are not copied as displayed. They become the words
        // that DoTimePaste understands, or an empty line, which it skips, when the train neither
        // passes nor stops for operation there.
        if (line.find(" レ") != std::string::npos || line.find(" ↓") != std::string::npos ||
            line.find('(') != std::string::npos) {
            const std::string stnname = GetStationNameOfRow(grid, rows[k]);
            if (train && train->IsPassage(stnname))
                line = "Passage";
            else if (train && train->IsOperationalStop(stnname))
                line = "Operational";
            else
                line.clear();
        }
        // The separator goes between lines and not after the last one, so that splitting the text
        // again gives exactly one line per copied row.
        if (k > 0) text += "\r\n";
        text += line;
    }
    clipboard.SetText(text);
}

std::optional<std::vector<int>> ExternalFuncLib::DoTimePaste(bool bIsDown, const ITimetableGrid& grid,
                                                             TrainInfo& trains, const StationNames& stnnames,
                                                             const StationMap& stations, IClipboard& clipboard,
                                                             IMessageBox& messages) {
    const std::vector<GridCell> cells = grid.SelectedCells();
    if (cells.empty()) return std::nullopt;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError(std::string(kSelectTimesOnly));
        return std::nullopt;
    }
    // ExecuteTimePaste.
    if (!clipboard.ContainsText()) {
        messages.ShowError("クリップボードが空です");
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> lines;
    std::size_t fieldCount = 0;
    for (const std::string& line : Split(clipboard.GetText(), "\r\n")) {
        lines.push_back(Split(line, "\t"));
        // The widest line sets the number of columns needed. Shorter lines are fine, because the
        // paste loop runs over each line's own fields.
        fieldCount = std::max(fieldCount, lines.back().size());
    }
    const int lineCount = static_cast<int>(lines.size());
    const int fields = static_cast<int>(fieldCount);

    std::vector<int> rows;
    std::vector<int> columns;
    for (const GridCell& cell : cells) {
        rows.push_back(cell.row);
        columns.push_back(cell.column);
    }
    rows = DistinctSorted(std::move(rows));
    columns = DistinctSorted(std::move(columns));
    // A single cell is the top left corner of the target, which grows to the size of the text.
    // Three lines of two fields pasted at row 5, column 4 fill rows 5 to 7 and columns 4 and 5,
    // provided that the grid reaches that far.
    if (cells.size() == 1) {
        const int r0 = cells.front().row;
        const int c0 = cells.front().column;
        if (r0 + lineCount > grid.RowCount() || c0 + fields > grid.ColumnCount()) {
            messages.ShowError("貼り付ける領域が足りません");
            return std::nullopt;
        }
        rows.clear();
        for (int r = r0; r < r0 + lineCount; ++r) rows.push_back(r);
        columns.clear();
        for (int c = c0; c < c0 + fields; ++c) columns.push_back(c);
    } else if (static_cast<int>(rows.size()) < lineCount || static_cast<int>(columns.size()) < fields) {
        // A larger selection must offer at least as many rows and columns as the text. This keeps
        // the indexing of rows and columns in the loop below within range.
        messages.ShowError("貼り付ける領域が足りません");
        return std::nullopt;
    }

    bool bNotATime = false;
    for (int k = 0; k < lineCount; ++k) {
        // The text's lines go to the selected rows in ascending order, even if those are not
        // adjacent; selected rows beyond the last line are left alone.
        const int row = rows[static_cast<std::size_t>(k)];
        const std::vector<std::string>& line = lines[static_cast<std::size_t>(k)];
        const std::string stnname = GetStationNameOfRow(grid, row);
        const bool bIsDeparture = IsDepartureRow(grid, row);
        for (std::size_t m = 0; m < line.size(); ++m) {
            const std::string& field = line[m];
            // An empty field leaves its cell unchanged instead of deleting the time.
            if (field.empty()) continue;
            TrainItem* train = trains.GetTrain(bIsDown, columns[m] - 3);
            // The words and the pass mark are tried first, then the typed time forms, and the
            // document's date form last, for fields that none of the others accept.
            if (field == "Passage" || field == textformat::PassMark) {
                if (train) train->SetPassage(stnname);
            } else if (field == "Operational") {
                if (train) train->SetOperationalStop(stnname);
            } else if (const std::optional<std::array<int, 3>> value = ReadTimeValue(field, funcLibIntfc_)) {
                const std::array<int, 3>& hms = *value;
                if (!IsValidTime(hms))
                    bNotATime = true;
                else if (train)
                    ModifyTime(false, *train, stnname, bIsDeparture, hms[0], hms[1], hms[2], stnnames, stations);
            } else if (const std::optional<DateTime> time = textformat::ParseDocumentDateTime(field)) {
                if (train)
                    ModifyTime(false, *train, stnname, bIsDeparture, time->Hour(), time->Minute(), time->Second(),
                               stnnames, stations);
            } else {
                bNotATime = true;
            }
        }
    }
    // Unusable fields are gathered in one flag, so the user sees a single message however many
    // there are.
    if (bNotATime) {
        messages.ShowError("時刻ではない値が貼り付けられました");
        return std::nullopt;
    }
    std::vector<int> result;
    result.reserve(columns.size());
    // Converts grid columns back to train indexes: columns 4 and 5 become trains 1 and 2.
    for (int c : columns) result.push_back(c - 3);
    return result;
}

}  // namespace velmarik
