#include "chartcore/dialogs/timetabletoolwidgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "qt/qtports.h"

namespace velmarik::timetabletools {

QBoxLayout* AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, QPushButton** ok) {
    auto* okButton = new QPushButton("OK", &dialog);
    okButton->setObjectName("OKButton");
    okButton->setDefault(true);
    auto* cancel = new QPushButton(qt::ToQString("キャンセル"), &dialog);
    cancel->setObjectName("CancelButton");
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancel);
    layout.addLayout(row);
    *ok = okButton;
    return row;
}

QSpinBox* MakeNumeric(QWidget& parent, const char* name, int minimum, int maximum, int step, int value) {
    auto* box = new QSpinBox(&parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel* MakeBoldLabel(QWidget& parent, const QString& text, int pointSize) {
    auto* label = new QLabel(text, &parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace velmarik::timetabletools
