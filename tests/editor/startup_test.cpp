// The editor started with a file on the command line: opened, or empty with the reason.
#include "apps/velmarik/startup.h"

#include <QStatusBar>
#include <fstream>
#include <gtest/gtest.h>

#include "apps/velmarik/mainwindow.h"
#include "emptyeditor.h"

using namespace velmarik;

TEST(StartupTest, AFileThatCannotBeReadLeavesTheEditorEmptyAndSaysWhy) {
    velmarik::testing::EmptyEditor editor;
    MainWindow& window = editor.window;
    // The stream is a temporary, so it is closed and its content written at the end of this
    // statement, before the file is opened. The root element is left unclosed, which makes the XML
    // malformed; missing.xml is never created.
    std::ofstream(editor.dir.filePath("broken.xml").toStdString()) << "<Velmarik><Version>2.5</Version>";
    for (const char* name : {"missing.xml", "broken.xml"}) {
        const QString file = editor.dir.filePath(name);
        const std::optional<std::string> reason = OpenFromCommandLine(window, file);
        ASSERT_TRUE(reason.has_value()) << name;
        EXPECT_NE(reason->find(name), std::string::npos) << *reason;
        EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), *reason);
        EXPECT_FALSE(window.HasDiagram());
        ASSERT_FALSE(editor.messages.shown.empty());
        EXPECT_EQ(editor.messages.Last().caption, "エラー");
    }
    // The same window then opens a good file, so the earlier failures must leave nothing behind.
    // An empty optional means success.
    EXPECT_FALSE(OpenFromCommandLine(window, VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml").has_value());
    EXPECT_TRUE(window.HasDiagram());
}
