/*
 * Builds a modal dialog with a choice of two line types, whose answer is stored for IsUrban when
 * the button is pressed.
 */
#include "runaudit/dialogs/formlinetypeselection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/dialogs/resultpicturebox.h"

namespace velmarik {

using qt::ToQString;

FormLineTypeSelection::FormLineTypeSelection(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString("路線選択"));
    setModal(true);
    LineTypeComboBox_ = new QComboBox(this);
    LineTypeComboBox_->setObjectName("LineTypeComboBox");
    LineTypeComboBox_->addItems({ToQString("都会路線"), ToQString("地方路線")});
    LineTypeComboBox_->setCurrentIndex(0);
    auto* analyse = new QPushButton(ToQString("分析"), this);
    analyse->setObjectName("AnalysisButton");
    analyse->setDefault(true);
    connect(analyse, &QPushButton::clicked, this, [this] {
        // The choice is recognised by its text, so this label must stay identical to the first
        // combo box entry. Closing the dialog any other way leaves bIsUrban_ as it was, so the
        // caller has to look at the dialog's result too.
        bIsUrban_ = LineTypeComboBox_->currentText() == ToQString("都会路線");
        accept();
    });

    auto* row = new QHBoxLayout;
    row->addWidget(MakeResultLabel("label1", "路線タイプ", this));
    row->addWidget(LineTypeComboBox_, 1);
    QHBoxLayout* buttons = MakeButtonRow(this, {analyse});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

}  // namespace velmarik
