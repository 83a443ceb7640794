/*
 * Lets the user pick which of the given trains remains after a merge. The combo box lists the
 * trains in the order of trains_, and OnOK stores the chosen index, from which GetSelectedTrain
 * finds the train.
 */
#include "chartcore/dialogs/formselecttrain.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "chartcore/model/trainitem.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

FormSelectTrain::FormSelectTrain(std::vector<TrainItem*> selectedTrains, QWidget* parent)
    : QDialog(parent), trains_(std::move(selectedTrains)) {
    setWindowTitle(ToQString("列車選択"));
    setModal(true);

    auto* label = new QLabel(ToQString("合成後の列車を選択してください"), this);
    label->setObjectName("label1");
    QFont bold = label->font();
    bold.setPointSize(9);
    bold.setBold(true);
    label->setFont(bold);

    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName("comboBox1");
    comboBox1_->setEditable(false);
    // A null train gets an empty entry instead of being skipped, because the combo index is used
    // directly as the index in trains_.
    for (const TrainItem* t : trains_) comboBox1_->addItem(t ? ToQString(t->ID()) : QString());
    if (comboBox1_->count() > 0) comboBox1_->setCurrentIndex(0);

    QHBoxLayout* buttons = AddOKCancelButtons(*this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(comboBox1_);
    layout->addLayout(buttons);
}

// Gives nullptr until OK has stored a choice, and also when the chosen entry is a null train.
TrainItem* FormSelectTrain::GetSelectedTrain() const {
    return selected_ ? trains_[static_cast<std::size_t>(*selected_)] : nullptr;
}

void FormSelectTrain::OnOK() {
    const int at = comboBox1_->currentIndex();
    // With no trains the current index is -1 and nothing is stored, yet the dialog is still
    // accepted; callers must test for nullptr.
    if (at >= 0 && at < static_cast<int>(trains_.size())) selected_ = at;
    accept();
}

}  // namespace velmarik
