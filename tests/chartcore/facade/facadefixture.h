// Small diagrams for the facade tests, built in code.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "support/fakes.h"
#include "tests/chartcore/facade/fakedialogs.h"

namespace velmarik::testing {

// Builds diagrams in memory: plain aggregates describe stations and times, and the helper
// functions turn them into model objects appended to a line or a core. The harness supplies that
// core, with messages, clipboard, dialogs and files answered by fakes that a test can inspect.
struct StationDef {
    std::string name;
    float distance = 0.0f;
    bool arrival = false;
    bool departure = true;
};

inline void AddStations(LineInfo& line, const std::vector<StationDef>& stations) {
    for (const auto& s : stations)
        line.GetStationInfo().AddStation(StationItem(s.name, s.distance, s.arrival, s.departure,
                                                     LineType::NarrowSolid, StationType::NormalStationType, ""));
}

// The core's line list owns the new line. The reference points at the heap object, not at a list
// slot, so adding more lines leaves it valid. The station names are not checked here.
inline LineInfo& AddBranchLine(ChartCoreInterface& core, const std::string& name, const std::string& start,
                               float startDis, const std::string& end, float endDis) {
    auto line = std::make_unique<LineInfo>();
    line->SetName(name);
    line->SetStartStnName(start);
    line->SetStartDis(startDis);
    line->SetEndStnName(end);
    line->SetEndDis(endDis);
    core.GetLineInfoList().push_back(std::move(line));
    return *core.GetLineInfoList().back();
}

struct TimeDef {
    std::string station;
    int h = 0, m = 0, s = 0;
    int stopMinutes = 0;  // arrival = departure - stop
};

inline TrainItem& AddTrain(ChartCoreInterface& core, bool bIsDown, const std::string& id,
                           const std::vector<TimeDef>& times) {
    auto train = std::make_unique<TrainItem>(id, "", 0, PowerType::ElectricPower, TransportationType::PassengerType,
                                             0, OperationDateType::EverydayOperation, false, false, false, false,
                                             false, bIsDown);
    for (const auto& t : times) {
        train->AddThisTimeTableItem(t.station, t.h, t.m, t.s);
        // The entry must be added first, because the stop is set by station name. With a time of
        // 10:05 and a stop of 2, the arrival is 10:03.
        if (t.stopMinutes != 0) train->SetStopTime(t.station, TimeSpan(0, t.stopMinutes, 0));
    }
    // The same flag builds the train and picks its list, so the two directions agree.
    core.GetTrainInfo().AddTrain(bIsDown, std::move(train));
    return *core.GetTrainInfo().GetTrains(bIsDown).back();
}

// A facade wired to recording fakes.
struct FacadeHarness {
    // The body runs after every member is built, so the fakes declared below the core already
    // exist. The core gets plain pointers into this harness, which must therefore stay in place
    // while the core is used.
    FacadeHarness() { core.SetPlatform(ChartCorePlatform{&messages, &clipboard, &dialogs, &files}); }
    ChartCoreInterface core;
    FakeMessageBox messages;
    FakeClipboard clipboard;
    FakeChartCoreDialogs dialogs;
    FakeFileDialog files;
};

inline DateTime At(int h, int m, int s = 0) { return DateTime::OnReferenceDay(h, m, s); }

}  // namespace velmarik::testing
