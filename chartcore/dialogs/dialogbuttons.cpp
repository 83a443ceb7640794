/*
 * Builds right-aligned dialog button rows in layers: AddOKCancelButtons connects the OK button
 * created by MakeOKCancelRow, which leaves the placing to ButtonRow.
 */
#include "chartcore/dialogs/dialogbuttons.h"

#include <QPushButton>

#include "qt/qtports.h"

namespace velmarik {

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
    // Created without a parent; the caller has to add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

QHBoxLayout* MakeOKCancelRow(QDialog& dialog, QPushButton** ok, const char* okName) {
    auto* okButton = new QPushButton("OK", &dialog);
    okButton->setObjectName(okName);
    okButton->setDefault(true);
    auto* cancel = new QPushButton(qt::ToQString("キャンセル"), &dialog);
    cancel->setObjectName("CancelButton");
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    *ok = okButton;
    return ButtonRow({okButton, cancel});
}

QHBoxLayout* AddOKCancelButtons(QDialog& dialog, std::function<void()> onOK, const char* okName) {
    QPushButton* ok = nullptr;
    QHBoxLayout* row = MakeOKCancelRow(dialog, &ok, okName);
    // OK does not close the dialog by itself, so onOK has to call accept() once the input is
    // taken.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [onOK = std::move(onOK)] { onOK(); });
    return row;
}

}  // namespace velmarik
