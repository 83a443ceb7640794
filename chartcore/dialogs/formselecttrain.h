// "列車選択": picks the train that remains when several trains are merged into one.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;

namespace velmarik {

class TrainItem;

class FormSelectTrain : public QDialog {
    Q_OBJECT

public:
    // The trains to choose from, in the order they are listed (at least one).
    explicit FormSelectTrain(std::vector<TrainItem*> selectedTrains, QWidget* parent = nullptr);

    // The chosen train: nullptr before OK, after Cancel, and when OK found nothing chosen.
    TrainItem* GetSelectedTrain() const;
    // The position of the chosen train in the given list.
    std::optional<int> SelectedIndex() const { return selected_; }

private:
    void OnOK();

    std::vector<TrainItem*> trains_;
    QComboBox* comboBox1_ = nullptr;
    std::optional<int> selected_;
};

}  // namespace velmarik
