/*
 * Maps the rows of a station grid to the stations of one line at a time and applies edits to the
 * working copy of the lines. On a branch, a junction row may stand before and after the line's own
 * stations, so a row number is first turned into a station index. Renames are tracked from each
 * current name back to the first one. Once the names pass the final check, that record is read
 * out, and the free functions carry it into trains, split/merge information and automatic
 * settings.
 */
#include "chartcore/facade/stationgrideditor.h"

#include "chartcore/operations/automatictraininfo.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "chartcore/model/traininfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "utilkit/cp932file.h"
#include "utilkit/textformat.h"

namespace velmarik {
namespace {

// A value without a label, such as one from a document with an unknown type, shows as an empty
// cell.
std::string Label(const std::vector<std::string>& labels, int value) {
    if (value < 0 || value >= static_cast<int>(labels.size())) return std::string();
    return labels[static_cast<std::size_t>(value)];
}

// The label's index, 0 for a label not in the list.
int ValueOfLabel(const std::vector<std::string>& labels, const std::string& text) {
    // The fallback to 0 means that unknown text selects the first type of the list rather than
    // leaving the old one.
    const auto it = std::find(labels.begin(), labels.end(), text);
    return it == labels.end() ? 0 : static_cast<int>(it - labels.begin());
}

// AddStation and the CSV import both build stations here, so new rows start with the same defaults
// however they were made.
StationItem NewStation(const std::string& name, float distance) {
    return StationItem(name, distance, false, true, LineType::NarrowSolid, StationType::NormalStationType, "");
}

// The number of a name "駅[n]", if it is one.
std::optional<long long> StationNumber(const std::string& name) {
    static const std::string prefix = "駅[";
    if (name.size() < prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 || name.back() != ']')
        return std::nullopt;
    const std::size_t open = name.find('[');
    const std::size_t close = name.find(']');
    // Rejects "駅[]", where the closing bracket directly follows the opening one. The digits test
    // below would accept the empty text, as all_of is true for an empty range.
    if (close <= open + 1) return std::nullopt;
    const std::string digits = name.substr(open + 1, close - open - 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return textformat::ParseInt64(digits);
}

}  // namespace

std::vector<std::string> StationGridEditor::GetLineNames() const {
    std::vector<std::string> names;
    for (const auto& line : lines_) names.push_back(line->Name());
    return names;
}

void StationGridEditor::SetCurPageID(int nLineID) {
    // An ID outside the list is ignored and the current page stays, so the page keeps naming an
    // existing line.
    if (nLineID >= 0 && nLineID < static_cast<int>(lines_.size())) nCurPageID_ = nLineID;
}

bool StationGridEditor::HasStartJunctionRow() const {
    // The main line has no junctions, and a branch shows the row when a junction station is
    // chosen. Every conversion between rows and stations depends on this test and its counterpart
    // for the end.
    return nCurPageID_ >= 1 && !CurrentLine().StartStnName().empty();
}

bool StationGridEditor::HasEndJunctionRow() const {
    return nCurPageID_ >= 1 && !CurrentLine().EndStnName().empty();
}

// Produces the rows in the order RowKind expects: start junction, own stations, end junction. With
// both junctions and three stations, the stations are rows 1 to 3 and the end junction is row 4.
std::vector<StationGridRow> StationGridEditor::GetRows() const {
    std::vector<StationGridRow> rows;
    const LineInfo& line = CurrentLine();
    auto junction = [&](StationGridRow::Kind kind, const std::string& name, float distance) {
        StationGridRow row;
        row.kind = kind;
        // The number of rows so far is the position this row is about to take, so the ID cell
        // equals the row number.
        row.cells[ID] = std::to_string(rows.size());
        row.cells[StnName] = name;
        row.cells[StnDistance] = textformat::FormatGeneral(distance);
        rows.push_back(std::move(row));
    };
    if (HasStartJunctionRow()) junction(StationGridRow::Kind::StartJunction, line.StartStnName(), line.StartDis());
    const StationInfo& info = line.GetStationInfo();
    for (int k = 0; k < info.GetStationCount(); ++k) {
        StationGridRow row;
        row.cells[ID] = std::to_string(rows.size());
        row.cells[StnName] = info.GetStationNames()[static_cast<std::size_t>(k)];
        // Without a station object the row still appears with its ID and name, so the later rows
        // keep their numbers.
        if (const StationItem* s = info.GetStation(k)) {
            row.cells[StnDistance] = textformat::FormatGeneral(s->Distance());
            row.cells[Arrival] = kShowLabels[s->Arrival() ? 1 : 0];
            row.cells[Departure] = kShowLabels[s->Departure() ? 1 : 0];
            row.cells[LineTypeColumn] = Label(kAllLineTypeLabels, static_cast<int>(s->LnType()));
            row.cells[StationTypeColumn] = Label(kStationTypeLabels, static_cast<int>(s->StnType()));
            row.cells[StnDrawing] = s->LinkedDrawingPath();
        }
        rows.push_back(std::move(row));
    }
    if (HasEndJunctionRow()) junction(StationGridRow::Kind::EndJunction, line.EndStnName(), line.EndDis());
    return rows;
}

int StationGridEditor::RowCount() const {
    // Has to agree with the number of rows GetRows builds, since RowKind finds the end junction
    // through it.
    return CurrentLine().GetStationInfo().GetStationCount() + (HasStartJunctionRow() ? 1 : 0) +
           (HasEndJunctionRow() ? 1 : 0);
}

StationGridRow::Kind StationGridEditor::RowKind(int row) const {
    // Does not check the range: a row outside the grid counts as a station here. OwnStationIndex
    // checks the bounds before it asks.
    if (HasStartJunctionRow() && row == 0) return StationGridRow::Kind::StartJunction;
    if (HasEndJunctionRow() && row == RowCount() - 1) return StationGridRow::Kind::EndJunction;
    return StationGridRow::Kind::Station;
}

int StationGridEditor::OwnStationIndex(int row) const {
    if (row < 0 || row >= RowCount() || RowKind(row) != StationGridRow::Kind::Station) return -1;
    // The start junction row pushes the stations down by one: with it row 3 is station 2, without
    // it row 3 is station 3. Junction rows and rows outside the grid give -1.
    return row - (HasStartJunctionRow() ? 1 : 0);
}

StationItem* StationGridEditor::StationAtRow(int row) const {
    const int k = OwnStationIndex(row);
    return k < 0 ? nullptr : CurrentLine().GetStationInfo().GetStation(k);
}

// Looks for a clash on the current line alone and skips the station's own entry. ValidateCell
// searches the names of every line.
bool StationGridEditor::CanRenameTo(int row, const std::string& name) const {
    const int k = OwnStationIndex(row);
    if (k < 0) return false;
    const auto& names = CurrentLine().GetStationInfo().GetStationNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (i != k && names[static_cast<std::size_t>(i)] == name) return false;
    return true;
}

// Writes one cell into the model. Text that cannot be read as a distance leaves the old value, and
// a junction row accepts nothing but its distance.
void StationGridEditor::ModifyThisCellValue(int row, int column, const std::string& text) {
    LineInfo& line = CurrentLine();
    switch (RowKind(row)) {
    case StationGridRow::Kind::StartJunction:
        if (column == StnDistance)
            if (auto v = textformat::ParseFloat(text)) line.SetStartDis(*v);
        return;
    case StationGridRow::Kind::EndJunction:
        if (column == StnDistance)
            if (auto v = textformat::ParseFloat(text)) line.SetEndDis(*v);
        return;
    case StationGridRow::Kind::Station: break;
    }
    const int k = OwnStationIndex(row);
    StationItem* s = StationAtRow(row);
    if (!s) return;
    switch (column) {
    case StnName: {
        if (text == s->Name() || !CanRenameTo(row, text)) return;
        // A copy, not a reference: the old name is still needed for the branches and the rename
        // record after ModifyStationName has changed the station.
        const StationItem old = *s;
        line.GetStationInfo().ModifyStationName(k, old.Name(), text, old.Distance(), old.Arrival(),
                                                old.Departure(), old.LnType(), old.StnType(),
                                                old.LinkedDrawingPath());
        // The branches that join the main line here join the renamed station.
        if (nCurPageID_ == 0) {
            // Starts at 1 to skip the main line itself. Both ends are tested separately, because a
            // branch may leave and rejoin at the same station.
            for (std::size_t id = 1; id < lines_.size(); ++id) {
                if (lines_[id]->StartStnName() == old.Name()) lines_[id]->SetStartStnName(text);
                if (lines_[id]->EndStnName() == old.Name()) lines_[id]->SetEndStnName(text);
            }
        }
        const auto was = origin_.find(old.Name());
        // Finds the name the station had first, copied out before the entry is erased. After A to
        // B and B to C the map holds C with origin A, so a chain counts as one rename.
        const std::string first = was == origin_.end() ? old.Name() : was->second;
        if (was != origin_.end()) origin_.erase(was);
        // A station back at its first name needs no entry. Two stations can swap names through a
        // third: A to T, B to A, T to B leaves A with origin B and B with origin A.
        if (first != text) origin_[text] = first;
        return;
    }
    case StnDistance:
        if (auto v = textformat::ParseFloat(text)) s->SetDistance(*v);
        return;
    // Any text other than the second label counts as not shown; there is no error for unknown
    // text.
    case Arrival: s->SetArrival(text == kShowLabels[1]); return;
    case Departure: s->SetDeparture(text == kShowLabels[1]); return;
    case LineTypeColumn: s->SetLnType(static_cast<LineType>(ValueOfLabel(kAllLineTypeLabels, text))); return;
    case StationTypeColumn:
        s->SetStnType(static_cast<StationType>(ValueOfLabel(kStationTypeLabels, text)));
        return;
    default: return;
    }
}

std::optional<std::string> StationGridEditor::ValidateCell(int row, int column, const std::string& text) const {
    // Comes before the row kind is looked at, so the distances of junction rows are checked as
    // well.
    if (column == StnDistance) {
        if (!textformat::ParseFloat(text)) return kStationDistanceMessage;
        return std::nullopt;
    }
    if (column != StnName || RowKind(row) != StationGridRow::Kind::Station) return std::nullopt;
    const int k = OwnStationIndex(row);
    for (int id = 0; id < static_cast<int>(lines_.size()); ++id) {
        const auto& names = lines_[static_cast<std::size_t>(id)]->GetStationInfo().GetStationNames();
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            // Skips the edited station itself, so leaving a name unchanged is not reported as a
            // duplicate.
            if (id == nCurPageID_ && i == k) continue;
            if (names[static_cast<std::size_t>(i)] == text) return kStationNameInUseMessage;
        }
    }
    return std::nullopt;
}

std::string StationGridEditor::NewStationName() const {
    // Searches every line, because station names have to be unique across the whole diagram. Gaps
    // are not filled: with 駅[2] and 駅[7] the next name is 駅[8]. Names of another form do not
    // count, and without a numbered one the result is 駅[1].
    std::optional<long long> largest;
    for (const auto& line : lines_)
        for (const std::string& name : line->GetStationInfo().GetStationNames())
            if (auto n = StationNumber(name); n && (!largest || *n > *largest)) largest = n;
    return "駅[" + std::to_string(largest ? *largest + 1 : 1) + "]";
}

int StationGridEditor::AddStation(std::optional<int> currentRow) {
    StationInfo& info = CurrentLine().GetStationInfo();
    const StationItem station = NewStation(NewStationName(), 0.0f);
    const int k = currentRow ? OwnStationIndex(*currentRow) : -1;
    int at = info.GetStationCount();
    // Inserts behind the current station: of four stations, index 1 gives position 2. The last
    // station, a junction row or no current row leaves the position at the end.
    if (k >= 0 && k < info.GetStationCount() - 1) at = k + 1;
    info.InsertStation(at, station);
    // Converts back to a grid row, since the start junction may shift it.
    return RowOfOwnStation(at);
}

int StationGridEditor::DeleteRows(const std::vector<int>& rows) {
    // Sorted downwards and without duplicates. Deleting from the bottom keeps the smaller row
    // numbers valid, and a row given twice does not take its neighbour with it.
    const std::set<int, std::greater<>> distinct(rows.begin(), rows.end());
    StationInfo& info = CurrentLine().GetStationInfo();
    int removed = 0;
    for (int row : distinct) {
        const int k = OwnStationIndex(row);
        if (k < 0) continue;
        if (nCurPageID_ == 0) {
            // A reference into the station list, valid just until the station is deleted below, so
            // the branches are handled first.
            const std::string& name = info.GetStationNames()[static_cast<std::size_t>(k)];
            for (std::size_t id = 1; id < lines_.size(); ++id) {
                LineInfo& branch = *lines_[id];
                // A branch must not keep pointing to a station that is gone, so its junction name
                // is emptied and the distance goes back to 0. The junction row then disappears
                // from that branch's page.
                if (branch.StartStnName() == name) {
                    branch.SetStartStnName("");
                    branch.SetStartDis(0.0f);
                } else if (branch.EndStnName() == name) {
                    branch.SetEndStnName("");
                    branch.SetEndDis(0.0f);
                }
            }
        }
        // Has to come before DeleteStation, while index k still belongs to this station and not to
        // the one that moves up.
        ForgetRename(info.GetStationNames()[static_cast<std::size_t>(k)]);
        info.DeleteStation(k);
        ++removed;
    }
    return removed;
}

void StationGridEditor::Sort() { CurrentLine().GetStationInfo().Sort(); }

void StationGridEditor::ModifyRows(const std::vector<int>& rows, const StationModificationValues& values) {
    for (int row : std::set<int>(rows.begin(), rows.end())) {
        // Junction rows and rows outside the grid give null and are passed over, so a mixed
        // selection changes just the stations in it.
        StationItem* s = StationAtRow(row);
        if (!s) continue;
        s->SetArrival(values.arr);
        s->SetDeparture(values.dpt);
        s->SetLnType(values.lntyp);
        s->SetStnType(values.stntyp);
    }
}

bool StationGridEditor::SetDrawingPath(int row, const std::string& path) {
    StationItem* s = StationAtRow(row);
    if (!s) return false;
    s->SetLinkedDrawingPath(path);
    return true;
}

// Collects the stations first and replaces those of the current line at the end. The lines
// "A,1.5", ",2", "A,3" and "B,x" import A at 1.5 and B at 0, with a note for each of the last
// three.
std::optional<StationCsvReport> StationGridEditor::ImportCsvLines(const std::vector<std::string>& csvLines) {
    StationCsvReport report;
    std::vector<StationItem> stations;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < csvLines.size(); ++i) {
        const std::string& text = csvLines[i];
        const std::string where = std::to_string(i + 1) + "行目: ";
        const std::size_t first = text.find(',');
        // Without a comma the position is npos, and substr then takes the whole line as the name.
        // Such a station gets distance 0 without a note.
        const std::string name = text.substr(0, first);
        if (name.empty()) {
            report.notes.push_back(where + "駅名がないため取り込みませんでした");
            continue;
        }
        // Compares with the names of this import alone; a clash with another line is found later
        // by CheckForOK.
        if (!seen.insert(name).second) {
            report.notes.push_back(where + "駅名「" + name + "」が重複するため取り込みませんでした");
            continue;
        }
        float distance = 0.0f;
        if (first != std::string::npos) {
            const std::size_t second = text.find(',', first + 1);
            // The distance ends at a second comma or at the end of the line, so further columns
            // are ignored: "A,1.5,x" gives "1.5".
            const std::string field =
                text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            if (auto v = textformat::ParseFloat(field)) {
                distance = *v;
            } else {
                report.notes.push_back(where + "距離「" + field + "」を読めないため0としました");
            }
        }
        stations.push_back(NewStation(name, distance));
    }
    // With nothing usable the function leaves here, before the existing stations are cleared.
    if (stations.empty()) return std::nullopt;
    StationInfo& info = CurrentLine().GetStationInfo();
    // Runs before Clear, which empties the very list of names it walks. Without it, an imported
    // station that happens to carry a name from an earlier rename would be taken for the renamed
    // one.
    for (const std::string& name : info.GetStationNames()) ForgetRename(name);
    info.Clear();
    for (const StationItem& s : stations) info.AddStation(s);
    report.imported = static_cast<int>(stations.size());
    return report;
}

