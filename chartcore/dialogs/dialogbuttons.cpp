#include "chartcore/dialogs/dialogbuttons.h"

#include <QPushButton>

#include "qt/qtports.h"

namespace velmarik {

QHBoxLayout* AddOKCancelButtons(QDialog& dialog, std::function<void()> onOK, const char* okName) {
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName(okName);
    ok->setDefault(true);
    auto* cancel = new QPushButton(qt::ToQString("キャンセル"), &dialog);
    cancel->setObjectName("CancelButton");
    QObject::connect(ok, &QPushButton::clicked, &dialog, [onOK = std::move(onOK)] { onOK(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace velmarik
