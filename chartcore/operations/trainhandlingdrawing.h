// The box diagram of one roster: a bar per run over the stations where the runs begin and end,
// with the run's ID, its times at both ends, the turn lines between runs and the signs of the
// roster's start and end. Drawn on the canvas port, so the picture is the same everywhere.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/stationitem.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

class CarManagementItem;
class CarMgmtRunLookup;
class ExternalFuncLib;

class TrainHandlingDrawing {
public:
    TrainHandlingDrawing(const CarMgmtRunLookup& runs, const LineList& lines, const StationMap& stations,
                         const ExternalFuncLib& funcLib)
        : runs_(runs), lines_(lines), stations_(stations), funcLib_(funcLib) {}

    static int PictureHeight(int runCount) { return 80 + 20 * runCount; }

    struct StationPosition {
        std::string name;
        float fraction = 0;  // of the picture's width
    };
    // The stations of the roster's matched runs, ordered by distance, with their positions.
    std::vector<StationPosition> StationPositions(const CarManagementItem& roster) const;

    void Paint(ICanvas& canvas, const CarManagementItem& roster, float width) const;

private:
    float Distance(const std::string& stnname) const;

    const CarMgmtRunLookup& runs_;
    const LineList& lines_;
    const StationMap& stations_;
    const ExternalFuncLib& funcLib_;
};

}  // namespace velmarik
