// What the importers of other formats share: a diagram assembled apart from the model and moved
// into it in one step once the whole file has been read, and the train numbers the model accepts.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/model/traintypesetting.h"

namespace velmarik {

class ChartCoreInterface;

struct ImportedDiagram {
    LineList lines;
    std::vector<TrainTypeSetting> kinds;
    std::vector<std::unique_ptr<TrainItem>> trains;  // in grid order within each direction
    int startHour = -1;                              // -1 keeps the default
    bool secondDisplay = false;

    // Replaces the facade's diagram (rosters and split/merge information included) by this one,
    // with the station cache and the trains' derived stations; the diagram is then modified.
    void MoveInto(ChartCoreInterface& core);
};

// Train numbers as the model needs them: unique, never holding "付" (it marks sub-consists), and
// never empty. Each change is counted for the import report.
class TrainNumbering {
public:
    // The number to use for `wanted`; `fallbackPrefix` + a count when it is empty.
    std::string Take(const std::string& wanted, const std::string& fallbackPrefix);
    int Renumbered() const { return renumbered_; }
    int Unnumbered() const { return unnumbered_; }
    int SubConsistMarks() const { return subConsistMarks_; }

private:
    std::set<std::string> used_;
    int renumbered_ = 0;
    int unnumbered_ = 0;
    int subConsistMarks_ = 0;
};

}  // namespace velmarik
