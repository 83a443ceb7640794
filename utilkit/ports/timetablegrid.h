// The host's timetable grid of one direction. Columns 0 to 2 label the rows; train i of the
// direction is shown in column 3 + i. Column 1 holds the station name on a station's first row and
// empty text on the second row of a two-row station; column 2 holds "発" on departure rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmarik {

struct GridCell {
    int row = -1;
    int column = -1;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

class ITimetableGrid {
public:
    virtual ~ITimetableGrid() = default;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // nullopt when the cell holds no value; an empty string when it holds empty text.
    virtual std::optional<std::string> GetCellText(int row, int column) const = 0;
    // nullopt when the grid has no current cell.
    virtual std::optional<GridCell> CurrentCell() const = 0;
    virtual std::vector<GridCell> SelectedCells() const = 0;
};

}  // namespace velmarik
