// "時刻表設定": how operational stops and seconds show in the timetables.
#pragma once

#include <QDialog>

#include "chartcore/model/timetablesetting.h"

class QRadioButton;

namespace velmarik {

class FormTimetableSetting : public QDialog {
    Q_OBJECT

public:
    // Writes into stg only when OK is pressed.
    explicit FormTimetableSetting(TimetableSetting& stg, QWidget* parent = nullptr);

private:
    void OnOK();

    TimetableSetting& setting_;
    QRadioButton* time_ = nullptr;
    QRadioButton* passage_ = nullptr;
    QRadioButton* minute_ = nullptr;
    QRadioButton* second_ = nullptr;
};

}  // namespace velmarik
