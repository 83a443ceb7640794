// The rules of the automatic-train line settings dialog over its working values: one row per
// station of the chosen line, the track sign of the stretch ending at each row, the siding and
// exchange choice of each station, which cells may be changed, and the bulk edits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoredialogs.h"
#include "chartcore/model/lineinfo.h"

namespace velmarik {

class AutomaticTrainInfo;

inline constexpr const char* kSidingImpossible = "不可能";
inline constexpr const char* kSidingPossible = "可能";
inline constexpr const char* kExchangeInvalid = "無効";
inline constexpr const char* kSelectSeveralRowsMessage = "複数の行を選択してください";
inline constexpr const char* kCellCannotChangeMessage = "指定したセルは変更できません";
inline constexpr const char* kBadTrackCountMessage = "線路数は1(単線)、2(複線)、4(複々線)のいずれかを指定してください";

class AutomaticLineSettingEditor {
public:
    enum class Column { StationName = 0, SingleOrMultiple = 1, Siding = 2, Exchange = 3 };

    // Loads the values of every line from the model's settings; the first line is chosen.
    AutomaticLineSettingEditor(const LineList& lines, const AutomaticTrainInfo& settings);

    int LineCount() const { return static_cast<int>(stations_.size()); }
    // -1 when the diagram has no line.
    int CurrentLine() const { return line_; }
    void SelectLine(int nLineID);

    // Rows of the chosen line: its line station list in down order.
    int RowCount() const;
    std::string StationName(int row) const;
    // "|", "||" or "||||" for the stretch from the row above to this row; empty for row 0.
    std::string TrackSign(int row) const;
    // Empty for the first and the last row.
    std::string SidingText(int row) const;
    std::string ExchangeText(int row) const;
    std::string CellText(int row, Column column) const;

    bool CanChange(int row, Column column) const;
    // A chosen siding or exchange text: the flag becomes true exactly for "可能". A cell that
    // may not be changed gives its message and changes nothing.
    std::optional<std::string> SetCell(int row, Column column, const std::string& text);
    // Every stretch from the first to the last of the rows gets the count (1, 2 or 4); another
    // count, or fewer than two distinct rows, give their message and change nothing.
    std::optional<std::string> SetTrackCount(const std::vector<int>& rows, int count);
    // The bulk edit: every row whose cells may be changed takes the two texts.
    void ModifyRows(const std::vector<int>& rows, const std::string& siding, const std::string& exchange);

    const AutomaticLineSettingValues& Values() const { return values_; }

    // The distinct rows of selected cells, ascending.
    static std::vector<int> DistinctRows(std::vector<int> rows);

private:
    AutomaticLineSettingValues::Pair* PairEndingAt(int row);
    const AutomaticLineSettingValues::Pair* PairEndingAt(int row) const;
    int TrackCountEndingAt(int row) const;

    std::vector<std::vector<std::string>> stations_;
    AutomaticLineSettingValues values_;
    int line_ = -1;
};

}  // namespace velmarik
