// The "OK" and "キャンセル" row the Form dialogs end with.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <functional>

namespace velmarik {

// Adds OKButton (the default button, running onOK) and CancelButton (rejecting the dialog) to a
// right-aligned row for the dialog's layout. okName names the OK button where a dialog's differs.
QHBoxLayout* AddOKCancelButtons(QDialog& dialog, std::function<void()> onOK, const char* okName = "OKButton");

}  // namespace velmarik
