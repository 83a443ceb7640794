// "通過/停車表示": chooses a train kind's stop/pass mark.
#pragma once

#include <QDialog>

#include "chartcore/model/diagramenums.h"

class QRadioButton;

namespace velmarik {

class FormStopPass : public QDialog {
    Q_OBJECT

public:
    explicit FormStopPass(StopPassType stppass, QWidget* parent = nullptr);
    // The given mark, or the chosen one after OK.
    StopPassType StpPass() const { return stppass_; }

private:
    void OnOK();

    StopPassType stppass_;
    QRadioButton* circle_ = nullptr;
    QRadioButton* arrow_ = nullptr;
};

}  // namespace velmarik
