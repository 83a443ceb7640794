/*
 * Shows the diagram settings in controls and writes them back to setting_ when OK is accepted. The
 * start and end hours depend on each other, so they are checked both when the focus leaves one of
 * them, in eventFilter, and again in OnOK. Both ways use CheckHours to show the message. Three
 * flags keep one mistake from being reported repeatedly: reported_ between leaving a field and OK,
 * checking_ while the message is open, and refocusing_ while the focus is put back.
 */
#include "chartcore/dialogs/formdiagramsetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "chartcore/facade/diagramsettingeditor.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::ToQString;

namespace {

// The range must be set before the value: a new QSpinBox ends at 99, so a larger value would be
// cut to that. A null unit means no suffix.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int step, int value, const char* unit) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
    if (unit) spin->setSuffix(ToQString(unit));
    return spin;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* text, bool checked) {
    auto* box = new QCheckBox(ToQString(text), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

}  // namespace

FormDiagramSetting::FormDiagramSetting(DiagramSettingValues& orgSetting, const std::vector<std::string>& kindNames,
                                       IMessageBox& messages, QWidget* parent)
    : QDialog(parent), setting_(orgSetting), messages_(messages) {
    setWindowTitle(ToQString("ダイヤグラム設定"));
    setModal(true);

    scale_ = new QComboBox(this);
    scale_->setObjectName("ScaleComboBox");
    for (const char* item : {"1分目", "2分目", "10分目", "1時間目"}) scale_->addItem(ToQString(item));
    // The entries above must stay in the order that GetScaleIndex and GetScaleFromIndex count them
    // in.
    scale_->setCurrentIndex(DiagramSettingEditor::GetScaleIndex(orgSetting.scale));
    zoom_ = Spin(this, "ZoomNumericUpDown", 10, 300, 10, 100, nullptr);
    // The spin box forces the value into 10 to 300. A stored zoom of 500 shows as 300, and OK then
    // saves 300.
    zoom_->setValue(orgSetting.zoom);

    auto* hours = new QGroupBox(ToQString("開始／終了時刻"), this);
    // The start can be 0 to 23 and the end 1 to 24, so a whole day is 0 to 24. The ranges alone
    // still allow an end before the start, which is what CheckHours is for.
    startHour_ = Spin(hours, "StartHourNumericUpDown", 0, 23, 1, orgSetting.starthour, nullptr);
    endHour_ = Spin(hours, "EndHourNumericUpDown", 1, 24, 1, 1, nullptr);
    endHour_->setValue(orgSetting.endhour);
    auto* hoursLayout = new QHBoxLayout(hours);
    hoursLayout->addWidget(startHour_);
    hoursLayout->addWidget(new QLabel(ToQString("時から"), hours));
    hoursLayout->addWidget(endHour_);
    hoursLayout->addWidget(new QLabel(ToQString("時まで"), hours));
    startHour_->installEventFilter(this);
    endHour_->installEventFilter(this);
    // A changed hour makes the earlier message outdated, so the next refusal is shown again.
    for (QSpinBox* field : {startHour_, endHour_})
        connect(field, &QSpinBox::valueChanged, this, [this] { reported_ = false; });

    defaultTrainType_ = new QComboBox(this);
    defaultTrainType_->setObjectName("DefaultTrainTypeComboBox");
    for (const std::string& name : kindNames) defaultTrainType_->addItem(ToQString(name));
    defaultTrainType_->setCurrentIndex(DiagramSettingEditor::GetDefaultTrainTypeIndex(
        orgSetting.defaulttraintype, static_cast<int>(kindNames.size())));

    carMgmt_ = Box(this, "CarManagementCheckBox", "車両運用を描画する", orgSetting.bCarMgmt);
    subCarMgmt_ = Box(this, "SubCarManagementCheckBox", "付属編成も含む", orgSetting.bSubCarMgmt);
    subCarMgmt_->setEnabled(carMgmt_->isChecked());
    // The second box depends on the first: switching the first off also clears the second, and
    // switching it on again enables the second but leaves it unchecked.
    connect(carMgmt_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) subCarMgmt_->setChecked(false);
        subCarMgmt_->setEnabled(on);
    });
    smallTrnID_ = Box(this, "SmallTrainIDCheckBox", "列車番号を小さく描画する", orgSetting.bSmallTrnID);
    smallStopCircle_ = Box(this, "SmallStopCircleCheckBox", "停車記号の円を小さく描画する", orgSetting.bSmallStopCircle);

    auto* temporary = new QGroupBox(ToQString("一時的な設定"), this);
    siding_ = Box(temporary, "SidingCheckBox", "待避可能駅を赤線で描画", orgSetting.bSidingDrawing);
    hourDrawing_ = Box(temporary, "HourDrawingCheckBox", "描画部分に時刻文字を表示", orgSetting.bHourDrawing);
    auto* temporaryLayout = new QVBoxLayout(temporary);
    temporaryLayout->addWidget(siding_);
    temporaryLayout->addWidget(hourDrawing_);

    auto* form = new QFormLayout;
    form->addRow(ToQString("何分目?"), scale_);
    form->addRow(ToQString("倍率"), zoom_);
    form->addRow(hours);
    form->addRow(ToQString("追加される列車"), defaultTrainType_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(carMgmt_);
    layout->addWidget(subCarMgmt_);
    layout->addWidget(smallTrnID_);
    layout->addWidget(smallStopCircle_);
    layout->addWidget(temporary);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }, "OkButton"));
}

