/*
 * Edits the run and stop times of automatic-train legs in a private copy of the settings and
 * presents them as a text grid. The selection of line, kind and direction decides which legs are
 * shown and changed. An edit alters the copy first and then calls Fill, which rebuilds the rows
 * from it, so the grid holds no state of its own. EditCell, however, reads the marks in the
 * current grid to find where a leg starts, so the rows must match the copy before it runs.
 */
#include "chartcore/facade/automatictrainsettingeditor.h"

#include <algorithm>

#include "chartcore/facade/automaticlinesettingeditor.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

// Here every line, the main line too, is framed by its junction stations where they are given.
std::vector<std::string> FramedStations(const LineInfo& line) {
    std::vector<std::string> names;
    if (!line.StartStnName().empty()) names.push_back(line.StartStnName());
    const auto& own = line.GetStationInfo().GetStationNames();
    names.insert(names.end(), own.begin(), own.end());
    if (!line.EndStnName().empty()) names.push_back(line.EndStnName());
    return names;
}

int PositionOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

AutomaticTrainSettingEditor::AutomaticTrainSettingEditor(const LineList& lines, std::vector<std::string> kindNames,
                                                         const AutomaticTrainInfo& settings)
    : kinds_(std::move(kindNames)) {
    copy_.CopyAllItems(settings);
    // A null line gets an empty station list, which keeps the indexes here equal to the line
    // indexes of the caller.
    for (const auto& line : lines) stations_.push_back(line ? FramedStations(*line) : std::vector<std::string>{});
    Select(stations_.empty() ? -1 : 0, kinds_.empty() ? -1 : 0, true);
}

const std::vector<std::string>& AutomaticTrainSettingEditor::LineStations() const {
    // The function returns a reference, so the empty list for "no line" has to outlive the call.
    static const std::vector<std::string> none;
    return line_ < 0 ? none : stations_[static_cast<std::size_t>(line_)];
}

void AutomaticTrainSettingEditor::Select(int nLineID, int nKind, bool bIsDown) {
    line_ = nLineID >= 0 && nLineID < LineCount() ? nLineID : -1;
    // The kind is stored unchecked; HasKind tests its range, and KindName must not be called
    // before that test has passed.
    kind_ = nKind;
    down_ = bIsDown;
    Fill();
}

