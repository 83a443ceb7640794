/*
 * Lists the trains that begin or end at one station and lays them out as table cells and CSV.
 * Count walks the down list, then the up list, and turns each match into a row; ToCsv passes each
 * row through GetCells, which picks the column for the time from the row's type. The numeric
 * values of BeginEndType therefore double as column offsets.
 */
#include "chartcore/exchange/traincount.h"

#include <cstdio>

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {
namespace {

std::string CountTime(DateTime t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d-%02d", t.Hour(), t.Minute(), t.Second());
    return buf;
}

}  // namespace

std::vector<TrainCountRow> TrainCount::Count(int nLineID, int nStationIndex) const {
    std::vector<TrainCountRow> rows;
    const std::vector<std::string>* names = core_.GetStationNamesForThisLineID(nLineID);
    if (!names || nStationIndex < 0 || nStationIndex >= static_cast<int>(names->size())) return rows;
    const std::string& station = (*names)[static_cast<std::size_t>(nStationIndex)];
    const TrainInfo& info = core_.GetTrainInfo();
    for (bool down : {true, false}) {
        for (const auto& t : info.GetTrains(down)) {
            BeginEndType type;
            // For up trains the meaning is reversed: a match on GetStartStnID counts as the end of
            // the run, a match on GetEndStnID as its beginning. The start is tested first, so a
            // train matching both gives one row.
            if (t->GetStartStnID(names) == nStationIndex) {
                if (down) type = t->ToOther_Begin() ? BeginEndType::FromOtherLine : BeginEndType::Begin;
                else type = t->ToOther_End() ? BeginEndType::ToOtherLine : BeginEndType::End;
            } else if (t->GetEndStnID(names) == nStationIndex) {
                if (down) type = t->ToOther_End() ? BeginEndType::ToOtherLine : BeginEndType::End;
                else type = t->ToOther_Begin() ? BeginEndType::FromOtherLine : BeginEndType::Begin;
            } else {
                continue;
            }
            TrainCountRow row;
            // Numbering runs on from the down trains into the up trains.
            row.number = static_cast<int>(rows.size()) + 1;
            row.trainID = t->ID();
            row.kindName = core_.dgSetting().GetTrainTypeString(t->Type());
            row.type = type;
            const bool departure = type == BeginEndType::Begin || type == BeginEndType::FromOtherLine;
            row.time = t->GetTime(departure, station);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<std::string> TrainCount::GetCells(const TrainCountRow& row) {
    std::vector<std::string> cells{std::to_string(row.number), row.trainID, row.kindName, "", "", "", ""};
    // Three fixed cells come first, so ToOtherLine (3) fills cells[6], the last; reordering the
    // enum would move times to other columns.
    cells[3 + static_cast<std::size_t>(row.type)] = CountTime(row.time);
    return cells;
}

std::string TrainCount::ToCsv(const std::vector<TrainCountRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += "\r\n";
        const std::vector<std::string> cells = GetCells(rows[i]);
        for (std::size_t c = 0; c < cells.size(); ++c) out += (c > 0 ? "," : "") + cells[c];
    }
    return out;
}

std::vector<std::string> TrainCount::ColumnHeaders() {
    return {"ID", "列車番号", "種別", "始発", "終着", "他線から", "他線へ"};
}

}  // namespace velmarik
