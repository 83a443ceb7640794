/*
 * Splits one line type into two independent choices, thickness and style, and joins them again on
 * OK. The constructor checks the buttons that match the given type, and OnOK turns the checked
 * pair back into a LineType. lntype_ changes only in OnOK, so after a cancel it still holds the
 * type given.
 */
#include "chartcore/dialogs/formlinetype.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

namespace {

// The parent matters: radio buttons exclude each other within one parent, so each group box gets
// its own pair.
QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
    auto* r = new QRadioButton(ToQString(text), parent);
    r->setObjectName(name);
    return r;
}

}  // namespace

FormLineType::FormLineType(LineType lntype, QWidget* parent) : QDialog(parent), lntype_(lntype) {
    setWindowTitle(ToQString("線種"));
    setModal(true);

    auto* thickness = new QGroupBox(this);
    thick_ = Radio(thickness, "ThickRadioButton", "太線");
    narrow_ = Radio(thickness, "NarrowRadioButton", "細線");
    auto* thicknessLayout = new QVBoxLayout(thickness);
    thicknessLayout->addWidget(thick_);
    thicknessLayout->addWidget(narrow_);

    auto* style = new QGroupBox(this);
    dot_ = Radio(style, "DotRadioButton", "破線");
    solid_ = Radio(style, "SolidRadioButton", "実線");
    auto* styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(dot_);
    styleLayout->addWidget(solid_);

    // ThickDot, for example, sets both flags and checks the thick and dashed buttons; NarrowSolid
    // sets neither and is therefore named separately in known. For a value outside the four, no
    // button is checked.
    const bool thick = lntype == LineType::ThickSolid || lntype == LineType::ThickDot;
    const bool dashed = lntype == LineType::NarrowDot || lntype == LineType::ThickDot;
    const bool known = lntype == LineType::NarrowSolid || thick || dashed;
    if (known) {
        (thick ? thick_ : narrow_)->setChecked(true);
        (dashed ? dot_ : solid_)->setChecked(true);
    }

    auto* groups = new QHBoxLayout;
    groups->addWidget(thickness);
    groups->addWidget(style);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));
}

// The last branch takes narrow with solid and also the case where a group has nothing checked, so
// OK on an untouched unknown value gives NarrowSolid.
void FormLineType::OnOK() {
    if (thick_->isChecked() && solid_->isChecked()) lntype_ = LineType::ThickSolid;
    else if (thick_->isChecked() && dot_->isChecked()) lntype_ = LineType::ThickDot;
    else if (narrow_->isChecked() && dot_->isChecked()) lntype_ = LineType::NarrowDot;
    else lntype_ = LineType::NarrowSolid;
    accept();
}

}  // namespace velmarik