bool FormDiagramSetting::eventFilter(QObject* watched, QEvent* event) {
    // Putting the focus back takes it from the control that has it. If that is the other hour
    // field, its FocusOut would start a second check; refocusing_ prevents this.
    if (event->type() == QEvent::FocusOut && !refocusing_ && (watched == startHour_ || watched == endHour_)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control leaves the field; a message box or another window
        // taking the focus does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto* field = static_cast<QSpinBox*>(watched);
            if (!CheckHours(field)) {
                // Tells OnOK that the user has already seen this message, for when the field was
                // left by going to the OK button.
                reported_ = true;
                // The focus goes back once the move that left the field is complete.
                QTimer::singleShot(0, this, [this, field] {
                    refocusing_ = true;
                    field->setFocus(Qt::OtherFocusReason);
                    refocusing_ = false;
                });
            }
        }
    }
    // The event is passed on in every case, so the spin box still does its own work on losing the
    // focus.
    return QDialog::eventFilter(watched, event);
}

// Returns true when the hours may stand. left decides which rule is asked, and so which message
// appears: the end hour's for endHour_, the start hour's otherwise.
bool FormDiagramSetting::CheckHours(QSpinBox* left) {
    if (checking_) return true;
    const int start = startHour_->value();
    const int end = endHour_->value();
    const auto refused = left == endHour_ ? DiagramSettingEditor::CheckEndHour(start, end)
                                          : DiagramSettingEditor::CheckStartHour(start, end);
    if (!refused) return true;
    // The open message box can itself move the focus and bring eventFilter back here. While the
    // flag is up such a call returns true at once, so no second box opens on top of the first.
    checking_ = true;
    messages_.ShowError(*refused);
    checking_ = false;
    return false;
}

void FormDiagramSetting::OnOK() {
    // The hours are checked on OK as well: a document may hold an end hour that is not after the
    // start hour, and the drawing needs a range.
    if (DiagramSettingEditor::CheckStartHour(startHour_->value(), endHour_->value())) {
        // The focus goes to the end hour only if it is already there, and to the start hour
        // otherwise.
        QSpinBox* field = endHour_->hasFocus() ? endHour_ : startHour_;
        // Skips the message once if leaving the field has just shown it. The flag is then lowered,
        // so a second OK with the same hours does show it.
        if (!reported_) CheckHours(field);
        reported_ = false;
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    // setting_ is first written here, after the hours have passed, so a refused OK or a cancel
    // leaves it as it was.
    setting_.scale = DiagramSettingEditor::GetScaleFromIndex(scale_->currentIndex(), setting_.scale);
    setting_.zoom = zoom_->value();
    setting_.starthour = startHour_->value();
    setting_.endhour = endHour_->value();
    // With no train kinds the box is empty and its index is -1; the stored default is then kept.
    if (defaultTrainType_->currentIndex() >= 0) setting_.defaulttraintype = defaultTrainType_->currentIndex();
    setting_.bCarMgmt = carMgmt_->isChecked();
    setting_.bSubCarMgmt = subCarMgmt_->isChecked();
    setting_.bSmallTrnID = smallTrnID_->isChecked();
    setting_.bSmallStopCircle = smallStopCircle_->isChecked();
    setting_.bSidingDrawing = siding_->isChecked();
    setting_.bHourDrawing = hourDrawing_->isChecked();
    accept();
}

}  // namespace velmarik
