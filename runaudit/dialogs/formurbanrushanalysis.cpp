/*
 * Asks for a central station and for a morning and an evening time band, and turns the answers
 * into one settings record. The constructor builds and presets the widgets; the button handler
 * reads them all in one go, stores the record and accepts the dialog. Until then the record is
 * empty, so the caller should read it only after an accepted run.
 */
#include "runaudit/dialogs/formurbanrushanalysis.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

// The names must come in the model's station order, since the chosen list index itself becomes the
// station ID. btotal is only stored for IsTotal and changes nothing in the window.
FormUrbanRushAnalysis::FormUrbanRushAnalysis(const std::vector<std::string>& stnnames, bool btotal, QWidget* parent)
    : QDialog(parent), btotal_(btotal) {
    setWindowTitle(ToQString("混雑時間分析設定(都会路線)"));
    setModal(true);

    CentralStationComboBox_ = new QComboBox(this);
    CentralStationComboBox_->setObjectName("CentralStationComboBox");
    for (const std::string& s : stnnames) CentralStationComboBox_->addItem(ToQString(s));
    // An empty name list leaves the current index at -1.
    if (CentralStationComboBox_->count() > 0) CentralStationComboBox_->setCurrentIndex(0);

    auto* group = new QGroupBox(ToQString("ラッシュ時間帯"), this);
    // setValue clamps to the range in force, so each preset has to lie within lo..hi. The step
    // governs the arrows only: with range 0..45 and step 15, a typed 20 is accepted too.
    auto spin = [group](const char* name, int lo, int hi, int step, int value, const char* unit) {
        auto* box = new QSpinBox(group);
        box->setObjectName(name);
        box->setRange(lo, hi);
        box->setSingleStep(step);
        box->setValue(value);
        box->setSuffix(ToQString(unit));
        return box;
    };
    // The ranges bound the bands to 7:00-10:45 and 17:00-20:45. The presets repeat the default
    // values of UrbanRushSettings, so change both together.
    MorningStartHour_ = spin("MorningStartHourNumericUpDown", 7, 10, 1, 7, " 時");
    MorningStartMinute_ = spin("MorningStartMinuteNumericUpDown", 0, 45, 15, 30, " 分");
    MorningEndHour_ = spin("MorningEndHourNumericUpDown", 7, 10, 1, 8, " 時");
    MorningEndMinute_ = spin("MorningEndMinuteNumericUpDown", 0, 45, 15, 30, " 分");
    EveningStartHour_ = spin("EveningStartHourNumericUpDown", 17, 20, 1, 18, " 時");
    EveningStartMinute_ = spin("EveningStartMinuteNumericUpDown", 0, 45, 15, 0, " 分");
    EveningEndHour_ = spin("EveningEndHourNumericUpDown", 17, 20, 1, 19, " 時");
    EveningEndMinute_ = spin("EveningEndMinuteNumericUpDown", 0, 45, 15, 0, " 分");
    auto* bands = new QGridLayout(group);
    bands->addWidget(new QLabel(ToQString("朝："), group), 0, 0);
    bands->addWidget(MorningStartHour_, 0, 1);
    bands->addWidget(MorningStartMinute_, 0, 2);
    // The arrow spans the hour and minute columns, to sit centred between the start row and the
    // end row.
    bands->addWidget(new QLabel(ToQString("↓"), group), 1, 1, 1, 2, Qt::AlignHCenter);
    bands->addWidget(MorningEndHour_, 2, 1);
    bands->addWidget(MorningEndMinute_, 2, 2);
    bands->addWidget(new QLabel(ToQString("夜："), group), 0, 3);
    bands->addWidget(EveningStartHour_, 0, 4);
    bands->addWidget(EveningStartMinute_, 0, 5);
    bands->addWidget(new QLabel(ToQString("↓"), group), 1, 4, 1, 2, Qt::AlignHCenter);
    bands->addWidget(EveningEndHour_, 2, 4);
    bands->addWidget(EveningEndMinute_, 2, 5);

    auto* analyze = new QPushButton(ToQString("分析"), this);
    analyze->setObjectName("AnalyzeButton");
    analyze->setDefault(true);
    connect(analyze, &QPushButton::clicked, this, &FormUrbanRushAnalysis::OnAnalyze);

    auto* central = new QHBoxLayout;
    central->addWidget(new QLabel(ToQString("中心駅"), this));
    central->addWidget(CentralStationComboBox_, 1);
    QHBoxLayout* buttons = MakeButtonRow(this, {analyze});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(central);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

// Hour 7 and minute 30 become 7:30:00 on the common reference day, so the four times differ by
// clock time alone. The record is stored before accept(), because the caller reads it as soon as
// exec() returns.
void FormUrbanRushAnalysis::OnAnalyze() {
    UrbanRushSettings s;
    s.nTargetStnID = CentralStationComboBox_->currentIndex();
    s.morningstarttime = DateTime::OnReferenceDay(MorningStartHour_->value(), MorningStartMinute_->value(), 0);
    s.morningendtime = DateTime::OnReferenceDay(MorningEndHour_->value(), MorningEndMinute_->value(), 0);
    s.eveningstarttime = DateTime::OnReferenceDay(EveningStartHour_->value(), EveningStartMinute_->value(), 0);
    s.eveningendtime = DateTime::OnReferenceDay(EveningEndHour_->value(), EveningEndMinute_->value(), 0);
    settings_ = s;
    accept();
}

}  // namespace velmarik
