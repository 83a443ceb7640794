// "路線選択": urban or rural line, asked before the crossing, rush, stop time and total analyses.
#pragma once

#include <QDialog>

class QComboBox;

namespace velmarik {

class FormLineTypeSelection : public QDialog {
    Q_OBJECT

public:
    explicit FormLineTypeSelection(QWidget* parent = nullptr);
    // true until the user confirms "地方路線".
    bool IsUrban() const { return bIsUrban_; }

private:
    QComboBox* LineTypeComboBox_ = nullptr;
    bool bIsUrban_ = true;
};

}  // namespace velmarik
