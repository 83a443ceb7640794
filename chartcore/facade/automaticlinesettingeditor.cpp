/*
 * Holds the station names and pair values of the lines and answers what each grid cell of the
 * chosen line shows and whether it may change. Both tables are built from the same name lists, so
 * a line with n stations has n - 1 pairs. Reads and edits reach a pair through the row where its
 * stretch ends, and edits touch just the working values, which the caller fetches afterwards.
 */
#include "chartcore/facade/automaticlinesettingeditor.h"

#include <algorithm>

#include "chartcore/facade/automaticlinesetting.h"
#include "chartcore/operations/automatictraininfo.h"

namespace velmarik {

AutomaticLineSettingEditor::AutomaticLineSettingEditor(const LineList& lines, const AutomaticTrainInfo& settings)
    : values_(ReadAutomaticLineSetting(settings, lines)) {
    for (int m = 0; m < static_cast<int>(lines.size()); ++m)
        stations_.push_back(AutomaticTrainInfo::GetLineStationNames(lines, m));
    line_ = stations_.empty() ? -1 : 0;
}

void AutomaticLineSettingEditor::SelectLine(int nLineID) {
    // An index out of range leaves the previous choice in place, so line_ remains -1 or a valid
    // index into both tables.
    if (nLineID >= 0 && nLineID < LineCount()) line_ = nLineID;
}

int AutomaticLineSettingEditor::RowCount() const {
    return line_ < 0 ? 0 : static_cast<int>(stations_[static_cast<std::size_t>(line_)].size());
}

std::string AutomaticLineSettingEditor::StationName(int row) const {
    if (row < 0 || row >= RowCount()) return {};
    return stations_[static_cast<std::size_t>(line_)][static_cast<std::size_t>(row)];
}

// Pair k of a line is the stretch from station k to k + 1, and its flags are those of k + 1.
const AutomaticLineSettingValues::Pair* AutomaticLineSettingEditor::PairEndingAt(int row) const {
    // Row 0 has no stretch above it and gives null; row 3 gives the pair at index 2.
    if (line_ < 0 || row < 1 || row >= RowCount()) return nullptr;
    const auto& pairs = values_.Lines()[static_cast<std::size_t>(line_)];
    const auto k = static_cast<std::size_t>(row - 1);
    return k < pairs.size() ? &pairs[k] : nullptr;
}

AutomaticLineSettingValues::Pair* AutomaticLineSettingEditor::PairEndingAt(int row) {
    return const_cast<AutomaticLineSettingValues::Pair*>(std::as_const(*this).PairEndingAt(row));
}

int AutomaticLineSettingEditor::TrackCountEndingAt(int row) const {
    const auto* pair = PairEndingAt(row);
    return pair ? pair->trackCount : 2;
}

std::string AutomaticLineSettingEditor::TrackSign(int row) const {
    // Without this test row 0 would show the double-track sign, because the count falls back to 2
    // when there is no pair.
    if (!PairEndingAt(row)) return {};
    switch (TrackCountEndingAt(row)) {
        case 1: return "|";
        case 4: return "||||";
        default: return "||";
    }
}

std::string AutomaticLineSettingEditor::SidingText(int row) const {
    // The end stations have no choice to show. For the rows in between a pair exists, so the
    // pointer needs no test.
    if (row <= 0 || row >= RowCount() - 1) return {};
    return PairEndingAt(row)->sidingPossible ? kSidingPossible : kSidingImpossible;
}

std::string AutomaticLineSettingEditor::ExchangeText(int row) const {
    if (row <= 0 || row >= RowCount() - 1) return {};
    // The flag is looked at before the tracks, so a station whose flag is set shows "可能" even
    // between two double-track stretches.
    if (PairEndingAt(row)->exchangePossible) return kSidingPossible;
    if (TrackCountEndingAt(row) == 2 && TrackCountEndingAt(row + 1) == 2) return kExchangeInvalid;
    return kSidingImpossible;
}

std::string AutomaticLineSettingEditor::CellText(int row, Column column) const {
    switch (column) {
        case Column::StationName: return StationName(row);
        case Column::SingleOrMultiple: return TrackSign(row);
        case Column::Siding: return SidingText(row);
        case Column::Exchange: return ExchangeText(row);
    }
    return {};
}

bool AutomaticLineSettingEditor::CanChange(int row, Column column) const {
    if (line_ < 0) return false;
    if (column != Column::Siding && column != Column::Exchange) return false;
    if (row <= 0 || row >= RowCount() - 1) return false;
    // An exchange is closed to editing when the stretches on both sides are double; counts of 2
    // and 1 leave it open. The last row was refused above, so row + 1 exists.
    if (column == Column::Exchange && TrackSign(row) == "||" && TrackSign(row + 1) == "||") return false;
    return true;
}

std::optional<std::string> AutomaticLineSettingEditor::SetCell(int row, Column column, const std::string& text) {
    if (!CanChange(row, column)) return std::string(kCellCannotChangeMessage);
    auto* pair = PairEndingAt(row);
    (column == Column::Siding ? pair->sidingPossible : pair->exchangePossible) = text == kSidingPossible;
    return std::nullopt;
}

std::vector<int> AutomaticLineSettingEditor::DistinctRows(std::vector<int> rows) {
    // std::unique removes neighbouring duplicates alone, so the rows must be sorted first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<std::string> AutomaticLineSettingEditor::SetTrackCount(const std::vector<int>& rows, int count) {
    if (count != 1 && count != 2 && count != 4) return std::string(kBadTrackCountMessage);
    const std::vector<int> distinct = DistinctRows(rows);
    if (distinct.size() < 2) return std::string(kSelectSeveralRowsMessage);
    // The stretch above the first row lies outside the selection. Rows 2 and 5 change the pairs
    // ending at rows 3, 4 and 5, and rows selected in between make no difference.
    for (int row = distinct.front() + 1; row <= distinct.back(); ++row) {
        if (auto* pair = PairEndingAt(row)) pair->trackCount = count;
    }
    return std::nullopt;
}

void AutomaticLineSettingEditor::ModifyRows(const std::vector<int>& rows, const std::string& siding,
                                            const std::string& exchange) {
    for (int row : DistinctRows(rows)) {
        // Each column is tested by itself, so a row between double tracks still takes the siding
        // text while its exchange flag stays as it was.
        if (CanChange(row, Column::Siding)) SetCell(row, Column::Siding, siding);
        if (CanChange(row, Column::Exchange)) SetCell(row, Column::Exchange, exchange);
    }
}

}  // namespace velmarik
