/*
 * Collects the inputs for one generated train in a modal dialog. The constructor puts the stations
 * into travel order and offers the same lists in the combo boxes that it keeps as members. On OK
 * the selected positions are looked up in those lists, and the results are stored before the
 * dialog is accepted. Until then the getters return their initial values.
 */
#include "chartcore/dialogs/formautomatictrain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "chartcore/dialogs/operationformparts.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

namespace {

QSpinBox* MakeNumber(QWidget* parent, const char* name, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setValue(0);
    return spin;
}

// The item at the selected position; the strict combo box keeps its text one of the items.
std::string Chosen(const QComboBox& combo, const std::vector<std::string>& items) {
    // currentIndex() is -1 when nothing is selected, for example with an empty list, and the
    // result is then an empty string.
    const int at = combo.currentIndex();
    return at >= 0 && at < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(at)] : std::string();
}

}  // namespace

FormAutomaticTrain::FormAutomaticTrain(bool bIsDown, const std::vector<std::string>& kindNames,
                                       const std::vector<std::string>& stnnames, QWidget* parent)
    : QDialog(parent), kinds_(kindNames), stations_(stnnames) {
    setWindowTitle(ToQString("自動列車追加"));
    setModal(true);
    // Must come before the combo boxes are filled, because Chosen() uses their positions as
    // indexes into stations_. With A, B, C in down order, an up train lists C, B, A and by default
    // ends at A.
    if (!bIsDown) std::reverse(stations_.begin(), stations_.end());

    traintypeComboBox_ = MakeStrictComboBox(this, "TraintypeComboBox", kinds_);
    startStnComboBox_ = MakeStrictComboBox(this, "StartStnComboBox", stations_);
    endStnComboBox_ = MakeStrictComboBox(this, "EndStnComboBox", stations_);
    if (!stations_.empty()) endStnComboBox_->setCurrentIndex(static_cast<int>(stations_.size()) - 1);

    hour_ = MakeNumber(this, "HourNumericUpDown", 23);
    minute_ = MakeNumber(this, "MinuteNumericUpDown", 59);
    second_ = MakeNumber(this, "SecondNumericUpDown", 59);
    auto* time = new QHBoxLayout;
    time->addWidget(hour_);
    time->addWidget(new QLabel(ToQString("時"), this));
    time->addWidget(minute_);
    time->addWidget(new QLabel(ToQString("分"), this));
    time->addWidget(second_);
    time->addWidget(new QLabel(ToQString("秒"), this));

    auto* crossing = new QGroupBox(ToQString("他列車の考慮"), this);
    crossingYes_ = new QRadioButton(ToQString("する"), crossing);
    crossingYes_->setObjectName("CrossingYesRadioButton");
    auto* crossingNo = new QRadioButton(ToQString("しない"), crossing);
    crossingNo->setObjectName("CrossingNoRadioButton");
    // Needs no member: the two buttons share a parent and so exclude each other, and OnOK reads
    // crossingYes_ alone.
    crossingNo->setChecked(true);
    auto* crossingLayout = new QHBoxLayout(crossing);
    crossingLayout->addWidget(crossingYes_);
    crossingLayout->addWidget(crossingNo);

    const OKCancel buttons = MakeOKCancel(this, [this] { OnOK(); });

    auto* fields = new QFormLayout;
    fields->addRow(ToQString("列車種別"), traintypeComboBox_);
    fields->addRow(ToQString("出発駅"), startStnComboBox_);
    fields->addRow(ToQString("到着駅"), endStnComboBox_);
    fields->addRow(ToQString("出発時刻"), time);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(crossing);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
}

void FormAutomaticTrain::OnOK() {
    trainType_ = Chosen(*traintypeComboBox_, kinds_);
    startStnName_ = Chosen(*startStnComboBox_, stations_);
    endStnName_ = Chosen(*endStnComboBox_, stations_);
    // The spin box ranges keep the time between 0:00:00 and 23:59:59, so a start after midnight is
    // entered as a small hour and falls on the reference day itself.
    startTime_ = DateTime::OnReferenceDay(hour_->value(), minute_->value(), second_->value());
    crossing_ = crossingYes_->isChecked();
    accept();
}

}  // namespace velmarik
