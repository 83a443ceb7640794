#include "chartcore/dialogs/formname.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQString("キャンセル"), this);
    cancel->setObjectName("CancelButton");
    connect(ok, &QPushButton::clicked, this, &FormName::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textBox_);
    layout->addLayout(buttons);
}

void FormName::OnOK() {
    strText_ = FromQString(textBox_->text());
    accept();
}

}  // namespace velmarik
