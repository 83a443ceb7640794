// "線種": chooses a train kind's line type as a thickness and a style.
#pragma once

#include <QDialog>

#include "chartcore/model/diagramenums.h"

class QRadioButton;

namespace velmarik {

class FormLineType : public QDialog {
    Q_OBJECT

public:
    explicit FormLineType(LineType lntype, QWidget* parent = nullptr);
    // The given line type, or the chosen one after OK.
    LineType LnType() const { return lntype_; }

private:
    void OnOK();

    LineType lntype_;
    QRadioButton* thick_ = nullptr;
    QRadioButton* narrow_ = nullptr;
    QRadioButton* dot_ = nullptr;
    QRadioButton* solid_ = nullptr;
};

}  // namespace velmarik
