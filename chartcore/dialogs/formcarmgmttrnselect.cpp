/*
 * Offers the given run IDs in a box and keeps the chosen one for the caller to read after exec.
 * The ID is stored by the OK handler, so cancelling leaves it empty.
 */
#include "chartcore/dialogs/formcarmgmttrnselect.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chartcore/dialogs/operationformparts.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

FormCarMgmtTrnSelect::FormCarMgmtTrnSelect(const std::vector<std::string>& ids, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString("列車選択"));
    setModal(true);
    trainComboBox_ = MakeListComboBox(this, "TrainComboBox", ids);
    const OKCancel buttons = MakeOKCancel(this, [this] {
        // An index of -1 means that nothing is chosen, as with an empty ID list; OK still closes
        // the dialog, and the caller has to deal with the empty ID.
        if (trainComboBox_->currentIndex() >= 0) selected_ = qt::FromQString(trainComboBox_->currentText());
        accept();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(trainComboBox_, 1);
    row->addWidget(new QLabel(ToQString("を含む"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
}

}  // namespace velmarik
