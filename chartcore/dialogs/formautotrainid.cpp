/*
 * Collects the values for renumbering trains and leaves them in public fields for the caller. The
 * constructor builds the boxes, and OnOK copies their contents into the fields and closes the
 * dialog only if the number can be read.
 */
#include "chartcore/dialogs/formautotrainid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chartcore/dialogs/timetabletoolwidgets.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/textformat.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

FormAutoTrainID::FormAutoTrainID(IMessageBox& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
    setWindowTitle(ToQString("列車番号一括設定"));
    setMinimumWidth(300);
    setModal(true);

    auto makeText = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        return box;
    };
    numberTextBox_ = makeText("NumberTextBox");
    alphabetTextBox_ = makeText("AlphabetTextBox");
    trainNameTextBox_ = makeText("TrainNameTextBox");
    trainNameNumNumericUpDown_ = timetabletools::MakeNumeric(*this, "TrainNameNumNumericUpDown", 1, 300, 1, 1);
    auto* nameNumber = new QHBoxLayout;
    nameNumber->addWidget(trainNameNumNumericUpDown_);
    nameNumber->addWidget(new QLabel(ToQString("号"), this));
    nameNumber->addStretch();

    auto* form = new QFormLayout;
    form->addRow(ToQString("番号部分"), numberTextBox_);
    form->addRow(ToQString("アルファベット部分"), alphabetTextBox_);
    form->addRow(ToQString("列車名"), trainNameTextBox_);
    form->addRow(QString(), nameNumber);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    QPushButton* ok = nullptr;
    timetabletools::AddOkCancelRow(*this, *layout, &ok);
    // AddOkCancelRow hands the button back through its last argument, so ok is null until that
    // call has been made.
    connect(ok, &QPushButton::clicked, this, &FormAutoTrainID::OnOK);
}

void FormAutoTrainID::OnOK() {
    // ParseInt gives an empty optional when the text cannot be read as a number. The fields are
    // set before that is tested: "12" stores 12 and closes the dialog, while "abc" stores 0, shows
    // the error and keeps it open. The fields therefore count only once exec has returned
    // Accepted.
    const auto number = textformat::ParseInt(FromQString(numberTextBox_->text()));
    nTrainID_Number = number.value_or(0);
    strTrainID_Alphabet = FromQString(alphabetTextBox_->text());
    strTrainName = FromQString(trainNameTextBox_->text());
    nTrainName_Num = trainNameNumNumericUpDown_->value();
    if (!number) {
        messages_.ShowError("数値が正しく設定されていません");
        return;
    }
    accept();
}

}  // namespace velmarik
