// The working state of the manual train order dialog: the direction's trains in a working order,
// the columns the grid shows for them, and the two-step move (record the selected trains, then
// move them as a block onto the clicked train). The dialog is a thin binding over this class.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/traininfo.h"

namespace velmarik {

class TrainSequenceEditor {
public:
    // The texts of one train's grid column, rows 0 to 4.
    struct Column {
        std::string header;        // the train's combined name
        std::string startStation;  // row 0 "始発駅"
        std::string startTime;     // row 1 "時刻"
        std::string endTime;       // row 3 "時刻"
        std::string endStation;    // row 4 "到着駅"
    };
    static const std::vector<std::string>& RowLabels();

    TrainSequenceEditor(bool bIsDown, const TrainInfo& trains);

    int GetTrainCount() const { return static_cast<int>(order_.size()); }
    // Indexes into the direction's list, in working order: what OK hands back.
    const std::vector<int>& GetWorkingOrder() const { return order_; }
    // Position in working order; nullptr outside.
    const TrainItem* GetTrainAt(int position) const;
    Column GetColumn(int position) const;

    // "移動": records the trains whose grid columns hold selected cells (column 0 is the label).
    void StartMove(const std::vector<int>& selectedColumns);
    bool IsMoving() const { return moving_; }
    const std::vector<int>& GetRecordedPositions() const { return recorded_; }
    // The click that follows: ends the move mode and moves the recorded trains onto the clicked
    // column's train. The grid column to make current (row 0), or nullopt when nothing moved.
    std::optional<int> FinishMove(int clickedColumn);

private:
    bool bIsDown_;
    const TrainInfo& trains_;
    std::vector<int> order_;
    std::vector<int> recorded_;
    bool moving_ = false;
};

}  // namespace velmarik
