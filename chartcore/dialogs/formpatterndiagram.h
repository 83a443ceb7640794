// "パターンダイヤ作成": the interval and the number of repetitions of a pattern timetable.
#pragma once

#include <QDialog>

class QSpinBox;

namespace velmarik {

class FormPatternDiagram : public QDialog {
    Q_OBJECT

public:
    explicit FormPatternDiagram(QWidget* parent = nullptr);

    // All 0 until OK.
    int Minute() const { return minute_; }
    int Second() const { return second_; }
    int Repetition() const { return repetition_; }

private:
    void OnOK();

    QSpinBox* patternMinuteNumericUpDown_ = nullptr;
    QSpinBox* patternSecondNumericUpDown_ = nullptr;
    QSpinBox* repetitionNumericUpDown_ = nullptr;
    int minute_ = 0, second_ = 0, repetition_ = 0;
};

}  // namespace velmarik
