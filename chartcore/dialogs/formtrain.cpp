/*
 * Shows and edits the properties of one train, or the shared ones of several, and leaves the
 * decisions to a TrainPropertiesEditor. Both constructors run Build to make the widgets and then
 * load them from the editor through ShowFields. A change of transportation type asks the editor
 * for a new set of fields, which is shown the same way. The flags for running on to other lines go
 * into the editor as soon as their own dialog is accepted. The other inputs stay in the widgets
 * until OK, when Confirm takes them or refuses them.
 */
#include "chartcore/dialogs/formtrain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "chartcore/dialogs/form_tootherline.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

namespace {

// The position of an item is its value for the rest of the dialog, so reordering the items changes
// what is stored. Qt makes the first item added to an empty list current, so the list comes back
// at index 0, not -1.
QComboBox* List(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const char* item : items) combo->addItem(ToQString(item));
    return combo;
}

}  // namespace

FormTrain::FormTrain(const std::vector<std::string>& ids, const TrainProperties& item,
                     const std::vector<std::string>& tps, IMessageBox& messages, QWidget* parent)
    : QDialog(parent), editor_(ids, item, static_cast<int>(tps.size())), messages_(messages) {
    Build(tps);
    const TrainProperties& v = editor_.Values();
    {
        // Build has already connected this list. Without the blocker, setting the index could run
        // OnTransportationChanged and fill the widgets for a newly picked type. A name number from
        // that call would stay if the loaded fields hold none.
        const QSignalBlocker block(transportation_);
        transportation_->setCurrentIndex(static_cast<int>(v.trpttype));
    }
    ShowFields(editor_.GetLoadedFields());
    operationDate_->setCurrentIndex(static_cast<int>(v.opdatetype));
    id_->setText(ToQString(v.id));
    toOther_->setText(ToQString(editor_.GetToOtherText()));
}

// The widgets for one train are hidden, not left out, because ShowFields and OnOK still use them.
// The other-line button is disabled, so its flags can't be edited here.
FormTrain::FormTrain(const std::vector<std::string>& tps, IMessageBox& messages, QWidget* parent)
    : QDialog(parent), editor_(static_cast<int>(tps.size())), messages_(messages) {
    Build(tps);
    for (QWidget* w : singleTrainOnly_) w->setVisible(false);
    {
        const QSignalBlocker block(transportation_);
        transportation_->setCurrentIndex(0);
    }
    ShowFields(editor_.GetLoadedFields());
    operationDate_->setCurrentIndex(0);
    toOther_->clear();
    toOtherButton_->setEnabled(false);
}

