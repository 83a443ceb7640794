/*
 * Lets the user pick one station name from a list and keeps it for the caller when OK is pressed.
 * The name is stored only in OnOK, so after Cancel there is still none.
 */
#include "chartcore/dialogs/formtrainsequenceonstation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chartcore/dialogs/timetabletoolwidgets.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

FormTrainSequenceOnStation::FormTrainSequenceOnStation(const std::vector<std::string>& stnNames, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(ToQString("駅基準での並べ替え"));
    setModal(true);

    stationNamesComboBox_ = new QComboBox(this);
    stationNamesComboBox_->setObjectName("StationNamesComboBox");
    stationNamesComboBox_->setEditable(false);
    for (const std::string& name : stnNames) stationNamesComboBox_->addItem(ToQString(name));
    if (!stnNames.empty()) stationNamesComboBox_->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString("基準とする駅名を指定します"), this));
    layout->addWidget(stationNamesComboBox_);
    // Filled in by AddOkCancelRow. OK goes to OnOK instead of straight to accept(), because the
    // choice must be stored before the dialog closes.
    QPushButton* ok = nullptr;
    timetabletools::AddOkCancelRow(*this, *layout, &ok);
    connect(ok, &QPushButton::clicked, this, &FormTrainSequenceOnStation::OnOK);
}

void FormTrainSequenceOnStation::OnOK() {
    // With an empty station list the index is -1 and station_ stays nullopt, yet the dialog is
    // still accepted, so a caller has to check the value as well as the result.
    if (stationNamesComboBox_->currentIndex() >= 0) station_ = FromQString(stationNamesComboBox_->currentText());
    accept();
}

}  // namespace velmarik
