/*
 * Lays out one direction's timetable as a flat list of rows and answers which text belongs in each
 * label or train cell. Build makes the rows, the line names, the station-to-row index and the
 * station map copy together, and the other methods only read them, so Build has to run first. Row
 * numbers are positions in that list, so one kept from before a rebuild may point at another
 * station.
 */
#include "editorcore/timetablegridlayout.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/trainitem.h"

namespace velmarik {

namespace {
constexpr const char* kDepartureLabel = "発";
constexpr const char* kArrivalLabel = "着";
}  // namespace

void TimetableGridLayout::Build(const ChartCoreInterface& core, bool bIsDown) {
    bIsDown_ = bIsDown;
    rows_.clear();
    lineNames_.clear();
    rowsOf_.clear();
    stations_ = core.GetStationsDic();

    const int lineCount = core.GetLineCount();
    lineNames_.reserve(static_cast<std::size_t>(lineCount));
    for (int nLineID = 0; nLineID < lineCount; ++nLineID) {
        const LineInfo* line = core.GetLineInfo(nLineID);
        // A null line still takes a place, so that lineNames_ can be indexed by nLineID.
        lineNames_.push_back(line ? line->Name() : std::string());
        if (!line) continue;
        const StationInfo& info = line->GetStationInfo();
        const std::vector<std::string>& names = info.GetStationNames();
        bool bLineStarted = false;
        const std::size_t count = names.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Up grids read the list backwards: of 5 stations, k = 0 is names[4].
            const std::string& stnname = names[bIsDown ? k : count - 1 - k];
            const StationItem* station = info.GetStationFromName(stnname);
            // Skipped before rowsOf_ gets an entry, so FindRow answers -1 for a hidden station.
            if (!station || (!station->Arrival() && !station->Departure())) continue;
            StationRows& at = rowsOf_[stnname];
            bool bFirstRow = true;
            auto addRow = [&](bool bIsDeparture) {
                TimetableGridRow row;
                row.stnname = stnname;
                row.nLineID = nLineID;
                row.bIsDeparture = bIsDeparture;
                row.bIsFirstRow = bFirstRow;
                // Follows the first row added, not the first station: when a line's first station
                // is hidden, the next one shown carries the line name.
                row.bIsFirstOfLine = !bLineStarted;
                (bIsDeparture ? at.departure : at.arrival) = static_cast<int>(rows_.size());
                // The index stored just above is the size before this push, which is the new row's
                // place.
                rows_.push_back(std::move(row));
                bFirstRow = false;
                bLineStarted = true;
            };
            if (station->Arrival()) addRow(false);
            if (station->Departure()) addRow(true);
        }
    }
}

int TimetableGridLayout::FindRow(const std::string& stnname, bool bIsDeparture) const {
    const auto it = rowsOf_.find(stnname);
    if (it == rowsOf_.end()) return -1;
    return bIsDeparture ? it->second.departure : it->second.arrival;
}

std::string TimetableGridLayout::LabelText(int row, int column) const {
    // Row throws std::out_of_range for a row outside the grid.
    const TimetableGridRow& r = Row(row);
    switch (column) {
        case 0:
            if (r.bIsFirstOfLine && r.nLineID >= 0 && r.nLineID < static_cast<int>(lineNames_.size()))
                return lineNames_[static_cast<std::size_t>(r.nLineID)];
            return std::string();
        case 1: return r.bIsFirstRow ? r.stnname : std::string();
        case 2: return r.bIsDeparture ? kDepartureLabel : kArrivalLabel;
        default: return std::string();
    }
}

std::optional<std::string> TimetableGridLayout::CellText(const TrainItem& train, int row,
                                                         const TimetableSetting& setting) const {
    const TimetableGridRow& r = Row(row);
    if (!train.FindThisTimeTableItem(r.stnname)) return std::nullopt;
    return train.GetThisTime(r.stnname, r.bIsDeparture, setting.OperationalStopType(), setting.SecondDisplayType(),
                             stations_);
}

}  // namespace velmarik