StationGridEditor::CsvFileOutcome StationGridEditor::ImportCsvFile(const std::string& path) {
    CsvFileOutcome outcome;
    if (!cp932::FileExists(path)) {
        outcome.error = kFileMissingMessage;
        return outcome;
    }
    cp932::LinesResult read = cp932::ReadAllLines(path);
    if (!read.ok()) {
        outcome.error = read.error;
        return outcome;
    }
    // An empty file and a file without a usable line end in the same message. The report is filled
    // on success alone, and each earlier return sets error instead.
    auto report = read.lines.empty() ? std::nullopt : ImportCsvLines(read.lines);
    if (!report) {
        outcome.error = kFileContentMessage;
        return outcome;
    }
    outcome.report = std::move(*report);
    return outcome;
}

StationRenames StationGridEditor::GetStationRenames() const {
    // Pairs of first name and current name, for stations still on a line.
    StationRenames renames;
    // In line order, so that the list does not depend on the map.
    for (const auto& line : lines_)
        for (const std::string& name : line->GetStationInfo().GetStationNames())
            if (auto it = origin_.find(name); it != origin_.end()) renames.emplace_back(it->second, name);
    return renames;
}

std::optional<std::string> StationGridEditor::FindDuplicateName() const {
    std::unordered_set<std::string> seen;
    // The set spans all lines, so the same name on two different lines is a duplicate too. The
    // name returned is the first one met a second time.
    for (const auto& line : lines_)
        for (const std::string& name : line->GetStationInfo().GetStationNames())
            if (!seen.insert(name).second) return name;
    return std::nullopt;
}

