// "駅情報編集": the arrival and departure rows, line style and station type that the station
// dialog's bulk edit sets on every selected station.
#pragma once

#include <QDialog>

#include "chartcore/facade/stationgrideditor.h"

class QComboBox;

namespace velmarik {

class FormStationModification : public QDialog {
    Q_OBJECT

public:
    // Opens on the given values (the defaults: no arrival row, a departure row, a thin solid
    // line, an ordinary station).
    explicit FormStationModification(const StationModificationValues& values = {}, QWidget* parent = nullptr);

    bool Arrival() const { return values_.arr; }
    bool Departure() const { return values_.dpt; }
    LineType LnType() const { return values_.lntyp; }
    StationType StnType() const { return values_.stntyp; }
    const StationModificationValues& Values() const { return values_; }

private:
    void OnOK();

    StationModificationValues values_;
    QComboBox* arrival_ = nullptr;
    QComboBox* departure_ = nullptr;
    QComboBox* lineType_ = nullptr;
    QComboBox* stationType_ = nullptr;
};

}  // namespace velmarik
