// "列車番号一括設定": the first number, the letter part and optionally the name and first name
// number with which the selected trains are renumbered.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QSpinBox;

namespace velmarik {

class IMessageBox;

class FormAutoTrainID : public QDialog {
    Q_OBJECT

public:
    // messages shows the refusal of a number box that holds no whole number.
    explicit FormAutoTrainID(IMessageBox& messages, QWidget* parent = nullptr);

    // Set by OK.
    int nTrainID_Number = 0;
    std::string strTrainID_Alphabet;
    std::string strTrainName;
    int nTrainName_Num = 1;

private:
    void OnOK();

    IMessageBox& messages_;
    QLineEdit* numberTextBox_ = nullptr;
    QLineEdit* alphabetTextBox_ = nullptr;
    QLineEdit* trainNameTextBox_ = nullptr;
    QSpinBox* trainNameNumNumericUpDown_ = nullptr;
};

}  // namespace velmarik
