// The trains that begin or end at one station of one line, with their times, and their CSV form.
#pragma once

#include <string>
#include <vector>

#include "utilkit/datetime.h"

namespace velmarik {

class ChartCoreInterface;

enum class BeginEndType { Begin = 0, End = 1, FromOtherLine = 2, ToOtherLine = 3 };

struct TrainCountRow {
    int number = 0;  // counted from 1
    std::string trainID;
    std::string kindName;
    BeginEndType type = BeginEndType::Begin;
    DateTime time;
};

class TrainCount {
public:
    explicit TrainCount(const ChartCoreInterface& core) : core_(core) {}
    // Down trains first, then up trains, in list order. Empty for a line or station outside the
    // station cache.
    std::vector<TrainCountRow> Count(int nLineID, int nStationIndex) const;
    // Seven cells per row (number, train, kind, begin, end, from other line, to other line), the
    // time "HHmm-ss" in the column of the row's case; rows joined by CR LF, no final line break.
    static std::string ToCsv(const std::vector<TrainCountRow>& rows);
    // The seven cells of one row, as the dialog's grid and the CSV show them.
    static std::vector<std::string> GetCells(const TrainCountRow& row);
    static std::vector<std::string> ColumnHeaders();

private:
    const ChartCoreInterface& core_;
};

}  // namespace velmarik
