// "自動列車追加": the inputs of one generated train (kind, departure and arrival station,
// departure time, whether other trains are considered).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "utilkit/datetime.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace velmarik {

class FormAutomaticTrain : public QDialog {
    Q_OBJECT

public:
    // stnnames: the line's stations in down order; they are listed in travel order.
    FormAutomaticTrain(bool bIsDown, const std::vector<std::string>& kindNames,
                       const std::vector<std::string>& stnnames, QWidget* parent = nullptr);

    // Empty, the empty time and false before OK.
    const std::string& TrainType() const { return trainType_; }
    const std::string& StartStnName() const { return startStnName_; }
    const std::string& EndStnName() const { return endStnName_; }
    DateTime StartTime() const { return startTime_; }
    bool IsCrossingConsidered() const { return crossing_; }

private:
    void OnOK();

    std::vector<std::string> kinds_;
    std::vector<std::string> stations_;  // travel order
    QComboBox* traintypeComboBox_ = nullptr;
    QComboBox* startStnComboBox_ = nullptr;
    QComboBox* endStnComboBox_ = nullptr;
    QSpinBox* hour_ = nullptr;
    QSpinBox* minute_ = nullptr;
    QSpinBox* second_ = nullptr;
    QRadioButton* crossingYes_ = nullptr;
    std::string trainType_;
    std::string startStnName_;
    std::string endStnName_;
    DateTime startTime_;
    bool crossing_ = false;
};

}  // namespace velmarik
