/*
 * Collects an amount of time and a direction, and copies them from the controls into plain fields
 * on OK. Until then, and after Cancel, the fields hold zero and the earlier direction. The amount
 * has no sign, so a caller must combine it with IsTimeDown to know which way to move.
 */
#include "chartcore/dialogs/formtimemodification.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chartcore/dialogs/timetabletoolwidgets.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;
using timetabletools::MakeNumeric;

FormTimeModification::FormTimeModification(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString("時刻一括編集"));
    setMinimumWidth(280);
    setModal(true);

    // The three parts are limited separately, so 24 hours can still be combined with minutes and
    // seconds, up to 24:59:59.
    hourNumericUpDown_ = MakeNumeric(*this, "HourNumericUpDown", 0, 24);
    minuteNumericUpDown_ = MakeNumeric(*this, "MinuteNumericUpDown", 0, 59);
    secondNumericUpDown_ = MakeNumeric(*this, "SecondNumericUpDown", 0, 59, 15);
    auto* amount = new QHBoxLayout;
    for (auto [box, unit] : {std::pair{hourNumericUpDown_, "時間"}, {minuteNumericUpDown_, "分"},
                             {secondNumericUpDown_, "秒"}}) {
        amount->addWidget(box);
        amount->addWidget(new QLabel(ToQString(unit), this));
    }

    auto* group = new QGroupBox(ToQString("全体を移動"), this);
    group->setObjectName("TimeDirectionGroupBox");
    timeDownRadioButton_ = new QRadioButton(ToQString("繰り下げ"), group);
    timeDownRadioButton_->setObjectName("TimeDownRadioButton");
    auto* timeUp = new QRadioButton(ToQString("繰り上げ"), group);
    timeUp->setObjectName("TimeUpRadioButton");
    // One button is checked from the start and the two exclude each other, so exactly one
    // direction is set. That is why only the "later" button is kept as a member: unchecked, it
    // means earlier.
    timeUp->setChecked(true);
    auto* radios = new QHBoxLayout(group);
    radios->addWidget(timeDownRadioButton_);
    radios->addWidget(timeUp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(amount);
    layout->addWidget(group);
    QPushButton* ok = nullptr;
    // This call hands back the OK button through ok, so the connection has to come after it.
    timetabletools::AddOkCancelRow(*this, *layout, &ok);
    connect(ok, &QPushButton::clicked, this, &FormTimeModification::OnOK);
}

void FormTimeModification::OnOK() {
    hour_ = hourNumericUpDown_->value();
    minute_ = minuteNumericUpDown_->value();
    second_ = secondNumericUpDown_->value();
    isTimeDown_ = timeDownRadioButton_->isChecked();
    accept();
}

}  // namespace velmarik
