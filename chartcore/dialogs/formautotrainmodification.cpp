/*
 * Asks for one siding and one exchange text. The OK handler copies both from the boxes into
 * members, where the caller reads them after exec; after Cancel they stay empty.
 */
#include "chartcore/dialogs/formautotrainmodification.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "chartcore/dialogs/operationformparts.h"
#include "chartcore/facade/automaticlinesettingeditor.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

FormAutoTrainModification::FormAutoTrainModification(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString("一括編集"));
    setModal(true);
    sidingComboBox_ = MakeStrictComboBox(this, "SidingComboBox", {kSidingImpossible, kSidingPossible});
    exchangeComboBox_ =
        MakeStrictComboBox(this, "ExchangeComboBox", {kExchangeInvalid, kSidingImpossible, kSidingPossible});
    // Index 1 is kSidingImpossible; index 0 would be kExchangeInvalid, an entry that the siding
    // box does not have.
    exchangeComboBox_->setCurrentIndex(1);
    const OKCancel buttons = MakeOKCancel(
        this,
        [this] {
            // The texts are stored before accept ends the dialog, so they are ready when exec
            // returns.
            siding_ = qt::FromQString(sidingComboBox_->currentText());
            exchange_ = qt::FromQString(exchangeComboBox_->currentText());
            accept();
        },
        "OKButton", "Cancel");

    auto* fields = new QFormLayout;
    fields->addRow(ToQString("待避"), sidingComboBox_);
    fields->addRow(ToQString("交換"), exchangeComboBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
}

}  // namespace velmarik
