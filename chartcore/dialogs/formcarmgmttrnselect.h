// "列車選択" of the roster list: the run whose roster is to be found.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;

namespace velmarik {

class FormCarMgmtTrnSelect : public QDialog {
    Q_OBJECT

public:
    explicit FormCarMgmtTrnSelect(const std::vector<std::string>& ids, QWidget* parent = nullptr);

    // Set on OK; empty when nothing was chosen.
    const std::string& SelectedTrainID() const { return selected_; }

private:
    QComboBox* trainComboBox_ = nullptr;
    std::string selected_;
};

}  // namespace velmarik
