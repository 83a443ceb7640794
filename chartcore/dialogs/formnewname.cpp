/*
 * Asks for a name in a box that opens empty, and leaves any check of it to the caller.
 */
#include "chartcore/dialogs/formnewname.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

FormNewName::FormNewName(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qt::ToQString("新しい名前"));
    setModal(true);
    name_ = new QLineEdit(this);
    name_->setObjectName("NameTextBox");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addLayout(AddOKCancelButtons(*this, [this] { accept(); }));
}

// Reads the box itself, so typed text is returned even after a cancel; the dialog's result tells
// the two apart.
std::string FormNewName::NewName() const { return qt::FromQString(name_->text()); }

}  // namespace velmarik
