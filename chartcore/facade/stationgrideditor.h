// The rules of the station dialog ("駅情報") over the working copy of the line list: the rows of
// the eight-column station grid of the line shown (framed by its junction rows), editing a cell,
// validation, adding, deleting, sorting, bulk editing, CSV import, drawing links and the check
// on OK. The dialog binds these to its grid and shows the messages they return.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartcore/facade/chartcoredialogs.h"
#include "chartcore/model/lineinfo.h"

namespace velmarik {

class AutomaticTrainInfo;

class TrainInfo;
class TrainSplitMergeInfo;

inline constexpr const char* kStationCellCaption = "エラー発生";
inline constexpr const char* kStationNameInUseMessage = "駅名が重複しています";
inline constexpr const char* kStationDistanceMessage = "距離の指定に誤りがあります";
inline constexpr const char* kDeleteStationsQuestion = "要素を削除します。よろしいですか?";
inline constexpr const char* kStationCsvQuestion = "既存の情報は削除されます。続けますか?";
inline constexpr const char* kStationCsvFilter = "CSVファイル (*.csv)|*.csv|すべてのファイル(*.*)|*.*";
inline constexpr const char* kStationDrawingFilter = "JPEGファイル (*.jpg)|*.jpg|すべてのファイル(*.*)|*.*";
inline constexpr const char* kFileMissingMessage = "ファイルが存在しません";
inline constexpr const char* kFileContentMessage = "ファイル内容が不正です";
inline constexpr const char* kDuplicateStationPrefix = "駅名の重複を発見しました：駅名 - ";

// The labels the station dialogs show for the values (index = value).
inline const std::vector<std::string> kShowLabels{"非表示", "表示"};
// The grid and the bulk edit offer the first four line styles; a stored thick dotted line is
// still shown by its label.
inline const std::vector<std::string> kStationLineTypeLabels{"線なし", "細い実線", "太い実線", "細い破線"};
inline const std::vector<std::string> kAllLineTypeLabels{"線なし", "細い実線", "太い実線", "細い破線", "太い破線"};
inline const std::vector<std::string> kStationTypeLabels{"一般駅", "無人駅", "委託駅", "信号場", "貨物駅",
                                                         "スイッチバック駅"};

// The values the bulk edit ("駅情報編集") sets.
struct StationModificationValues {
    bool arr = false;
    bool dpt = true;
    LineType lntyp = LineType::NarrowSolid;
    StationType stntyp = StationType::NormalStationType;
};

// One row of the grid: the eight cell texts and what the row stands for.
struct StationGridRow {
    enum class Kind { Station, StartJunction, EndJunction };
    Kind kind = Kind::Station;
    std::array<std::string, 8> cells;
    bool IsJunction() const { return kind != Kind::Station; }
};

// What a CSV import did: the stations taken, and the file lines (from 1) that were skipped or
// read with distance 0, each with the reason.
struct StationCsvReport {
    int imported = 0;
    std::vector<std::string> notes;
};

class StationGridEditor {
public:
    enum Column { ID = 0, StnName, StnDistance, Arrival, Departure, LineTypeColumn, StationTypeColumn, StnDrawing };

    explicit StationGridEditor(LineList& lines) : lines_(lines) {}

    std::vector<std::string> GetLineNames() const;
    int CurPageID() const { return nCurPageID_; }
    // Shows another line; an ID outside the list is ignored.
    void SetCurPageID(int nLineID);
    LineInfo& CurrentLine() const { return *lines_[static_cast<std::size_t>(nCurPageID_)]; }

    // The grid content of the line shown (UpdateGridView).
    std::vector<StationGridRow> GetRows() const;
    int RowCount() const;
    StationGridRow::Kind RowKind(int row) const;
    // The index of the row's station in the line's own stations; -1 for a junction row or a row
    // outside the grid.
    int OwnStationIndex(int row) const;
    StationItem* StationAtRow(int row) const;
    // The row that shows own station k.
    int RowOfOwnStation(int k) const { return k + (HasStartJunctionRow() ? 1 : 0); }

    // A committed change of a cell (the empty text when the cell has no value).
    void ModifyThisCellValue(int row, int column, const std::string& text);
    // The message for a cell left with a value that is not acceptable, or nullopt; the value
    // stays (the OK check catches a name used on another line).
    std::optional<std::string> ValidateCell(int row, int column, const std::string& text) const;
    // Whether a name may be given to the station of the row without losing a station: a line
    // holds each name once, so a name another station of the same line has is refused.
    bool CanRenameTo(int row, const std::string& name) const;

    // The name a new station gets: one above the highest "駅[n]" of all lines.
    std::string NewStationName() const;
    // Adds a station after the current row's station (appends without one, after the last own
    // station and on a junction row); the new station's row.
    int AddStation(std::optional<int> currentRow);
    // Removes the stations of the rows (junction rows skipped); a main-line station that is a
    // branch's junction is cleared from that branch first. The number of stations removed.
    int DeleteRows(const std::vector<int>& rows);
    void Sort();
    // Bulk edit of the stations of the rows (junction rows skipped).
    void ModifyRows(const std::vector<int>& rows, const StationModificationValues& values);
    // The drawing path of the row's station; false for a junction row.
    bool SetDrawingPath(int row, const std::string& path);

    // Replaces the shown line's own stations by the lines of a CSV file (name, distance, further
    // fields ignored). Blank names and names repeated in the file are skipped and reported; a
    // file without a usable line changes nothing and gives nullopt.
    std::optional<StationCsvReport> ImportCsvLines(const std::vector<std::string>& csvLines);
    // Reads the file as Shift-JIS and imports it: the message when it is missing, cannot be read,
    // or holds no station; the stations stay as they were then.
    struct CsvFileOutcome {
        std::optional<std::string> error;
        StationCsvReport report;
    };
    CsvFileOutcome ImportCsvFile(const std::string& path);

    // The stations renamed since the dialog opened: (name then, name now), for each station
    // whose name changed and that still exists.
    StationRenames GetStationRenames() const;

    // The first name that two stations of any lines share, or nullopt.
    std::optional<std::string> FindDuplicateName() const;
    // The OK check: the duplicate message, or nullopt after every line's stations were sorted.
    std::optional<std::string> CheckForOK();

private:
    bool HasStartJunctionRow() const;
    bool HasEndJunctionRow() const;

    // A station no longer exists: it takes no trains' times along.
    void ForgetRename(const std::string& name) { origin_.erase(name); }

    LineList& lines_;
    int nCurPageID_ = 0;
    // The name a renamed station had when the dialog opened, by its name now.
    std::unordered_map<std::string, std::string> origin_;
};

// Takes the trains' times and the split/merge stations of renamed stations to their new names,
// all renames at once (two stations may exchange their names); entries keep their order.
void ApplyStationRenames(const StationRenames& renames, TrainInfo& trains, TrainSplitMergeInfo& splitmerge);
// The same for the automatic-train settings, which are keyed by station names: the kinds' legs,
// the track counts and the stations' siding and exchange settings follow their stations.
void ApplyStationRenames(const StationRenames& renames, AutomaticTrainInfo& settings);

// The report of a CSV import for the user, or the empty text when nothing was skipped.
std::string FormatStationCsvReport(const StationCsvReport& report);

}  // namespace velmarik
