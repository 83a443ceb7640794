/*
 * Asks for one set of station settings through four drop-down lists. The given values are copied
 * and turned into list positions on opening; OK turns the positions back into that copy and then
 * accepts, so after Cancel the dialog still reports the values it was opened with. The conversion
 * relies on each type label standing at the position equal to its enum value, and on the second
 * show label meaning true.
 */
#include "chartcore/dialogs/formstationmodification.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

namespace {

QComboBox* MakeList(QWidget* parent, const char* name, const std::vector<std::string>& items, int current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string& item : items) box->addItem(ToQString(item));
    // A position past the end leaves nothing chosen: with five station types, a current of 5 gives
    // -1.
    box->setCurrentIndex(current < box->count() ? current : -1);
    return box;
}

}  // namespace

FormStationModification::FormStationModification(const StationModificationValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(ToQString("駅情報編集"));
    setModal(true);

    arrival_ = MakeList(this, "ArrivalComboBox", kShowLabels, values.arr ? 1 : 0);
    departure_ = MakeList(this, "DepartureComboBox", kShowLabels, values.dpt ? 1 : 0);
    lineType_ = MakeList(this, "LineTypeComboBox", kStationLineTypeLabels, static_cast<int>(values.lntyp));
    // Five types: a switch-back station is not offered here.
    const std::vector<std::string> types(kStationTypeLabels.begin(), kStationTypeLabels.begin() + 5);
    stationType_ = MakeList(this, "StationTypeComboBox", types, static_cast<int>(values.stntyp));

    auto* form = new QFormLayout;
    form->addRow(ToQString("到着時刻"), arrival_);
    form->addRow(ToQString("出発時刻"), departure_);
    form->addRow(ToQString("線種"), lineType_);
    form->addRow(ToQString("駅種別"), stationType_);

    QHBoxLayout* buttons = AddOKCancelButtons(*this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void FormStationModification::OnOK() {
    values_.arr = arrival_->currentIndex() == 1;
    values_.dpt = departure_->currentIndex() == 1;
    // With nothing chosen (-1) the value given at opening is kept, instead of casting -1 to the
    // enum.
    if (lineType_->currentIndex() >= 0) values_.lntyp = static_cast<LineType>(lineType_->currentIndex());
    if (stationType_->currentIndex() >= 0) values_.stntyp = static_cast<StationType>(stationType_->currentIndex());
    accept();
}

}  // namespace velmarik
