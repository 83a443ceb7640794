// Widgets the timetable tool dialogs share: the OK / キャンセル row, a numeric field with its unit,
// and a label set in bold.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace velmarik::timetabletools {

// "OK" (OKButton, the default button) and "キャンセル" (CancelButton, rejects) at the right of a
// row. OK is returned unconnected: each dialog decides what it does.
QBoxLayout* AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, QPushButton** ok);
// A numeric up-down field.
QSpinBox* MakeNumeric(QWidget& parent, const char* name, int minimum, int maximum, int step = 1, int value = 0);
QLabel* MakeBoldLabel(QWidget& parent, const QString& text, int pointSize);

}  // namespace velmarik::timetabletools
