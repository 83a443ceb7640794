// "一括編集": the siding and exchange values the line settings give every selected station.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;

namespace velmarik {

class FormAutoTrainModification : public QDialog {
    Q_OBJECT

public:
    explicit FormAutoTrainModification(QWidget* parent = nullptr);

    // The chosen texts, set on OK.
    const std::string& Siding() const { return siding_; }
    const std::string& Exchange() const { return exchange_; }

private:
    QComboBox* sidingComboBox_ = nullptr;
    QComboBox* exchangeComboBox_ = nullptr;
    std::string siding_;
    std::string exchange_;
};

}  // namespace velmarik
