// Small diagrams built in code for the derived-information and analysis tests: lines with
// stations and distances, trains given as calls at stations, then the station cache and the
// trains' derived start and stop stations.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/trainitem.h"
#include "utilkit/datetime.h"

namespace velmarik::testdiagram {

inline DateTime T(int h, int m, int s = 0) { return DateTime::OnReferenceDay(h, m, s); }

// A train's entry: arrival and departure (equal for a single time), or a passing time.
struct Call {
    std::string stn;
    DateTime arr;
    DateTime dpt;
    StopType type = StopType::NormalStopType;
};
inline Call Stop(std::string stn, DateTime arr, DateTime dpt) { return {std::move(stn), arr, dpt}; }
inline Call At(std::string stn, DateTime t) { return {std::move(stn), t, t}; }
inline Call Pass(std::string stn, DateTime t) { return {std::move(stn), t, t, StopType::PassageType}; }

class TestDiagram {
public:
    ChartCoreInterface core;

    // Stations as (name, distance); the first line added is the main line.
    TestDiagram& Line(const std::string& name, const std::vector<std::pair<std::string, float>>& stations,
                      const std::string& startJunction = "", float startDis = 0.0f,
                      const std::string& endJunction = "", float endDis = 0.0f) {
        // A new facade starts with an empty main line of its own; the first line given replaces it.
        if (!linesGiven_) core.GetLineInfoList().clear();
        linesGiven_ = true;
        auto line = std::make_unique<LineInfo>();
        line->SetName(name);
        line->SetIsMainLine(core.GetLineInfoList().empty());
        line->SetStartStnName(startJunction);
        line->SetStartDis(startDis);
        line->SetEndStnName(endJunction);
        line->SetEndDis(endDis);
        for (const auto& [stn, dis] : stations)
            line->GetStationInfo().AddStation(
                StationItem(stn, dis, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
        core.GetLineInfoList().push_back(std::move(line));
        return *this;
    }

    TrainItem& Train(bool down, const std::string& id, const std::vector<Call>& calls,
                     TransportationType trpt = TransportationType::PassengerType) {
        auto train = std::make_unique<TrainItem>();
        train->SetID(id);
        train->SetIsDown(down);
        train->SetTrptType(trpt);
        SetCalls(*train, calls);
        TrainItem& ref = *train;
        core.GetTrainInfo().AddTrain(down, std::move(train));
        return ref;
    }

    static void SetCalls(TrainItem& train, const std::vector<Call>& calls) {
        train.GetTimetables().clear();
        for (const Call& c : calls)
            train.GetTimetables().insert(c.stn, TimetableItem(c.stn, c.dpt, c.dpt - c.arr, c.type));
    }

    // The station cache and every train's derived stations; call after building or changing.
    TestDiagram& Finish() {
        core.GetTmpStationInfoMgmt().UpdateAllValues(core.GetLineInfoList());
        for (bool down : {true, false})
            for (auto& t : core.GetTrainInfo().GetTrains(down)) {
                t->ClearAllStSpStnInfo();
                t->SetupStartStopStationsInfo(core.GetLineInfoList());
            }
        return *this;
    }

    const StationNames& Names(int line = 0) const {
        return core.GetLineInfoList()[static_cast<std::size_t>(line)]->GetStationInfo().GetStationNames();
    }
    const StationMap& Stations(int line = 0) const {
        return core.GetLineInfoList()[static_cast<std::size_t>(line)]->GetStationInfo().GetStations();
    }

private:
    bool linesGiven_ = false;
};

inline std::vector<std::string> IDs(const std::vector<TrainItem*>& trains) {
    std::vector<std::string> ids;
    for (const TrainItem* t : trains) ids.push_back(t->ID());
    return ids;
}

}  // namespace velmarik::testdiagram
