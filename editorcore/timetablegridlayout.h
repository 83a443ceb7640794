// The layout of one direction's timetable grid as the editor shows it: one or two rows per station
// by its arrival and departure flags, the row-label texts and the text of every train cell.
//
// Rows: the lines in line order, each with its own stations (junction stations appear once, on the
// main line); down grids list a line's stations in line order, up grids in reverse. A station with
// arrival and departure shown has two rows, the arrival row ("着") first and the departure row
// ("発") directly below it with empty text in column 1; a station with only one flag has one row
// of that kind; a station with neither flag is not shown.
// Columns: 0 the line name on the line's first row (else empty text), 1 the station name on the
// station's first row (else empty text), 2 "発" or "着", and 3 + i train i of the direction.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartcore/model/stationitem.h"

namespace velmarik {

class ChartCoreInterface;
class TimetableSetting;
class TrainItem;

struct TimetableGridRow {
    std::string stnname;       // the station of the row
    int nLineID = 0;           // the line whose own station it is
    bool bIsDeparture = true;  // a "発" row; otherwise a "着" row
    bool bIsFirstRow = true;   // the station's first row: column 1 shows its name
    bool bIsFirstOfLine = false;  // the line's first row: column 0 shows the line name
};

class TimetableGridLayout {
public:
    static constexpr int kTrainColumnOffset = 3;
    static constexpr int kLabelColumnCount = 3;

    // Rebuilds the rows from the facade's lines for one direction, and keeps a copy of the station
    // map the cell texts need. Call again after the lines or stations changed or a diagram was
    // opened.
    void Build(const ChartCoreInterface& core, bool bIsDown);

    bool IsDown() const { return bIsDown_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const TimetableGridRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // The row of a station's departure ("発") or arrival ("着") row; -1 when not shown.
    int FindRow(const std::string& stnname, bool bIsDeparture) const;

    // Columns 0 to 2 of a row: the line name or empty text, the station name or empty text, "発"
    // or "着".
    std::string LabelText(int row, int column) const;

    // The text of the train's cell in a row: nullopt when the train has no entry at the row's
    // station, otherwise TrainItem::GetThisTime with the timetable settings.
    std::optional<std::string> CellText(const TrainItem& train, int row, const TimetableSetting& setting) const;

    // The copy of the station map taken by the last Build.
    const StationMap& Stations() const { return stations_; }

private:
    bool bIsDown_ = true;
    std::vector<TimetableGridRow> rows_;
    std::vector<std::string> lineNames_;
    StationMap stations_;
    // Station name to its arrival and departure rows (-1 where not shown).
    struct StationRows {
        int arrival = -1;
        int departure = -1;
    };
    std::unordered_map<std::string, StationRows> rowsOf_;
};

}  // namespace velmarik