std::optional<std::string> StationGridEditor::CheckForOK() {
    // Checked before sorting, so a refusal leaves the order of the rows as the user sees it.
    if (auto name = FindDuplicateName()) return kDuplicateStationPrefix + *name;
    for (auto& line : lines_) line->GetStationInfo().Sort();
    return std::nullopt;
}

void ApplyStationRenames(const StationRenames& renames, TrainInfo& trains, TrainSplitMergeInfo& splitmerge) {
    if (renames.empty()) return;
    // Each name is looked up once among the old names, so all renames act at the same time. With
    // the pairs A to B and B to A the names swap; applied one after the other, both would end up
    // as A.
    const std::unordered_map<std::string, std::string> to(renames.begin(), renames.end());
    auto renamed = [&](const std::string& name) {
        const auto it = to.find(name);
        return it == to.end() ? name : it->second;
    };
    std::unordered_set<std::string> splitmergeDone;  // a number shared by two trains has one entry
    for (bool bIsDown : {true, false}) {
        for (const auto& train : trains.GetTrains(bIsDown)) {
            TimetableMap& entries = train->GetTimetables();
            const bool touched = std::any_of(entries.begin(), entries.end(),
                                             [&](const auto& entry) { return to.contains(entry.first); });
            if (touched) {
                // Built as a new map because the station name is the key. Changing keys in place
                // could overwrite an entry that has not been moved yet, as in a swap. The name
                // inside the item has to change along with its key.
                TimetableMap moved;
                for (const auto& [name, item] : entries) {
                    const std::string key = renamed(name);
                    TimetableItem copy = item;
                    copy.SetStationName(key);
                    moved.insert(key, std::move(copy));
                }
                entries = std::move(moved);
            }
            const std::string& id = train->ID();
            // Skipping a known ID is more than a saving: a second pass would rename the entries
            // again and undo a swap.
            if (!splitmergeDone.insert(id).second) continue;
            for (int k = 0; k < splitmerge.GetItemCount(id); ++k)
                splitmerge.ModifyItem(id, k, renamed(splitmerge.GetStartStnName(id, k)),
                                      renamed(splitmerge.GetEndStnName(id, k)));
        }
    }
}

