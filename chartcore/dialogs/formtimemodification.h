// "時刻一括編集": how far, and which way, the selected times are moved.
#pragma once

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace velmarik {

class FormTimeModification : public QDialog {
    Q_OBJECT

public:
    explicit FormTimeModification(QWidget* parent = nullptr);

    // Set by OK.
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }
    // true: later ("繰り下げ").
    bool IsTimeDown() const { return isTimeDown_; }

private:
    void OnOK();

    QSpinBox* hourNumericUpDown_ = nullptr;
    QSpinBox* minuteNumericUpDown_ = nullptr;
    QSpinBox* secondNumericUpDown_ = nullptr;
    QRadioButton* timeDownRadioButton_ = nullptr;
    int hour_ = 0, minute_ = 0, second_ = 0;
    bool isTimeDown_ = false;
};

}  // namespace velmarik
