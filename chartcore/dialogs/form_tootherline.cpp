/*
 * Lets the user edit a set of through-running flags in a modal dialog and hands them back after
 * OK. The constructor fills the check boxes from the given flags, and toggling the begin or end
 * box enables or disables its reverse box. The stored flags change in OnOK alone, so after a
 * cancel the caller still reads the values it passed in.
 */
#include "chartcore/dialogs/form_tootherline.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {

QCheckBox* Box(QWidget* parent, const char* name, const char* text, bool checked) {
    auto* box = new QCheckBox(qt::ToQString(text), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

}  // namespace

Form_ToOtherLine::Form_ToOtherLine(bool toother_begin, bool toother_begin_reverse, bool toother_end,
                                   bool toother_end_reverse, bool toother_middle, QWidget* parent)
    : Form_ToOtherLine(ToOtherLineFlags{toother_begin, toother_begin_reverse, toother_end, toother_end_reverse,
                                        toother_middle},
                       parent) {}

Form_ToOtherLine::Form_ToOtherLine(const ToOtherLineFlags& flags, QWidget* parent) : QDialog(parent), flags_(flags) {
    setWindowTitle(qt::ToQString("他線への直通設定"));
    setModal(true);
    begin_ = Box(this, "BeginCheckBox", "起点側を直通させる", flags.toother_begin);
    beginReverse_ = Box(this, "BeginReverseCheckBox", "反転", flags.toother_begin_reverse);
    end_ = Box(this, "EndCheckBox", "終点側を直通させる", flags.toother_end);
    endReverse_ = Box(this, "EndReverseCheckBox", "反転", flags.toother_end_reverse);
    middle_ = Box(this, "MiddleCheckBox", "中間部を直通させる", flags.toother_middle);
    // Called once by hand: the boxes got their ticks before the toggled connections existed, so no
    // signal sets the first state.
    UpdateReverseBoxes();
    connect(begin_, &QCheckBox::toggled, this, [this] { UpdateReverseBoxes(); });
    connect(end_, &QCheckBox::toggled, this, [this] { UpdateReverseBoxes(); });

    auto* boxes = new QGridLayout;
    boxes->addWidget(begin_, 0, 0);
    boxes->addWidget(beginReverse_, 0, 1);
    boxes->addWidget(end_, 1, 0);
    boxes->addWidget(endReverse_, 1, 1);
    boxes->addWidget(middle_, 2, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));
}

// A disabled "反転" box keeps its tick.
void Form_ToOtherLine::UpdateReverseBoxes() {
    beginReverse_->setEnabled(begin_->isChecked());
    endReverse_->setEnabled(end_->isChecked());
}

void Form_ToOtherLine::OnOK() {
    // Reads the ticks whether or not a box is enabled: with begin cleared and its reverse box
    // still ticked, the result starts {false, true}. The flags are stored before accept() so that
    // they are ready when the dialog closes.
    flags_ = ToOtherLineFlags{begin_->isChecked(), beginReverse_->isChecked(), end_->isChecked(),
                              endReverse_->isChecked(), middle_->isChecked()};
    accept();
}

}  // namespace velmarik
