// "情報の編集": the station where a sub-consist joins the train and the later one where it leaves.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"

class QComboBox;

namespace velmarik {

class TrainItem;

// Only collects the two names; storing them is left to the caller.
class FormTrainSplitMergeModification : public QDialog {
    Q_OBJECT

public:
    FormTrainSplitMergeModification(const TrainItem& train, const LineList& lines, const std::string& startstn,
                                    const std::string& endstn, QWidget* parent = nullptr);

    // Empty until a start station is selected; the end name is emptied again when the start
    // changes.
    const std::string& StartStnName() const { return startStnName_; }
    const std::string& EndStnName() const { return endStnName_; }

private:
    void FillEnds();

    const TrainItem& train_;
    const LineList& lines_;
    // In the same order as the rows of the start box, so a row serves as index here; ends_ matches
    // the end box likewise.
    std::vector<std::string> starts_;
    std::vector<std::string> ends_;
    QComboBox* startStationComboBox_ = nullptr;
    QComboBox* endStationComboBox_ = nullptr;
    std::string startStnName_;
    std::string endStnName_;
};

}  // namespace velmarik
