// "他線への直通設定": a train's five through-running flags.
#pragma once

#include <QDialog>

#include "chartcore/facade/chartcoredialogs.h"

class QCheckBox;

namespace velmarik {

// Keeps the flags apart from the check boxes, so edits in progress do not show through the
// getters.
class Form_ToOtherLine : public QDialog {
    Q_OBJECT

public:
    Form_ToOtherLine(bool toother_begin, bool toother_begin_reverse, bool toother_end, bool toother_end_reverse,
                     bool toother_middle, QWidget* parent = nullptr);
    explicit Form_ToOtherLine(const ToOtherLineFlags& flags, QWidget* parent = nullptr);

    // The flags passed in, or the chosen ones after OK.
    bool ToOther_Begin() const { return flags_.toother_begin; }
    // Can be true while ToOther_Begin() is false, as a disabled reverse box keeps its tick.
    bool ToOther_Begin_Reverse() const { return flags_.toother_begin_reverse; }
    bool ToOther_End() const { return flags_.toother_end; }
    bool ToOther_End_Reverse() const { return flags_.toother_end_reverse; }
    bool ToOther_Middle() const { return flags_.toother_middle; }
    // Refers to the dialog's own member; copy it if it has to outlive the dialog.
    const ToOtherLineFlags& Flags() const { return flags_; }

private:
    void UpdateReverseBoxes();
    void OnOK();

    ToOtherLineFlags flags_;
    // The boxes are children of the dialog, so Qt deletes them with it.
    QCheckBox* begin_ = nullptr;
    QCheckBox* beginReverse_ = nullptr;
    QCheckBox* end_ = nullptr;
    QCheckBox* endReverse_ = nullptr;
    QCheckBox* middle_ = nullptr;
};

}  // namespace velmarik
