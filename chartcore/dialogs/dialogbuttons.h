// The "OK" and "キャンセル" row the Form dialogs end with.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <functional>
#include <initializer_list>

class QPushButton;

namespace velmarik {

// Buttons at the right end of a row.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);
// OKButton (the default button, left unconnected for the dialog to decide what it does, and returned
// through ok) and CancelButton (rejecting the dialog) in a right-aligned row. okName names the OK
// button where a dialog's differs.
QHBoxLayout* MakeOKCancelRow(QDialog& dialog, QPushButton** ok, const char* okName = "OKButton");
// The same row with OK running onOK.
QHBoxLayout* AddOKCancelButtons(QDialog& dialog, std::function<void()> onOK, const char* okName = "OKButton");

}  // namespace velmarik
