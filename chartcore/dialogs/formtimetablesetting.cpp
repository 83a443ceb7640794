/*
 * Edits two yes/no display settings, each as a pair of radio buttons. The given object is held by
 * reference and must outlive the dialog: its values check the buttons on opening, and OK writes
 * both choices straight back into it. Cancel leaves it unchanged.
 */
#include "chartcore/dialogs/formtimetablesetting.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

namespace {

// A group of two radio buttons; returns the group and sets first and second.
QGroupBox* Pair(QWidget* parent, const char* title, QRadioButton*& first, const char* firstName,
                const char* firstText, QRadioButton*& second, const char* secondName, const char* secondText) {
    // Radio buttons exclude each other among those with the same parent, so each pair needs its
    // own group; under one parent, choosing a seconds display would uncheck the stop display.
    auto* group = new QGroupBox(ToQString(title), parent);
    first = new QRadioButton(ToQString(firstText), group);
    first->setObjectName(firstName);
    second = new QRadioButton(ToQString(secondText), group);
    second->setObjectName(secondName);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

}  // namespace

FormTimetableSetting::FormTimetableSetting(TimetableSetting& stg, QWidget* parent) : QDialog(parent), setting_(stg) {
    setWindowTitle(ToQString("時刻表設定"));
    setModal(true);
    // In both pairs the second button stands for true: when OperationalStopType() is true,
    // passage_ is checked.
    auto* stops = Pair(this, "運転停車", time_, "TimeRadioButton", "括弧付時刻表示", passage_, "PassageRadioButton",
                       "通過表示");
    auto* seconds = Pair(this, "分/秒表示", minute_, "MinuteRadioButton", "分表示", second_, "SecondRadioButton",
                         "秒表示");
    (stg.OperationalStopType() ? passage_ : time_)->setChecked(true);
    (stg.SecondDisplayType() ? second_ : minute_)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stops);
    layout->addWidget(seconds);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));
}

void FormTimetableSetting::OnOK() {
    // Reading one button of each pair is enough, because the constructor has checked one in each
    // and the group keeps it so.
    setting_.SetOperationalStopType(passage_->isChecked());
    setting_.SetSecondDisplayType(second_->isChecked());
    accept();
}

}  // namespace velmarik