std::string AutomaticTrainSettingEditor::FormatLegTime(TimeSpan value) {
    // Hours are folded into the minutes: 1 hour 2 minutes 5 seconds gives "62-05".
    const int minutes = value.Hours() * 60 + value.Minutes();
    const int seconds = value.Seconds();
    return std::to_string(minutes) + "-" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

AutomaticTrainSettingEditor::ParsedLegTime AutomaticTrainSettingEditor::ParseLegTime(const std::string& text) {
    const auto dash = text.find('-');
    const auto minutes = textformat::ParseInt(text.substr(0, dash));
    if (!minutes) return {std::nullopt, kBadMinutesMessage};
    int seconds = 0;
    // A missing seconds part counts as zero, so "3" and "3-" both mean 180 seconds. Seconds are
    // not limited to 59: "3-75" gives 255 seconds, which the grid then shows as "4-15".
    if (dash != std::string::npos && dash + 1 < text.size()) {
        const auto s = textformat::ParseInt(text.substr(dash + 1));
        if (!s) return {std::nullopt, kBadSecondsMessage};
        seconds = *s;
    }
    return {TimeSpan::FromSeconds(static_cast<std::int64_t>(*minutes) * 60 + seconds), {}};
}

void AutomaticTrainSettingEditor::Fill() {
    const std::vector<std::string>& names = LineStations();
    const int n = static_cast<int>(names.size());
    rows_.assign(names.size(), Row{});
    // Rows run in the direction of travel while names keeps the line's order. With 4 stations in
    // the up direction, position 3 becomes row 0.
    for (int r = 0; r < n; ++r) rows_[static_cast<std::size_t>(r)].station = names[static_cast<std::size_t>(down_ ? r : n - 1 - r)];
    const AutomaticTrainItem* kind = HasKind() ? copy_.GetAutoTrainItem(down_, KindName()) : nullptr;
    if (!kind) return;
    const auto rowOf = [&](int position) { return static_cast<std::size_t>(down_ ? position : n - 1 - position); };
    for (int s = 0; s < n; ++s) {
        const AutomaticTimeItem* leg = kind->GetAutomaticTimeItem(names[static_cast<std::size_t>(s)], names);
        if (!leg) continue;
        const int e = PositionOf(names, leg->EndStnName());
        // Works on positions in the line's order, so min and max cover legs of either direction. A
        // leg from position 4 to 1 marks 3 and 2 as passed and writes its times at 1.
        for (int k = std::min(s, e) + 1; k < std::max(s, e); ++k) rows_[rowOf(k)].time = kLegPassMark;
        rows_[rowOf(e)].time = FormatLegTime(leg->ReqTime());
        rows_[rowOf(e)].stop = FormatLegTime(leg->StpTime());
    }
    // The first row with any time text, a pass mark included, belongs to the first leg, so the row
    // above it is that leg's start. This relies on the pass marks having been written already.
    for (int r = 1; r < n; ++r) {
        if (rows_[static_cast<std::size_t>(r)].time.empty()) continue;
        rows_[static_cast<std::size_t>(r - 1)].time = kLegStartMark;
        break;
    }
    // The lowest row with time text ends the last leg; the mark replaces the stop time written
    // there.
    for (int r = n - 1; r >= 0; --r) {
        if (rows_[static_cast<std::size_t>(r)].time.empty()) continue;
        rows_[static_cast<std::size_t>(r)].stop = kLegLastMark;
        break;
    }
}

std::optional<std::string> AutomaticTrainSettingEditor::EditCell(int row, bool bStopTime, const std::string& text) {
    std::optional<std::string> message;
    // Row 0 has no leg ending at it and is the one case here that gives a message; a row outside
    // the grid or a missing kind just refills.
    if (row <= 0 || row >= RowCount() || !HasKind()) {
        if (row == 0) message = kRowCannotBeEditedMessage;
        Fill();
        return message;
    }
    const std::string end = StationName(row);
    int above = row - 1;
    // Finds the start of the leg that ends at this row. With "○", "↓" and "5-00" in rows 0 to 2,
    // an edit of row 2 steps over the pass mark and starts at row 0.
    if (TimeText(above) == kLegPassMark) {
        while (above > 0 && (TimeText(above) == kLegPassMark || TimeText(above).empty())) --above;
    }
    const std::string start = StationName(above);
    if (text.empty()) {
        copy_.DeleteThisTimeItem(down_, KindName(), start, end);
    } else {
        const ParsedLegTime parsed = ParseLegTime(text);
        if (!parsed.value) {
            message = parsed.message;
        } else {
            // One cell is typed but both times are passed on, so the other is taken from the leg
            // with the same start. For a leg of 3-00 with a stop of 0-30, typing "4" as run time
            // passes 240 and 30 seconds.
            TimeSpan run, stop;
            if (const AutomaticTrainItem* kind = copy_.GetAutoTrainItem(down_, KindName())) {
                for (const auto& [key, leg] : kind->GetAutoTimes()) {
                    if (leg.StartStnName() != start) continue;
                    run = leg.ReqTime();
                    stop = leg.StpTime();
                    break;
                }
            }
            (bStopTime ? stop : run) = *parsed.value;
            copy_.AddThisTrainItem(down_, KindName(), start, end, run, stop);
        }
    }
    Fill();
    return message;
}

bool AutomaticTrainSettingEditor::SetPassage(const std::vector<int>& rows) {
    const std::vector<int> distinct = AutomaticLineSettingEditor::DistinctRows(rows);
    if (!HasKind() || distinct.size() < 2 || distinct.front() < 0 || distinct.back() >= RowCount()) return false;
    // The rows are already in travel order, so the lowest index is the start station in either
    // direction.
    copy_.SetPassage(down_, KindName(), StationName(distinct.front()), StationName(distinct.back()), LineStations());
    Fill();
    return true;
}

std::string AutomaticTrainSettingEditor::CopyQuestion() const {
    const char* other = down_ ? "[上り]" : "[下り]";
    const char* own = down_ ? "[下り]" : "[上り]";
    return std::string(other) + "の内容を" + own + "にコピーします。よろしいですか?";
}

void AutomaticTrainSettingEditor::CopyFromOtherDirection() {
    if (!HasKind() || line_ < 0) return;
    const AutomaticTrainItem* source = copy_.GetAutoTrainItem(!down_, KindName());
    // Without settings in the other direction this direction's legs are kept, not cleared.
    if (!source) {
        Fill();
        return;
    }
    const AutomaticTrainItem from = *source;  // the target list may grow below
    const std::vector<std::string>& names = LineStations();
    if (!copy_.GetAutoTrainItem(down_, KindName())) copy_.AddThisTrainItem(down_, AutomaticTrainItem(KindName()));
    // Taken after the item was added, since growing the list could invalidate an earlier
    // reference.
    AutomaticTrainItem& target = *copy_.GetAutoTrainItem(down_, KindName());
    target.ClearAllTimeInfoForThisLine(names);
    const auto onLine = [&](const std::string& name) { return PositionOf(names, name) >= 0; };
    // Each leg is turned round with its run time but a zero stop. Its stop belongs to the station
    // where it ended, which is now where the reversed leg starts, so stops are set in a second
    // pass once all reversed legs have been added.
    for (const auto& [key, leg] : from.GetAutoTimes()) {
        if (onLine(leg.StartStnName()))
            target.AddThisTrainItem(leg.EndStnName(), leg.StartStnName(), leg.ReqTime(), TimeSpan::Zero());
    }
    for (const auto& [key, leg] : from.GetAutoTimes()) {
        if (onLine(leg.StartStnName()) && leg.StpTime() != TimeSpan::Zero())
            target.SetStpTime(leg.EndStnName(), leg.StpTime());
    }
    Fill();
}

void AutomaticTrainSettingEditor::DeleteAll() {
    if (!HasKind()) return;
    if (AutomaticTrainItem* kind = copy_.GetAutoTrainItem(down_, KindName())) kind->ClearAllTimeInfo();
    Fill();
}

}  // namespace velmarik
