// Driving the modal dialogs a form opens: act on the dialog once exec() has shown it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmarik::testing {

// Acts on the modal dialog once exec() has shown it. When none is up, every visible dialog is
// rejected so that the test fails on its expectations instead of waiting forever.
inline void WhenModal(std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(*modal);
            return;
        }
        ADD_FAILURE() << "no modal dialog";
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) d->reject();
    });
}

inline void Click(QWidget& dialog, const char* button) {
    auto* b = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks a button that asks for a name ("名称指定", "新しい名前") and gives the name.
inline void ClickAndName(QWidget& dialog, const char* button, const char* name) {
    WhenModal([name](QWidget& ask) {
        auto* text = ask.findChild<QLineEdit*>("NameTextBox");
        ASSERT_NE(text, nullptr);
        text->setText(QString::fromUtf8(name));
        Click(ask, "OKButton");
    });
    Click(dialog, button);
}

}  // namespace velmarik::testing