// Must run before anything is loaded, since the widget pointers are null until then.
void FormTrain::Build(const std::vector<std::string>& tps) {
    setWindowTitle(ToQString("列車情報変更"));
    setModal(true);

    auto* basic = new QGroupBox(ToQString("基本設定"), this);
    auto* idLabel = new QLabel(ToQString("列車番号"), basic);
    id_ = new QLineEdit(basic);
    id_->setObjectName("IDTextBox");
    auto* nameLabel = new QLabel(ToQString("列車名"), basic);
    name_ = new QLineEdit(basic);
    name_->setObjectName("NameTextBox");
    nameNum_ = new QSpinBox(basic);
    nameNum_->setObjectName("NameNumericUpDown");
    nameNum_->setRange(0, TrainPropertiesEditor::kMaxNameNum);
    auto* unit = new QLabel(ToQString("号"), basic);
    kind_ = new QComboBox(basic);
    kind_->setObjectName("TrainTypeComboBox");
    for (const std::string& name : tps) kind_->addItem(ToQString(name));
    // Undoes Qt's automatic choice of the first kind, so no kind is selected until ShowFields sets
    // one.
    kind_->setCurrentIndex(-1);
    singleTrainOnly_ = {idLabel, id_, nameLabel, name_, nameNum_, unit};
    auto* basicLayout = new QGridLayout(basic);
    basicLayout->addWidget(idLabel, 0, 0);
    basicLayout->addWidget(id_, 0, 1, 1, 3);
    basicLayout->addWidget(nameLabel, 1, 0);
    basicLayout->addWidget(name_, 1, 1);
    basicLayout->addWidget(nameNum_, 1, 2);
    basicLayout->addWidget(unit, 1, 3);
    basicLayout->addWidget(new QLabel(ToQString("列車種別"), basic), 2, 0);
    basicLayout->addWidget(kind_, 2, 1, 1, 3);

    auto* special = new QGroupBox(ToQString("特殊設定"), this);
    power_ = List(special, "TrainPowerTypeComboBox", {"客車", "電車", "気動車"});
    // The transportation type is cast straight to an index here and read back as one in OnOK, so
    // the order must follow the enum: the third item is value 2. The operating days below work the
    // same way.
    transportation_ = List(special, "TrainTransportationTypeComboBox", {"旅客列車", "貨物列車", "回送列車", "単行機関車列車"});
    operationDate_ = List(special, "OperationDateComboBox", {"毎日運転", "季節列車", "指定日運転", "指定日運休"});
    toOther_ = new QLineEdit(special);
    toOther_->setObjectName("ToOtherTextBox");
    toOther_->setReadOnly(true);
    toOtherButton_ = new QPushButton(ToQString("設定"), special);
    toOtherButton_->setObjectName("ToOtherSettingButton");
    auto* specialLayout = new QGridLayout(special);
    specialLayout->addWidget(new QLabel(ToQString("動力種別"), special), 0, 0);
    specialLayout->addWidget(power_, 0, 1, 1, 2);
    specialLayout->addWidget(new QLabel(ToQString("輸送種別"), special), 1, 0);
    specialLayout->addWidget(transportation_, 1, 1, 1, 2);
    specialLayout->addWidget(new QLabel(ToQString("運転日"), special), 2, 0);
    specialLayout->addWidget(operationDate_, 2, 1, 1, 2);
    specialLayout->addWidget(new QLabel(ToQString("他線へ直通"), special), 3, 0);
    specialLayout->addWidget(toOther_, 3, 1);
    specialLayout->addWidget(toOtherButton_, 3, 2);

    // Connected after the list is filled, so adding the items does not call the handler while
    // other widgets are unset.
    connect(transportation_, &QComboBox::currentIndexChanged, this, [this](int i) { OnTransportationChanged(i); });
    connect(toOtherButton_, &QPushButton::clicked, this, [this] { OnToOtherSetting(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(special);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));
}

void FormTrain::ShowFields(const TrainPropertiesEditor::Fields& f) {
    kind_->setCurrentIndex(f.kind);
    kind_->setEnabled(f.kindEnabled);
    name_->setText(ToQString(f.name));
    name_->setEnabled(f.nameEnabled);
    // Without a number in the fields, the spin box keeps the one it shows; only its enabled state
    // changes.
    if (f.namenum) nameNum_->setValue(*f.namenum);
    nameNum_->setEnabled(f.namenumEnabled);
    power_->setCurrentIndex(f.power);
    power_->setEnabled(f.powerEnabled);
}

void FormTrain::OnTransportationChanged(int index) { ShowFields(editor_.GetFieldsForTransportation(index)); }

// On Cancel neither the flags nor the text change. On OK the text is fetched again after the flags
// are set, because the editor derives it from them.
void FormTrain::OnToOtherSetting() {
    Form_ToOtherLine form(editor_.GetToOtherFlags(), this);
    if (form.exec() != QDialog::Accepted) return;
    editor_.SetToOtherFlags(form.Flags());
    toOther_->setText(ToQString(editor_.GetToOtherText()));
}

void FormTrain::OnOK() {
    TrainPropertiesEditor::Choice choice;
    choice.id = FromQString(id_->text());
    choice.name = FromQString(name_->text());
    choice.namenum = nameNum_->value();
    choice.kind = kind_->currentIndex();
    choice.power = power_->currentIndex();
    choice.trpttype = transportation_->currentIndex();
    choice.opdatetype = operationDate_->currentIndex();
    // A value from Confirm is the reason for refusal. It is shown and the dialog stays open with
    // the input intact, so the user can correct it; accept() is reached only without one.
    if (const auto refused = editor_.Confirm(choice)) {
        messages_.Show(*refused, kTrainCheckCaption, MessageButtons::OK, MessageIcon::Error);
        return;
    }
    accept();
}

}  // namespace velmarik
