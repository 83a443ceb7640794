/*
 * Builds small Qt widgets for dialogs; the spin box and the label get a parent but no position, so
 * the caller must still place them.
 */
#include "chartcore/dialogs/timetabletoolwidgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik::timetabletools {

QBoxLayout* AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, QPushButton** ok) {
    QHBoxLayout* row = MakeOKCancelRow(dialog, ok);
    layout.addLayout(row);
    return row;
}

QSpinBox* MakeNumeric(QWidget& parent, const char* name, int minimum, int maximum, int step, int value) {
    auto* box = new QSpinBox(&parent);
    box->setObjectName(name);
    // The range must precede the value: setValue clamps to the current range, 0 to 99 by default,
    // so 150 set first would become 99.
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel* MakeBoldLabel(QWidget& parent, const QString& text, int pointSize) {
    auto* label = new QLabel(text, &parent);
    // Starting from the label's own font keeps its family.
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace velmarik::timetabletools
