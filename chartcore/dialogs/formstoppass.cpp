/*
 * Offers two marks as radio buttons. The mark starts as the given one and changes only on OK, so
 * after Cancel the given mark is still reported.
 */
#include "chartcore/dialogs/formstoppass.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

FormStopPass::FormStopPass(StopPassType stppass, QWidget* parent) : QDialog(parent), stppass_(stppass) {
    setWindowTitle(ToQString("通過/停車表示"));
    setModal(true);
    circle_ = new QRadioButton(ToQString("円"), this);
    circle_->setObjectName("CircleRadioButton");
    arrow_ = new QRadioButton(ToQString("矢印"), this);
    arrow_->setObjectName("ArrowRadioButton");
    if (stppass == StopPassType::CircleStopPass) circle_->setChecked(true);
    if (stppass == StopPassType::ArrowStopPass) arrow_->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(circle_);
    layout->addWidget(arrow_);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));
}

void FormStopPass::OnOK() {
    // Only the arrow button is asked, so the circle is the fallback: OK with neither button
    // checked gives CircleStopPass.
    stppass_ = arrow_->isChecked() ? StopPassType::ArrowStopPass : StopPassType::CircleStopPass;
    accept();
}

}  // namespace velmarik
