/*
 * Edits a copy of the given text in one line box. strText_ starts as that text and is replaced
 * only on OK, so a cancelled dialog still returns the original.
 */
#include "chartcore/dialogs/formname.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

FormName::FormName(const std::string& text, QWidget* parent) : QDialog(parent), strText_(text) {
    setWindowTitle(ToQString("名称指定"));
    setModal(true);

    textBox_ = new QLineEdit(ToQString(text), this);
    textBox_->setObjectName("NameTextBox");
    textBox_->setMinimumWidth(240);

    QHBoxLayout* buttons = AddOKCancelButtons(*this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textBox_);
    layout->addLayout(buttons);
}

// The text is taken as typed, empty or with spaces; FormLines checks it afterwards.
void FormName::OnOK() {
    strText_ = FromQString(textBox_->text());
    accept();
}

}  // namespace velmarik
