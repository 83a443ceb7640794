// Widgets the operations dialogs share: named buttons, the OK/Cancel row, list and combo boxes
// filled from texts, and a combo box that can be typed into but takes only its own items.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "chartcore/dialogs/dialogbuttons.h"

namespace velmarik::operationform {

QPushButton* MakeButton(QWidget* parent, const char* name, const std::string& text);
// The default button "OK" (named okName), which runs onOK or else accepts, and the cancel button
// "CancelButton", which rejects.
struct OKCancel {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OKCancel MakeOKCancel(QDialog* dialog, std::function<void()> onOK = {}, const char* okName = "OKButton",
                      const std::string& cancelText = "キャンセル");
using velmarik::ButtonRow;
// A drop-down list to pick from; the first item is selected.
QComboBox* MakeListComboBox(QWidget* parent, const char* name, const std::vector<std::string>& items);
// Editable, but typed text must lead to one of the items: a character that makes the text the
// beginning of no item is refused, and a text that is not an item when editing ends goes back to
// the selected item.
QComboBox* MakeStrictComboBox(QWidget* parent, const char* name, const std::vector<std::string>& items);
void FillList(QListWidget& list, const std::vector<std::string>& items);
// The distinct rows of the selected cells, ascending.
std::vector<int> SelectedRows(const QTableWidget& grid);
// The rows of the selected items of a list, ascending.
std::vector<int> SelectedRows(const QListWidget& list);
// A read-only text cell.
QTableWidgetItem* ReadOnlyItem(const std::string& text);

}  // namespace velmarik::operationform
