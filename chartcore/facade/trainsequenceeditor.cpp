/*
 * Keeps the display order of one direction's trains as a list of train indexes and rearranges that
 * list alone, not the train data. GetColumn reads through the list to build a column's texts. A
 * move takes two calls: StartMove records the selected positions, then FinishMove shifts those
 * trains as one block towards the clicked column. Positions count from 0 and train columns from 1.
 */
#include "chartcore/facade/trainsequenceeditor.h"

#include <algorithm>
#include <numeric>

#include "utilkit/textformat.h"

namespace velmarik {

const std::vector<std::string>& TrainSequenceEditor::RowLabels() {
    static const std::vector<std::string> labels{"始発駅", "時刻", "", "時刻", "到着駅"};
    return labels;
}

TrainSequenceEditor::TrainSequenceEditor(bool bIsDown, const TrainInfo& trains)
    : bIsDown_(bIsDown), trains_(trains), order_(static_cast<std::size_t>(trains.GetTrainCount(bIsDown))) {
    // Starts as 0, 1, 2 and so on, so each position shows the train of the same index until a
    // move.
    std::iota(order_.begin(), order_.end(), 0);
}

const TrainItem* TrainSequenceEditor::GetTrainAt(int position) const {
    if (position < 0 || position >= GetTrainCount()) return nullptr;
    return trains_.GetTrain(bIsDown_, order_[static_cast<std::size_t>(position)]);
}

TrainSequenceEditor::Column TrainSequenceEditor::GetColumn(int position) const {
    Column column;
    const TrainItem* train = GetTrainAt(position);
    if (!train) return column;
    column.header = train->GetCombinedTrainName();
    // A down train begins at the start of the line order, an up train at its end.
    const auto& stsp = train->GetStartStopStationsInfo();
    const std::string& first = bIsDown_ ? stsp.StartStnName() : stsp.EndStnName();
    const std::string& last = bIsDown_ ? stsp.EndStnName() : stsp.StartStnName();
    auto timeAt = [&](const std::string& stnname) {
        const DateTime t = train->GetTime(stnname);
        return t.IsEmpty() ? std::string() : textformat::FormatShortTime(t);
    };
    column.startStation = first;
    column.startTime = first.empty() ? std::string() : timeAt(first);
    column.endStation = last;
    column.endTime = last.empty() ? std::string() : timeAt(last);
    return column;
}

void TrainSequenceEditor::StartMove(const std::vector<int>& selectedColumns) {
    recorded_.clear();
    for (int column : selectedColumns) {
        const int position = column - 1;
        if (position >= 0 && position < GetTrainCount()) recorded_.push_back(position);
    }
    // FinishMove needs the positions ascending and unique, as it takes front and back for the ends
    // of the selection and searches with binary_search. Columns 3, 1, 3 become positions 0, 2.
    std::sort(recorded_.begin(), recorded_.end());
    recorded_.erase(std::unique(recorded_.begin(), recorded_.end()), recorded_.end());
    moving_ = true;
}

std::optional<int> TrainSequenceEditor::FinishMove(int clickedColumn) {
    if (!moving_) return std::nullopt;
    // The move ends here whatever the click leads to; another try needs StartMove again.
    moving_ = false;
    if (recorded_.empty()) return std::nullopt;
    int t = clickedColumn <= 0 ? 0 : clickedColumn - 1;
    const int s0 = recorded_.front();
    const int sk = recorded_.back();
    const bool right = t > sk;
    // A click between the first and last recorded positions changes nothing, even on an unselected
    // train there.
    if (!(t < s0) && !right) return std::nullopt;

    // Both lists keep the current order, so a scattered selection closes up into one run.
    std::vector<int> block;
    std::vector<int> rest;
    for (int p = 0; p < GetTrainCount(); ++p) {
        if (std::binary_search(recorded_.begin(), recorded_.end(), p))
            block.push_back(order_[static_cast<std::size_t>(p)]);
        else
            rest.push_back(order_[static_cast<std::size_t>(p)]);
    }
    // Here the whole block lies left of t and is missing from rest, so t drops by its size. With
    // six trains in initial order, position 1 recorded and column 4 clicked, t goes from 3 to 2
    // and the order becomes 0 2 1 3 4 5.
    if (right) t -= static_cast<int>(block.size());
    if (t < static_cast<int>(rest.size()) - 1)
        rest.insert(rest.begin() + t, block.begin(), block.end());
    else
        rest.insert(rest.end(), block.begin(), block.end());
    order_ = std::move(rest);
    recorded_.clear();
    return t + 1;
}

}  // namespace velmarik
