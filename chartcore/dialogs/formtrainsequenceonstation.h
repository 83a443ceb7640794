// "駅基準での並べ替え": the station at which the trains are sorted by their departure times.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace velmarik {

class FormTrainSequenceOnStation : public QDialog {
    Q_OBJECT

public:
    explicit FormTrainSequenceOnStation(const std::vector<std::string>& stnNames, QWidget* parent = nullptr);

    // The chosen station after OK; nullopt before, and when there is none to choose.
    const std::optional<std::string>& GetStationName() const { return station_; }

private:
    void OnOK();

    QComboBox* stationNamesComboBox_ = nullptr;
    std::optional<std::string> station_;
};

}  // namespace velmarik