void ApplyStationRenames(const StationRenames& renames, AutomaticTrainInfo& settings) {
    if (renames.empty()) return;
    const std::unordered_map<std::string, std::string> to(renames.begin(), renames.end());
    auto renamed = [&](const std::string& name) {
        const auto it = to.find(name);
        return it == to.end() ? name : it->second;
    };
    for (bool bIsDown : {true, false}) {
        for (AutomaticTrainItem& kind : settings.GetTrainItems(bIsDown)) {
            // The key is made from both station names, so the legs go into a new map under keys
            // rebuilt from the renamed stations.
            AutomaticTimeMap moved;
            for (const auto& [key, leg] : kind.GetAutoTimes()) {
                (void)key;
                AutomaticTimeItem copy = leg;
                copy.SetStartStnName(renamed(leg.StartStnName()));
                copy.SetEndStnName(renamed(leg.EndStnName()));
                moved.insert(AutomaticTrainItem::MakeKey(copy.StartStnName(), copy.EndStnName()), copy);
            }
            kind.GetAutoTimes() = std::move(moved);
        }
    }
    // The tracks are changed in place: their items are visited one by one, with no key derived
    // from the names.
    for (AutomaticTrackItem& track : settings.GetTrackItems()) {
        track.SetStartStnName(renamed(track.StartStnName()));
        track.SetEndStnName(renamed(track.EndStnName()));
    }
    // Keyed by station name like the timetables, so it is rebuilt and then exchanged as a whole.
    OrderedMap<std::string, AutomaticStationItem> stations;
    for (const auto& [name, item] : settings.GetStationItems()) {
        AutomaticStationItem copy = item;
        copy.SetStationName(renamed(name));
        stations.insert(copy.StationName(), copy);
    }
    settings.GetStationItems() = std::move(stations);
}

std::string FormatStationCsvReport(const StationCsvReport& report) {
    // Without notes the text is empty, even when stations were imported, so a caller can tell from
    // it whether there is anything to report.
    if (report.notes.empty()) return std::string();
    std::string text = std::to_string(report.imported) + "駅を取り込みました。次の行に問題がありました:";
    for (const std::string& note : report.notes) text += "\n" + note;
    return text;
}

}  // namespace velmarik
