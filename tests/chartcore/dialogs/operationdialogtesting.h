// Driving the operations dialogs in tests: WhenModal (support/modaldialog.h) to act on a modal dialog
// once it shows, clicking a named enabled button, and reading texts out of lists and grids.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/modaldialog.h"

namespace velmarik::testing {

inline void ClickButton(QWidget& dialog, const char* name) {
    auto* b = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types the characters one by one as key presses carrying their text (also non-ASCII ones).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

inline std::vector<std::string> ListTexts(const QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
    return out;
}

inline std::vector<std::string> ColumnTexts(const QTableWidget& grid, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < grid.rowCount(); ++r) out.push_back(grid.item(r, column)->text().toStdString());
    return out;
}

// Selects the cells of the rows in the column, as a drag over them does.
inline void SelectRows(QTableWidget& grid, std::initializer_list<int> rows, int column) {
    grid.clearSelection();
    for (int r : rows) grid.item(r, column)->setSelected(true);
}

}  // namespace velmarik::testing
