/*
 * Checks the progress window by itself and through the busy indicator that opens, writes to and
 * closes it. The window is found from outside, among the application's visible top-level widgets,
 * and its text is read from the child label named label1. The calls are also made out of their
 * usual order: writing before opening, opening twice, closing twice, and closing after the parent
 * has deleted the window.
 */
#include "qt/formstatusoutput.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include "qt/qtports.h"

namespace velmarik {
namespace {

using qt::QtBusyIndicator;

// Hidden windows are left out, so a window that was closed but not yet deleted does not count as
// open.
QList<FormStatusOutput*> VisibleProgressWindows() {
    QList<FormStatusOutput*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FormStatusOutput*>(w); f && f->isVisible()) out << f;
    return out;
}

// A missing label gives a marker text, so the comparison fails readably instead of following a
// null pointer.
QString LabelText(const QWidget& w) {
    const auto* label = w.findChild<QLabel*>("label1");
    return label ? label->text() : QString("<no label1>");
}

TEST(FormStatusOutput, IsATitledWindowWithoutMinimiseOrMaximiseShowingTheLatestText) {
    FormStatusOutput form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("処理状況"));
    EXPECT_FALSE(form.isModal());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(LabelText(form), "label1");

    form.show();
    form.DrawString("混雑時間分析中...");
    EXPECT_EQ(LabelText(form), QString::fromUtf8("混雑時間分析中..."));
    // A long station name widens the window rather than being cut off.
    const std::string longText = "乗車機会速度分析中...[東山公園前南口駅前広場東通り三丁目]";
    form.DrawString(longText);
    EXPECT_EQ(LabelText(form), qt::ToQString(longText));
    const auto* label = form.findChild<QLabel*>("label1");
    // The label must be at least as wide as its text asks for, or the end of the station name
    // would be cut.
    EXPECT_GE(label->width(), label->sizeHint().width());
}

TEST(QtBusyIndicator, OpensWritesIntoAndClosesTheProgressWindow) {
    QtBusyIndicator busy;
    busy.DrawString("before any window");  // nothing to write into: ignored
    EXPECT_TRUE(VisibleProgressWindows().isEmpty());

    busy.ShowProgress();
    ASSERT_EQ(VisibleProgressWindows().size(), 1);
    busy.DrawString("優等列車分析中...");
    EXPECT_EQ(LabelText(*VisibleProgressWindows().front()), QString::fromUtf8("優等列車分析中..."));

    // A second piece of work starts afresh in one window.
    busy.ShowProgress();
    ASSERT_EQ(VisibleProgressWindows().size(), 1);
    // The label is back at its initial text, so nothing of the earlier work shows.
    EXPECT_EQ(LabelText(*VisibleProgressWindows().front()), "label1");

    busy.CloseProgress();
    EXPECT_TRUE(VisibleProgressWindows().isEmpty());
    busy.CloseProgress();  // closing twice is harmless
}

TEST(QtBusyIndicator, SurvivesItsParentClosingFirst) {
    auto* parent = new QWidget;
    QtBusyIndicator busy(parent);
    busy.ShowProgress();
    // QPointer turns null when the window is deleted, which lets the test see the deletion without
    // touching freed memory.
    QPointer<FormStatusOutput> window = VisibleProgressWindows().value(0);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->parentWidget(), parent);
    delete parent;  // takes the window with it
    EXPECT_TRUE(window.isNull());
    // Both calls come after the window is gone and must notice that rather than use a stale
    // pointer.
    busy.DrawString("停車時間分析中...");
    busy.CloseProgress();
}  // and the indicator's own destructor must not delete it again

}  // namespace
}  // namespace velmarik
