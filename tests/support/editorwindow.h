// The editor's main window on the recording fakes of the ports, for end-to-end tests: opened on a
// copy of the bundled example (or on nothing), with its actions found by object name and the
// modal dialog a menu item opens driven as it shows.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "support/fakes.h"
#include "support/modaldialog.h"

namespace velmarik::testing {

class EditorWindowTest : public ::testing::Test {
protected:
    // Whether SetUp opens the copy of the bundled example.
    virtual bool OpensExample() const { return true; }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("diagram.xml");
        std::filesystem::copy_file(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml", file.toStdString());
        EditorPorts ports{&messages, &files, &clipboard, nullptr, dir.filePath("settings.ini")};
        window = std::make_unique<MainWindow>(ports);
        window->show();
        if (OpensExample()) {
            ASSERT_TRUE(window->OpenFile(file));
        }
    }

    ChartCoreInterface& Core() { return window->Core(); }
    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }

    // Triggers a menu item, which must be enabled, and acts on the modal dialog it opens.
    void FromMenu(const char* action, std::function<void(QWidget&)> act) {
        QAction* a = Action(action);
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        WhenModal(std::move(act));
        a->trigger();
    }

    // Triggers the action, which must be enabled, and hands the modal dialog it opens to drive as
    // soon as it shows; the dialog must have been driven by the time the action returns.
    void WithDialog(QAction* action, const std::function<void(QWidget&)>& drive) {
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        bool driven = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
            driven = true;
        });
        action->trigger();
        EXPECT_TRUE(driven);
    }

    // Types text into a cell as a user does: the first key opens the cell editor, the others go
    // into it, Enter commits.
    void TypeIntoCell(QTableView* view, int row, int column, const QString& text) {
        window->Tabs()->setCurrentIndex(view == window->Grid(true) ? MainWindow::DownTab : MainWindow::UpTab);
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, text.at(0).toLatin1());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "typing did not open the cell editor";
        QTest::keyClicks(editor, text.mid(1));
        EXPECT_EQ(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits on a queued call, and the window takes the typed text on another.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    QString file;  // the copy of the example
    FakeMessageBox messages;
    FakeFileDialog files;
    FakeClipboard clipboard;
    std::unique_ptr<MainWindow> window;
};

}  // namespace velmarik::testing
