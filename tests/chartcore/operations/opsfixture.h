// Small diagrams built in code for the operations tests: one main line of named stations with
// distances, and trains given as (station, arrival, departure) rows.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/datetime.h"

namespace velmarik::testing {

// "10:05" or "10:05:30" on the reference day; "" is the empty time.
inline DateTime At(const std::string& hms) {
    if (hms.empty()) return DateTime::Empty();
    int h = 0, m = 0, s = 0;
    std::sscanf(hms.c_str(), "%d:%d:%d", &h, &m, &s);
    return DateTime::OnReferenceDay(h, m, s);
}

inline std::unique_ptr<LineInfo> MakeLine(const std::string& name,
                                          const std::vector<std::pair<std::string, float>>& stations) {
    auto line = std::make_unique<LineInfo>();
    line->SetName(name);
    for (const auto& [stn, dis] : stations)
        line->GetStationInfo().AddStation(
            StationItem(stn, dis, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    return line;
}

inline LineList MainLineOnly(const std::vector<std::pair<std::string, float>>& stations) {
    LineList lines;
    lines.push_back(MakeLine("本線", stations));
    lines[0]->SetIsMainLine(true);
    return lines;
}

struct Row {
    std::string station;
    std::string arrival;    // "" when the train only departs (or passes at the departure time)
    std::string departure;
};

// A train with normal stops at the rows; the derived stations are set up from the lines.
inline std::unique_ptr<TrainItem> MakeTrain(const std::string& id, bool down, const std::vector<Row>& rows,
                                            const LineList& lines) {
    auto t = std::make_unique<TrainItem>();
    t->SetID(id);
    t->SetIsDown(down);
    for (const Row& r : rows) {
        const DateTime dep = At(r.departure);
        t->AddThisTimeTableItem(r.station, dep.Hour(), dep.Minute(), dep.Second());
        if (!r.arrival.empty()) t->SetStopTime(r.station, dep - At(r.arrival));
    }
    t->SetupStartStopStationsInfo(lines);
    return t;
}

inline TrainItem* AddTrain(TrainInfo& trains, std::unique_ptr<TrainItem> t) {
    TrainItem* raw = t.get();
    const bool down = t->IsDown();
    trains.AddTrain(down, std::move(t));
    return raw;
}

}  // namespace velmarik::testing
